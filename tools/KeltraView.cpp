#include "KeltraView.h"

#include <cstring>

#include "ConsoleAccess.h"
#include "ConsolePrint.h"
#include "Keltra.h"
#include "KeltraDoc.h"
#include "Print.h"
#include "resource.h"

using keltra::console::ConsoleSession;
using keltra::console::ScreenChanges;
using keltra::console::ScreenVariant;

CKeltraView* g_pConsoleView = nullptr;

static_assert(sizeof(LOGFONTA) == sizeof(keltra::console::ScreenFont), "font record");

BEGIN_MESSAGE_MAP(CKeltraView, CView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_SETFOCUS()
ON_WM_TIMER()
ON_COMMAND(ID_FILE_CLEAR, &CKeltraView::OnFileClear)
ON_COMMAND(ID_FILE_PRINT, &CKeltraView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, &CKeltraView::OnFilePrintDirect)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CKeltraView::OnFilePrintPreview)
ON_COMMAND(ID_FILE_PRINT_SETUP, &CKeltraView::OnFilePrintSetup)
ON_MESSAGE(WM_CONSOLE_PUTTEXT, &CKeltraView::OnPutText)
ON_MESSAGE(WM_CONSOLE_REFRESHVARS, &CKeltraView::OnRefreshVars)
ON_MESSAGE(WM_CONSOLE_VARSSTALE, &CKeltraView::OnVarsStale)
ON_MESSAGE(WM_CONSOLE_STOPREPEAT, &CKeltraView::OnStopRepeat)
ON_MESSAGE(WM_CONSOLE_SCREENCHANGED, &CKeltraView::OnScreenChanged)
END_MESSAGE_MAP()

CKeltraView::CKeltraView() : CKeltraView(ScreenVariant::Console) {}

CKeltraView::CKeltraView(ScreenVariant variant)
    : m_pSession(std::make_shared<ConsoleSession>(keltra::console::ProgramConsoleDevice(),
                                                  keltra::console::GuardedMemory(), variant)) {
    g_pConsoleView = this;
}

CKeltraView::~CKeltraView() {
    if (g_pConsoleView == this) g_pConsoleView = nullptr;
    if (m_hFont) ::DeleteObject(m_hFont);
}

CKeltraDoc* CKeltraView::GetDocument() const {
    return static_cast<CKeltraDoc*>(m_pDocument);
}

LOGFONTA* CKeltraView::GetScreenFont() {
    return reinterpret_cast<LOGFONTA*>(Screen().FontRecord());
}

int CKeltraView::OnCreate(LPCREATESTRUCT) {
    // A font the document set before the window existed stays.
    keltra::console::ScreenFont font = Screen().Font();
    Screen().Reset(true);
    Screen().SetFont(font);
    m_pSession->SetSink(this);
    if (m_pSession->Variant() == ScreenVariant::Console) m_pSession->Prompt();
    ApplyFont();
    // Without a thread the lines stay pending and Enter beeps.
    m_pSession->StartThread();
    return 0;
}

void CKeltraView::OnDestroy() {
    ::ValidateRect(m_hWnd, nullptr);
    m_pSession->Stop();
    m_pSession->WaitEnded(3000);
    // A command still running ends alone: it keeps the session, never the window.
    m_pSession->SetSink(nullptr);
}

void CKeltraView::ApplyFont() {
    LOGFONTA f = *GetScreenFont();
    f.lfFaceName[LF_FACESIZE - 1] = 0;
    if (f.lfHeight > 200 || f.lfHeight < -200) f.lfHeight = 14;
    HFONT font = ::CreateFontIndirectA(&f);
    if (!font) return;
    if (m_hFont) ::DeleteObject(m_hFont);
    m_hFont = font;
    if (!m_hWnd) return;
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, m_hFont);
    TEXTMETRICA tm{};
    ::GetTextMetricsA(dc, &tm);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    Screen().SetMetrics(tm.tmAveCharWidth, tm.tmHeight + tm.tmExternalLeading);
    RECT r;
    GetClientRect(&r); // the client size, not the outer one
    Screen().Resize(r.right, r.bottom);
    Screen().ShowCursorLine();
    ApplyScreenChanges();
    Invalidate();
}

void CKeltraView::OnSize(UINT, int cx, int cy) {
    Screen().Resize(cx, cy);
    ApplyScreenChanges();
    Invalidate();
}

