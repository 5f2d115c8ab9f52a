// What the Run Time windows of the 7420 and 7440 share: mailboxes, doorbells and control
// registers, every field left written (also unchanged), and two live editors on 68h and 6Ch.
#pragma once

#include "ImmediateRegDlg.h"

class CBridgeRunTimeDlg : public CImmediateRegDlg {
protected:
    CBridgeRunTimeDlg(UINT nIDD, CMainFrame* pFrame, const regwin::ImmediateDesc& desc)
        : CImmediateRegDlg(nIDD, pFrame, desc) {}

    // The chip's editors, opened from the Details button given.
    virtual void EditIntCtrlStatus(CWnd* button) = 0;
    virtual void EditEepromPciUserIo(CWnd* button) = 0;

    // Handlers for the chip's Details buttons (ids of their own per chip).
    void OnDetailsIntCtrlStatus(UINT id);
    void OnDetailsEepromPciUserIo(UINT id);

    DECLARE_MESSAGE_MAP()
};
