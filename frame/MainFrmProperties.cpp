// The Properties sheet, shown by the Properties command and for devices without entries.
#include "MainFrm.h"

INT_PTR CMainFrame::ShowPropertiesSheet(const CString& caption, LOGFONTA* font) {
    m_Properties.SetTitle(caption);
    m_Properties.m_pLogFont = font;
    return m_Properties.DoModal();
}
