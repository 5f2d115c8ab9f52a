// Resource ids of the Download to IOP window.
#pragma once

#define IDD_DOWNLOAD         130
#define IDC_DL_FILE          1049
#define IDC_DL_BROWSE        1012
#define IDC_DL_RAM           1007
#define IDC_DL_FLASH         1008
#define IDC_DL_RESET_IOP     1147
#define IDC_DL_COFF          1005
#define IDC_DL_BINARY        1002
#define IDC_DL_ELF           1004
#define IDC_DL_SRECORD       1003
#define IDC_DL_ADDRESS       1009
#define IDC_DL_ADDRESS_LABEL 2039
#define IDC_DL_ENTRY         1508
#define IDC_DL_READ_BINARY   1014
#define IDC_DL_DOWNLOAD      1015
#define IDC_DL_CLOSE         1016
#define IDC_DL_MESSAGES      1010
#define IDC_DL_STATUS        1570
