#include "C7440EepromDlg.h"

#include "EepromTables.h"

C7440EepromDlg::C7440EepromDlg(CMainFrame* pFrame)
    : CEepromEditorDlg(IDD, eeprom::k7440Eeprom, pFrame, false) {}
