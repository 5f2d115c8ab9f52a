#include "Print.h"

#include <commdlg.h>

#include <cstdio>

namespace {

// The printer chosen in Print Setup or the print dialog, kept for the next job.
HGLOBAL g_hDevMode = nullptr;
HGLOBAL g_hDevNames = nullptr;

// A page of 8.5 x 11 inches at 300 dots per inch, when there is no printer to ask.
constexpr int kNominalWidth = 2550;
constexpr int kNominalHeight = 3300;

HWND OwnerWindow() {
    CWnd* main = AfxGetMainWnd();
    return main ? main->m_hWnd : nullptr;
}

void KeepPrinter(const PRINTDLGA& pd) {
    if (pd.hDevMode && pd.hDevMode != g_hDevMode) {
        if (g_hDevMode) ::GlobalFree(g_hDevMode);
        g_hDevMode = pd.hDevMode;
    }
    if (pd.hDevNames && pd.hDevNames != g_hDevNames) {
        if (g_hDevNames) ::GlobalFree(g_hDevNames);
        g_hDevNames = pd.hDevNames;
    }
}

RECT PageRect(HDC dc) {
    if (!dc) return RECT{0, 0, kNominalWidth, kNominalHeight};
    return RECT{0, 0, ::GetDeviceCaps(dc, HORZRES), ::GetDeviceCaps(dc, VERTRES)};
}

// The preview: one page scaled into the window under a row of buttons.
class CPreviewWnd : public CWnd {
public:
    enum { kPrint = 1, kNext, kPrev, kClose };

    CPreviewWnd(CView* view, const CPrintInfo& info) : m_pView(view), m_info(info) {}
    ~CPreviewWnd() override {
        if (m_info.m_hDC) ::DeleteDC(m_info.m_hDC);
    }
    BOOL Open() {
        const char* cls =
            RegisterFrameworkClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1));
        if (!CreateEx(0, cls, "Print Preview", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT,
                      CW_USEDEFAULT, 520, 720, OwnerWindow(), nullptr))
            return FALSE;
        const char* labels[] = {"Print...", "Next Page", "Prev Page", "Close"};
        for (int i = 0; i < 4; ++i)
            ::CreateWindowA("BUTTON", labels[i], WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 8 + i * 96,
                            6, 88, 24, m_hWnd, reinterpret_cast<HMENU>(INT_PTR(i + 1)),
                            ::GetModuleHandleA(nullptr), nullptr);
        ShowPage(m_info.m_nMinPage);
        return TRUE;
    }
    UINT Page() const { return m_info.m_nCurPage; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
            case kNext: ShowPage(m_info.m_nCurPage + 1); return 0;
            case kPrev: ShowPage(m_info.m_nCurPage - 1); return 0;
            case kPrint: {
                CView* view = m_pView;
                DestroyWindow();
                PrintView(view, FALSE);
                return 0;
            }
            case kClose: DestroyWindow(); return 0;
            default: break;
            }
            break;
        case WM_PAINT: Paint(); return 0;
        case WM_SIZE: Invalidate(); break;
        default: break;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override { delete this; }

