#include "Iop730PciConfigEditors.h"

#include "Iop730PciConfigTables.h"

CIop730PmDataScaleDlg::CIop730PmDataScaleDlg(CWnd* pParent)
    : CIop730CentredEditorDlg(IDD, regwin::kIop730PmDataScale, true, pParent) {}

CIop730PowerConsumedDlg::CIop730PowerConsumedDlg(CWnd* pParent)
    : CIop730CentredEditorDlg(IDD, regwin::kIop730PowerConsumed, true, pParent) {}

CIop730PowerDissipatedDlg::CIop730PowerDissipatedDlg(CWnd* pParent)
    : CIop730CentredEditorDlg(IDD, regwin::kIop730PowerDissipated, true, pParent) {}
