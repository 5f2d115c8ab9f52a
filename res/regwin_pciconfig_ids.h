// Resource ids of the 7420 and 7440 PCI configuration windows and of the PCI capability
// editors (hot swap, power management capabilities and control/status, VPD address).
#pragma once

// PCI configuration windows: 7420 (173) and 7440 (190); the two share their control ids.
#define IDD_7420_PCI_CONFIG 173
// Both templates use the control ids below, so a lookup must start from the right window, and a
// new value for one of these ids affects both templates.
#define IDD_7440_PCI_CONFIG 190

// The lines follow the order of the PCI configuration header, but the values do not: vendor is
// 1045, device 1047 and subsystem 1046. Code must name each id and cannot count from one field to
// the next.
#define IDC_PCI_VENDOR_ID   1045
#define IDC_PCI_DEVICE_ID   1047
#define IDC_PCI_COMMAND     1048
#define IDC_PCI_STATUS      1057
#define IDC_PCI_REVISION    1040
#define IDC_PCI_CLASS_CODE  1056
#define IDC_PCI_CACHE_LINE  1039
#define IDC_PCI_LATENCY     1055
#define IDC_PCI_HEADER_TYPE 1049
#define IDC_PCI_BIST_BYTE   1054
// Base addresses 0 to 3 have the consecutive values 1050-1053, but 4 and 5 are 1058 and 1059.
// Adding 4 to this id gives 1054, which is IDC_PCI_BIST_BYTE.
#define IDC_PCI_BAR0        1050
#define IDC_PCI_BAR1        1051
#define IDC_PCI_BAR2        1052
#define IDC_PCI_BAR3        1053
#define IDC_PCI_BAR4        1058
#define IDC_PCI_BAR5        1059
#define IDC_PCI_CIS         1060
#define IDC_PCI_SUB_VENDOR  1061
#define IDC_PCI_SUBSYSTEM   1046
#define IDC_PCI_EXP_ROM     1062
#define IDC_PCI_INT_LINE    1063
#define IDC_PCI_INT_PIN     1065
#define IDC_PCI_MIN_GRANT   1064
#define IDC_PCI_MAX_LATENCY 1066

// 7440 capability list
#define IDC_PCI_CAP_PTR         1539
#define IDC_PCI_PM_CAP_ID       1156
#define IDC_PCI_PM_NEXT         1158
#define IDC_PCI_PM_CAPS         1159
#define IDC_PCI_PM_CSR          1271
#define IDC_PCI_HS_ID           1274
#define IDC_PCI_HS_NEXT         1275
#define IDC_PCI_HS_CSR          1278
#define IDC_PCI_VPD_ID          1280
#define IDC_PCI_VPD_NEXT        1283
#define IDC_PCI_VPD_ADDRESS     1285
#define IDC_PCI_VPD_DATA        1488
// From here to IDC_PCI_O50 the values rise with gaps, and other controls of the list lie in the
// gaps: 1156 is IDC_PCI_PM_CAP_ID. A loop over the value range would touch those controls too.
#define IDC_PCI_O40             1155
#define IDC_PCI_O41             1157
#define IDC_PCI_O42             1160
#define IDC_PCI_O44             1270
#define IDC_PCI_O48             1273
#define IDC_PCI_O49             1276
#define IDC_PCI_O4A             1277
#define IDC_PCI_O4C             1281
#define IDC_PCI_O4D             1282
#define IDC_PCI_O4E             1284
#define IDC_PCI_O50             1487
#define IDC_PCI_PM_CAPS_DETAILS 1238
#define IDC_PCI_PM_CSR_DETAILS  1272
#define IDC_PCI_HS_DETAILS      1279

