// Printing a view: the print information, the print dialog, the print loop, direct print to
// the default printer and a plain preview window (page, Next, Prev, Print, Close).
#pragma once

#include "DocView.h"

class CPrintInfo {
public:
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 1;
    UINT m_nCurPage = 1;
    BOOL m_bPreview = FALSE;
    BOOL m_bDirect = FALSE; // the default printer, no dialog
    RECT m_rectDraw{};      // the page in the DC's logical units
    HDC m_hDC = nullptr; // the printer's, after DoPreparePrinting (none in a preview without one)

    void SetMaxPage(UINT page) { m_nMaxPage = page < m_nMinPage ? m_nMinPage : page; }
    UINT GetMaxPage() const { return m_nMaxPage; }
};

// The standard commands over the view's OnPreparePrinting and OnPrint.
void PrintView(CView* view, BOOL direct);
// Opens the preview window; it owns itself (nullptr when preparation failed).
CWnd* PreviewView(CView* view);
// The Print Setup dialog; the choice is used by later print jobs.
BOOL PrintSetupDialog(HWND owner);
