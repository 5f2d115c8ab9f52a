#include "C7460BusRegionDlg.h"

#include "C7460EditorTables.h"

C7460BusRegionDlg::C7460BusRegionDlg(CWnd* pParent)
    : CKindEditorDlg(IDD, regwin::k7460BusRegion, true, pParent) {}
