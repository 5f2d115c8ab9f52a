#include "CIop730CpuDlg.h"

#include "Iop730CpuTables.h"
#include "MainFrm.h"

BEGIN_MESSAGE_MAP(CIop730CpuDlg, CDialog)
ON_BN_CLICKED(IDC_CPU_APPLY, &CIop730CpuDlg::OnApply)
END_MESSAGE_MAP()

CIop730CpuDlg::CIop730CpuDlg(CMainFrame* pFrame)
    : CDialog(IDD), m_nIDD(IDD), m_pFrame(pFrame), m_regs(regwin::kIop730Cpu, m_link, m_port) {}

BOOL CIop730CpuDlg::Create() {
    return regwin::CreateOrFree(this, ReadRegisters(), m_nIDD, m_pFrame, m_regs.Desc().type);
}

BOOL CIop730CpuDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_regs.LimitEdits();
    ShowRegisters();
    return TRUE;
}

void CIop730CpuDlg::OnApply() {
    if (m_regs.Apply()) ShowRegisters();
}

void CIop730CpuDlg::OnOK() {
    if (m_regs.Ok()) Close(1);
}

void CIop730CpuDlg::OnCancel() {
    Close(2);
}

void CIop730CpuDlg::Close(int reason) {
    regwin::NotifyWindowClosed(m_pFrame, m_regs.Desc().type, reason);
    DestroyWindow();
}
