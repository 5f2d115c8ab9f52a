// The 7460's serial EEPROM: 34 values loaded into its PCI and local configuration registers and
// two hidden power-management registers.
#pragma once

#include "CEepromEditorDlg.h"
#include "resource.h"

class C7460EepromDlg : public CEepromEditorDlg {
public:
    enum { IDD = IDD_7460_EEPROM };
    explicit C7460EepromDlg(CMainFrame* pFrame);
};
