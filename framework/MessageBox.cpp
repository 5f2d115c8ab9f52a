#include "MessageBox.h"

#include <algorithm>

#include "WinApp.h"

namespace {

kfw::MessageBoxHook& Hook() {
    static kfw::MessageBoxHook hook;
    return hook;
}

// The box about to show is centred over the window that raised it (kept on its screen's work
// area), as an owned box is on Windows.
thread_local HWND t_boxOwner = nullptr;
thread_local HHOOK t_boxHook = nullptr;

LRESULT CALLBACK CentreBoxHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && t_boxOwner) {
        HWND box = reinterpret_cast<HWND>(wParam);
        char cls[16] = "";
        ::GetClassNameA(box, cls, sizeof cls);
        if (lstrcmpA(cls, "#32770") == 0) {
            RECT b, o;
            ::GetWindowRect(box, &b);
            ::GetWindowRect(t_boxOwner, &o);
            MONITORINFO mi = {};
            mi.cbSize = sizeof mi;
            ::GetMonitorInfoA(::MonitorFromWindow(t_boxOwner, MONITOR_DEFAULTTONEAREST), &mi);
            const RECT& work = mi.rcWork;
            const int w = b.right - b.left, h = b.bottom - b.top;
            int x = o.left + (o.right - o.left - w) / 2;
            int y = o.top + (o.bottom - o.top - h) / 2;
            x = std::max(LONG(x), work.left);
            y = std::max(LONG(y), work.top);
            x = std::min(LONG(x), std::max(work.left, work.right - w));
            y = std::min(LONG(y), std::max(work.top, work.bottom - h));
            ::SetWindowPos(box, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            t_boxOwner = nullptr; // the box's own children come next
        }
    }
    return ::CallNextHookEx(t_boxHook, code, wParam, lParam);
}

int ShowBox(HWND owner, const char* text, const char* caption, UINT type) {
    if (owner) owner = ::GetAncestor(owner, GA_ROOT);
    if (!owner || !::IsWindowVisible(owner)) return ::MessageBoxA(owner, text, caption, type);
    HWND savedOwner = t_boxOwner;
    HHOOK savedHook = t_boxHook;
    t_boxOwner = owner;
    t_boxHook = ::SetWindowsHookExA(WH_CBT, &CentreBoxHook, nullptr, ::GetCurrentThreadId());
    int answer = ::MessageBoxA(owner, text, caption, type);
    if (t_boxHook) ::UnhookWindowsHookEx(t_boxHook);
    t_boxHook = savedHook;
    t_boxOwner = savedOwner;
    return answer;
}

} // namespace

kfw::MessageBoxHook kfw::SetMessageBoxHook(MessageBoxHook hook) {
    MessageBoxHook old = Hook();
    Hook() = std::move(hook);
    return old;
}

int AfxMessageBox(const char* text, UINT type, UINT) {
    if (Hook()) return Hook()({CString(text), type});
    HWND owner = ::GetActiveWindow();
    if (!owner && AfxGetMainWnd()) owner = AfxGetMainWnd()->m_hWnd;
    const char* caption = AfxGetApp() ? AfxGetApp()->m_pszAppName : "Keltra";
    return ShowBox(owner, text, caption, type);
}

int AfxMessageBox(UINT idString, UINT type, UINT helpId) {
    return AfxMessageBox(kfw::LoadResString(idString), type, helpId);
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type) {
    if (Hook()) return Hook()({CString(text), type});
    return ShowBox(m_hWnd, text, caption ? caption : AfxGetApp()->m_pszAppName, type);
}
