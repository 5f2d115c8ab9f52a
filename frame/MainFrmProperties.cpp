// The Properties sheet, shown by the Properties command and for devices without entries.
// It comes with its pages; until then nothing is shown.
#include "MainFrm.h"

INT_PTR CMainFrame::ShowPropertiesSheet(const CString&, LOGFONTA*) {
    return IDCANCEL;
}
