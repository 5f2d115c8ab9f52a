// The interrupt editors of the IOP730 Run Time window: value-only, centred over the window
// that opens them; in the status editors most checks only show their bit.
#pragma once

#include "Iop730MemCtrlEditors.h"

// PCI interrupt status (1B0h): only "Generate PCI Bus SERR#" is changeable.
class CIop730PciIntStatusDlg : public CIop730CentredEditorDlg {
public:
    enum { IDD = IDD_IOP730_PCI_INT_STATUS };
    explicit CIop730PciIntStatusDlg(CWnd* pParent);
};

// PCI interrupt enable (1B4h).
class CIop730PciIntEnableDlg : public CIop730CentredEditorDlg {
public:
    enum { IDD = IDD_IOP730_PCI_INT_ENABLE };
    explicit CIop730PciIntEnableDlg(CWnd* pParent);
};

// Local interrupt status (1B8h): nine changeable bits.
class CIop730LocalIntStatusDlg : public CIop730CentredEditorDlg {
public:
    enum { IDD = IDD_IOP730_LOCAL_INT_STATUS };
    explicit CIop730LocalIntStatusDlg(CWnd* pParent);
};

// Local interrupt enable (1BCh).
class CIop730LocalIntEnableDlg : public CIop730CentredEditorDlg {
public:
    enum { IDD = IDD_IOP730_LOCAL_INT_ENABLE };
    explicit CIop730LocalIntEnableDlg(CWnd* pParent);
};
