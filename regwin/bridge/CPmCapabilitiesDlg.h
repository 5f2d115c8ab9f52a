// Power management capabilities (bits 31:16 of the capability dword, in the low bits); OK only: a
// value-only editor (see CPciCapabilityEditor.h).
#pragma once

#include "CPciCapabilityEditor.h"

class CPmCapabilitiesDlg : public CPciCapabilityEditor {
public:
    enum { IDD = IDD_PM_CAPABILITIES };
    explicit CPmCapabilitiesDlg(CWnd* pParent);
};
