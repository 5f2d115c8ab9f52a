#include "CPmCapabilitiesDlg.h"

#include "PciCapabilityTables.h"

CPmCapabilitiesDlg::CPmCapabilitiesDlg(CWnd* pParent)
    : CPciCapabilityEditor(IDD, regwin::kPmCapabilitiesEditor, pParent) {}
