#include "C7420Region1DescDlg.h"

#include "LocalConfigTables.h"

BEGIN_MESSAGE_MAP(C7420Region1DescDlg, CDialog)
ON_CONTROL_RANGE(BN_CLICKED, IDC_R1_8BIT, IDC_R1_PREF_CNT_EN, &C7420Region1DescDlg::OnClickField)
END_MESSAGE_MAP()

C7420Region1DescDlg::C7420Region1DescDlg(CWnd* pParent) : C7420Region1DescDlg(pParent, false) {}

C7420Region1DescDlg::C7420Region1DescDlg(CWnd* pParent, int) : C7420Region1DescDlg(pParent, true) {}

C7420Region1DescDlg::C7420Region1DescDlg(CWnd* pParent, bool valueOnly)
    : CDialog(IDD, pParent), m_host(this, pParent, regwin::kRegion1Desc, valueOnly),
      m_dwValue(m_host.Value()), m_bValueOnly(valueOnly) {}

BOOL C7420Region1DescDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_host.Init(true);
    return TRUE;
}
