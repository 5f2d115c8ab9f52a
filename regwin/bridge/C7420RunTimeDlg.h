// Run Time Registers of the 7420: an immediate-write window over the mailboxes, doorbells
// and control registers; every field left is written, also unchanged.
#pragma once

#include "BridgeRunTimeDlg.h"
#include "resource.h"

class C7420RunTimeDlg : public CBridgeRunTimeDlg {
public:
    enum { IDD = IDD_7420_RUN_TIME };
    explicit C7420RunTimeDlg(CMainFrame* pFrame);

protected:
    void EditIntCtrlStatus(CWnd* button) override;
    void EditEepromPciUserIo(CWnd* button) override;
    DECLARE_MESSAGE_MAP()
};
