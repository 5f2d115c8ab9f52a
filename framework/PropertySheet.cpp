#include "PropertySheet.h"

#include <prsht.h>

#include "WinApp.h"

// ------------------------------------------------------------------------------- CPropertyPage

CPropertyPage::CPropertyPage(UINT idTemplate) : CDialog(idTemplate) {}

INT_PTR CALLBACK CPropertyPage::PageProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* psp = reinterpret_cast<PROPSHEETPAGEA*>(lParam);
        return CDialog::DialogProc(h, message, wParam, psp->lParam);
    }
    return CDialog::DialogProc(h, message, wParam, lParam);
}

BOOL CPropertyPage::OnApply() {
    return TRUE;
}

void CPropertyPage::SetModified(BOOL changed) {
    if (!m_hWnd) return;
    HWND sheet = ::GetParent(m_hWnd);
    ::SendMessageA(sheet, changed ? PSM_CHANGED : PSM_UNCHANGED, WPARAM(m_hWnd), 0);
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* nm = reinterpret_cast<NMHDR*>(lParam);
    switch (nm->code) {
    case PSN_APPLY:
        *pResult = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
        return TRUE;
    case PSN_KILLACTIVE: *pResult = FALSE; return TRUE;
    default: return CDialog::OnNotify(wParam, lParam, pResult);
    }
}

// ------------------------------------------------------------------------------ CPropertySheet

namespace {
thread_local CPropertySheet* t_pInitSheet = nullptr;
}

CPropertySheet::CPropertySheet(const char* caption, CWnd* pParent, UINT selectPage)
    : m_strCaption(caption), m_pParentWnd(pParent), m_nStartPage(selectPage) {}

void CPropertySheet::AddPage(CPropertyPage* page) {
    m_pages.push_back(page);
}

int CALLBACK CPropertySheet::SheetCallback(HWND h, UINT message, LPARAM) {
    if (message == PSCB_INITIALIZED && t_pInitSheet) {
        CPropertySheet* sheet = t_pInitSheet;
        t_pInitSheet = nullptr;
        sheet->SubclassWindow(h);
        sheet->OnInitDialog();
    }
    return 0;
}

BOOL CPropertySheet::OnInitDialog() {
    return TRUE;
}

INT_PTR CPropertySheet::DoModal() {
    std::vector<PROPSHEETPAGEA> pages(m_pages.size());
    for (size_t i = 0; i < m_pages.size(); ++i) {
        PROPSHEETPAGEA& p = pages[i];
        p = PROPSHEETPAGEA{};
        p.dwSize = sizeof p;
        p.dwFlags = PSP_DEFAULT;
        p.hInstance = AfxGetResourceHandle();
        p.pszTemplate = MAKEINTRESOURCEA(m_pages[i]->m_nIDTemplate);
        p.pfnDlgProc = &CPropertyPage::PageProc;
        p.lParam = LPARAM(m_pages[i]);
    }
    PROPSHEETHEADERA h{};
    h.dwSize = sizeof h;
    h.dwFlags = PSH_PROPSHEETPAGE | PSH_USECALLBACK;
    HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!parent && AfxGetMainWnd()) parent = AfxGetMainWnd()->m_hWnd;
    h.hwndParent = parent;
    h.hInstance = AfxGetResourceHandle();
    h.pszCaption = m_strCaption;
    h.nPages = UINT(pages.size());
    h.nStartPage = m_nStartPage;
    h.ppsp = pages.data();
    h.pfnCallback = &CPropertySheet::SheetCallback;
    t_pInitSheet = this;
    const INT_PTR r = ::PropertySheetA(&h);
    t_pInitSheet = nullptr;
    if (m_hWnd) Detach();
    return r > 0 ? IDOK : IDCANCEL;
}
