#include "Keltra.h"
#include "KeltraView.h"
#include "resource.h"

using keltra::console::ScreenVariant;

BEGIN_MESSAGE_MAP(CHyperTerminalView, CKeltraView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_CHAR()
ON_WM_KEYDOWN()
ON_WM_ERASEBKGND()
ON_COMMAND(ID_FILE_CLEAR, &CHyperTerminalView::OnFileClear)
ON_MESSAGE(WM_TERMINAL_DISABLE, &CHyperTerminalView::OnTerminalDisable)
ON_MESSAGE(WM_TERMINAL_ENABLE, &CHyperTerminalView::OnTerminalEnable)
END_MESSAGE_MAP()

CHyperTerminalView::CHyperTerminalView() : CKeltraView(ScreenVariant::Terminal) {}

int CHyperTerminalView::OnCreate(LPCREATESTRUCT cs) {
    if (CKeltraView::OnCreate(cs) != 0) return -1;
    Screen().SetTextColor(0x800000);
    return 0;
}

void CHyperTerminalView::OnDestroy() {
    if (theApp.m_SerialAccess.m_pOutputView == this) theApp.m_SerialAccess.SetOutputView(nullptr);
    CKeltraView::OnDestroy();
}

void CHyperTerminalView::PutChars(const char* text, int length) {
    Session().PutChars(text, length);
}

void CHyperTerminalView::OnChar(UINT ch, UINT, UINT) {
    // No local echo: the monitor echoes. A transfer holding the link gets no keys.
    if (theApp.m_SerialAccess.m_nReaderMode.load() == READER_XMODEM) return Beep();
    char c = char(ch);
    if (!theApp.m_SerialAccess.WritePort(&c, 1)) Beep();
}

void CHyperTerminalView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (!ScrollKey(key)) {
        if (key == VK_UP) Scroll(SB_VERT, keltra::console::kScrollLineUp);
        if (key == VK_DOWN) Scroll(SB_VERT, keltra::console::kScrollLineDown);
    }
    DefWindowProc(WM_KEYDOWN, key, LPARAM(repeat | (flags << 16)));
}

BOOL CHyperTerminalView::OnEraseBkgnd(HDC dc) {
    RECT r;
    GetClientRect(&r);
    HBRUSH b = ::CreateSolidBrush(m_bEnabled ? Screen().BackColor() : 0xC0C0C0);
    ::FillRect(dc, &r, b);
    ::DeleteObject(b);
    return TRUE;
}

void CHyperTerminalView::OnFileClear() {
    Session().Clear(false);
    ApplyFont();
}

LRESULT CHyperTerminalView::OnTerminalDisable(WPARAM, LPARAM) {
    Screen().SetBackColor(0xBFBFBF);
    theApp.m_SerialAccess.SetOutputView(nullptr);
    ApplyFont();
    m_bEnabled = FALSE;
    EnableWindow(FALSE);
    Invalidate();
    return 1;
}

LRESULT CHyperTerminalView::OnTerminalEnable(WPARAM, LPARAM) {
    Screen().SetBackColor(::GetSysColor(COLOR_WINDOW));
    ApplyFont();
    m_bEnabled = TRUE;
    theApp.m_SerialAccess.SetOutputView(this);
    EnableWindow(TRUE);
    Invalidate();
    return 1;
}

void CHyperTerminalView::OnActivateView(BOOL activate, CView* activated, CView* deactivated) {
    m_bActive = activate;
    if (activate) {
        theApp.m_SerialAccess.SetOutputView(this);
        if (CWnd* main = theApp.m_pMainWnd) main->PostMessage(WM_PANE_ACTIVATED, 2, 0);
    }
    CView::OnActivateView(activate, activated, deactivated);
}
