#include "BitFieldDlg.h"

CBitFieldDlg::CBitFieldDlg(UINT idd, const regwin::EditorDesc& desc, bool valueOnly, CWnd* pParent)
    : CDialog(idd, pParent), m_dwValue(m_editor.m_dwValue), m_editor(desc, valueOnly) {}

INT_PTR CBitFieldDlg::RunEditor(DWORD value) {
    m_editor.Decode(value);
    return DoModal();
}

BOOL CBitFieldDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_editor.Show(m_port);
    return TRUE;
}

void CBitFieldDlg::OnOK() {
    if (m_editor.Confirm(m_port, m_link)) EndDialog(IDOK);
}

BOOL CBitFieldDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && id != IDOK && id != IDCANCEL &&
        m_editor.Click(m_port, id, m_link.Mode()))
        return TRUE;
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CCentredEditorDlg::OnInitDialog() {
    CValueEditorDlg::OnInitDialog();
    CenterWindow(m_pParentWnd);
    return TRUE;
}

INT_PTR CKindEditorDlg::EditValue(int kind, DWORD value) {
    m_nKind = kind;
    return RunEditor(value);
}

BOOL CKindEditorDlg::OnInitDialog() {
    CBitFieldDlg::OnInitDialog();
    SetWindowText(m_editor.ShowTitle(m_port, DWORD(m_nKind)));
    CenterWindow(m_pParentWnd);
    return TRUE;
}
