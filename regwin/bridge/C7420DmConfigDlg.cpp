#include "C7420DmConfigDlg.h"

#include "LocalConfigTables.h"

BEGIN_MESSAGE_MAP(C7420DmConfigDlg, CDialog)
ON_CONTROL_RANGE(BN_CLICKED, IDC_DMC_TYPE0, IDC_DMC_ENABLED, &C7420DmConfigDlg::OnClickField)
END_MESSAGE_MAP()

C7420DmConfigDlg::C7420DmConfigDlg(CWnd* pParent, BOOL bValueOnly)
    : CDialog(IDD, pParent), m_host(this, pParent, regwin::kDmConfigDesc, bValueOnly != FALSE),
      m_dwValue(m_host.Value()), m_bValueOnly(bValueOnly) {}

BOOL C7420DmConfigDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_host.Init(true);
    return TRUE;
}
