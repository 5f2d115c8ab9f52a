#include "ImmediateRegDlg.h"

#include "MainFrm.h"

CImmediateRegDlg::CImmediateRegDlg(UINT nIDD, CMainFrame* pFrame, const regwin::ImmediateDesc& desc)
    : CDialog(nIDD), m_nIDD(nIDD), m_pFrame(pFrame), m_regs(desc, m_link, m_port) {}

BOOL CImmediateRegDlg::Create() {
    if (ReadRegisters()) {
        m_bFirstShow = TRUE;
        if (CDialog::Create(m_nIDD, m_pFrame)) return TRUE;
    }
    regwin::NotifyWindowClosed(m_pFrame, m_regs.Desc().type, 2);
    if (m_hWnd)
        DestroyWindow();
    else
        delete this;
    return FALSE;
}

BOOL CImmediateRegDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_regs.LimitEdits();
    ShowOffsetLabels();
    if (m_bFirstShow) {
        CenterWindow();
        m_bFirstShow = FALSE;
    }
    m_regs.ShowRegisters();
    ShowExtras();
    return TRUE;
}

void CImmediateRegDlg::OnKillFocusRegister(UINT id) {
    if (m_bClosing) return;
    m_regs.OnKillFocus(id);
}

void CImmediateRegDlg::OnRefresh() {
    if (!ValidateHexFields()) return;
    if (!ReadRegisters()) return;
    OnInitDialog();
}

BOOL CImmediateRegDlg::PreTranslateMessage(MSG* pMsg) {
    regwin::EnterActions enter{[this] { OnOK(); }, [this](UINT id) { OnKillFocusRegister(id); },
                               [this] { OnRefresh(); }};
    if (regwin::HandleImmediateEnter(m_hWnd, m_regs, pMsg, enter)) return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CImmediateRegDlg::OnOK() {
    if (!m_regs.Ok()) return;
    Close(2);
}

void CImmediateRegDlg::Close(int reason) {
    m_bClosing = TRUE;
    regwin::NotifyWindowClosed(m_pFrame, m_regs.Desc().type, reason);
    DestroyWindow();
}
