#include "C7420LocalConfigDlg.h"

#include "C7420ModeArbDlg.h"
#include "CEndianDescDlg.h"
#include "LocalConfigTables.h"

C7420LocalConfigDlg::C7420LocalConfigDlg(CMainFrame* pFrame)
    : CBridgeLocalConfigDlg(IDD, pFrame, regwin::k7420LocalConfig) {}

// The 7420 refreshes after a combo write only when it succeeded.
void C7420LocalConfigDlg::OnCombo(UINT id) {
    if (m_view.WriteCombo(id)) OnRefresh();
}

// Every editor is live: it writes its register on OK.
BOOL C7420LocalConfigDlg::EditChipRegister(UINT id, CWnd* button) {
    switch (id) {
    case IDC_LC_ED08: C7420ModeArbDlg(button).EditValue(m_regs.Value(0x08)); return TRUE;
    case IDC_LC_ED0C: CEndianDescDlg(button).EditValue(m_regs.Value(0x0C)); return TRUE;
    }
    return FALSE;
}
