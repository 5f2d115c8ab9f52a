// The About box (dialog 100).
#pragma once

#include "Framework.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg() : CDialog(IDD) {}
    enum { IDD = 100 };

    BOOL OnInitDialog() override;
};