void CKeltraView::ApplyScreenChanges() {
    ScreenChanges c = Screen().TakeChanges();
    keltra::console::ConsoleScreen& s = Screen();
    const int vMax = s.VerticalMaximum(), hMax = s.HorizontalMaximum();
    ::SetScrollRange(m_hWnd, SB_VERT, 0, vMax, FALSE);
    ::SetScrollRange(m_hWnd, SB_HORZ, 0, hMax, FALSE);
    if (c.verticalPosition != m_nShownVertical || c.horizontalPosition != m_nShownHorizontal) {
        m_nShownVertical = c.verticalPosition;
        m_nShownHorizontal = c.horizontalPosition;
        c.all = c.any = true;
    }
    ::SetScrollPos(m_hWnd, SB_VERT, c.verticalPosition, TRUE);
    ::SetScrollPos(m_hWnd, SB_HORZ, c.horizontalPosition < 0 ? 0 : c.horizontalPosition, TRUE);
    if (!c.any) return;
    if (c.all) {
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return;
    }
    const int cw = s.CharWidth(), ch = s.CharHeight();
    RECT r = {c.firstColumn * cw - c.horizontalPosition, c.firstLine * ch - c.verticalPosition,
              (c.lastColumn + 1) * cw - c.horizontalPosition,
              (c.lastLine + 1) * ch - c.verticalPosition};
    ::InvalidateRect(m_hWnd, &r, FALSE);
}

void CKeltraView::ScreenChanged() {
    if (!m_bChangePosted.exchange(true)) ::PostMessageA(m_hWnd, WM_CONSOLE_SCREENCHANGED, 0, 0);
}

LRESULT CKeltraView::OnScreenChanged(WPARAM, LPARAM) {
    // Further changes wait for the timer: at most one repaint per period, however fast the
    // command thread writes.
    ApplyScreenChanges();
    SetTimer(kRepaintTimer, kRepaintPeriodMs);
    return 0;
}

void CKeltraView::OnTimer(UINT_PTR id) {
    if (id != kRepaintTimer) return;
    KillTimer(kRepaintTimer);
    m_bChangePosted = false;
    ApplyScreenChanges();
}

void CKeltraView::Beep() {
    ::MessageBeep(0);
}

void CKeltraView::Quit() {
    if (CWnd* main = theApp.m_pMainWnd) ::PostMessageA(main->m_hWnd, WM_CLOSE, 0, 0);
}

void CKeltraView::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    keltra::console::ConsoleScreen& s = Screen();
    HGDIOBJ old = ::SelectObject(dc, m_hFont ? m_hFont : ::GetStockObject(ANSI_FIXED_FONT));
    ::SetTextColor(dc, s.TextColor());
    ::SetBkColor(dc, s.BackColor());
    ::SetBkMode(dc, OPAQUE);
    keltra::console::PaintRange r =
        s.RangeFor(ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom);
    const int cw = s.CharWidth(), ch = s.CharHeight();
    const int h = s.HorizontalPosition(), v = s.VerticalPosition();
    for (int line = r.firstLine; line <= r.lastLine; ++line) {
        std::string cells = s.Cells(line, r.firstColumn, r.lastColumn);
        ::TextOutA(dc, r.firstColumn * cw - h, line * ch - v, cells.data(), int(cells.size()));
    }
    ::SelectObject(dc, old);
    ::EndPaint(m_hWnd, &ps);
    ::SetCaretPos(s.CursorColumn() * cw - h, s.CursorLine() * ch - v);
}

void CKeltraView::OnDraw(HDC) {}

BOOL CKeltraView::OnEraseBkgnd(HDC dc) {
    RECT r;
    GetClientRect(&r);
    HBRUSH b = ::CreateSolidBrush(Screen().BackColor());
    ::FillRect(dc, &r, b);
    ::DeleteObject(b);
    return TRUE;
}

void CKeltraView::Scroll(int bar, int code, int position) {
    if (bar == SB_VERT)
        Screen().VerticalScroll(code, position);
    else
        Screen().HorizontalScroll(code, position);
    ApplyScreenChanges();
}

void CKeltraView::OnVScroll(UINT code, int position, CWnd*) {
    Scroll(SB_VERT, int(code), position);
}

void CKeltraView::OnHScroll(UINT code, int position, CWnd*) {
    Scroll(SB_HORZ, int(code), position);
}

bool CKeltraView::ScrollKey(UINT key) {
    using namespace keltra::console;
    switch (key) {
    case VK_PRIOR: Scroll(SB_VERT, kScrollPageUp); return true;
    case VK_NEXT: Scroll(SB_VERT, kScrollPageDown); return true;
    case VK_HOME:
        Scroll(SB_VERT, kScrollTop);
        Scroll(SB_HORZ, kScrollTop);
        return true;
    case VK_END:
        Scroll(SB_VERT, kScrollBottom);
        Scroll(SB_HORZ, kScrollBottom);
        return true;
    case VK_LEFT: Scroll(SB_VERT, kScrollLineUp); return true;
    case VK_RIGHT: Scroll(SB_VERT, kScrollLineDown); return true;
    default: return false;
    }
}

