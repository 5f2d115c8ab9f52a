#include "CHotSwapDlg.h"

#include "PciCapabilityTables.h"

CHotSwapDlg::CHotSwapDlg(CWnd* pParent)
    : CPciCapabilityEditor(IDD, regwin::kHotSwapEditor, pParent) {}
