#include "C7420Region0DescDlg.h"

#include "LocalConfigTables.h"

BEGIN_MESSAGE_MAP(C7420Region0DescDlg, CDialog)
ON_CONTROL_RANGE(BN_CLICKED, IDC_R0_MS0_8BIT, IDC_R0_DS_WRITE, &C7420Region0DescDlg::OnClickField)
END_MESSAGE_MAP()

C7420Region0DescDlg::C7420Region0DescDlg(CWnd* pParent) : C7420Region0DescDlg(pParent, false) {}

C7420Region0DescDlg::C7420Region0DescDlg(CWnd* pParent, int) : C7420Region0DescDlg(pParent, true) {}

C7420Region0DescDlg::C7420Region0DescDlg(CWnd* pParent, bool valueOnly)
    : CDialog(IDD, pParent), m_host(this, pParent, regwin::kRegion0Desc, valueOnly),
      m_dwValue(m_host.Value()), m_bValueOnly(valueOnly) {}

BOOL C7420Region0DescDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_host.Init(true);
    return TRUE;
}
