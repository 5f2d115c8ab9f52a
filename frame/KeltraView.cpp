#include "KeltraView.h"

#include <cstring>

#include "KeltraDoc.h"
#include "resource.h"

CKeltraView* g_pConsoleView = nullptr;

BEGIN_MESSAGE_MAP(CKeltraView, CView)
ON_WM_SETFOCUS()
ON_MESSAGE(WM_CONSOLE_REFRESHVARS, &CKeltraView::OnRefreshVars)
ON_MESSAGE(WM_CONSOLE_VARSSTALE, &CKeltraView::OnVarsStale)
END_MESSAGE_MAP()

CKeltraView::CKeltraView() {
    std::memset(&m_ScreenFont, 0, sizeof m_ScreenFont);
    m_ScreenFont.lfHeight = -13;
    m_ScreenFont.lfWeight = FW_NORMAL;
    m_ScreenFont.lfCharSet = ANSI_CHARSET;
    m_ScreenFont.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    lstrcpynA(m_ScreenFont.lfFaceName, "Courier New", LF_FACESIZE);
}

CKeltraView::~CKeltraView() {
    if (g_pConsoleView == this) g_pConsoleView = nullptr;
    if (m_hFont) ::DeleteObject(m_hFont);
}

CKeltraDoc* CKeltraView::GetDocument() const {
    return static_cast<CKeltraDoc*>(m_pDocument);
}

void CKeltraView::ApplyFont() {
    LOGFONTA f = m_ScreenFont;
    f.lfFaceName[LF_FACESIZE - 1] = 0;
    if (f.lfHeight > 200 || f.lfHeight < -200) f.lfHeight = -13;
    HFONT font = ::CreateFontIndirectA(&f);
    if (!font) return;
    if (m_hFont) ::DeleteObject(m_hFont);
    m_hFont = font;
    Invalidate();
}

void CKeltraView::OnActivateView(BOOL activate, CView*, CView*) {
    if (!activate) return;
    if (CWnd* frame = GetParentFrame()) frame->PostMessage(WM_PANE_ACTIVATED, WPARAM(PaneNumber()));
}

void CKeltraView::OnSetFocus(CWnd*) {
    if (CDocFrameWnd* frame = GetParentFrame())
        if (frame->GetActiveView() != this) frame->SetActiveView(this, FALSE);
}

void CKeltraView::OnDraw(HDC dc) {
    RECT r;
    GetClientRect(&r);
    ::FillRect(dc, &r, ::GetSysColorBrush(IsWindowEnabled() ? COLOR_WINDOW : COLOR_BTNFACE));
}

LRESULT CKeltraView::OnRefreshVars(WPARAM wParam, LPARAM) {
    m_nRefreshRequest = int(wParam);
    RefreshVariables();
    return 0;
}

LRESULT CKeltraView::OnVarsStale(WPARAM, LPARAM) {
    ++m_nStaleCount;
    return 0;
}

BEGIN_MESSAGE_MAP(CHyperTerminalView, CKeltraView)
ON_MESSAGE(WM_TERMINAL_DISABLE, &CHyperTerminalView::OnTerminalDisable)
ON_MESSAGE(WM_TERMINAL_ENABLE, &CHyperTerminalView::OnTerminalEnable)
END_MESSAGE_MAP()

LRESULT CHyperTerminalView::OnTerminalDisable(WPARAM, LPARAM) {
    EnableWindow(FALSE);
    Invalidate();
    return 0;
}

LRESULT CHyperTerminalView::OnTerminalEnable(WPARAM, LPARAM) {
    EnableWindow(TRUE);
    Invalidate();
    return 0;
}
