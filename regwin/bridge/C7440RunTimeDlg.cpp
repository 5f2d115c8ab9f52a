#include "C7440RunTimeDlg.h"

#include "C7440EepromPciUserIoDlg.h"
#include "C7440IntCtrlStatusDlg.h"
#include "MainFrm.h"
#include "RunTimeTables.h"

BEGIN_MESSAGE_MAP(C7440RunTimeDlg, CBridgeRunTimeDlg)
ON_CONTROL_RANGE(BN_CLICKED, IDC_RT_7440_DETAILS68, IDC_RT_7440_DETAILS68,
                 &C7440RunTimeDlg::OnDetailsIntCtrlStatus)
ON_CONTROL_RANGE(BN_CLICKED, IDC_RT_7440_DETAILS6C, IDC_RT_7440_DETAILS6C,
                 &C7440RunTimeDlg::OnDetailsEepromPciUserIo)
END_MESSAGE_MAP()

C7440RunTimeDlg::C7440RunTimeDlg(CMainFrame* pFrame)
    : CBridgeRunTimeDlg(IDD, pFrame, regwin::k7440RunTime) {}

void C7440RunTimeDlg::EditIntCtrlStatus(CWnd* button) {
    C7440IntCtrlStatusDlg(button).EditValue(m_regs.Value(0x68));
}

void C7440RunTimeDlg::EditEepromPciUserIo(CWnd* button) {
    C7440EepromPciUserIoDlg(button).EditValue(m_regs.Value(0x6C));
}
