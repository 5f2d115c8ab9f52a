#include "CChannelModeDlg.h"

#include "AppTypes.h"
#include "DmaTables.h"

BEGIN_MESSAGE_MAP(CChannelModeDlg, CDialog)
ON_CONTROL_RANGE(BN_CLICKED, IDC_CM_WIDTH8, IDC_CM_BIT17, &CChannelModeDlg::OnClickField)
END_MESSAGE_MAP()

CChannelModeDlg::CChannelModeDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_dwValue(m_editor.m_dwValue),
      m_editor(regwin::k7420ChannelMode, false) {}

INT_PTR CChannelModeDlg::EditValue(DWORD value, UINT offset) {
    m_nOffset = offset;
    m_editor.SetLiveOffset(offset);
    m_editor.Decode(value);
    return DoModal();
}

BOOL CChannelModeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow();
    if (const char* title = regwin::ChannelModeTitle(m_nOffset, m_link.Mode()))
        SetWindowText(title);
    m_editor.Show(m_port, m_link.Mode());
    return TRUE;
}

void CChannelModeDlg::OnClickField(UINT id) {
    m_editor.Click(m_port, id, m_link.Mode());
}

void CChannelModeDlg::OnOK() {
    if (m_editor.Confirm(m_port, m_link)) EndDialog(IDOK);
}
