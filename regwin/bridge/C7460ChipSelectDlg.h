// Chip Select Registers of the 7460: the four chip select bases 3Ch-48h, each with an enable
// check for its bit 0.
#pragma once

#include "C7460ApplyDlg.h"
#include "resource.h"

class C7460ChipSelectDlg : public C7460ApplyDlg {
public:
    enum { IDD = IDD_7460_CHIP_SELECT };
    explicit C7460ChipSelectDlg(CMainFrame* pFrame);
};
