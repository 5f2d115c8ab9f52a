// The IOP730's serial EEPROM: 64 values loaded into its local and PCI configuration registers
// and the frequency of its external clock.
#pragma once

#include "CEepromEditorDlg.h"
#include "resource.h"

class CIop730EepromDlg : public CEepromEditorDlg {
public:
    enum { IDD = IDD_IOP730_EEPROM };
    explicit CIop730EepromDlg(CMainFrame* pFrame);
};
