#include "C7440ChannelModeDlg.h"

#include "AppTypes.h"
#include "DmaTables.h"

BEGIN_MESSAGE_MAP(C7440ChannelModeDlg, CDialog)
ON_CONTROL_RANGE(BN_CLICKED, IDC_CM_WIDTH8, IDC_CM_DAC_REGISTER, &C7440ChannelModeDlg::OnClickField)
END_MESSAGE_MAP()

C7440ChannelModeDlg::C7440ChannelModeDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_dwValue(m_editor.m_dwValue),
      m_editor(regwin::k7440ChannelMode, false) {}

INT_PTR C7440ChannelModeDlg::EditValue(DWORD value, UINT offset) {
    m_nOffset = offset;
    m_editor.SetLiveOffset(offset);
    m_editor.Decode(value);
    return DoModal();
}

BOOL C7440ChannelModeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow();
    if (const char* title = regwin::ChannelModeTitle(m_nOffset, m_link.Mode()))
        SetWindowText(title);
    // Channel 1 has no demand mode: its bit is shown and written as read.
    if (CWnd* demand = GetDlgItem(IDC_CM_BIT12)) demand->EnableWindow(m_nOffset != 0x94);
    m_editor.Show(m_port, m_link.Mode());
    return TRUE;
}

void C7440ChannelModeDlg::OnClickField(UINT id) {
    m_editor.Click(m_port, id, m_link.Mode());
}

void C7440ChannelModeDlg::OnOK() {
    if (m_editor.Confirm(m_port, m_link)) EndDialog(IDOK);
}

BOOL C7440ChannelModeDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message != WM_KEYDOWN || pMsg->wParam != VK_RETURN)
        return CDialog::PreTranslateMessage(pMsg);
    if (regwin::FocusedChildId(m_hWnd) == IDC_CM_WAIT_STATES &&
        !IsHexText(m_port.GetText(IDC_CM_WAIT_STATES))) {
        m_port.Message(regwin::kNonHexMessage, regwin::kMbOk);
        m_port.SetText(IDC_CM_WAIT_STATES,
                       regwin::FormatHex(m_editor.Member(IDC_CM_WAIT_STATES), 1));
        m_port.Focus(IDC_CM_WAIT_STATES, true);
    }
    return TRUE;
}
