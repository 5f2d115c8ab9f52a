#include "CDmaThresholdDlg.h"

#include "DmaTables.h"

BEGIN_MESSAGE_MAP(CDmaThresholdDlg, CDialog)
ON_CONTROL_RANGE(BN_CLICKED, IDC_TH_NIBBLE0, IDC_TH_NIBBLE7, &CDmaThresholdDlg::OnClickField)
END_MESSAGE_MAP()

CDmaThresholdDlg::CDmaThresholdDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_dwValue(m_editor.m_dwValue), m_editor(regwin::kDmaThreshold, false) {
}

INT_PTR CDmaThresholdDlg::EditValue(DWORD value) {
    m_editor.Decode(value);
    return DoModal();
}

BOOL CDmaThresholdDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow();
    m_editor.Show(m_port, m_link.Mode());
    return TRUE;
}

void CDmaThresholdDlg::OnClickField(UINT id) {
    m_editor.Click(m_port, id, m_link.Mode());
}

void CDmaThresholdDlg::OnOK() {
    if (m_editor.Confirm(m_port, m_link)) EndDialog(IDOK);
}
