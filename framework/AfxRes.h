// Command and window ids of the framework's standard commands.
#pragma once

#define ID_SEPARATOR          0
#define ID_FILE_NEW           0xE100
#define ID_FILE_OPEN          0xE101
#define ID_FILE_CLOSE         0xE102
#define ID_FILE_SAVE          0xE103
#define ID_FILE_SAVE_AS       0xE104
#define ID_FILE_PAGE_SETUP    0xE105
#define ID_FILE_PRINT_SETUP   0xE106
#define ID_FILE_PRINT         0xE107
#define ID_FILE_PRINT_DIRECT  0xE108
#define ID_FILE_PRINT_PREVIEW 0xE109
#define ID_FILE_MRU_FILE1     0xE110
#define ID_FILE_MRU_FILE2     0xE111
#define ID_FILE_MRU_FILE3     0xE112
#define ID_FILE_MRU_FILE4     0xE113
#define ID_EDIT_CLEAR         0xE120
#define ID_EDIT_COPY          0xE122
#define ID_EDIT_CUT           0xE123
#define ID_EDIT_PASTE         0xE125
#define ID_APP_ABOUT          0xE140
#define ID_APP_EXIT           0xE141
#define ID_HELP_INDEX         0xE142
#define ID_VIEW_TOOLBAR       0xE800
#define ID_VIEW_STATUS_BAR    0xE801
#define AFX_IDW_PANE_FIRST    0xE900
#define AFX_IDW_STATUS_BAR    0xE801
#define AFX_IDW_TOOLBAR       0xE800
#define ID_INDICATOR_CAPS     0xE701
#define ID_INDICATOR_NUM      0xE702
#define ID_INDICATOR_SCRL     0xE703
