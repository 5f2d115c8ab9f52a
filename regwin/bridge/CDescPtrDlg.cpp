#include "CDescPtrDlg.h"

#include "DmaTables.h"

BEGIN_MESSAGE_MAP(CDescPtrDlg, CDialog)
ON_CONTROL_RANGE(BN_CLICKED, IDC_DP_PCI_SPACE, IDC_DP_PCI_TO_LOCAL, &CDescPtrDlg::OnClickField)
END_MESSAGE_MAP()

CDescPtrDlg::CDescPtrDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_dwValue(m_editor.m_dwValue), m_editor(regwin::kDescPtr, false) {}

INT_PTR CDescPtrDlg::EditValue(DWORD value, UINT offset) {
    m_nOffset = offset;
    m_editor.SetLiveOffset(offset);
    m_editor.Decode(value);
    return DoModal();
}

BOOL CDescPtrDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow();
    if (const char* title = regwin::DescPtrTitle(m_nOffset)) SetWindowText(title);
    m_editor.Show(m_port, m_link.Mode());
    return TRUE;
}

void CDescPtrDlg::OnClickField(UINT id) {
    m_editor.Click(m_port, id, m_link.Mode());
}

void CDescPtrDlg::OnOK() {
    if (m_editor.Confirm(m_port, m_link)) EndDialog(IDOK);
}
