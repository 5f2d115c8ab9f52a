#include "ControlBars.h"

#include "AfxRes.h"
#include "DocView.h"

#include <cstdint>
#include <vector>

// ------------------------------------------------------------------------------- CToolBar

namespace {

// The toolbar resource: version 1, bitmap width, height, count, then the command ids.
struct ToolBarData {
    WORD version, width, height, count;
    WORD items[1];
};

const COLORREF kGlyphBackground = RGB(192, 192, 192);

// A copy of the glyphs in light greys (the background kept), for disabled buttons: the
// glyph's shape stays readable instead of turning into a flat silhouette.
HBITMAP GreyedGlyphs(HBITMAP bmp) {
    BITMAP bm;
    if (!::GetObjectA(bmp, sizeof bm, &bm)) return nullptr;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = bm.bmWidth;
    bi.bmiHeader.biHeight = -bm.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> px(size_t(bm.bmWidth) * size_t(bm.bmHeight));
    HDC dc = ::GetDC(nullptr);
    int rows = ::GetDIBits(dc, bmp, 0, UINT(bm.bmHeight), px.data(), &bi, DIB_RGB_COLORS);
    HBITMAP grey = nullptr;
    if (rows == bm.bmHeight) {
        const uint32_t background = 0xC0C0C0;
        for (uint32_t& p : px) {
            if ((p & 0xFFFFFF) == background) continue;
            const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            const uint32_t lum = (r * 30 + g * 59 + b * 11) / 100;
            uint32_t v = 112 + lum * 120 / 255; // 112 (dark) .. 232 (light)
            if (v == 0xC0) v = 0xBF;            // never the background itself
            p = (v << 16) | (v << 8) | v;
        }
        grey = ::CreateCompatibleBitmap(dc, bm.bmWidth, bm.bmHeight);
        if (grey && ::SetDIBits(dc, grey, 0, UINT(bm.bmHeight), px.data(), &bi, DIB_RGB_COLORS) !=
                        bm.bmHeight) {
            ::DeleteObject(grey);
            grey = nullptr;
        }
    }
    ::ReleaseDC(nullptr, dc);
    return grey;
}

} // namespace

CToolBar::~CToolBar() {
    if (m_hImages) ImageList_Destroy(m_hImages);
    if (m_hDisabledImages) ImageList_Destroy(m_hDisabledImages);
}

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) {
    m_dwStyle = style & 0xFFFF;
    DWORD ws = (style & (WS_VISIBLE)) | WS_CHILD | TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NORESIZE |
               CCS_NOPARENTALIGN | CCS_TOP;
    if (style & CBRS_TOOLTIPS) ws |= TBSTYLE_TOOLTIPS;
    if (!CWnd::CreateEx(0, TOOLBARCLASSNAMEA, "", ws, 0, 0, 100, 28, parent->m_hWnd,
                        reinterpret_cast<HMENU>(UINT_PTR(id))))
        return FALSE;
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT id) {
    HINSTANCE inst = AfxGetResourceHandle();
    HRSRC res = ::FindResourceA(inst, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(241));
    if (!res) return FALSE;
    HGLOBAL g = ::LoadResource(inst, res);
    auto* data = g ? static_cast<const ToolBarData*>(::LockResource(g)) : nullptr;
    if (!data || data->version != 1) return FALSE;
    HBITMAP bmp = static_cast<HBITMAP>(
        ::LoadImageA(inst, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bmp) return FALSE;

    while (SendMessage(TB_BUTTONCOUNT) > 0)
        SendMessage(TB_DELETEBUTTON, 0);
    HIMAGELIST oldImages = m_hImages, oldDisabled = m_hDisabledImages;
    m_hImages = ImageList_Create(data->width, data->height, ILC_COLOR24 | ILC_MASK, data->count, 0);
    ImageList_AddMasked(m_hImages, bmp, kGlyphBackground);
    m_hDisabledImages = nullptr;
    if (HBITMAP grey = GreyedGlyphs(bmp)) {
        m_hDisabledImages =
            ImageList_Create(data->width, data->height, ILC_COLOR24 | ILC_MASK, data->count, 0);
        ImageList_AddMasked(m_hDisabledImages, grey, kGlyphBackground);
        ::DeleteObject(grey);
    }
    ::DeleteObject(bmp);
    SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_hImages));
    SendMessage(TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(m_hDisabledImages));
    if (oldImages) ImageList_Destroy(oldImages);
    if (oldDisabled) ImageList_Destroy(oldDisabled);
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(data->width, data->height));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(data->width + 8, data->height + 8));

    std::vector<TBBUTTON> buttons;
    int image = 0;
    for (int i = 0; i < data->count; ++i) {
        TBBUTTON b = {};
        b.idCommand = data->items[i];
        if (b.idCommand == 0) {
            b.fsStyle = BTNS_SEP;
            b.iBitmap = 6;
        } else {
            b.fsStyle = BTNS_BUTTON;
            b.fsState = TBSTATE_ENABLED;
            b.iBitmap = image++;
        }
        buttons.push_back(b);
    }
    SendMessage(TB_ADDBUTTONSA, WPARAM(buttons.size()), reinterpret_cast<LPARAM>(buttons.data()));
    SendMessage(TB_AUTOSIZE);
    m_nResourceId = id;
    return TRUE;
}

