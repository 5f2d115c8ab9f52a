// Local Configuration Registers of the 7460: range, remap and bus region descriptor of each
// local space and of the expansion ROM (00h-38h), the space enables (bit 0 of 14h-20h), and a
// Details button for each range (address-space editor) and descriptor (bus region editor).
#pragma once

#include "C7460ApplyDlg.h"
#include "resource.h"

class C7460LocalConfigDlg : public C7460ApplyDlg {
public:
    enum { IDD = IDD_7460_LOCAL_CONFIG };
    explicit C7460LocalConfigDlg(CMainFrame* pFrame);

protected:
    BOOL OnDetails(UINT id) override;
};
