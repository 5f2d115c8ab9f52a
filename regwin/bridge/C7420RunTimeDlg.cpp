#include "C7420RunTimeDlg.h"

#include "C7420EepromPciUserIoDlg.h"
#include "C7420IntCtrlStatusDlg.h"
#include "MainFrm.h"
#include "RunTimeTables.h"

BEGIN_MESSAGE_MAP(C7420RunTimeDlg, CBridgeRunTimeDlg)
ON_CONTROL_RANGE(BN_CLICKED, IDC_RT_7420_DETAILS68, IDC_RT_7420_DETAILS68,
                 &C7420RunTimeDlg::OnDetailsIntCtrlStatus)
ON_CONTROL_RANGE(BN_CLICKED, IDC_RT_7420_DETAILS6C, IDC_RT_7420_DETAILS6C,
                 &C7420RunTimeDlg::OnDetailsEepromPciUserIo)
END_MESSAGE_MAP()

C7420RunTimeDlg::C7420RunTimeDlg(CMainFrame* pFrame)
    : CBridgeRunTimeDlg(IDD, pFrame, regwin::k7420RunTime) {}

void C7420RunTimeDlg::EditIntCtrlStatus(CWnd* button) {
    C7420IntCtrlStatusDlg(button).EditValue(m_regs.Value(0x68));
}

void C7420RunTimeDlg::EditEepromPciUserIo(CWnd* button) {
    C7420EepromPciUserIoDlg(button).EditValue(m_regs.Value(0x6C));
}
