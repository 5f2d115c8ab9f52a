#include "C7460RuntimeDlg.h"

#include "C7460PciTables.h"
#include "MainFrm.h"

BEGIN_MESSAGE_MAP(C7460RuntimeDlg, CDialog)
ON_BN_CLICKED(IDC_R60_APPLY, &C7460RuntimeDlg::OnApply)
ON_BN_CLICKED(IDC_R60_REFRESH, &C7460RuntimeDlg::OnRefresh)
END_MESSAGE_MAP()

C7460RuntimeDlg::C7460RuntimeDlg(CMainFrame* pFrame)
    : CDialog(IDD), m_nIDD(IDD), m_pFrame(pFrame), m_regs(regwin::k7460Runtime, m_link, m_port) {}

BOOL C7460RuntimeDlg::Create() {
    return regwin::CreateOrFree(this, ReadRegisters(), m_nIDD, m_pFrame, m_regs.Desc().type);
}

BOOL C7460RuntimeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The register editors are not built yet.
    for (int id : {IDC_R60_R4C_DETAILS, IDC_R60_R50_DETAILS, IDC_R60_R54_DETAILS,
                   IDC_R60_HIDDEN1_DETAILS, IDC_R60_HIDDEN2_DETAILS})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
    m_regs.LimitEdits();
    ShowRegisters();
    return TRUE;
}

void C7460RuntimeDlg::OnApply() {
    if (m_regs.Apply()) ShowRegisters();
}

void C7460RuntimeDlg::OnRefresh() {
    if (m_regs.Refresh()) OnInitDialog();
}

void C7460RuntimeDlg::OnOK() {
    if (m_regs.Ok()) Close(1);
}

void C7460RuntimeDlg::OnCancel() {
    if (m_regs.Cancel()) Close(2);
}

void C7460RuntimeDlg::Close(int reason) {
    regwin::NotifyWindowClosed(m_pFrame, m_regs.Desc().type, reason);
    DestroyWindow();
}
