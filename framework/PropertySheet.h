// Tabbed property sheets: a modal sheet of pages, each page a dialog made anew each showing
// when it is first visited.
#pragma once

#include <vector>

#include "Dialog.h"

class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT idTemplate);

    // The sheet's Apply or OK; FALSE keeps the sheet open on this page.
    virtual BOOL OnApply();
    // Enables (or disables) the sheet's Apply button for this page.
    void SetModified(BOOL changed = TRUE);

    static INT_PTR CALLBACK PageProc(HWND, UINT, WPARAM, LPARAM);

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CPropertySheet : public CWnd {
public:
    explicit CPropertySheet(const char* caption, CWnd* pParent = nullptr, UINT selectPage = 0);

    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return int(m_pages.size()); }
    // The whole caption, as given.
    void SetTitle(const char* caption) { m_strCaption = caption; }
    const CString& GetTitle() const { return m_strCaption; }
    // IDOK or IDCANCEL.
    virtual INT_PTR DoModal();
    // Called once the sheet's window exists, before it shows.
    virtual BOOL OnInitDialog();

protected:
    std::vector<CPropertyPage*> m_pages;
    CString m_strCaption;
    CWnd* m_pParentWnd;
    UINT m_nStartPage;

private:
    static int CALLBACK SheetCallback(HWND, UINT, LPARAM);
};
