// "PCI Registers" of the 7420: an immediate-write window over configuration space 00h-3Ch.
#pragma once

#include "CPciConfigDlgBase.h"

class C7420PciConfigDlg : public CPciConfigDlgBase {
public:
    enum { IDD = IDD_7420_PCI_CONFIG };
    explicit C7420PciConfigDlg(CMainFrame* pFrame);

    BOOL WritePciRegister(DWORD value, UINT offset) {
        return m_win.WriteConfigRegister(value, offset);
    }
};
