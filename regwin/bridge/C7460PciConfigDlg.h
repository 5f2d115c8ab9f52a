// PCI Configuration Registers of the 7460: configuration 00h-50h as split fields, written at
// OK or Apply, with the address-space editor for five base addresses and the capability
// editors for power management and hot swap.
#pragma once

#include "ApplyRegDlg.h"
#include "resource.h"

class C7460PciConfigDlg : public CApplyRegDlg {
public:
    enum { IDD = IDD_7460_PCI_CONFIG };
    explicit C7460PciConfigDlg(CMainFrame* pFrame);

protected:
    // The address-space buttons.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPmCapabilities();
    void OnPmCtrlStatus();
    void OnHotSwap();
    DECLARE_MESSAGE_MAP()
};
