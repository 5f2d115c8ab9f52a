#include "C7420QueueStatusDlg.h"

#include "AppTypes.h"
#include "MsgQueueTables.h"

BEGIN_MESSAGE_MAP(C7420QueueStatusDlg, CDialog)
ON_CONTROL_RANGE(BN_CLICKED, IDC_QS_BIT0, IDC_QS_BIT7, &C7420QueueStatusDlg::OnClickBit)
END_MESSAGE_MAP()

C7420QueueStatusDlg::C7420QueueStatusDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_dwValue(m_editor.m_dwValue),
      m_editor(regwin::k7420QueueStatus, false) {}

INT_PTR C7420QueueStatusDlg::EditValue(DWORD value) {
    m_editor.Decode(value);
    return DoModal();
}

BOOL C7420QueueStatusDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    regwin::CenterOnScreen(m_hWnd);
    if (m_link.Mode() == MODE_SERIAL) SetWindowText(regwin::k7420QueueStatusSerialTitle);
    m_editor.Show(m_port);
    return TRUE;
}

void C7420QueueStatusDlg::OnClickBit(UINT id) {
    m_editor.Click(m_port, id, m_link.Mode());
}

void C7420QueueStatusDlg::OnOK() {
    if (m_editor.Confirm(m_port, m_link)) EndDialog(IDOK);
}
