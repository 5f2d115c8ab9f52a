#include "CAddrSpaceDlg.h"

#include "AddrSpaceTables.h"

CAddrSpaceDlg::CAddrSpaceDlg(CWnd* pParent)
    : CBitFieldDlg(IDD, regwin::kAddrSpace, true, pParent) {}

INT_PTR CAddrSpaceDlg::EditValue(int kind, DWORD value) {
    m_nKind = kind;
    return RunEditor(value);
}

BOOL CAddrSpaceDlg::OnInitDialog() {
    CBitFieldDlg::OnInitDialog();
    SetWindowText(m_editor.ShowTitle(m_port, DWORD(m_nKind)));
    CenterWindow(m_pParentWnd);
    return TRUE;
}
