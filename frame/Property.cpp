#include "Property.h"

#include "resource.h"

CProperty::CProperty(const char* caption, CWnd* pParent, UINT selectPage)
    : CPropertySheet(caption, pParent, selectPage) {
    AddPage(&m_DevConfig);
    AddPage(&m_SerialConfig);
    AddPage(&m_CfgFont);
}

BOOL CProperty::OnInitDialog() {
    m_CfgFont.m_pLogFont = m_pLogFont;
    CPropertySheet::OnInitDialog();
    SetDlgItemText(IDCANCEL, "&Cancel");
    SetDlgItemText(IDOK, "&OK");
    return TRUE;
}
