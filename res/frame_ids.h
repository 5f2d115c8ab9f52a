// Resource ids of the frame windows.
#pragma once

// Toolbars and the menu of chip popups
#define IDR_COMMANDBAR   1036
#define IDR_7420BAR      1037
#define IDR_7440BAR      1038
#define IDR_IOP730BAR    262
#define IDR_7460BAR      309
#define IDR_CHIPMENUS    1039
#define IDB_SPLASH       216
#define IDI_SELECT_CHIP  145
#define IDI_SELECT_OTHER 146

// Command menu
#define ID_SELECT_DEVICE 32774
#define ID_DOWNLOAD      32772
#define ID_SERIAL_EEPROM 32787
#define ID_RESET_IOP     32813
#define ID_MEMORY        32891
#define ID_PROPERTIES    32814
#define ID_CONNECT       1034

// Hot Links menu
#define ID_HOTLINKS      32798
#define ID_HOTLINK_FIRST 32799
#define ID_HOTLINK_LAST  32808
#define HOTLINK_COUNT    10

// 7420 registers
#define ID_7420_PCI_CONFIG   1027
#define ID_7420_LOCAL_CONFIG 1028
#define ID_7420_RUN_TIME     1029
#define ID_7420_DMA          1030
#define ID_7420_MSG_QUEUE    1031

// 7440 registers
#define ID_7440_PCI_CONFIG   1032
#define ID_7440_LOCAL_CONFIG 1033
#define ID_7440_RUN_TIME     1035
#define ID_7440_DMA          32780
#define ID_7440_MSG_QUEUE    32781

// IOP 730 registers
#define ID_IOP730_LOCAL_CONFIG 32834
#define ID_IOP730_PCI_CONFIG   32835
#define ID_IOP730_DMA          32836
#define ID_IOP730_MSG_QUEUE    32838
#define ID_IOP730_MEM_CTRL     32839
#define ID_IOP730_RUN_TIME     32840
#define ID_IOP730_CPU          32851

// 7460 registers
#define ID_7460_LOCAL_CONFIG 32884
#define ID_7460_PCI_CONFIG   32885
#define ID_7460_CHIP_SELECT  32896
#define ID_7460_RUN_TIME     32897

// User messages
#define WM_CONSOLE_PUTTEXT     0x401
#define WM_CONSOLE_REFRESHVARS 0x404
#define WM_PROPERTIES_APPLIED  0x405
#define WM_CONSOLE_VARSSTALE   0x407
#define WM_CONSOLE_STOPREPEAT  0x408
#define WM_PANE_ACTIVATED      0x4C9
#define WM_EDIT_EEPROM_OFFLINE 0x4CA
#define WM_TERMINAL_DISABLE    0x4CB
#define WM_TERMINAL_ENABLE     0x4CC
#define WM_STARTUP_STATUS      0x802E
