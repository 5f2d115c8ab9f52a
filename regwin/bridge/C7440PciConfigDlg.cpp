#include "C7440PciConfigDlg.h"

#include "CHotSwapDlg.h"
#include "CPmCapabilitiesDlg.h"
#include "CPmCtrlStatusDlg.h"
#include "PciConfigTables.h"

BEGIN_MESSAGE_MAP(C7440PciConfigDlg, CPciConfigDlgBase)
ON_BN_CLICKED(IDC_PCI_PM_CAPS_DETAILS, &C7440PciConfigDlg::OnDetailsPmCapabilities)
ON_BN_CLICKED(IDC_PCI_PM_CSR_DETAILS, &C7440PciConfigDlg::OnDetailsPmCtrlStatus)
ON_BN_CLICKED(IDC_PCI_HS_DETAILS, &C7440PciConfigDlg::OnDetailsHotSwap)
END_MESSAGE_MAP()

C7440PciConfigDlg::C7440PciConfigDlg(CMainFrame* pFrame)
    : CPciConfigDlgBase(IDD, regwin::k7440PciConfig, pFrame) {}

// None of the three refreshes the window; Cancel changes nothing.
void C7440PciConfigDlg::OnDetailsPmCapabilities() {
    CPmCapabilitiesDlg dlg(GetDlgItem(IDC_PCI_PM_CAPS_DETAILS));
    if (dlg.EditValue(CachedValue(0x40) >> 16) != IDOK) return;
    m_win.WriteThroughField(IDC_PCI_PM_CAPS, dlg.m_dwValue & 0xFFFF);
}

void C7440PciConfigDlg::OnDetailsPmCtrlStatus() {
    CPmCtrlStatusDlg dlg(GetDlgItem(IDC_PCI_PM_CSR_DETAILS));
    if (dlg.EditValue(CachedValue(0x44)) != IDOK) return;
    // The whole value is shown; bits 15:0 are written (the data byte is the chip's).
    m_win.WriteEditorValue(IDC_PCI_PM_CSR, dlg.m_dwValue, 8, 0x44, 0x0000FFFF, 0, true);
}

void C7440PciConfigDlg::OnDetailsHotSwap() {
    CHotSwapDlg dlg(GetDlgItem(IDC_PCI_HS_DETAILS));
    if (dlg.EditValue((CachedValue(0x48) >> 16) & 0xFF) != IDOK) return;
    m_win.WriteEditorValue(IDC_PCI_HS_CSR, dlg.m_dwValue & 0xFF, 2, 0x48, 0x00FF0000, 16, false);
}
