#include "C7440IntCtrlStatusDlg.h"

#include "RunTimeTables.h"

BEGIN_MESSAGE_MAP(C7440IntCtrlStatusDlg, CDialog)
ON_CONTROL_RANGE(BN_CLICKED, IDC_IC_BIT0, IDC_IC_BIT4, &C7440IntCtrlStatusDlg::OnClickField)
END_MESSAGE_MAP()

C7440IntCtrlStatusDlg::C7440IntCtrlStatusDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_dwValue(m_editor.m_dwValue),
      m_editor(regwin::k7440IntCtrlStatus, false) {}

INT_PTR C7440IntCtrlStatusDlg::EditValue(DWORD value) {
    m_editor.Decode(value);
    return DoModal();
}

BOOL C7440IntCtrlStatusDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow();
    m_editor.Show(m_port, m_link.Mode());
    return TRUE;
}

void C7440IntCtrlStatusDlg::OnClickField(UINT id) {
    m_editor.Click(m_port, id, m_link.Mode());
}

void C7440IntCtrlStatusDlg::OnOK() {
    if (m_editor.Confirm(m_port, m_link)) EndDialog(IDOK);
}
