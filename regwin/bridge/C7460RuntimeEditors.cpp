#include "C7460RuntimeEditors.h"

#include "C7460EditorTables.h"

C7460IntCtrlStatusDlg::C7460IntCtrlStatusDlg(CWnd* pParent)
    : CCentredEditorDlg(IDD, regwin::k7460IntCtrlStatus, true, pParent) {}

C7460TargetResponseDlg::C7460TargetResponseDlg(CWnd* pParent)
    : CCentredEditorDlg(IDD, regwin::k7460TargetResponse, true, pParent) {}

C7460GpioCtrlDlg::C7460GpioCtrlDlg(CWnd* pParent)
    : CCentredEditorDlg(IDD, regwin::k7460GpioCtrl, true, pParent) {}

C7460HiddenReg1Dlg::C7460HiddenReg1Dlg(CWnd* pParent)
    : CCentredEditorDlg(IDD, regwin::k7460HiddenReg1, true, pParent) {}

C7460HiddenReg2Dlg::C7460HiddenReg2Dlg(CWnd* pParent)
    : CCentredEditorDlg(IDD, regwin::k7460HiddenReg2, true, pParent) {}
