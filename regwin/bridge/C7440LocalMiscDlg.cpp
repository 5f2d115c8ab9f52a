#include "C7440LocalMiscDlg.h"

#include "LocalConfigTables.h"

BEGIN_MESSAGE_MAP(C7440LocalMiscDlg, CDialog)
ON_CONTROL_RANGE(BN_CLICKED, IDC_LM_BIT0, IDC_LM_BIT6, &C7440LocalMiscDlg::OnClickField)
END_MESSAGE_MAP()

C7440LocalMiscDlg::C7440LocalMiscDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_host(this, pParent, regwin::kLocalMiscDesc, true),
      m_dwValue(m_host.Value()), m_bValueOnly(TRUE) {}

BOOL C7440LocalMiscDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_host.Init(true);
    return TRUE;
}
