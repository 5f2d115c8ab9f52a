// The address-space editor: a register that describes an address space (range registers of
// the local spaces, PCI base addresses), value-only; the kind names the register.
#pragma once

#include "BitFieldDlg.h"
#include "resource.h"

class CAddrSpaceDlg : public CBitFieldDlg {
public:
    enum { IDD = IDD_ADDR_SPACE };
    explicit CAddrSpaceDlg(CWnd* pParent);

    virtual INT_PTR EditValue(int kind, DWORD value);

    int m_nKind = -1;

protected:
    BOOL OnInitDialog() override; // centred over the window that opened it
};
