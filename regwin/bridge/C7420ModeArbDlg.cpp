#include "C7420ModeArbDlg.h"

#include "LocalConfigTables.h"

BEGIN_MESSAGE_MAP(C7420ModeArbDlg, CDialog)
ON_CONTROL_RANGE(BN_CLICKED, IDC_MA_LATENCY_EN, IDC_MA_PRIO_CH1, &C7420ModeArbDlg::OnClickField)
END_MESSAGE_MAP()

C7420ModeArbDlg::C7420ModeArbDlg(CWnd* pParent) : C7420ModeArbDlg(pParent, false) {}

C7420ModeArbDlg::C7420ModeArbDlg(CWnd* pParent, int) : C7420ModeArbDlg(pParent, true) {}

C7420ModeArbDlg::C7420ModeArbDlg(CWnd* pParent, bool valueOnly)
    : CDialog(IDD, pParent), m_host(this, pParent, regwin::k7420ModeArbDesc, valueOnly),
      m_dwValue(m_host.Value()), m_bValueOnly(valueOnly) {}

BOOL C7420ModeArbDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_host.Init(true);
    return TRUE;
}
