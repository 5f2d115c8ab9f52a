// Power management control/status dword with its data byte: a value-only editor (see
// CPciCapabilityEditor.h).
#pragma once

#include "CPciCapabilityEditor.h"

class CPmCtrlStatusDlg : public CPciCapabilityEditor {
public:
    enum { IDD = IDD_PM_CTRL_STATUS };
    explicit CPmCtrlStatusDlg(CWnd* pParent);
};
