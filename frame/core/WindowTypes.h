// The tool window types: one modeless window of each at most, one frame pointer per type.
#pragma once

enum WindowType : int {
    WT_SELECT_DEVICE = 1,
    WT_DOWNLOAD = 2,
    WT_7420_LOCAL_CONFIG = 3,
    WT_7420_PCI_CONFIG = 5,
    WT_7420_RUN_TIME = 6,
    WT_7420_DMA = 7,
    WT_7420_MSG_QUEUE = 8,
    WT_7440_LOCAL_CONFIG = 9,
    WT_7440_PCI_CONFIG = 10,
    WT_7440_RUN_TIME = 11,
    WT_7440_DMA = 12,
    WT_DMA_TRANSFER = 14,
    WT_7420_EEPROM = 15,
    WT_7440_EEPROM = 16,
    WT_IOP730_RUN_TIME = 17,
    WT_IOP730_MSG_QUEUE = 18,
    WT_IOP730_MEM_CTRL = 19,
    WT_IOP730_DMA = 20,
    WT_IOP730_LOCAL_CONFIG = 21,
    WT_IOP730_PCI_CONFIG = 22,
    WT_IOP730_CPU = 23,
    WT_IOP730_EEPROM = 24,
    WT_7460_PCI_CONFIG = 25,
    WT_7460_EEPROM = 26,
    WT_MEMORY = 27,
    WT_7460_LOCAL_CONFIG = 28,
    WT_7460_CHIP_SELECT = 29,
    WT_7460_RUN_TIME = 30,
};

constexpr int WT_FIRST = 1;
constexpr int WT_LAST = 30;

// X(type, class, frame member) for every window type.
#define KELTRA_TOOL_WINDOWS(X)                                                                     \
    X(WT_SELECT_DEVICE, CSelectPciDeviceDlg, m_pSelectPciDeviceDlg)                                \
    X(WT_DOWNLOAD, CDownloadDlg, m_pDownloadDlg)                                                   \
    X(WT_7420_LOCAL_CONFIG, C7420LocalConfigDlg, m_p7420LocalConfigDlg)                            \
    X(WT_7420_PCI_CONFIG, C7420PciConfigDlg, m_p7420PciConfigDlg)                                  \
    X(WT_7420_RUN_TIME, C7420RunTimeDlg, m_p7420RunTimeDlg)                                        \
    X(WT_7420_DMA, C7420DmaDlg, m_p7420DmaDlg)                                                     \
    X(WT_7420_MSG_QUEUE, C7420MsgQueueDlg, m_p7420MsgQueueDlg)                                     \
    X(WT_7440_LOCAL_CONFIG, C7440LocalConfigDlg, m_p7440LocalConfigDlg)                            \
    X(WT_7440_PCI_CONFIG, C7440PciConfigDlg, m_p7440PciConfigDlg)                                  \
    X(WT_7440_RUN_TIME, C7440RunTimeDlg, m_p7440RunTimeDlg)                                        \
    X(WT_7440_DMA, C7440DmaDlg, m_p7440DmaDlg)                                                     \
    X(WT_DMA_TRANSFER, CDmaTransferDlg, m_pDmaTransferDlg)                                         \
    X(WT_7420_EEPROM, C7420EepromDlg, m_p7420EepromDlg)                                            \
    X(WT_7440_EEPROM, C7440EepromDlg, m_p7440EepromDlg)                                            \
    X(WT_IOP730_RUN_TIME, CIop730RunTimeDlg, m_pIop730RunTimeDlg)                                  \
    X(WT_IOP730_MSG_QUEUE, CIop730MsgQueueDlg, m_pIop730MsgQueueDlg)                               \
    X(WT_IOP730_MEM_CTRL, CIop730MemCtrlDlg, m_pIop730MemCtrlDlg)                                  \
    X(WT_IOP730_DMA, CIop730DmaDlg, m_pIop730DmaDlg)                                               \
    X(WT_IOP730_LOCAL_CONFIG, CIop730LocalConfigDlg, m_pIop730LocalConfigDlg)                      \
    X(WT_IOP730_PCI_CONFIG, CIop730PciConfigDlg, m_pIop730PciConfigDlg)                            \
    X(WT_IOP730_CPU, CIop730CpuDlg, m_pIop730CpuDlg)                                               \
    X(WT_IOP730_EEPROM, CIop730EepromDlg, m_pIop730EepromDlg)                                      \
    X(WT_7460_PCI_CONFIG, C7460PciConfigDlg, m_p7460PciConfigDlg)                                  \
    X(WT_7460_EEPROM, C7460EepromDlg, m_p7460EepromDlg)                                            \
    X(WT_MEMORY, CMemoryDisplayDlg, m_pMemoryDisplayDlg)                                           \
    X(WT_7460_LOCAL_CONFIG, C7460LocalConfigDlg, m_p7460LocalConfigDlg)                            \
    X(WT_7460_CHIP_SELECT, C7460ChipSelectDlg, m_p7460ChipSelectDlg)                               \
    X(WT_7460_RUN_TIME, C7460RuntimeDlg, m_p7460RuntimeDlg)

// A type that has a frame pointer (4 and 13 are unused, values outside 1..30 are none).
inline bool IsWindowType(int type) {
    return type >= WT_FIRST && type <= WT_LAST && type != 4 && type != 13;
}
