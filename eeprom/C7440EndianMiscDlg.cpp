#include "C7440EndianMiscDlg.h"

C7440EndianMiscDlg::C7440EndianMiscDlg(CWnd* pParent, int)
    : CDialog(IDD, pParent), m_dwValue(m_editor.m_dwValue), m_pParent(pParent) {}

INT_PTR C7440EndianMiscDlg::EditValue(DWORD value) {
    m_editor.Decode(value);
    return DoModal();
}

BOOL C7440EndianMiscDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow(m_pParent);
    m_editor.Show(m_port);
    return TRUE;
}

void C7440EndianMiscDlg::OnOK() {
    if (m_editor.Ok(m_port)) EndDialog(IDOK);
}

BOOL C7440EndianMiscDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (lParam && HIWORD(wParam) == BN_CLICKED) m_editor.Click(m_port, LOWORD(wParam));
    return CDialog::OnCommand(wParam, lParam);
}
