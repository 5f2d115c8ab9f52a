#include "C7420EepromDlg.h"

#include "EepromTables.h"

C7420EepromDlg::C7420EepromDlg(CMainFrame* pFrame)
    : CEepromEditorDlg(IDD, eeprom::k7420Eeprom, pFrame, false) {}
