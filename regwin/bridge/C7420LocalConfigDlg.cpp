#include "C7420LocalConfigDlg.h"

#include "C7420ModeArbDlg.h"
#include "CEndianDescDlg.h"
#include "LocalConfigTables.h"

BEGIN_MESSAGE_MAP(C7420LocalConfigDlg, CDialog)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_LC_R00, IDC_LC_RFC, &C7420LocalConfigDlg::OnKillFocusRegister)
ON_CONTROL_RANGE(BN_CLICKED, IDC_LC_PREFETCH0, IDC_LC_DSLAVE1, &C7420LocalConfigDlg::OnCheck)
ON_CONTROL_RANGE(BN_CLICKED, IDC_LC_ED08, IDC_LC_EDF8, &C7420LocalConfigDlg::OnEditor)
ON_BN_CLICKED(IDC_LC_REFRESH, &C7420LocalConfigDlg::OnRefresh)
END_MESSAGE_MAP()

C7420LocalConfigDlg::C7420LocalConfigDlg(CMainFrame* pFrame)
    : CDialog(IDD), m_nIDD(IDD), m_pFrame(pFrame), m_regs(regwin::k7420LocalConfig, m_link, m_port),
      m_view(this, pFrame, m_regs) {}

BOOL C7420LocalConfigDlg::Create() {
    return m_view.Create(m_nIDD, &m_bFirstShow);
}

BOOL C7420LocalConfigDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_view.Show(&m_bFirstShow);
    return TRUE;
}

void C7420LocalConfigDlg::OnKillFocusRegister(UINT id) {
    if (m_view.Closing()) return;
    m_regs.OnKillFocus(id);
}

void C7420LocalConfigDlg::OnCheck(UINT id) {
    m_view.WriteCheck(id);
    OnRefresh();
}

// The 7420 refreshes after a combo write only when it succeeded.
void C7420LocalConfigDlg::OnCombo(UINT id) {
    if (m_view.WriteCombo(id)) OnRefresh();
}

// Every editor is live: it writes its register on OK; the window refreshes in any case.
void C7420LocalConfigDlg::OnEditor(UINT id) {
    CWnd* button = GetDlgItem(int(id));
    switch (id) {
    case IDC_LC_ED08: C7420ModeArbDlg(button).EditValue(m_regs.Value(0x08)); break;
    case IDC_LC_ED0C: CEndianDescDlg(button).EditValue(m_regs.Value(0x0C)); break;
    default:
        if (!m_view.RunSharedEditor(id)) return;
    }
    OnRefresh();
}

BOOL C7420LocalConfigDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (!regwin::LocalConfigView::IsComboChange(wParam, lParam))
        return CDialog::OnCommand(wParam, lParam);
    OnCombo(LOWORD(wParam));
    return TRUE;
}

void C7420LocalConfigDlg::OnRefresh() {
    if (!m_regs.Refresh()) return;
    OnInitDialog();
}

BOOL C7420LocalConfigDlg::PreTranslateMessage(MSG* pMsg) {
    if (m_view.OnEnter(pMsg, {[this] { OnOK(); }, [this] { OnRefresh(); },
                              [this](UINT id) { OnKillFocusRegister(id); }}))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

// OK writes nothing; a failed read keeps the window open ("Register Read Error!").
void C7420LocalConfigDlg::OnOK() {
    if (!m_regs.Ok()) return;
    m_view.Close(2);
}
