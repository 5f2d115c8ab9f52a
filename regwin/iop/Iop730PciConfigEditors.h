// The power-management data editors of the IOP730 PCI Configuration window: value-only,
// centred over the window that opens them.
#pragma once

#include "Iop730MemCtrlEditors.h"

// Power Management Data_Scale (48h): eight two-bit scales.
class CIop730PmDataScaleDlg : public CIop730CentredEditorDlg {
public:
    enum { IDD = IDD_IOP730_PM_DATA_SCALE };
    explicit CIop730PmDataScaleDlg(CWnd* pParent);
};

// Power Consumed (4Ch): the bytes of states D0-D3.
class CIop730PowerConsumedDlg : public CIop730CentredEditorDlg {
public:
    enum { IDD = IDD_IOP730_POWER_CONSUMED };
    explicit CIop730PowerConsumedDlg(CWnd* pParent);
};

// Power Dissipated (50h): the bytes of states D0-D3.
class CIop730PowerDissipatedDlg : public CIop730CentredEditorDlg {
public:
    enum { IDD = IDD_IOP730_POWER_DISSIPATED };
    explicit CIop730PowerDissipatedDlg(CWnd* pParent);
};
