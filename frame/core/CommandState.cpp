#include "CommandState.h"

#include "AppTypes.h"
#include "frame_ids.h"

void CCommandState::SetCommandItems(int mode) {
    const BOOL pci = mode == MODE_PCI, serial = mode == MODE_SERIAL;
    m_bConnect = pci || serial;
    m_bSelectDevice = pci;
    m_bDownload = pci || serial;
    m_bResetIop = pci || serial;
    m_bMemory = pci || serial;
    m_bProperties = mode == MODE_NONE || pci;
}

void CCommandState::SetRegisterItems(int mode) {
    const BOOL on = mode == MODE_PCI || mode == MODE_SERIAL;
    m_b7420Registers = on;
    m_b7440Registers = on;
    m_bIop730Registers = on;
    m_bSerialEeprom = on;
    m_bIop730Cpu = mode == MODE_SERIAL;
}

void CCommandState::DisableCommandItems() {
    m_bConnect = m_bSelectDevice = m_bDownload = m_bResetIop = m_bMemory = m_bProperties = FALSE;
}

void CCommandState::DisableRegisterItems() {
    m_b7420Registers = m_b7440Registers = m_bIop730Registers = FALSE;
    m_bIop730Cpu = m_bSerialEeprom = FALSE;
}

BOOL CCommandState::Lookup(UINT id, int chipType, BOOL* enabled) const {
    // No register layout fits a chip that was not recognised: its bar stays grey.
    const BOOL known = chipType != CHIP_UNKNOWN;
    BOOL on;
    switch (id) {
    case ID_CONNECT: on = m_bConnect; break;
    case ID_SELECT_DEVICE: on = m_bSelectDevice; break;
    case ID_DOWNLOAD: on = m_bDownload && chipType != CHIP_7460; break;
    case ID_RESET_IOP: on = m_bResetIop; break;
    case ID_MEMORY: on = m_bMemory; break;
    case ID_PROPERTIES: on = m_bProperties; break;
    case ID_SERIAL_EEPROM: on = m_bSerialEeprom; break;
    case ID_7420_PCI_CONFIG:
    case ID_7420_LOCAL_CONFIG:
    case ID_7420_RUN_TIME:
    case ID_7420_DMA:
    case ID_7420_MSG_QUEUE: on = m_b7420Registers && known; break;
    case ID_7440_PCI_CONFIG:
    case ID_7440_LOCAL_CONFIG:
    case ID_7440_RUN_TIME:
    case ID_7440_DMA:
    case ID_7440_MSG_QUEUE: on = m_b7440Registers && known; break;
    case ID_IOP730_LOCAL_CONFIG:
    case ID_IOP730_PCI_CONFIG:
    case ID_IOP730_DMA:
    case ID_IOP730_MSG_QUEUE:
    case ID_IOP730_MEM_CTRL:
    case ID_IOP730_RUN_TIME: on = m_bIop730Registers && known; break;
    case ID_IOP730_CPU: on = m_bIop730Cpu && known; break;
    default: return FALSE;
    }
    *enabled = on;
    return TRUE;
}
