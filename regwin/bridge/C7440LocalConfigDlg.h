// Local Configuration Registers of the 7440: the 7420's window plus FCh, with 0Ch shown as
// its endian byte, local miscellaneous byte and serial EEPROM write-protected address.
#pragma once

#include "BridgeLocalConfigDlg.h"
#include "resource.h"

class C7440LocalConfigDlg : public CBridgeLocalConfigDlg {
public:
    enum { IDD = IDD_7440_LOCAL_CONFIG };
    explicit C7440LocalConfigDlg(CMainFrame* pFrame);

protected:
    void OnCombo(UINT id) override;
    BOOL EditChipRegister(UINT id, CWnd* button) override;
};
