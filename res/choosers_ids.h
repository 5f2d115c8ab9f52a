// Resource ids of the Select a PCI Device and Application Hot Links dialogs.
#pragma once

// Select a PCI Device (the marker icons are IDI_SELECT_CHIP and IDI_SELECT_OTHER)
#define IDD_SELECT_DEVICE 136
#define IDC_DEVICE_LIST   1023
#define IDC_CHIP_7420     1024
#define IDC_CHIP_7440     1025
#define IDC_CHIP_IOP730   1949
#define IDC_CHIP_7460     2158

// Application Hot Links: ten rows of a check, a name edit and an executable edit
#define IDD_HOT_LINKS      222
#define IDC_HOTLINK_BROWSE 1433
#define IDC_HOTLINK_CHECK  1438
#define IDC_HOTLINK_NAME   1457
#define IDC_HOTLINK_EXE    1467
