#include "C7420IntCtrlStatusDlg.h"

#include "RunTimeTables.h"

BEGIN_MESSAGE_MAP(C7420IntCtrlStatusDlg, CDialog)
ON_CONTROL_RANGE(BN_CLICKED, IDC_IC_BIT0, IDC_IC_BIT31, &C7420IntCtrlStatusDlg::OnClickField)
END_MESSAGE_MAP()

C7420IntCtrlStatusDlg::C7420IntCtrlStatusDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_dwValue(m_editor.m_dwValue),
      m_editor(regwin::k7420IntCtrlStatus, false) {}

INT_PTR C7420IntCtrlStatusDlg::EditValue(DWORD value) {
    m_editor.Decode(value);
    return DoModal();
}

BOOL C7420IntCtrlStatusDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_editor.Show(m_port, m_link.Mode());
    return TRUE;
}

void C7420IntCtrlStatusDlg::OnClickField(UINT id) {
    m_editor.Click(m_port, id, m_link.Mode());
}

void C7420IntCtrlStatusDlg::OnOK() {
    if (m_editor.Confirm(m_port, m_link)) EndDialog(IDOK);
}
