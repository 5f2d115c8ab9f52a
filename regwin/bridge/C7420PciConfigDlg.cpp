#include "C7420PciConfigDlg.h"

#include "PciConfigTables.h"

C7420PciConfigDlg::C7420PciConfigDlg(CMainFrame* pFrame)
    : CPciConfigDlgBase(IDD, regwin::k7420PciConfig, pFrame) {}
