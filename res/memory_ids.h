// Resource ids of the Memory Display window and its Fill dialog.
#pragma once

#define IDD_MEMORY_DISPLAY 314
#define IDD_MEMORY_FILL    315

// Memory Display
#define IDC_MD_READ_BLOCK   1561
#define IDC_MD_WRITE_BLOCK  2223
#define IDC_MD_32BIT        2224
#define IDC_MD_8BIT         2225
#define IDC_MD_16BIT        2226
#define IDC_MD_DUMP         2227
#define IDC_MD_NEXT_BLOCK   2228
#define IDC_MD_FILL         2229
#define IDC_MD_S0           2230
#define IDC_MD_S1           2231
#define IDC_MD_S2           2232
#define IDC_MD_OFFSET_LABEL 2233
#define IDC_MD_S3           2234
#define IDC_MD_DMA_BUF      2236
#define IDC_MD_OFFSET       2240
#define IDC_MD_SPACES_GROUP 2403

// Memory Fill Options
#define IDC_MF_RANDOM     2234
#define IDC_MF_PATTERN    2235
#define IDC_MF_SEQUENTIAL 2236
#define IDC_MF_START      2237
#define IDC_MF_INCREMENT  2238
#define IDC_MF_WORDS      2239
#define IDC_MF_SIZE       2242
