// Resource ids of the serial windows.
#pragma once

// Select an Option
#define IDD_SELECT_OPTION 248
#define IDC_SELECT_CHIP   2038
#define IDC_EDIT_VALUES   1561
#define IDC_COM_PORT      1542
#define IDC_BAUD_RATE     1550
#define IDC_DATA_BITS     1551
#define IDC_PARITY        1552
#define IDC_STOP_BITS     1553
#define IDC_FLOW_CONTROL  1554
