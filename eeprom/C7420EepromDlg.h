// The 7420's serial EEPROM: 44 words loaded into its PCI configuration, local configuration and
// run-time registers, with "->" buttons that edit a register's bits.
#pragma once

#include "CEepromEditorDlg.h"
#include "resource.h"

class C7420EepromDlg : public CEepromEditorDlg {
public:
    enum { IDD = IDD_7420_EEPROM };
    explicit C7420EepromDlg(CMainFrame* pFrame);
    // Also "&Refresh": reads the device when connected, then shows the values.
    BOOL ReadEeprom() { return m_editor.ReadEeprom(); }
};