int CToolBar::GetCount() const {
    return int(SendMessage(TB_BUTTONCOUNT));
}

int CToolBar::CommandToIndex(UINT id) const {
    return int(SendMessage(TB_COMMANDTOINDEX, id));
}

UINT CToolBar::GetItemID(int index) const {
    TBBUTTON b = {};
    if (!SendMessage(TB_GETBUTTON, WPARAM(index), reinterpret_cast<LPARAM>(&b))) return 0;
    return UINT(b.idCommand);
}

void CToolBar::GetItemRect(int index, RECT* rect) const {
    SendMessage(TB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(rect));
}

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int widthOrImage) {
    TBBUTTON b = {};
    b.idCommand = int(id);
    if (style & TBBS_SEPARATOR) {
        b.fsStyle = BTNS_SEP;
        b.iBitmap = widthOrImage;
    } else {
        b.fsStyle = BTNS_BUTTON;
        b.fsState = TBSTATE_ENABLED;
        b.iBitmap = widthOrImage;
    }
    SendMessage(TB_DELETEBUTTON, WPARAM(index));
    SendMessage(TB_INSERTBUTTONA, WPARAM(index), reinterpret_cast<LPARAM>(&b));
}

SIZE CToolBar::CalcSize() const {
    SIZE s = {0, 0};
    int n = GetCount();
    for (int i = 0; i < n; ++i) {
        RECT r;
        GetItemRect(i, &r);
        if (r.right > s.cx) s.cx = r.right;
        if (r.bottom > s.cy) s.cy = r.bottom;
    }
    s.cx += 4;
    s.cy += 4;
    return s;
}

void CToolBar::UpdateCmdUI(CCmdTarget* target) {
    int n = GetCount();
    for (int i = 0; i < n; ++i) {
        TBBUTTON b = {};
        SendMessage(TB_GETBUTTON, WPARAM(i), reinterpret_cast<LPARAM>(&b));
        if (b.fsStyle & BTNS_SEP) continue;
        CCmdUI ui;
        ui.m_nID = UINT(b.idCommand);
        ui.m_hToolBar = m_hWnd;
        target->OnCmdMsg(ui.m_nID, 0, &ui);
    }
}

BOOL CToolBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Controls placed in the bar and its buttons command the frame.
    ::SendMessageA(::GetParent(m_hWnd), WM_COMMAND, wParam, lParam);
    return TRUE;
}

// ------------------------------------------------------------------------------ CStatusBar

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
    return CWnd::CreateEx(0, STATUSCLASSNAMEA, "", style | WS_CHILD | SBARS_SIZEGRIP, 0, 0, 0, 0,
                          parent->m_hWnd, reinterpret_cast<HMENU>(UINT_PTR(id)));
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
    m_panes.assign(size_t(count), Pane());
    for (int i = 0; i < count; ++i) {
        m_panes[size_t(i)].id = ids ? ids[i] : 0;
        m_panes[size_t(i)].width = 100;
    }
    Layout();
    return TRUE;
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
    if (index < 0 || index >= GetPaneCount()) return;
    Pane& p = m_panes[size_t(index)];
    p.id = id;
    p.style = style;
    p.width = width;
    Layout();
}

void CStatusBar::Layout() {
    if (!m_hWnd || m_panes.empty()) return;
    std::vector<int> edges;
    int x = 0;
    for (const Pane& p : m_panes) {
        x += p.width;
        edges.push_back((p.style & SBPS_STRETCH) ? -1 : x);
    }
    // Only the last pane may reach the edge of the bar.
    for (size_t i = 0; i + 1 < edges.size(); ++i)
        if (edges[i] < 0) edges[i] = 0;
    SendMessage(SB_SETPARTS, WPARAM(edges.size()), reinterpret_cast<LPARAM>(edges.data()));
    for (size_t i = 0; i < m_panes.size(); ++i) {
        UINT flags = (m_panes[i].style & SBPS_NOBORDERS) ? SBT_NOBORDERS : 0;
        SendMessage(SB_SETTEXTA, WPARAM(i) | flags, LPARAM(m_panes[i].text.GetString()));
    }
}

