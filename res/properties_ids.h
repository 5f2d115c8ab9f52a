// Resource ids of the Properties sheet's pages and the Add PCI Device dialog.
#pragma once

// Device Configuration
#define IDD_DEV_CONFIG    165
#define IDC_PCI_DEVICE    1001
#define IDC_BOARD_TYPE    1535
#define IDC_EEPROM_DEVICE 1051
#define IDC_FLASH_DEVICE  1022
#define IDC_FLASH_ACCESS  1057
#define IDC_RAM_FORMAT    1059
#define IDC_ROM_FORMAT    1060
#define IDC_FLASH_BASE    1054
#define IDC_IOP_HAS_CPU   1147
#define IDC_BIG_ENDIAN    2040
#define IDC_LITTLE_ENDIAN 2041
#define IDC_ADD_DEVICE    1525
#define IDC_REMOVE_DEVICE 1526

// Add PCI Device
#define IDD_ADD_PCI_DEVICE 244
#define IDC_NEW_DEVICE_ID  1523
#define IDC_NEW_VENDOR_ID  1524

// Serial Communications Setup (data bits to flow control share the ids of Select an Option)
#define IDD_SERIAL_CONFIG     162
#define IDC_SERIAL_PORT       1046
#define IDC_SERIAL_BAUD       1047
#define IDC_SERIAL_DATA_BITS  1551
#define IDC_SERIAL_PARITY     1552
#define IDC_SERIAL_STOP_BITS  1553
#define IDC_SERIAL_FLOW       1554
#define IDC_SHOW_MONITOR_MSGS 1147
#define IDC_FLASH_WARNING     2043

// Font
#define IDD_CFG_FONT       1543
#define IDC_FONT_FACE      1136
#define IDC_FONT_STYLE     1137
#define IDC_FONT_SIZE      1138
#define IDC_FONT_STRIKEOUT 1040
#define IDC_FONT_UNDERLINE 1041
#define IDC_FONT_SAMPLE    1092
