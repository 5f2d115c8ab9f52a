// Resource ids of the regwin_bridge windows.
#pragma once

// Messaging queue window (7420, also opened from the 7440 menu)
#define IDD_7420_MSG_QUEUE     176
#define IDC_MQ_R30             1025
#define IDC_MQ_R34             1010
#define IDC_MQ_RC0             1011
#define IDC_MQ_RC4             1012
#define IDC_MQ_RC8             1013
#define IDC_MQ_RCC             1014
#define IDC_MQ_RD0             1031
#define IDC_MQ_RD4             1026
#define IDC_MQ_RD8             1015
#define IDC_MQ_RDC             1027
#define IDC_MQ_RE0             1028
#define IDC_MQ_RE4             1029
#define IDC_MQ_RE8             1030
#define IDC_MQ_O30             1314
#define IDC_MQ_O34             1315
#define IDC_MQ_OC0             1316
#define IDC_MQ_OC4             1317
#define IDC_MQ_OC8             1318
#define IDC_MQ_OCC             1319
#define IDC_MQ_OD0             1325
#define IDC_MQ_OD4             1326
#define IDC_MQ_OD8             1328
#define IDC_MQ_ODC             1329
#define IDC_MQ_OE0             1330
#define IDC_MQ_OE4             1331
#define IDC_MQ_OE8             1327
#define IDC_MQ_FIFO_INT_ACTIVE 1098
#define IDC_MQ_MASK_FIFO_INT   1099
#define IDC_MQ_QUEUE_SIZE      1032
#define IDC_MQ_DETAILS         1187
#define IDC_MQ_REFRESH         1128

// Unit status/control editor (register E8h)
#define IDD_7420_QUEUE_STATUS 180
#define IDC_QS_BIT0           1011
#define IDC_QS_BIT1           1012
#define IDC_QS_BIT2           1013
#define IDC_QS_BIT3           1014
#define IDC_QS_BIT4           1015
#define IDC_QS_BIT5           1098
#define IDC_QS_BIT6           1099
#define IDC_QS_BIT7           1100