void CKeltraView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (!ScrollKey(key)) {
        if (key == VK_UP) m_pSession->RecallHistory(true);
        if (key == VK_DOWN) m_pSession->RecallHistory(false);
    }
    DefWindowProc(WM_KEYDOWN, key, LPARAM(repeat | (flags << 16)));
}

void CKeltraView::OnChar(UINT ch, UINT, UINT) {
    m_pSession->OnChar(char(ch));
}

void CKeltraView::OnSetFocus(CWnd*) {
    if (CDocFrameWnd* frame = GetParentFrame())
        if (frame->GetActiveView() != this) frame->SetActiveView(this, FALSE);
}

void CKeltraView::OnFileClear() {
    m_pSession->Clear(true);
    ApplyFont();
}

void CKeltraView::OnActivateView(BOOL activate, CView* activated, CView* deactivated) {
    m_bActive = activate;
    if (activate) {
        if (CWnd* main = theApp.m_pMainWnd) main->PostMessage(WM_PANE_ACTIVATED, 1, 0);
        if (theApp.m_nConnectionMode.load() != MODE_SERIAL)
            theApp.m_SerialAccess.SetOutputView(nullptr);
    }
    CView::OnActivateView(activate, activated, deactivated);
}

BOOL CKeltraView::RefreshVariables() {
    return Variables().Refresh();
}

void CKeltraView::PutText(const char* text) {
    {
        std::lock_guard<std::mutex> g(m_queueLock);
        m_queuedText.emplace_back(text);
    }
    ::PostMessageA(m_hWnd, WM_CONSOLE_PUTTEXT, 0, 0);
}

LRESULT CKeltraView::OnPutText(WPARAM, LPARAM) {
    // Only text this view queued: the message's parameters are never read.
    std::vector<std::string> texts;
    {
        std::lock_guard<std::mutex> g(m_queueLock);
        texts.swap(m_queuedText);
    }
    for (const std::string& t : texts)
        m_pSession->PutChars(t.data(), int(t.size()));
    return 0;
}

LRESULT CKeltraView::OnRefreshVars(WPARAM, LPARAM) {
    RefreshVariables();
    return 0;
}

LRESULT CKeltraView::OnVarsStale(WPARAM, LPARAM) {
    Variables().MarkStale();
    return 0;
}

LRESULT CKeltraView::OnStopRepeat(WPARAM, LPARAM) {
    m_pSession->StopRepeat();
    return 0;
}

void CKeltraView::OnFilePrint() {
    PrintView(this, FALSE);
}

void CKeltraView::OnFilePrintDirect() {
    PrintView(this, TRUE);
}

void CKeltraView::OnFilePrintPreview() {
    m_pPreview = PreviewView(this);
}

void CKeltraView::OnFilePrintSetup() {
    PrintSetupDialog(theApp.m_pMainWnd ? theApp.m_pMainWnd->m_hWnd : m_hWnd);
}

BOOL CKeltraView::OnPreparePrinting(CPrintInfo* info) {
    const int lines = keltra::console::PrintLinesPerPage(Screen().Font().lfHeight);
    info->SetMaxPage(UINT(keltra::console::PrintPageCount(Screen().CursorLine(), lines)));
    return DoPreparePrinting(info);
}

void CKeltraView::OnPrint(HDC dc, CPrintInfo* info) {
    m_rectPrint = info->m_rectDraw;
    LOGFONTA f = *GetScreenFont();
    f.lfFaceName[LF_FACESIZE - 1] = 0;
    const int lines = keltra::console::PrintLinesPerPage(f.lfHeight);
    f.lfHeight = keltra::console::PrintFontHeight(f.lfHeight);
    HFONT font = ::CreateFontIndirectA(&f);
    HGDIOBJ old = ::SelectObject(dc, font);
    TEXTMETRICA tm{};
    ::GetTextMetricsA(dc, &tm);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, 0);
    int first = 0, last = 0;
    keltra::console::PrintPageLines(int(info->m_nCurPage), Screen().CursorLine(), lines, &first,
                                    &last);
    int y = 10;
    for (int line = first; line <= last; ++line) {
        std::string cells = Screen().Cells(line);
        ::TextOutA(dc, 10, y, cells.data(), int(cells.size()));
        y += tm.tmHeight + tm.tmExternalLeading;
    }
    ::SelectObject(dc, old);
    ::DeleteObject(font);
}
