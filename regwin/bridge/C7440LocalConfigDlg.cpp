#include "C7440LocalConfigDlg.h"

#include "C7440LocalMiscDlg.h"
#include "C7440ModeArbDlg.h"
#include "CEndianDescDlg.h"
#include "LocalConfigTables.h"

C7440LocalConfigDlg::C7440LocalConfigDlg(CMainFrame* pFrame)
    : CBridgeLocalConfigDlg(IDD, pFrame, regwin::k7440LocalConfig) {}

// The 7440 refreshes after "Map into" always, after space 1's "Encode" always, and after
// space 0's "Encode" only when the write succeeded.
void C7440LocalConfigDlg::OnCombo(UINT id) {
    BOOL written = m_view.WriteCombo(id);
    if (written || regwin::LocalConfigView::IsMapInto(id) || regwin::LocalConfigView::IsSpace1(id))
        OnRefresh();
}

// The "->" editors of 0Ch's bytes are value-only: the window writes a changed byte into its
// field of 0Ch ("Register write failed" on failure). The others are live.
BOOL C7440LocalConfigDlg::EditChipRegister(UINT id, CWnd* button) {
    auto editByte = [&](auto&& dlg, UINT edit, int lsb) {
        DWORD field = (m_regs.Value(0x0C) >> lsb) & 0xFF;
        if (dlg.EditValue(field) == IDOK && (dlg.m_dwValue & 0xFF) != field)
            m_regs.WriteField(edit, dlg.m_dwValue & 0xFF);
    };
    switch (id) {
    case IDC_LC_ED08: C7440ModeArbDlg(button).EditValue(m_regs.Value(0x08)); return TRUE;
    case IDC_LC_ED0C: editByte(CEndianDescDlg(button, 0), IDC_LC_R0C, 0); return TRUE;
    case IDC_LC_ED0D: editByte(C7440LocalMiscDlg(button), IDC_LC_R0D, 8); return TRUE;
    }
    return FALSE;
}
