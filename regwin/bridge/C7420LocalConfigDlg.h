// Local Configuration Registers of the 7420: an immediate-write window over the local space
// 0/1 and expansion ROM ranges, remaps and descriptors and the direct-master registers.
#pragma once

#include "BridgeLocalConfigDlg.h"
#include "resource.h"

class C7420LocalConfigDlg : public CBridgeLocalConfigDlg {
public:
    enum { IDD = IDD_7420_LOCAL_CONFIG };
    explicit C7420LocalConfigDlg(CMainFrame* pFrame);

protected:
    void OnCombo(UINT id) override;
    BOOL EditChipRegister(UINT id, CWnd* button) override;
};
