#include "CPmCtrlStatusDlg.h"

#include "PciCapabilityTables.h"

CPmCtrlStatusDlg::CPmCtrlStatusDlg(CWnd* pParent)
    : CPciCapabilityEditor(IDD, regwin::kPmCtrlStatusEditor, pParent) {}
