#include "C7420DmRemapDlg.h"

#include "Keltra.h"
#include "LocalConfigTables.h"

BEGIN_MESSAGE_MAP(C7420DmRemapDlg, CDialog)
ON_CONTROL_RANGE(BN_CLICKED, IDC_DMR_MEM_EN, IDC_DMR_DELAY_16, &C7420DmRemapDlg::OnClickField)
END_MESSAGE_MAP()

C7420DmRemapDlg::C7420DmRemapDlg(CWnd* pParent, int nMode)
    : CDialog(IDD, pParent), m_host(this, pParent, regwin::kDmRemapDesc, nMode == 1),
      m_dwValue(m_host.Value()), m_bValueOnly(nMode == 1) {}

BOOL C7420DmRemapDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (theApp.m_CurrentDevice.m_nChipType == CHIP_7440)
        SetDlgItemText(IDC_DMR_LLOCK, regwin::kDmCacheEnableText);
    m_host.Init(true);
    return TRUE;
}
