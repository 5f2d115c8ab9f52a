#include "Iop730DmaEditors.h"

#include "Iop730DmaTables.h"

CIop730DmaModeDlg::CIop730DmaModeDlg(CWnd* pParent)
    : CValueEditorDlg(IDD, regwin::kIop730DmaMode, true, pParent) {}

CIop730DmaCh2ModeDlg::CIop730DmaCh2ModeDlg(CWnd* pParent)
    : CValueEditorDlg(IDD, regwin::kIop730DmaCh2Mode, true, pParent) {}

CIop730DmaThresholdDlg::CIop730DmaThresholdDlg(CWnd* pParent)
    : CBitFieldDlg(IDD, regwin::kIop730DmaThreshold, true, pParent) {}

INT_PTR CIop730DmaThresholdDlg::EditValue(DWORD value, UINT offset) {
    m_nOffset = offset;
    return RunEditor(value);
}

BOOL CIop730DmaThresholdDlg::OnInitDialog() {
    CBitFieldDlg::OnInitDialog();
    regwin::CenterOnScreen(m_hWnd);
    SetWindowText(m_editor.ShowTitle(m_port, m_nOffset));
    return TRUE;
}
