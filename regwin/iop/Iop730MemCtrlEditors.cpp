#include "Iop730MemCtrlEditors.h"

#include "Iop730MemCtrlTables.h"

CIop730BusRegionDlg::CIop730BusRegionDlg(CWnd* pParent)
    : CIop730KindEditorDlg(IDD, regwin::kIop730BusRegion, true, pParent) {}

// The DRAM region has no ready input and no timeout: their checks show the bits, greyed.
BOOL CIop730BusRegionDlg::OnInitDialog() {
    CIop730KindEditorDlg::OnInitDialog();
    const bool dram = m_nKind == 4;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_IBR_READY_INPUT), !dram);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_IBR_TIMEOUT), !dram);
    return TRUE;
}

CIop730WriteTimingDlg::CIop730WriteTimingDlg(CWnd* pParent)
    : CIop730KindEditorDlg(IDD, regwin::kIop730WriteTiming, true, pParent) {}

CIop730ReadTimingDlg::CIop730ReadTimingDlg(CWnd* pParent)
    : CIop730KindEditorDlg(IDD, regwin::kIop730ReadTiming, true, pParent) {}

CIop730DramCtrlDlg::CIop730DramCtrlDlg(CWnd* pParent)
    : CIop730CentredEditorDlg(IDD, regwin::kIop730DramCtrl, true, pParent) {}

CIop730DramInitDlg::CIop730DramInitDlg(CWnd* pParent)
    : CIop730CentredEditorDlg(IDD, regwin::kIop730DramInit, true, pParent) {}

CIop730DramTimingDlg::CIop730DramTimingDlg(CWnd* pParent)
    : CIop730CentredEditorDlg(IDD, regwin::kIop730DramTiming, true, pParent) {}
