#include "C7460EepromDlg.h"

#include "EepromTables.h"

C7460EepromDlg::C7460EepromDlg(CMainFrame* pFrame)
    : CEepromEditorDlg(IDD, eeprom::k7460Eeprom, pFrame, true) {}
