#include "QueueStatusDlg.h"

#include "AppTypes.h"
#include "MsgQueueTables.h"

const QueueStatusDlgDesc k7420QueueStatusDlg = {IDD_7420_QUEUE_STATUS, regwin::k7420QueueStatus,
                                                false, regwin::k7420QueueStatusSerialTitle, true};
const QueueStatusDlgDesc kIop730QueueStatusDlg = {IDD_IOP730_QUEUE_STATUS,
                                                  regwin::kIop730QueueStatus, true, nullptr, false};

BEGIN_MESSAGE_MAP(CQueueStatusDlg, CDialog)
ON_COMMAND_EX_RANGE(0, 0xFFFF, &CQueueStatusDlg::OnClickBit)
END_MESSAGE_MAP()

CQueueStatusDlg::CQueueStatusDlg(const QueueStatusDlgDesc& desc, CWnd* pParent)
    : CDialog(desc.idd, pParent), m_dwValue(m_editor.m_dwValue), m_desc(desc),
      m_editor(desc.editor, desc.valueOnly) {}

INT_PTR CQueueStatusDlg::EditValue(DWORD value) {
    m_editor.Decode(value);
    return DoModal();
}

BOOL CQueueStatusDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_desc.centreOnScreen)
        regwin::CenterOnScreen(m_hWnd);
    else
        CenterWindow(m_pParentWnd);
    if (m_desc.serialTitle && m_link.Mode() == MODE_SERIAL) SetWindowText(m_desc.serialTitle);
    m_editor.Show(m_port);
    return TRUE;
}

BOOL CQueueStatusDlg::OnClickBit(UINT id) {
    return m_editor.Click(m_port, id, m_link.Mode());
}

void CQueueStatusDlg::OnOK() {
    if (m_editor.Confirm(m_port, m_link)) EndDialog(IDOK);
}
