#include "BridgeLocalConfigDlg.h"

#include "LocalConfigTables.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CBridgeLocalConfigDlg, CDialog)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_LC_R00, IDC_LC_RFC, &CBridgeLocalConfigDlg::OnKillFocusRegister)
ON_CONTROL_RANGE(BN_CLICKED, IDC_LC_PREFETCH0, IDC_LC_DSLAVE1, &CBridgeLocalConfigDlg::OnCheck)
ON_CONTROL_RANGE(BN_CLICKED, IDC_LC_ED08, IDC_LC_EDF8, &CBridgeLocalConfigDlg::OnEditor)
ON_BN_CLICKED(IDC_LC_REFRESH, &CBridgeLocalConfigDlg::OnRefresh)
END_MESSAGE_MAP()

CBridgeLocalConfigDlg::CBridgeLocalConfigDlg(UINT nIDD, CMainFrame* pFrame,
                                             const regwin::ImmediateDesc& desc)
    : CDialog(nIDD), m_nIDD(nIDD), m_pFrame(pFrame), m_regs(desc, m_link, m_port),
      m_view(this, pFrame, m_regs) {}

BOOL CBridgeLocalConfigDlg::Create() {
    return m_view.Create(m_nIDD, &m_bFirstShow);
}

BOOL CBridgeLocalConfigDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_view.Show(&m_bFirstShow);
    return TRUE;
}

void CBridgeLocalConfigDlg::OnKillFocusRegister(UINT id) {
    if (m_view.Closing()) return;
    m_regs.OnKillFocus(id);
}

void CBridgeLocalConfigDlg::OnCheck(UINT id) {
    m_view.WriteCheck(id);
    OnRefresh();
}

// The window refreshes after any editor it opened, whatever the editor did.
void CBridgeLocalConfigDlg::OnEditor(UINT id) {
    if (!EditChipRegister(id, GetDlgItem(int(id))) && !m_view.RunSharedEditor(id)) return;
    OnRefresh();
}

BOOL CBridgeLocalConfigDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (!regwin::LocalConfigView::IsComboChange(wParam, lParam))
        return CDialog::OnCommand(wParam, lParam);
    OnCombo(LOWORD(wParam));
    return TRUE;
}

void CBridgeLocalConfigDlg::OnRefresh() {
    if (!m_regs.Refresh()) return;
    OnInitDialog();
}

BOOL CBridgeLocalConfigDlg::PreTranslateMessage(MSG* pMsg) {
    if (m_view.OnEnter(pMsg, {[this] { OnOK(); }, [this] { OnRefresh(); },
                              [this](UINT id) { OnKillFocusRegister(id); }}))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

// OK writes nothing; a failed read keeps the window open.
void CBridgeLocalConfigDlg::OnOK() {
    if (!m_regs.Ok()) return;
    m_view.Close(2);
}
