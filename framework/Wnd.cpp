#include "Wnd.h"

#include <map>
#include <memory>
#include <mutex>

#include "WinApp.h"

namespace {

// Handle -> object. Permanent entries are the objects that own their window; wrappers for
// windows we did not create live in the second map until their handle is gone.
std::mutex g_mapLock;
std::map<HWND, CWnd*> g_permanent;
std::map<HWND, std::unique_ptr<CWnd>> g_temporary;
thread_local CWnd* t_creating = nullptr;

void Bind(HWND h, CWnd* w) {
    std::lock_guard<std::mutex> lock(g_mapLock);
    g_permanent[h] = w;
    g_temporary.erase(h);
}

void Unbind(HWND h) {
    std::lock_guard<std::mutex> lock(g_mapLock);
    g_permanent.erase(h);
}

} // namespace

const kfw::MessageMap* kfw::NoBaseMap() {
    return nullptr;
}

// ------------------------------------------------------------------------------ CCmdTarget

const kfw::MessageMap* CCmdTarget::GetThisMessageMap() {
    static const kfw::MsgMapEntry entries[] = {{0, 0, 0, 0, nullptr}};
    static const kfw::MessageMap map = {nullptr, entries};
    return &map;
}

const kfw::MessageMap* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

BOOL CCmdTarget::DispatchMap(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam,
                             LRESULT* result) {
    for (const kfw::MessageMap* map = GetMessageMap(); map;
         map = map->base ? map->base() : nullptr) {
        for (const kfw::MsgMapEntry* e = map->entries; e->thunk; ++e) {
            if (e->message != message) continue;
            if (message == WM_COMMAND || message == WM_NOTIFY || message == kfw::kUpdateCommandUI) {
                if (e->code != code || id < e->firstId || id > e->lastId) continue;
            }
            LRESULT r = 0;
            if (!e->thunk(this, id, wParam, lParam, &r)) continue; // declined: look further
            if (result) *result = r;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, CCmdUI* pCmdUI) {
    if (pCmdUI)
        return DispatchMap(kfw::kUpdateCommandUI, 0, id, 0, reinterpret_cast<LPARAM>(pCmdUI),
                           nullptr);
    return DispatchMap(WM_COMMAND, UINT(code), id, MAKEWPARAM(id, code), 0, nullptr);
}

// ---------------------------------------------------------------------------------- CCmdUI

void CCmdUI::Enable(BOOL bOn) {
    m_bEnabled = bOn;
    m_bHandled = TRUE;
    if (m_hMenu) ::EnableMenuItem(m_hMenu, m_nID, MF_BYCOMMAND | (bOn ? MF_ENABLED : MF_GRAYED));
    if (m_hToolBar) ::SendMessageA(m_hToolBar, TB_ENABLEBUTTON, m_nID, MAKELONG(bOn ? 1 : 0, 0));
}

void CCmdUI::SetCheck(int nCheck) {
    m_nCheck = nCheck;
    m_bHandled = TRUE;
    if (m_hMenu)
        ::CheckMenuItem(m_hMenu, m_nID, MF_BYCOMMAND | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    if (m_hToolBar) ::SendMessageA(m_hToolBar, TB_CHECKBUTTON, m_nID, MAKELONG(nCheck ? 1 : 0, 0));
}

void CCmdUI::SetText(const char* text) {
    m_bHandled = TRUE;
    if (m_hMenu) ::ModifyMenuA(m_hMenu, m_nID, MF_BYCOMMAND | MF_STRING, m_nID, text);
}

// -------------------------------------------------------------------------------------- CWnd

CWnd::~CWnd() {
    if (m_hWnd) {
        HWND h = m_hWnd;
        if (m_pfnSuper) ::SetWindowLongPtrA(h, GWLP_WNDPROC, LONG_PTR(m_pfnSuper));
        Unbind(h);
        m_hWnd = nullptr;
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    if (!hWnd) return nullptr;
    std::lock_guard<std::mutex> lock(g_mapLock);
    auto it = g_permanent.find(hWnd);
    return it == g_permanent.end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    if (!hWnd) return nullptr;
    if (CWnd* w = FromHandlePermanent(hWnd)) return w;
    std::lock_guard<std::mutex> lock(g_mapLock);
    // Drop wrappers of windows that are gone, so a reused handle gets a fresh one.
    for (auto it = g_temporary.begin(); it != g_temporary.end();) {
        if (!::IsWindow(it->first)) {
            it->second->m_hWnd = nullptr; // its handle is gone: nothing to unbind (lock held)
            it = g_temporary.erase(it);
        } else {
            ++it;
        }
    }
    auto& slot = g_temporary[hWnd];
    if (!slot) {
        slot = std::make_unique<CWnd>();
        slot->m_hWnd = hWnd;
    }
    return slot.get();
}

void CWnd::Attach(HWND hWnd) {
    m_hWnd = hWnd;
    Bind(hWnd, this);
}

HWND CWnd::Detach() {
    HWND h = m_hWnd;
    if (h) Unbind(h);
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (!hWnd || FromHandlePermanent(hWnd)) return FALSE;
    Attach(hWnd);
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, LONG_PTR(&CWnd::StdWndProc)));
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    return SubclassWindow(::GetDlgItem(parent->m_hWnd, int(id)));
}

const char* CWnd::RegisterFrameworkClass(UINT classStyle, HICON icon, HBRUSH background) {
    static char name[64];
    wsprintfA(name, "KfwWnd:%x:%p:%p", classStyle, (void*)icon, (void*)background);
    WNDCLASSA wc = {};
    if (::GetClassInfoA(AfxGetInstanceHandle(), name, &wc)) return name;
    wc.style = classStyle;
    wc.lpfnWndProc = &CWnd::StdWndProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hIcon = icon;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    ::RegisterClassA(&wc);
    return name;
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* title, DWORD style, int x,
                    int y, int cx, int cy, HWND parent, HMENU menuOrId, void* param) {
    if (!className) className = RegisterFrameworkClass();
    t_creating = this;
    HWND h = ::CreateWindowExA(exStyle, className, title, style, x, y, cx, cy, parent, menuOrId,
                               AfxGetInstanceHandle(), param);
    t_creating = nullptr;
    if (!h) return FALSE;
    if (!m_hWnd) {
        // A window class of the system: route its messages through us.
        SubclassWindow(h);
    }
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    return ::DestroyWindow(m_hWnd);
}

CWnd* CWnd::GetDlgItem(int id) const {
    return FromHandle(::GetDlgItem(m_hWnd, id));
}

CString CWnd::GetDlgItemText(int id) const {
    CString s;
    GetDlgItemText(id, s);
    return s;
}

CString CWnd::TextOf(HWND hWnd) {
    int n = hWnd ? ::GetWindowTextLengthA(hWnd) : 0;
    std::string buf(size_t(n) + 1, '\0');
    int got = hWnd ? ::GetWindowTextA(hWnd, &buf[0], n + 1) : 0;
    return CString(buf.c_str(), got);
}

int CWnd::GetDlgItemText(int id, CString& text) const {
    text = TextOf(::GetDlgItem(m_hWnd, id));
    return text.GetLength();
}

void CWnd::GetWindowText(CString& text) const {
    text = TextOf(m_hWnd);
}

CString CWnd::GetWindowText() const {
    CString s;
    GetWindowText(s);
    return s;
}

void CWnd::CenterWindow(CWnd* alternate) {
    RECT r, pr;
    ::GetWindowRect(m_hWnd, &r);
    HWND owner = alternate ? alternate->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
    if (!owner) owner = ::GetParent(m_hWnd);
    if (owner && !(::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_CHILD))
        ::GetWindowRect(owner, &pr);
    else if (owner)
        ::GetClientRect(owner, &pr);
    else
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &pr, 0);
    int w = r.right - r.left, h = r.bottom - r.top;
    int x = pr.left + (pr.right - pr.left - w) / 2;
    int y = pr.top + (pr.bottom - pr.top - h) / 2;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    m_bDefaulted = TRUE;
    if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // An accelerator (code 1, no control) counts as a menu command; a control's code 1
    // (CBN_SELCHANGE, LBN_SELCHANGE) stays its own.
    int code = HIWORD(wParam);
    if (code == 1 && lParam == 0) code = 0;
    return OnCmdMsg(LOWORD(wParam), code, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
    auto* nm = reinterpret_cast<NMHDR*>(lParam);
    return DispatchMap(WM_NOTIFY, nm->code, UINT(nm->idFrom), 0, lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) {
    return FALSE;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    switch (message) {
    case WM_COMMAND:
        if (OnCommand(wParam, lParam)) {
            *pResult = 0;
            return TRUE;
        }
        return FALSE;
    case WM_NOTIFY: return OnNotify(wParam, lParam, pResult);
    case WM_DRAWITEM: {
        const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        CWnd* child = wParam && dis ? FromHandlePermanent(dis->hwndItem) : nullptr;
        if (child && child != this && child->OnChildNotify(message, wParam, lParam, pResult))
            return TRUE;
        return DispatchMap(message, 0, 0, wParam, lParam, pResult);
    }
    default: return DispatchMap(message, 0, 0, wParam, lParam, pResult);
    }
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT r = 0;
    m_bDefaulted = FALSE;
    if (!OnWndMsg(message, wParam, lParam, &r)) r = DefWindowProc(message, wParam, lParam);
    return r;
}

void CWnd::OnNcDestroyed() {
    HWND h = m_hWnd;
    if (m_pfnSuper) ::SetWindowLongPtrA(h, GWLP_WNDPROC, LONG_PTR(m_pfnSuper));
    m_pfnSuper = nullptr;
    Unbind(h);
    m_hWnd = nullptr;
    PostNcDestroy();
}

LRESULT CALLBACK CWnd::StdWndProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* w = FromHandlePermanent(h);
    if (!w && t_creating) {
        w = t_creating;
        t_creating = nullptr;
        w->Attach(h);
    }
    if (!w) return ::DefWindowProcA(h, message, wParam, lParam);
    LRESULT r = w->WindowProc(message, wParam, lParam);
    if (message == WM_NCDESTROY) w->OnNcDestroyed();
    return r;
}
