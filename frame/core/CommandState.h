// Which frame commands are enabled: one flag per command group, set by connection mode and
// cleared while tool windows are open.
#pragma once

#include "WinTypes.h"

class CCommandState {
public:
    BOOL m_bConnect = FALSE;
    BOOL m_bSelectDevice = FALSE;
    BOOL m_bDownload = FALSE;
    BOOL m_bResetIop = FALSE;
    BOOL m_bMemory = FALSE;
    BOOL m_bProperties = FALSE;
    BOOL m_bSerialEeprom = FALSE;
    BOOL m_b7420Registers = FALSE;
    BOOL m_b7440Registers = FALSE;
    BOOL m_bIop730Registers = FALSE;
    BOOL m_bIop730Cpu = FALSE;

    // The six command flags (connect, select, download, reset, memory, properties) by mode.
    void SetCommandItems(int mode);
    // The register, CPU and serial EEPROM flags by mode.
    void SetRegisterItems(int mode);
    void DisableCommandItems();
    void DisableRegisterItems();
    void DisableAllCommands() {
        DisableCommandItems();
        DisableRegisterItems();
    }

    // The flag of a command that has one: TRUE with *enabled set; FALSE for other commands.
    // Download is off whatever its flag while the current chip is the 7460; the register
    // commands are off while the current chip is not recognised.
    BOOL Lookup(UINT commandId, int chipType, BOOL* enabled) const;
};
