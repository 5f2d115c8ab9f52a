#include "C7440ModeArbDlg.h"

#include "LocalConfigTables.h"

BEGIN_MESSAGE_MAP(C7440ModeArbDlg, CDialog)
ON_CONTROL_RANGE(BN_CLICKED, IDC_MA_LATENCY_EN, IDC_MA_BIG_ENDIAN, &C7440ModeArbDlg::OnClickField)
END_MESSAGE_MAP()

C7440ModeArbDlg::C7440ModeArbDlg(CWnd* pParent) : C7440ModeArbDlg(pParent, false) {}

C7440ModeArbDlg::C7440ModeArbDlg(CWnd* pParent, int) : C7440ModeArbDlg(pParent, true) {}

C7440ModeArbDlg::C7440ModeArbDlg(CWnd* pParent, bool valueOnly)
    : CDialog(IDD, pParent), m_host(this, pParent, regwin::k7440ModeArbDesc, valueOnly),
      m_dwValue(m_host.Value()), m_bValueOnly(valueOnly) {}

BOOL C7440ModeArbDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_host.Init(false);
    return TRUE;
}
