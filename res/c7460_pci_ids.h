// Resource ids of the 7460 PCI Configuration (308) and Runtime (323) windows. Control ids are
// per dialog; other dialogs use some of the same numbers.
#pragma once

// PCI Configuration Registers
#define IDD_7460_PCI_CONFIG 308

#define IDC_P60_VENDOR_ID   2116
#define IDC_P60_DEVICE_ID   2117
#define IDC_P60_COMMAND     2118
#define IDC_P60_STATUS      2119
#define IDC_P60_LATENCY     2120
#define IDC_P60_CACHE_LINE  2121
#define IDC_P60_CLASS_CODE  2122
#define IDC_P60_REVISION    2123
#define IDC_P60_HEADER_TYPE 2124
#define IDC_P60_BIST        2125
#define IDC_P60_BAR0        2126
#define IDC_P60_BAR1        2127
#define IDC_P60_BAR2        2130
#define IDC_P60_BAR3        2131
#define IDC_P60_BAR4        2132
#define IDC_P60_BAR5        2133
#define IDC_P60_CIS         2134
#define IDC_P60_SUB_VENDOR  2135
#define IDC_P60_SUBSYSTEM   2136
#define IDC_P60_EXP_ROM     2137
#define IDC_P60_CAP_PTR     2138
#define IDC_P60_INT_LINE    2139
#define IDC_P60_INT_PIN     2140
#define IDC_P60_MIN_GRANT   2141
#define IDC_P60_MAX_LATENCY 2142
#define IDC_P60_PM_CAP_ID   2143
#define IDC_P60_PM_NEXT     2144
#define IDC_P60_PM_CAPS     2145
#define IDC_P60_PM_CSR      2147
#define IDC_P60_HS_ID       2149
#define IDC_P60_HS_NEXT     2150
#define IDC_P60_HS_CSR      2151
#define IDC_P60_VPD_ID      2153
#define IDC_P60_VPD_NEXT    2154
#define IDC_P60_VPD_ADDRESS 2155
#define IDC_P60_VPD_DATA    2156

#define IDC_P60_BAR0_DETAILS    2160
#define IDC_P60_BAR2_DETAILS    2129
#define IDC_P60_BAR3_DETAILS    2157
#define IDC_P60_BAR4_DETAILS    2158
#define IDC_P60_BAR5_DETAILS    2159
#define IDC_P60_PM_CAPS_DETAILS 2146
#define IDC_P60_PM_CSR_DETAILS  2148
#define IDC_P60_HS_DETAILS      2152
#define IDC_P60_IO              1147
#define IDC_P60_ADDR_DECODE     2294
#define IDC_P60_APPLY           2114
#define IDC_P60_REFRESH         2115

// Runtime Registers
#define IDD_7460_RUNTIME 323

#define IDC_R60_R4C             2353
#define IDC_R60_R50             2354
#define IDC_R60_R54             2355
#define IDC_R60_HIDDEN1         2356
#define IDC_R60_HIDDEN2         1280
#define IDC_R60_R4C_DETAILS     2357
#define IDC_R60_R50_DETAILS     2358
#define IDC_R60_R54_DETAILS     2359
#define IDC_R60_HIDDEN1_DETAILS 2360
#define IDC_R60_HIDDEN2_DETAILS 1826
#define IDC_R60_APPLY           2361
#define IDC_R60_REFRESH         2362
