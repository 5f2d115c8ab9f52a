#include "C7460PciConfigDlg.h"

#include "C7460PciTables.h"
#include "CAddrSpaceDlg.h"
#include "CHotSwapDlg.h"
#include "CPmCapabilitiesDlg.h"
#include "CPmCtrlStatusDlg.h"
#include "MainFrm.h"

namespace {
// The base addresses with an address-space editor, and the kind each gives it.
struct AddrSpaceButton {
    UINT button, edit;
    int kind;
};
const AddrSpaceButton kAddrSpaceButtons[] = {
    {IDC_P60_BAR0_DETAILS, IDC_P60_BAR0, 5}, {IDC_P60_BAR2_DETAILS, IDC_P60_BAR2, 6},
    {IDC_P60_BAR3_DETAILS, IDC_P60_BAR3, 7}, {IDC_P60_BAR4_DETAILS, IDC_P60_BAR4, 8},
    {IDC_P60_BAR5_DETAILS, IDC_P60_BAR5, 9},
};
} // namespace

BEGIN_MESSAGE_MAP(C7460PciConfigDlg, CDialog)
ON_BN_CLICKED(IDC_P60_PM_CAPS_DETAILS, &C7460PciConfigDlg::OnPmCapabilities)
ON_BN_CLICKED(IDC_P60_PM_CSR_DETAILS, &C7460PciConfigDlg::OnPmCtrlStatus)
ON_BN_CLICKED(IDC_P60_HS_DETAILS, &C7460PciConfigDlg::OnHotSwap)
ON_BN_CLICKED(IDC_P60_APPLY, &C7460PciConfigDlg::OnApply)
ON_BN_CLICKED(IDC_P60_REFRESH, &C7460PciConfigDlg::OnRefresh)
END_MESSAGE_MAP()

C7460PciConfigDlg::C7460PciConfigDlg(CMainFrame* pFrame)
    : CDialog(IDD), m_nIDD(IDD), m_pFrame(pFrame), m_regs(regwin::k7460PciConfig, m_link, m_port) {}

BOOL C7460PciConfigDlg::Create() {
    return regwin::CreateOrFree(this, ReadRegisters(), m_nIDD, m_pFrame, m_regs.Desc().type);
}

BOOL C7460PciConfigDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_regs.LimitEdits();
    ShowRegisters();
    return TRUE;
}

void C7460PciConfigDlg::ShowRegisters() {
    m_regs.ShowRegisters();
    m_regs.ShowChecks();
}

// "I/O" writes bit 0 into the Base Address 1 edit; "Address Decode Enable" pairs with the
// Expansion ROM edit both ways; the address-space buttons open their editor.
BOOL C7460PciConfigDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if ((code == BN_CLICKED && m_regs.OnPairCheckClicked(id)) ||
        (code == EN_KILLFOCUS && m_regs.OnPairEditKillFocus(id)))
        return TRUE;
    if (code == BN_CLICKED) {
        for (const AddrSpaceButton& b : kAddrSpaceButtons) {
            if (b.button != id) continue;
            CAddrSpaceDlg dlg(this);
            if (dlg.EditValue(b.kind, GetHexValue(b.edit)) == IDOK)
                m_regs.SetEditValue(b.edit, dlg.m_dwValue);
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

// The capability editors have their button as parent, so the window is their owner and stays
// disabled while one is open. They return into the field only.
void C7460PciConfigDlg::OnPmCapabilities() {
    CPmCapabilitiesDlg dlg(GetDlgItem(IDC_P60_PM_CAPS_DETAILS));
    if (dlg.EditValue(GetHexValue(IDC_P60_PM_CAPS)) == IDOK)
        m_regs.SetEditValue(IDC_P60_PM_CAPS, dlg.m_dwValue & 0xFFFF);
}

void C7460PciConfigDlg::OnPmCtrlStatus() {
    CPmCtrlStatusDlg dlg(GetDlgItem(IDC_P60_PM_CSR_DETAILS));
    if (dlg.EditValue(GetHexValue(IDC_P60_PM_CSR)) == IDOK)
        m_regs.SetEditValue(IDC_P60_PM_CSR, dlg.m_dwValue);
}

void C7460PciConfigDlg::OnHotSwap() {
    CHotSwapDlg dlg(GetDlgItem(IDC_P60_HS_DETAILS));
    if (dlg.EditValue(GetHexValue(IDC_P60_HS_CSR) & 0xFFFF) == IDOK)
        m_regs.SetEditValue(IDC_P60_HS_CSR, dlg.m_dwValue & 0xFFFF);
}

void C7460PciConfigDlg::OnApply() {
    if (m_regs.Apply()) ShowRegisters();
}

void C7460PciConfigDlg::OnRefresh() {
    if (m_regs.Refresh()) OnInitDialog();
}

void C7460PciConfigDlg::OnOK() {
    if (m_regs.Ok()) Close(1);
}

void C7460PciConfigDlg::OnCancel() {
    if (m_regs.Cancel()) Close(2);
}

void C7460PciConfigDlg::Close(int reason) {
    regwin::NotifyWindowClosed(m_pFrame, m_regs.Desc().type, reason);
    DestroyWindow();
}
