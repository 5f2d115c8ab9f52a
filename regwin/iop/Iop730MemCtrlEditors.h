// The bit-field editors of the IOP730 Memory Controller window: value-only, centred over the
// window that opens them.
#pragma once

#include "BitFieldDlg.h"
#include "resource.h"

// An editor titled by the kind its window passes.
using CIop730KindEditorDlg = CKindEditorDlg;

// Bus region descriptors: kinds 0-3 LCS0#-LCS3#, 4 DRAM, 5 the default descriptor.
class CIop730BusRegionDlg : public CIop730KindEditorDlg {
public:
    enum { IDD = IDD_IOP730_BUS_REGION };
    explicit CIop730BusRegionDlg(CWnd* pParent);

protected:
    BOOL OnInitDialog() override;
};

// Write timing of LCS0#-LCS3# (kinds 0-3).
class CIop730WriteTimingDlg : public CIop730KindEditorDlg {
public:
    enum { IDD = IDD_IOP730_WRITE_TIMING };
    explicit CIop730WriteTimingDlg(CWnd* pParent);
};

// Read timing of LCS0#-LCS3# (kinds 0-3).
class CIop730ReadTimingDlg : public CIop730KindEditorDlg {
public:
    enum { IDD = IDD_IOP730_READ_TIMING };
    explicit CIop730ReadTimingDlg(CWnd* pParent);
};

// A value-only editor titled by its template, centred over its window.
using CIop730CentredEditorDlg = CCentredEditorDlg;

// DRAM control (154h).
class CIop730DramCtrlDlg : public CIop730CentredEditorDlg {
public:
    enum { IDD = IDD_IOP730_DRAM_CTRL };
    explicit CIop730DramCtrlDlg(CWnd* pParent);
};

// DRAM initialization (158h).
class CIop730DramInitDlg : public CIop730CentredEditorDlg {
public:
    enum { IDD = IDD_IOP730_DRAM_INIT };
    explicit CIop730DramInitDlg(CWnd* pParent);
};

// DRAM timing parameters (15Ch).
class CIop730DramTimingDlg : public CIop730CentredEditorDlg {
public:
    enum { IDD = IDD_IOP730_DRAM_TIMING };
    explicit CIop730DramTimingDlg(CWnd* pParent);
};
