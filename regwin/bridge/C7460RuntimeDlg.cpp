#include "C7460RuntimeDlg.h"

#include "C7460PciTables.h"
#include "C7460RuntimeEditors.h"

BEGIN_MESSAGE_MAP(C7460RuntimeDlg, CApplyRegDlg)
ON_BN_CLICKED(IDC_R60_R4C_DETAILS, &C7460RuntimeDlg::OnIntCtrlStatus)
ON_BN_CLICKED(IDC_R60_R50_DETAILS, &C7460RuntimeDlg::OnTargetResponse)
ON_BN_CLICKED(IDC_R60_R54_DETAILS, &C7460RuntimeDlg::OnGpioCtrl)
ON_BN_CLICKED(IDC_R60_HIDDEN1_DETAILS, &C7460RuntimeDlg::OnHidden1)
ON_BN_CLICKED(IDC_R60_HIDDEN2_DETAILS, &C7460RuntimeDlg::OnHidden2)
END_MESSAGE_MAP()

C7460RuntimeDlg::C7460RuntimeDlg(CMainFrame* pFrame)
    : CApplyRegDlg(IDD, pFrame, regwin::k7460Runtime, IDC_R60_APPLY, IDC_R60_REFRESH) {}

// The hidden values are shown only: their dialogs change nothing.
template <class Viewer> void C7460RuntimeDlg::Show(UINT edit) {
    Viewer dlg(this);
    dlg.EditValue(GetHexValue(edit));
}

void C7460RuntimeDlg::OnIntCtrlStatus() {
    Edit<C7460IntCtrlStatusDlg>(IDC_R60_R4C);
}

void C7460RuntimeDlg::OnTargetResponse() {
    Edit<C7460TargetResponseDlg>(IDC_R60_R50);
}

void C7460RuntimeDlg::OnGpioCtrl() {
    Edit<C7460GpioCtrlDlg>(IDC_R60_R54);
}

void C7460RuntimeDlg::OnHidden1() {
    Show<C7460HiddenReg1Dlg>(IDC_R60_HIDDEN1);
}

void C7460RuntimeDlg::OnHidden2() {
    Show<C7460HiddenReg2Dlg>(IDC_R60_HIDDEN2);
}
