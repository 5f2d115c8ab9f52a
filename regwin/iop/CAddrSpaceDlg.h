// The address-space editor: a register that describes an address space (range registers of
// the local spaces, PCI base addresses), value-only; the kind names the register and sets the
// title and caption. Centred over the window that opened it.
#pragma once

#include "BitFieldDlg.h"
#include "resource.h"

class CAddrSpaceDlg : public CKindEditorDlg {
public:
    enum { IDD = IDD_ADDR_SPACE };
    explicit CAddrSpaceDlg(CWnd* pParent);
};
