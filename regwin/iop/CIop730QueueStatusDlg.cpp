#include "CIop730QueueStatusDlg.h"

#include "MsgQueueTables.h"

BEGIN_MESSAGE_MAP(CIop730QueueStatusDlg, CDialog)
ON_CONTROL_RANGE(BN_CLICKED, IDC_IQS_BIT2, IDC_IQS_BIT8, &CIop730QueueStatusDlg::OnClickBit)
END_MESSAGE_MAP()

CIop730QueueStatusDlg::CIop730QueueStatusDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_dwValue(m_editor.m_dwValue),
      m_editor(regwin::kIop730QueueStatus, true) {}

INT_PTR CIop730QueueStatusDlg::EditValue(DWORD value) {
    m_editor.Decode(value);
    return DoModal();
}

BOOL CIop730QueueStatusDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow(m_pParentWnd);
    m_editor.Show(m_port);
    return TRUE;
}

void CIop730QueueStatusDlg::OnClickBit(UINT id) {
    m_editor.Click(m_port, id, m_link.Mode());
}

void CIop730QueueStatusDlg::OnOK() {
    if (m_editor.Confirm(m_port, m_link)) EndDialog(IDOK);
}