BOOL CStatusBar::SetPaneText(int index, const char* text, BOOL) {
    if (index < 0 || index >= GetPaneCount()) return FALSE;
    Pane& p = m_panes[size_t(index)];
    p.text = text;
    UINT flags = (p.style & SBPS_NOBORDERS) ? SBT_NOBORDERS : 0;
    return BOOL(SendMessage(SB_SETTEXTA, WPARAM(index) | flags, LPARAM(p.text.GetString())));
}

int CStatusBar::GetAverageCharWidth() const {
    HDC dc = ::GetDC(m_hWnd);
    if (!dc) return 0;
    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    HGDIOBJ old = ::SelectObject(dc, font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(dc, &tm);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    return int(tm.tmAveCharWidth);
}

CString CStatusBar::GetPaneText(int index) const {
    if (index < 0 || index >= int(m_panes.size())) return CString();
    return m_panes[size_t(index)].text;
}

// ---------------------------------------------------------------------------- CSplitterWnd

BOOL CSplitterWnd::CreateStatic(CWnd* parent, int rows, int cols, DWORD style, UINT id) {
    if (rows < 1 || cols != 1) return FALSE;
    m_rows = rows;
    m_cols = cols;
    m_panes.assign(size_t(rows * cols), nullptr);
    m_heights.assign(size_t(rows), 0);
    const char* cls =
        RegisterFrameworkClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    return CWnd::CreateEx(0, cls, "", style | WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0,
                          parent->m_hWnd, reinterpret_cast<HMENU>(UINT_PTR(id)));
}

BOOL CSplitterWnd::CreateView(int row, int col, CView* view, SIZE initialSize, CDocument* doc) {
    if (row < 0 || row >= m_rows || col != 0 || !view) return FALSE;
    UINT id = AFX_IDW_PANE_FIRST + UINT(row) * 16 + UINT(col);
    if (!view->Create(this, id, doc)) return FALSE;
    m_panes[size_t(row)] = view;
    m_heights[size_t(row)] = initialSize.cy;
    return TRUE;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const {
    if (row < 0 || row >= m_rows || col != 0) return nullptr;
    return m_panes[size_t(row)];
}

void CSplitterWnd::SetRowHeight(int row, int height) {
    if (row >= 0 && row < m_rows) m_heights[size_t(row)] = height < 0 ? 0 : height;
}

int CSplitterWnd::GetRowHeight(int row) const {
    return (row >= 0 && row < m_rows) ? m_heights[size_t(row)] : 0;
}

void CSplitterWnd::RecalcLayout() {
    RECT r;
    GetClientRect(&r);
    int width = r.right, height = r.bottom;
    int y = 0;
    for (int i = 0; i < m_rows; ++i) {
        int h = m_heights[size_t(i)];
        if (i == m_rows - 1 || y + h + kBarSize > height) h = height - y;
        if (h < 0) h = 0;
        if (CWnd* p = m_panes[size_t(i)]) ::MoveWindow(p->m_hWnd, 0, y, width, h, TRUE);
        y += h + kBarSize;
    }
    Invalidate();
}

int CSplitterWnd::HitBar(int y) const {
    int top = 0;
    for (int i = 0; i + 1 < m_rows; ++i) {
        top += m_heights[size_t(i)];
        if (y >= top && y < top + kBarSize) return i;
        top += kBarSize;
    }
    return -1;
}

LRESULT CSplitterWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE: RecalcLayout(); return 0;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT && HWND(wParam) == m_hWnd) {
            POINT pt;
            ::GetCursorPos(&pt);
            ::ScreenToClient(m_hWnd, &pt);
            if (HitBar(pt.y) >= 0 || m_dragBar >= 0) {
                ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
                return TRUE;
            }
        }
        break;
    case WM_LBUTTONDOWN: {
        int y = short(HIWORD(lParam));
        m_dragBar = HitBar(y);
        if (m_dragBar >= 0) {
            int top = 0;
            for (int i = 0; i < m_dragBar; ++i)
                top += m_heights[size_t(i)] + kBarSize;
            m_dragOffset = y - (top + m_heights[size_t(m_dragBar)]);
            ::SetCapture(m_hWnd);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (m_dragBar >= 0) {
            int y = short(HIWORD(lParam)) - m_dragOffset;
            int top = 0;
            for (int i = 0; i < m_dragBar; ++i)
                top += m_heights[size_t(i)] + kBarSize;
            SetRowHeight(m_dragBar, y - top);
            RecalcLayout();
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (m_dragBar >= 0) {
            m_dragBar = -1;
            if (message == WM_LBUTTONUP) ::ReleaseCapture();
        }
        return 0;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
