// Run Time Registers of the IOP730: mailboxes, doorbells, the interrupt status and enable
// registers and the PCI abort address, with an editor for each interrupt register.
#pragma once

#include "ApplyRegDlg.h"
#include "resource.h"

class CIop730RunTimeDlg : public CApplyRegDlg {
public:
    enum { IDD = IDD_IOP730_RUN_TIME };
    explicit CIop730RunTimeDlg(CMainFrame* pFrame);

protected:
    void OnPciIntStatus();
    void OnPciIntEnable();
    void OnLocalIntStatus();
    void OnLocalIntEnable();
    DECLARE_MESSAGE_MAP()
};
