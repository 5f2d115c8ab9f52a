#include "C7460ApplyDlg.h"

#include "MainFrm.h"

C7460ApplyDlg::C7460ApplyDlg(UINT idd, const regwin::ApplyDesc& desc, UINT applyId, UINT refreshId,
                             CMainFrame* pFrame)
    : CDialog(idd), m_nIDD(idd), m_pFrame(pFrame), m_applyId(applyId), m_refreshId(refreshId),
      m_regs(desc, m_link, m_port) {}

BOOL C7460ApplyDlg::Create() {
    return regwin::CreateOrFree(this, ReadRegisters(), m_nIDD, m_pFrame, m_regs.Desc().type);
}

BOOL C7460ApplyDlg::ReadRegisters() {
    if (!m_regs.ReadRegisters()) return FALSE;
    DeriveChecks();
    return TRUE;
}

void C7460ApplyDlg::DeriveChecks() {
    const regwin::ApplyDesc& d = m_regs.Desc();
    for (int i = 0; i < d.pairCount && i < 4; ++i) {
        const regwin::CheckPair& p = d.pairs[i];
        m_bEnable[i] = (m_regs.Value(m_regs.Find(p.edit)->offset) >> p.bit) & 1;
    }
}

void C7460ApplyDlg::DoDataExchange(CDataExchange* pDX) {
    const regwin::ApplyDesc& d = m_regs.Desc();
    for (int i = 0; i < d.pairCount && i < 4; ++i)
        DDX_Check(pDX, int(d.pairs[i].check), m_bEnable[i]);
}

BOOL C7460ApplyDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_regs.LimitEdits();
    ShowRegisters();
    return TRUE;
}

// A click on an enable check rewrites bit 0 of its edit; leaving the edit sets the check.
BOOL C7460ApplyDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if ((code == BN_CLICKED && m_regs.OnPairCheckClicked(id)) ||
        (code == EN_KILLFOCUS && m_regs.OnPairEditKillFocus(id))) {
        UpdateData(TRUE);
        return TRUE;
    }
    if (code == BN_CLICKED) {
        if (id == m_applyId) {
            OnApply();
            return TRUE;
        }
        if (id == m_refreshId) {
            OnRefresh();
            return TRUE;
        }
        if (OnDetails(id)) return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void C7460ApplyDlg::OnApply() {
    if (m_regs.Apply()) ShowRegisters(); // the checks keep the state the user left them in
}

void C7460ApplyDlg::OnRefresh() {
    if (!m_regs.Refresh()) return;
    DeriveChecks();
    OnInitDialog();
}

void C7460ApplyDlg::OnOK() {
    if (m_regs.Ok()) Close(1);
}

void C7460ApplyDlg::OnCancel() {
    if (m_regs.Cancel()) Close(2);
}

void C7460ApplyDlg::Close(int reason) {
    regwin::NotifyWindowClosed(m_pFrame, m_regs.Desc().type, reason);
    DestroyWindow();
}
