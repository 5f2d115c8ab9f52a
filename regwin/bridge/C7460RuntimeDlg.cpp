#include "C7460RuntimeDlg.h"

#include "C7460PciTables.h"
#include "C7460RuntimeEditors.h"
#include "MainFrm.h"

BEGIN_MESSAGE_MAP(C7460RuntimeDlg, CDialog)
ON_BN_CLICKED(IDC_R60_R4C_DETAILS, &C7460RuntimeDlg::OnIntCtrlStatus)
ON_BN_CLICKED(IDC_R60_R50_DETAILS, &C7460RuntimeDlg::OnTargetResponse)
ON_BN_CLICKED(IDC_R60_R54_DETAILS, &C7460RuntimeDlg::OnGpioCtrl)
ON_BN_CLICKED(IDC_R60_HIDDEN1_DETAILS, &C7460RuntimeDlg::OnHidden1)
ON_BN_CLICKED(IDC_R60_HIDDEN2_DETAILS, &C7460RuntimeDlg::OnHidden2)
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
    m_regs.LimitEdits();
    ShowRegisters();
    return TRUE;
}

// The editors belong to the window, which stays disabled while one is open. They start from
// the edit's text and return into the edit only; the chip sees the value at OK or Apply.
template <class Editor> void C7460RuntimeDlg::Edit(UINT edit) {
    Editor dlg(this);
    if (dlg.EditValue(GetHexValue(edit)) == IDOK) m_regs.SetEditValue(edit, dlg.m_dwValue);
}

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