private:
    void ShowPage(UINT page) {
        if (page < m_info.m_nMinPage || page > m_info.m_nMaxPage) return;
        m_info.m_nCurPage = page;
        char title[64];
        std::snprintf(title, sizeof title, "Print Preview - Page %u of %u", page,
                      m_info.m_nMaxPage);
        SetWindowText(title);
        ::EnableWindow(::GetDlgItem(m_hWnd, kNext), page < m_info.m_nMaxPage);
        ::EnableWindow(::GetDlgItem(m_hWnd, kPrev), page > m_info.m_nMinPage);
        Invalidate();
    }
    void Paint() {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(m_hWnd, &ps);
        RECT client;
        GetClientRect(&client);
        const RECT page = PageRect(m_info.m_hDC);
        const int top = 38, margin = 10;
        const int roomW = client.right - 2 * margin, roomH = client.bottom - top - margin;
        if (roomW > 0 && roomH > 0 && page.right > 0 && page.bottom > 0) {
            // The page's shape, as large as fits.
            int w = roomW, h = int(double(roomW) * page.bottom / page.right);
            if (h > roomH) {
                h = roomH;
                w = int(double(roomH) * page.right / page.bottom);
            }
            RECT sheet = {margin + (roomW - w) / 2, top, margin + (roomW - w) / 2 + w, top + h};
            ::FillRect(dc, &sheet, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
            const int saved = ::SaveDC(dc);
            ::IntersectClipRect(dc, sheet.left, sheet.top, sheet.right, sheet.bottom);
            ::SetMapMode(dc, MM_ANISOTROPIC);
            ::SetWindowExtEx(dc, page.right, page.bottom, nullptr);
            ::SetViewportExtEx(dc, w, h, nullptr);
            ::SetViewportOrgEx(dc, sheet.left, sheet.top, nullptr);
            m_info.m_rectDraw = page;
            m_pView->OnPrint(dc, &m_info);
            ::RestoreDC(dc, saved);
        }
        ::EndPaint(m_hWnd, &ps);
    }

    CView* m_pView;
    CPrintInfo m_info;
};

} // namespace

BOOL CView::DoPreparePrinting(CPrintInfo* info) {
    PRINTDLGA pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = OwnerWindow();
    pd.hDevMode = g_hDevMode;
    pd.hDevNames = g_hDevNames;
    pd.Flags = PD_RETURNDC | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE;
    if (info->m_bDirect || info->m_bPreview) pd.Flags |= PD_RETURNDEFAULT;
    pd.nMinPage = WORD(info->m_nMinPage);
    pd.nMaxPage = WORD(info->m_nMaxPage);
    pd.nFromPage = WORD(info->m_nMinPage);
    pd.nToPage = WORD(info->m_nMaxPage);
    if (info->m_bDirect || info->m_bPreview) pd.hDevMode = pd.hDevNames = nullptr;
    if (!::PrintDlgA(&pd)) return info->m_bPreview; // a preview needs no printer
    if (!info->m_bDirect && !info->m_bPreview) KeepPrinter(pd);
    if (pd.Flags & PD_PAGENUMS) {
        info->m_nMinPage = pd.nFromPage;
        info->m_nMaxPage = pd.nToPage;
    }
    info->m_hDC = pd.hDC;
    return pd.hDC != nullptr;
}

void PrintView(CView* view, BOOL direct) {
    CPrintInfo info;
    info.m_bDirect = direct;
    if (!view->OnPreparePrinting(&info) || !info.m_hDC) {
        if (info.m_hDC) ::DeleteDC(info.m_hDC);
        return;
    }
    DOCINFOA doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = "Keltra";
    if (::StartDocA(info.m_hDC, &doc) > 0) {
        bool ok = true;
        for (UINT page = info.m_nMinPage; ok && page <= info.m_nMaxPage; ++page) {
            ok = ::StartPage(info.m_hDC) > 0;
            if (!ok) break;
            info.m_nCurPage = page;
            info.m_rectDraw = PageRect(info.m_hDC);
            view->OnPrint(info.m_hDC, &info);
            ok = ::EndPage(info.m_hDC) > 0;
        }
        if (ok)
            ::EndDoc(info.m_hDC);
        else
            ::AbortDoc(info.m_hDC);
    }
    ::DeleteDC(info.m_hDC);
}

CWnd* PreviewView(CView* view) {
    CPrintInfo info;
    info.m_bPreview = TRUE;
    if (!view->OnPreparePrinting(&info)) {
        if (info.m_hDC) ::DeleteDC(info.m_hDC);
        return nullptr;
    }
    auto* preview = new CPreviewWnd(view, info);
    if (!preview->Open()) {
        delete preview;
        return nullptr;
    }
    return preview;
}

BOOL PrintSetupDialog(HWND owner) {
    PRINTDLGA pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = owner;
    pd.hDevMode = g_hDevMode;
    pd.hDevNames = g_hDevNames;
    pd.Flags = PD_PRINTSETUP;
    if (!::PrintDlgA(&pd)) return FALSE;
    KeepPrinter(pd);
    return TRUE;
}
