#include "CIop730RunTimeDlg.h"

#include "Iop730RunTimeEditors.h"
#include "Iop730RunTimeTables.h"
#include "MainFrm.h"

BEGIN_MESSAGE_MAP(CIop730RunTimeDlg, CDialog)
ON_BN_CLICKED(IDC_IRT2_D1B0, &CIop730RunTimeDlg::OnPciIntStatus)
ON_BN_CLICKED(IDC_IRT2_D1B4, &CIop730RunTimeDlg::OnPciIntEnable)
ON_BN_CLICKED(IDC_IRT2_D1B8, &CIop730RunTimeDlg::OnLocalIntStatus)
ON_BN_CLICKED(IDC_IRT2_D1BC, &CIop730RunTimeDlg::OnLocalIntEnable)
ON_BN_CLICKED(IDC_IRT2_APPLY, &CIop730RunTimeDlg::OnApply)
ON_BN_CLICKED(IDC_IRT2_REFRESH, &CIop730RunTimeDlg::OnRefresh)
END_MESSAGE_MAP()

CIop730RunTimeDlg::CIop730RunTimeDlg(CMainFrame* pFrame)
    : CDialog(IDD), m_nIDD(IDD), m_pFrame(pFrame), m_regs(regwin::kIop730RunTime, m_link, m_port) {}

BOOL CIop730RunTimeDlg::Create() {
    return regwin::CreateOrFree(this, ReadRegisters(), m_nIDD, m_pFrame, m_regs.Desc().type);
}

BOOL CIop730RunTimeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_regs.LimitEdits();
    ShowRegisters();
    return TRUE;
}

// The editors start from the edit's text and return into the edit only: Cancel counts their
// changes like typed ones. They belong to the window, which stays disabled meanwhile.
template <class Editor> void CIop730RunTimeDlg::Edit(UINT edit) {
    Editor dlg(this);
    if (dlg.EditValue(GetHexValue(edit)) == IDOK) m_regs.SetEditValue(edit, dlg.m_dwValue);
}

void CIop730RunTimeDlg::OnPciIntStatus() {
    Edit<CIop730PciIntStatusDlg>(IDC_IRT2_R1B0);
}

void CIop730RunTimeDlg::OnPciIntEnable() {
    Edit<CIop730PciIntEnableDlg>(IDC_IRT2_R1B4);
}

void CIop730RunTimeDlg::OnLocalIntStatus() {
    Edit<CIop730LocalIntStatusDlg>(IDC_IRT2_R1B8);
}

void CIop730RunTimeDlg::OnLocalIntEnable() {
    Edit<CIop730LocalIntEnableDlg>(IDC_IRT2_R1BC);
}

void CIop730RunTimeDlg::OnApply() {
    if (m_regs.Apply()) ShowRegisters();
}

void CIop730RunTimeDlg::OnRefresh() {
    if (m_regs.Refresh()) OnInitDialog();
}

void CIop730RunTimeDlg::OnOK() {
    if (m_regs.Ok()) Close(1);
}

void CIop730RunTimeDlg::OnCancel() {
    if (m_regs.Cancel()) Close(2);
}

void CIop730RunTimeDlg::Close(int reason) {
    regwin::NotifyWindowClosed(m_pFrame, m_regs.Desc().type, reason);
    DestroyWindow();
}
