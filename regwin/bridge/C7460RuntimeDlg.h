// Runtime Registers of the 7460: local 4Ch, 50h and 54h written at OK or Apply, each with its
// editor, and the two hidden power management values derived from configuration 44h, shown
// (with their display-only dialogs) and never written.
#pragma once

#include "ApplyRegDlg.h"
#include "resource.h"

class C7460RuntimeDlg : public CApplyRegDlg {
public:
    enum { IDD = IDD_7460_RUNTIME };
    explicit C7460RuntimeDlg(CMainFrame* pFrame);

protected:
    void OnIntCtrlStatus();
    void OnTargetResponse();
    void OnGpioCtrl();
    void OnHidden1();
    void OnHidden2();
    template <class Viewer> void Show(UINT edit);
    DECLARE_MESSAGE_MAP()
};
