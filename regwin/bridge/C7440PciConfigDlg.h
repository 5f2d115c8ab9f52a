// "PCI Registers" of the 7440: configuration space 00h-50h with the capability list (power
// management, hot swap, VPD) and the three capability editors.
#pragma once

#include "CPciConfigDlgBase.h"

class C7440PciConfigDlg : public CPciConfigDlgBase {
public:
    enum { IDD = IDD_7440_PCI_CONFIG };
    explicit C7440PciConfigDlg(CMainFrame* pFrame);

    BOOL WriteConfigRegister(DWORD value, UINT offset) {
        return m_win.WriteConfigRegister(value, offset);
    }

protected:
    void OnDetailsPmCapabilities();
    void OnDetailsPmCtrlStatus();
    void OnDetailsHotSwap();
    DECLARE_MESSAGE_MAP()
};
