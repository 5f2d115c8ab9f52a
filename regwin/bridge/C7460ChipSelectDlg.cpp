#include "C7460ChipSelectDlg.h"

#include "C7460LocalTables.h"

C7460ChipSelectDlg::C7460ChipSelectDlg(CMainFrame* pFrame)
    : C7460ApplyDlg(IDD, regwin::k7460ChipSelect, IDC_CS6_APPLY, IDC_CS6_REFRESH, pFrame) {}