// Base address marks: I/O, 32, 1 MB, 64, Prefetchable for base addresses 0-5
#define IDC_PCI_BAR0_IO     1076
#define IDC_PCI_BAR0_32     1077
#define IDC_PCI_BAR0_1MB    1078
#define IDC_PCI_BAR0_64     1079
#define IDC_PCI_BAR0_PF     1080
#define IDC_PCI_BAR1_IO     1081
// The marks of base addresses 0, 2, 4 and 5 are five consecutive values each, while those of 1 and
// 3 interleave. A fixed step of five therefore fails: IDC_PCI_BAR0_32 plus 5 is 1082, which is
// IDC_PCI_BAR3_IO and not this id.
#define IDC_PCI_BAR1_32     1083
#define IDC_PCI_BAR1_1MB    1085
#define IDC_PCI_BAR1_64     1106
#define IDC_PCI_BAR1_PF     1107
#define IDC_PCI_BAR2_IO     1108
#define IDC_PCI_BAR2_32     1109
#define IDC_PCI_BAR2_1MB    1110
#define IDC_PCI_BAR2_64     1111
#define IDC_PCI_BAR2_PF     1112
#define IDC_PCI_BAR3_IO     1082
#define IDC_PCI_BAR3_32     1084
#define IDC_PCI_BAR3_1MB    1086
#define IDC_PCI_BAR3_64     1087
#define IDC_PCI_BAR3_PF     1088
#define IDC_PCI_BAR4_IO     1113
#define IDC_PCI_BAR4_32     1114
#define IDC_PCI_BAR4_1MB    1115
#define IDC_PCI_BAR4_64     1116
#define IDC_PCI_BAR4_PF     1117
#define IDC_PCI_BAR5_IO     1118
#define IDC_PCI_BAR5_32     1119
#define IDC_PCI_BAR5_1MB    1120
#define IDC_PCI_BAR5_64     1121
#define IDC_PCI_BAR5_PF     1122
#define IDC_PCI_BIST        1016
#define IDC_PCI_ADDR_DECODE 1089
#define IDC_PCI_REFRESH     1185

// Hot swap control/status editor
#define IDD_HOT_SWAP     210
#define IDC_HS_ENUM_MASK 1287
#define IDC_HS_LED_ON    1288
#define IDC_HS_REMOVAL   1289
#define IDC_HS_INSERTION 1290

// Power management capabilities editor
#define IDD_PM_CAPABILITIES  199
#define IDC_PMC_VERSION      1547
#define IDC_PMC_PCI_CLOCK    1161
#define IDC_PMC_AUX_POWER    1163
#define IDC_PMC_SPECIAL_INIT 1164
// D1 has the higher value of this pair, so a range running from D1 to D2 would be empty.
#define IDC_PMC_D1           1491
#define IDC_PMC_D2           1490
#define IDC_PMC_PME_D0       1169
#define IDC_PMC_PME_D1       1170
#define IDC_PMC_PME_D2       1171
#define IDC_PMC_PME_D3       1172

// Power management control/status editor
#define IDD_PM_CTRL_STATUS   211
// The four states are consecutive, so an id minus this one gives 0-3, the power state encoding of
// PCI power management: 1294 - 1291 = 3 for D3hot.
#define IDC_PMCS_D0          1291
#define IDC_PMCS_D1          1292
#define IDC_PMCS_D2          1293
#define IDC_PMCS_D3HOT       1294
#define IDC_PMCS_PME_ENABLE  1295
#define IDC_PMCS_DATA_SELECT 1492
// Consecutive as well: 1298 - 1296 gives scale 2.
#define IDC_PMCS_SCALE0      1296
#define IDC_PMCS_SCALE1      1297
#define IDC_PMCS_SCALE2      1298
#define IDC_PMCS_SCALE3      1299
#define IDC_PMCS_PME_STATUS  1147
#define IDC_PMCS_DATA        1570

// VPD address editor: the template only, no window opens it
#define IDD_VPD_ADDRESS 212
#define IDC_VPD_ADDR    1300
#define IDC_VPD_READ    1301
#define IDC_VPD_WRITE   1302
