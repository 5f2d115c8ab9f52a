#include "BridgeRunTimeDlg.h"

#include "MainFrm.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CBridgeRunTimeDlg, CImmediateRegDlg)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_RT_R7C, IDC_RT_R60, &CBridgeRunTimeDlg::OnKillFocusRegister)
ON_BN_CLICKED(IDC_RT_REFRESH, &CBridgeRunTimeDlg::OnRefresh)
END_MESSAGE_MAP()

void CBridgeRunTimeDlg::OnDetailsIntCtrlStatus(UINT id) {
    EditIntCtrlStatus(GetDlgItem(int(id)));
    OnRefresh();
}

void CBridgeRunTimeDlg::OnDetailsEepromPciUserIo(UINT id) {
    EditEepromPciUserIo(GetDlgItem(int(id)));
    OnRefresh();
}
