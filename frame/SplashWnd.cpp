#include "SplashWnd.h"

#include "AppTypes.h"
#include "StartupText.h"
#include "VekApi.h"
#include "resource.h"

#include "KeltraView.h"

CSplashWnd* CSplashWnd::c_pSplashWnd = nullptr;
int CSplashWnd::c_nStartupStatus = STARTUP_NONE;
BOOL CSplashWnd::c_bNoPciDevice = 100;
BOOL CSplashWnd::c_bShowSplashWnd = TRUE;
CSplashGate CSplashWnd::s_gate;

BEGIN_MESSAGE_MAP(CSplashWnd, CWnd)
ON_WM_PAINT()
ON_WM_TIMER()
END_MESSAGE_MAP()

CSplashWnd::CSplashWnd() {
    c_bNoPciDevice = 100;
}

CSplashWnd::~CSplashWnd() {
    if (m_hBitmap) ::DeleteObject(m_hBitmap);
    if (c_pSplashWnd == this) c_pSplashWnd = nullptr;
}

void CSplashWnd::ShowSplashScreen(CWnd* parentFrame) {
    if (!c_bShowSplashWnd || c_pSplashWnd) return;
    auto* splash = new CSplashWnd;
    c_pSplashWnd = splash;
    if (!splash->Create(parentFrame)) {
        delete splash; // clears c_pSplashWnd; the report then goes out with the results
        return;
    }
    s_gate.Shown();
    splash->UpdateWindow();
}

void CSplashWnd::KeepInFront() {
    if (c_pSplashWnd && c_pSplashWnd->m_hWnd)
        ::SetWindowPos(c_pSplashWnd->m_hWnd, HWND_TOP, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

BOOL CSplashWnd::Create(CWnd* parent) {
    m_hBitmap = static_cast<HBITMAP>(::LoadImageA(
        AfxGetResourceHandle(), MAKEINTRESOURCEA(IDB_SPLASH), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    if (!m_hBitmap) return FALSE;
    BITMAP bm;
    ::GetObjectA(m_hBitmap, sizeof bm, &bm);
    m_size = {bm.bmWidth, bm.bmHeight};
    const char* cls = RegisterFrameworkClass(0, nullptr, nullptr);
    if (!CreateEx(0, cls, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, m_size.cx, m_size.cy,
                  parent ? parent->m_hWnd : nullptr, nullptr))
        return FALSE;
    CenterWindow(nullptr);
    SetTimer(kTimerId, kDisplayMs);
    return TRUE;
}

void CSplashWnd::SetStartupResult(BOOL noPciDevice, int startupStatus) {
    c_bNoPciDevice = noPciDevice;
    c_nStartupStatus = startupStatus;
    if (c_pSplashWnd) c_pSplashWnd->Invalidate(FALSE);
    if (s_gate.ResultsSet()) PostStartupReport();
}

void CSplashWnd::ResetStartup() {
    s_gate.Reset();
}

BOOL CSplashWnd::PreTranslateAppMessage(MSG* pMsg) {
    if (!c_pSplashWnd || !c_pSplashWnd->m_hWnd) return FALSE;
    switch (pMsg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN: c_pSplashWnd->HideSplashScreen(); return TRUE;
    default: return FALSE;
    }
}

void CSplashWnd::HideSplashScreen() {
    KillTimer(kTimerId);
    DestroyWindow(); // frees this object
    if (CWnd* main = AfxGetMainWnd()) main->UpdateWindow();
    if (s_gate.Hidden()) PostStartupReport();
}

void CSplashWnd::PostStartupReport() {
    CWnd* main = AfxGetMainWnd();
    if (!main || !main->m_hWnd) return;
    main->PostMessage(WM_STARTUP_STATUS, WPARAM(c_bNoPciDevice), LPARAM(c_nStartupStatus));
    if (g_pConsoleView && g_pConsoleView->m_hWnd)
        g_pConsoleView->PostMessage(WM_CONSOLE_REFRESHVARS, c_bNoPciDevice ? 2 : 1);
}

void CSplashWnd::OnTimer(UINT_PTR id) {
    if (id == kTimerId) HideSplashScreen();
}

void CSplashWnd::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    if (c_bNoPciDevice != 100) {
        HDC mem = ::CreateCompatibleDC(dc);
        HGDIOBJ old = ::SelectObject(mem, m_hBitmap);
        ::BitBlt(dc, 0, 0, m_size.cx, m_size.cy, mem, 0, 0, SRCCOPY);
        ::SelectObject(mem, old);
        ::DeleteDC(mem);
        DrawStartupText(dc);
    }
    ::EndPaint(m_hWnd, &ps);
}

void CSplashWnd::DrawStartupText(HDC dc) {
    const int height = 26 * (::GetDeviceCaps(dc, LOGPIXELSY) / 72);
    HFONT big = ::CreateFontA(height, 0, 0, 0, FW_BOLD, TRUE, FALSE, FALSE, ANSI_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              FIXED_PITCH | FF_MODERN, "Courier New");
    HFONT small = ::CreateFontA(height - 8, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                FIXED_PITCH | FF_MODERN, "Courier New");
    ::SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = ::SelectObject(dc, big);
    const int x = m_size.cx / 5;
    int y = m_size.cy / 4;
    const char *first, *second;
    SplashStartupLines(c_bNoPciDevice != FALSE, &first, &second);
    ::TextOutA(dc, x, y, first, lstrlenA(first));
    y += 30;
    ::TextOutA(dc, x, y, second, lstrlenA(second));
    y += 80;
    ::SelectObject(dc, small);
    U8 major = 0, minor = 0, revision = 0;
    VekSdkVersion(&major, &minor, &revision);
    CString sdk;
    sdk.Format("VEK PCI SDK Version %x.%x%x", major, minor, revision);
    const char* lines[] = {"VEK Systems, Inc.", "Copyright (c) 1998-2000 VEK Systems, Inc.", sdk,
                           "April 2000"};
    for (const char* line : lines) {
        ::TextOutA(dc, x, y, line, lstrlenA(line));
        y += 20;
    }
    ::SelectObject(dc, old);
    ::DeleteObject(big);
    ::DeleteObject(small);
}
