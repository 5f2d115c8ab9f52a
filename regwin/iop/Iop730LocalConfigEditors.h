// The bit-field editors of the IOP730 Local Configuration window.
#pragma once

#include "BitFieldDlg.h"
#include "resource.h"

// Device initialization (80h): value-only.
class CIop730DevInitDlg : public CValueEditorDlg {
public:
    enum { IDD = IDD_IOP730_DEV_INIT };
    explicit CIop730DevInitDlg(CWnd* pParent);
};

// Local bus control (84h): value-only.
class CIop730LocalBusCtrlDlg : public CValueEditorDlg {
public:
    enum { IDD = IDD_IOP730_LBUS_CTRL };
    explicit CIop730LocalBusCtrlDlg(CWnd* pParent);
};

// Local bus timers (8Ch): value-only.
class CIop730LocalBusTimersDlg : public CValueEditorDlg {
public:
    enum { IDD = IDD_IOP730_LBUS_TIMERS };
    explicit CIop730LocalBusTimersDlg(CWnd* pParent);
};

// Local/DMA arbitration (90h): value-only.
class CIop730ArbitrationDlg : public CValueEditorDlg {
public:
    enum { IDD = IDD_IOP730_ARBITRATION };
    explicit CIop730ArbitrationDlg(CWnd* pParent);
};

// Big/little endian (94h): value-only.
class CIop730EndianDlg : public CValueEditorDlg {
public:
    enum { IDD = IDD_IOP730_ENDIAN };
    explicit CIop730EndianDlg(CWnd* pParent);
};

// PCI bus control (98h): value-only.
class CIop730PciBusCtrlDlg : public CValueEditorDlg {
public:
    enum { IDD = IDD_IOP730_PCI_BUS_CTRL };
    explicit CIop730PciBusCtrlDlg(CWnd* pParent);
};

// PCI remap for direct master to PCI (D0h): value-only.
class CIop730PciRemapDlg : public CValueEditorDlg {
public:
    enum { IDD = IDD_IOP730_PCI_REMAP };
    explicit CIop730PciRemapDlg(CWnd* pParent);
};
