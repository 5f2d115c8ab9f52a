#include "Iop730LocalConfigEditors.h"

#include "Iop730LocalConfigTables.h"

CIop730DevInitDlg::CIop730DevInitDlg(CWnd* pParent)
    : CValueEditorDlg(IDD, regwin::kIop730DevInit, true, pParent) {}

CIop730LocalBusCtrlDlg::CIop730LocalBusCtrlDlg(CWnd* pParent)
    : CValueEditorDlg(IDD, regwin::kIop730LocalBusCtrl, true, pParent) {}

CIop730LocalBusTimersDlg::CIop730LocalBusTimersDlg(CWnd* pParent)
    : CValueEditorDlg(IDD, regwin::kIop730LocalBusTimers, true, pParent) {}

CIop730ArbitrationDlg::CIop730ArbitrationDlg(CWnd* pParent)
    : CValueEditorDlg(IDD, regwin::kIop730Arbitration, true, pParent) {}

CIop730EndianDlg::CIop730EndianDlg(CWnd* pParent)
    : CValueEditorDlg(IDD, regwin::kIop730Endian, true, pParent) {}

CIop730PciBusCtrlDlg::CIop730PciBusCtrlDlg(CWnd* pParent)
    : CValueEditorDlg(IDD, regwin::kIop730PciBusCtrl, true, pParent) {}

CIop730PciRemapDlg::CIop730PciRemapDlg(CWnd* pParent)
    : CValueEditorDlg(IDD, regwin::kIop730PciRemap, true, pParent) {}
