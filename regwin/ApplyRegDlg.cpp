#include "ApplyRegDlg.h"

#include "MainFrm.h"

CApplyRegDlg::CApplyRegDlg(UINT nIDD, CMainFrame* pFrame, const regwin::ApplyDesc& desc,
                           UINT applyId, UINT refreshId)
    : CDialog(nIDD), m_nIDD(nIDD), m_pFrame(pFrame), m_regs(desc, m_link, m_port),
      m_applyId(applyId), m_refreshId(refreshId) {}

BOOL CApplyRegDlg::Create() {
    return regwin::CreateOrFree(this, ReadRegisters(), m_nIDD, m_pFrame, m_regs.Desc().type);
}

BOOL CApplyRegDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_regs.LimitEdits();
    ShowRegisters();
    return TRUE;
}

void CApplyRegDlg::ShowRegisters() {
    m_regs.ShowRegisters();
    m_regs.ShowChecks();
}

BOOL CApplyRegDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == BN_CLICKED && id == m_applyId) {
        if (m_regs.Apply()) ShowRegisters();
        return TRUE;
    }
    if (code == BN_CLICKED && id == m_refreshId) {
        if (m_regs.Refresh()) OnInitDialog();
        return TRUE;
    }
    if ((code == BN_CLICKED && m_regs.OnPairCheckClicked(id)) ||
        (code == EN_KILLFOCUS && m_regs.OnPairEditKillFocus(id)))
        return TRUE;
    return CDialog::OnCommand(wParam, lParam);
}

void CApplyRegDlg::OnOK() {
    if (m_regs.Ok()) Close(1);
}

void CApplyRegDlg::OnCancel() {
    if (m_regs.Cancel()) Close(2);
}

void CApplyRegDlg::Close(int reason) {
    regwin::NotifyWindowClosed(m_pFrame, m_regs.Desc().type, reason);
    DestroyWindow();
}
