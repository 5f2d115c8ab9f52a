#include "CEndianDescDlg.h"

#include "LocalConfigTables.h"

BEGIN_MESSAGE_MAP(CEndianDescDlg, CDialog)
ON_CONTROL_RANGE(BN_CLICKED, IDC_EN_BIT0, IDC_EN_BIT7, &CEndianDescDlg::OnClickField)
END_MESSAGE_MAP()

CEndianDescDlg::CEndianDescDlg(CWnd* pParent) : CEndianDescDlg(pParent, false) {}

CEndianDescDlg::CEndianDescDlg(CWnd* pParent, int) : CEndianDescDlg(pParent, true) {}

CEndianDescDlg::CEndianDescDlg(CWnd* pParent, bool valueOnly)
    : CDialog(IDD, pParent), m_host(this, pParent, regwin::kEndianDesc, valueOnly),
      m_dwValue(m_host.Value()), m_bValueOnly(valueOnly) {}

BOOL CEndianDescDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_host.Init(true);
    return TRUE;
}
