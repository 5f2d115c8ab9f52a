#include "CIop730RunTimeDlg.h"

#include "Iop730RunTimeEditors.h"
#include "Iop730RunTimeTables.h"
#include "MainFrm.h"

BEGIN_MESSAGE_MAP(CIop730RunTimeDlg, CApplyRegDlg)
ON_BN_CLICKED(IDC_IRT2_D1B0, &CIop730RunTimeDlg::OnPciIntStatus)
ON_BN_CLICKED(IDC_IRT2_D1B4, &CIop730RunTimeDlg::OnPciIntEnable)
ON_BN_CLICKED(IDC_IRT2_D1B8, &CIop730RunTimeDlg::OnLocalIntStatus)
ON_BN_CLICKED(IDC_IRT2_D1BC, &CIop730RunTimeDlg::OnLocalIntEnable)
END_MESSAGE_MAP()

CIop730RunTimeDlg::CIop730RunTimeDlg(CMainFrame* pFrame)
    : CApplyRegDlg(IDD, pFrame, regwin::kIop730RunTime, IDC_IRT2_APPLY, IDC_IRT2_REFRESH) {}

// The editors start from the edit's text and return into the edit only: Cancel counts their
// changes like typed ones.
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
