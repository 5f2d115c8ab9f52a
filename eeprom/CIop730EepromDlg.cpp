#include "CIop730EepromDlg.h"

#include "EepromTables.h"

CIop730EepromDlg::CIop730EepromDlg(CMainFrame* pFrame)
    : CEepromEditorDlg(IDD, eeprom::kIop730Eeprom, pFrame, true) {}
