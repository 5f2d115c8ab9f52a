#include "Iop730RunTimeEditors.h"

#include "Iop730RunTimeTables.h"

CIop730PciIntStatusDlg::CIop730PciIntStatusDlg(CWnd* pParent)
    : CIop730CentredEditorDlg(IDD, regwin::kIop730PciIntStatus, true, pParent) {}

CIop730PciIntEnableDlg::CIop730PciIntEnableDlg(CWnd* pParent)
    : CIop730CentredEditorDlg(IDD, regwin::kIop730PciIntEnable, true, pParent) {}

CIop730LocalIntStatusDlg::CIop730LocalIntStatusDlg(CWnd* pParent)
    : CIop730CentredEditorDlg(IDD, regwin::kIop730LocalIntStatus, true, pParent) {}

CIop730LocalIntEnableDlg::CIop730LocalIntEnableDlg(CWnd* pParent)
    : CIop730CentredEditorDlg(IDD, regwin::kIop730LocalIntEnable, true, pParent) {}
