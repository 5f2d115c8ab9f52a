#include "MessageBox.h"

#include "WinApp.h"

namespace {

kfw::MessageBoxHook& Hook() {
    static kfw::MessageBoxHook hook;
    return hook;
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
    return ::MessageBoxA(owner, text, caption, type);
}

int AfxMessageBox(UINT idString, UINT type, UINT helpId) {
    return AfxMessageBox(kfw::LoadResString(idString), type, helpId);
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type) {
    if (Hook()) return Hook()({CString(text), type});
    return ::MessageBoxA(m_hWnd, text, caption ? caption : AfxGetApp()->m_pszAppName, type);
}
