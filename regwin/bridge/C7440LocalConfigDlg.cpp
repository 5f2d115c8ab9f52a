#include "C7440LocalConfigDlg.h"

#include "C7440LocalMiscDlg.h"
#include "C7440ModeArbDlg.h"
#include "CEndianDescDlg.h"
#include "LocalConfigTables.h"

BEGIN_MESSAGE_MAP(C7440LocalConfigDlg, CDialog)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_LC_R00, IDC_LC_RFC, &C7440LocalConfigDlg::OnKillFocusRegister)
ON_CONTROL_RANGE(BN_CLICKED, IDC_LC_PREFETCH0, IDC_LC_DSLAVE1, &C7440LocalConfigDlg::OnCheck)
ON_CONTROL_RANGE(BN_CLICKED, IDC_LC_ED08, IDC_LC_EDF8, &C7440LocalConfigDlg::OnEditor)
ON_BN_CLICKED(IDC_LC_REFRESH, &C7440LocalConfigDlg::OnRefresh)
END_MESSAGE_MAP()

C7440LocalConfigDlg::C7440LocalConfigDlg(CMainFrame* pFrame)
    : CDialog(IDD), m_nIDD(IDD), m_pFrame(pFrame), m_regs(regwin::k7440LocalConfig, m_link, m_port),
      m_view(this, pFrame, m_regs) {}

BOOL C7440LocalConfigDlg::Create() {
    return m_view.Create(m_nIDD, &m_bFirstShow);
}

BOOL C7440LocalConfigDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_view.Show(&m_bFirstShow);
    return TRUE;
}

void C7440LocalConfigDlg::OnKillFocusRegister(UINT id) {
    if (m_view.Closing()) return;
    m_regs.OnKillFocus(id);
}

void C7440LocalConfigDlg::OnCheck(UINT id) {
    m_view.WriteCheck(id);
    OnRefresh();
}

// The 7440 refreshes after "Map into" always, after space 1's "Encode" always, and after
// space 0's "Encode" only when the write succeeded.
void C7440LocalConfigDlg::OnCombo(UINT id) {
    BOOL written = m_view.WriteCombo(id);
    if (written || regwin::LocalConfigView::IsMapInto(id) || regwin::LocalConfigView::IsSpace1(id))
        OnRefresh();
}

// The "->" editors of 0Ch's bytes are value-only: the window writes a changed byte into its
// field of 0Ch ("Register write failed" on failure). The others are live. The window
// refreshes in any case.
void C7440LocalConfigDlg::OnEditor(UINT id) {
    CWnd* button = GetDlgItem(int(id));
    auto editByte = [&](auto&& dlg, UINT edit, int lsb) {
        DWORD field = (m_regs.Value(0x0C) >> lsb) & 0xFF;
        if (dlg.EditValue(field) == IDOK && (dlg.m_dwValue & 0xFF) != field)
            m_regs.WriteField(edit, dlg.m_dwValue & 0xFF);
    };
    switch (id) {
    case IDC_LC_ED08: C7440ModeArbDlg(button).EditValue(m_regs.Value(0x08)); break;
    case IDC_LC_ED0C: editByte(CEndianDescDlg(button, 0), IDC_LC_R0C, 0); break;
    case IDC_LC_ED0D: editByte(C7440LocalMiscDlg(button), IDC_LC_R0D, 8); break;
    default:
        if (!m_view.RunSharedEditor(id)) return;
    }
    OnRefresh();
}

BOOL C7440LocalConfigDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (!regwin::LocalConfigView::IsComboChange(wParam, lParam))
        return CDialog::OnCommand(wParam, lParam);
    OnCombo(LOWORD(wParam));
    return TRUE;
}

void C7440LocalConfigDlg::OnRefresh() {
    if (!m_regs.Refresh()) return;
    OnInitDialog();
}

BOOL C7440LocalConfigDlg::PreTranslateMessage(MSG* pMsg) {
    if (m_view.OnEnter(pMsg, {[this] { OnOK(); }, [this] { OnRefresh(); },
                              [this](UINT id) { OnKillFocusRegister(id); }}))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

// OK writes nothing; a failed read keeps the window open (silently).
void C7440LocalConfigDlg::OnOK() {
    if (!m_regs.Ok()) return;
    m_view.Close(2);
}
