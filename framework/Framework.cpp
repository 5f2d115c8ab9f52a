#include "Framework.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

namespace {

// Handle -> object. Permanent entries are the objects that own their window; wrappers for
// windows we did not create live in the second map until their handle is gone.
std::mutex g_mapLock;
std::map<HWND, CWnd*> g_permanent;
std::map<HWND, std::unique_ptr<CWnd>> g_temporary;
thread_local CWnd* t_creating = nullptr;

CWinApp* g_app = nullptr;

void Bind(HWND h, CWnd* w) {
    std::lock_guard<std::mutex> lock(g_mapLock);
    g_permanent[h] = w;
    g_temporary.erase(h);
}

void Unbind(HWND h) {
    std::lock_guard<std::mutex> lock(g_mapLock);
    g_permanent.erase(h);
}

kfw::MessageBoxHook& Hook() {
    static kfw::MessageBoxHook hook;
    return hook;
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
            e->thunk(this, id, wParam, lParam, &r);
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
    // Accelerators (code 1) count as menu commands.
    UINT c = (code == 1) ? 0 : UINT(code);
    return DispatchMap(WM_COMMAND, c, id, MAKEWPARAM(id, code), 0, nullptr);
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

int CWnd::GetDlgItemText(int id, CString& text) const {
    HWND h = ::GetDlgItem(m_hWnd, id);
    int n = h ? ::GetWindowTextLengthA(h) : 0;
    std::string buf(size_t(n) + 1, '\0');
    int got = h ? ::GetWindowTextA(h, &buf[0], n + 1) : 0;
    text = CString(buf.c_str(), got);
    return got;
}

void CWnd::GetWindowText(CString& text) const {
    int n = ::GetWindowTextLengthA(m_hWnd);
    std::string buf(size_t(n) + 1, '\0');
    int got = ::GetWindowTextA(m_hWnd, &buf[0], n + 1);
    text = CString(buf.c_str(), got);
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

int CWnd::MessageBox(const char* text, const char* caption, UINT type) {
    if (Hook()) return Hook()({CString(text), type});
    return ::MessageBoxA(m_hWnd, text, caption ? caption : AfxGetApp()->m_pszAppName, type);
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    m_bDefaulted = TRUE;
    if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) {
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam), nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
    auto* nm = reinterpret_cast<NMHDR*>(lParam);
    return DispatchMap(WM_NOTIFY, nm->code, UINT(nm->idFrom), 0, lParam, pResult);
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

// ----------------------------------------------------------------------------- data exchange

HWND CDataExchange::PrepareCtrl(int id) {
    m_idLastControl = id;
    HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    return h;
}

void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_idLastControl) {
        HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, m_idLastControl);
        if (h) ::SetFocus(h);
    }
    throw CUserException();
}

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
    HWND h = pDX->PrepareEditCtrl(id);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        int n = ::GetWindowTextLengthA(h);
        std::string buf(size_t(n) + 1, '\0');
        int got = ::GetWindowTextA(h, &buf[0], n + 1);
        value = CString(buf.c_str(), got);
    } else {
        ::SetWindowTextA(h, value);
    }
}

void DDX_Text(CDataExchange* pDX, int id, int& value) {
    CString s;
    if (!pDX->m_bSaveAndValidate) s.Format("%d", value);
    DDX_Text(pDX, id, s);
    if (pDX->m_bSaveAndValidate) {
        char* end = nullptr;
        long v = std::strtol(s, &end, 10);
        if (s.IsEmpty() || (end && *end)) {
            AfxMessageBox("Please enter an integer.", MB_ICONEXCLAMATION);
            pDX->Fail();
        }
        value = int(v);
    }
}

void DDX_Text(CDataExchange* pDX, int id, UINT& value) {
    CString s;
    if (!pDX->m_bSaveAndValidate) s.Format("%u", value);
    DDX_Text(pDX, id, s);
    if (pDX->m_bSaveAndValidate) {
        char* end = nullptr;
        unsigned long v = std::strtoul(s, &end, 10);
        if (s.IsEmpty() || (end && *end) || s.Find('-') >= 0) {
            AfxMessageBox("Please enter a positive integer.", MB_ICONEXCLAMATION);
            pDX->Fail();
        }
        value = UINT(v);
    }
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
    HWND h = pDX->PrepareCtrl(id);
    if (!h) return;
    if (pDX->m_bSaveAndValidate)
        value = int(::SendMessageA(h, BM_GETCHECK, 0, 0));
    else
        ::SendMessageA(h, BM_SETCHECK, WPARAM(value), 0);
}

void DDX_Radio(CDataExchange* pDX, int id, int& value) {
    HWND h = pDX->PrepareCtrl(id);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) value = -1;
    int index = 0;
    for (HWND c = h; c; c = ::GetWindow(c, GW_HWNDNEXT), ++index) {
        if (c != h && (::GetWindowLongA(c, GWL_STYLE) & WS_GROUP)) break;
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessageA(c, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
        } else {
            ::SendMessageA(c, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index) {
    HWND h = pDX->PrepareCtrl(id);
    if (!h) return;
    if (pDX->m_bSaveAndValidate)
        index = int(::SendMessageA(h, CB_GETCURSEL, 0, 0));
    else
        ::SendMessageA(h, CB_SETCURSEL, WPARAM(index), 0);
}

void DDX_CBString(CDataExchange* pDX, int id, CString& value) {
    HWND h = pDX->PrepareCtrl(id);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        int n = ::GetWindowTextLengthA(h);
        std::string buf(size_t(n) + 1, '\0');
        int got = ::GetWindowTextA(h, &buf[0], n + 1);
        value = CString(buf.c_str(), got);
    } else {
        LRESULT i = ::SendMessageA(h, CB_SELECTSTRING, WPARAM(-1), LPARAM(value.GetString()));
        if (i == CB_ERR) ::SetWindowTextA(h, value);
    }
}

void DDX_LBIndex(CDataExchange* pDX, int id, int& index) {
    HWND h = pDX->PrepareCtrl(id);
    if (!h) return;
    if (pDX->m_bSaveAndValidate)
        index = int(::SendMessageA(h, LB_GETCURSEL, 0, 0));
    else
        ::SendMessageA(h, LB_SETCURSEL, WPARAM(index), 0);
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
    if (control.m_hWnd) return;
    HWND h = pDX->PrepareCtrl(id);
    if (h) control.SubclassWindow(h);
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    HWND h = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, pDX->m_idLastControl);
    if (!pDX->m_bSaveAndValidate) {
        if (h) ::SendMessageA(h, EM_LIMITTEXT, WPARAM(nChars), 0);
        return;
    }
    if (value.GetLength() > nChars) {
        CString msg;
        msg.Format("Enter no more than %d characters.", nChars);
        AfxMessageBox(msg, MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}

// ----------------------------------------------------------------------------------- CDialog

CDialog::CDialog(UINT idTemplate, CWnd* pParent)
    : m_lpszTemplateName(idTemplate), m_pParentWnd(pParent) {}

INT_PTR CALLBACK CDialog::DialogProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    CDialog* dlg = nullptr;
    if (message == WM_INITDIALOG) {
        dlg = reinterpret_cast<CDialog*>(lParam);
        dlg->Attach(h);
        BOOL focus = dlg->OnInitDialog();
        return focus;
    }
    dlg = static_cast<CDialog*>(FromHandlePermanent(h));
    if (!dlg) return FALSE;
    LRESULT r = dlg->WindowProc(message, wParam, lParam);
    BOOL handled = !dlg->m_bDefaulted;
    if (message == WM_NCDESTROY) {
        dlg->OnNcDestroyed();
        return FALSE;
    }
    if (!handled) return FALSE;
    switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON: return INT_PTR(r);
    default: ::SetWindowLongPtrA(h, DWLP_MSGRESULT, LONG_PTR(r)); return TRUE;
    }
}

LRESULT CDialog::DefWindowProc(UINT, WPARAM, LPARAM) {
    // The dialog manager does the default handling once DialogProc answers FALSE.
    m_bDefaulted = TRUE;
    return 0;
}

INT_PTR CDialog::DoModal() {
    m_bModal = TRUE;
    HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!parent && AfxGetMainWnd()) parent = AfxGetMainWnd()->m_hWnd;
    INT_PTR r = ::DialogBoxParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_lpszTemplateName),
                                  parent, &CDialog::DialogProc, LPARAM(this));
    m_bModal = FALSE;
    return r;
}

BOOL CDialog::Create(UINT idTemplate, CWnd* pParent) {
    m_lpszTemplateName = idTemplate;
    if (pParent) m_pParentWnd = pParent;
    HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!parent && AfxGetMainWnd()) parent = AfxGetMainWnd()->m_hWnd;
    HWND h = ::CreateDialogParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(idTemplate), parent,
                                  &CDialog::DialogProc, LPARAM(this));
    return h != nullptr;
}

void CDialog::EndDialog(int result) {
    if (m_bModal)
        ::EndDialog(m_hWnd, result);
    else
        DestroyWindow();
}

BOOL CDialog::DestroyWindow() {
    return CWnd::DestroyWindow();
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (CWnd::OnCommand(wParam, lParam)) return TRUE;
    UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == BN_CLICKED || code == 1) {
        if (id == IDOK) {
            OnOK();
            return TRUE;
        }
        if (id == IDCANCEL) {
            OnCancel();
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    if (!m_bModal && m_hWnd && ::IsDialogMessageA(m_hWnd, pMsg)) return TRUE;
    return FALSE;
}

// --------------------------------------------------------------------------------- CFrameWnd

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, CCmdUI* pCmdUI) {
    if (CWnd::OnCmdMsg(id, code, pCmdUI)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code, pCmdUI);
}

// ----------------------------------------------------------------------------------- CWinApp

CWinApp::CWinApp() {
    g_app = this;
}

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
    for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
        CWnd* w = CWnd::FromHandlePermanent(h);
        if (w && w->PreTranslateMessage(pMsg)) return TRUE;
    }
    return FALSE;
}

BOOL CWinApp::PumpMessage() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            m_nExitCode = int(msg.wParam);
            ::PostQuitMessage(int(msg.wParam));
            return FALSE;
        }
        if (!PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    return TRUE;
}

int CWinApp::Run() {
    LONG idle = 0;
    for (;;) {
        MSG msg;
        while (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idle++)) {
                ::WaitMessage();
                idle = 0;
            }
        }
        if (::GetMessageA(&msg, nullptr, 0, 0) <= 0) {
            m_nExitCode = int(msg.wParam);
            break;
        }
        if (!PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        idle = 0;
    }
    return ExitInstance();
}

CWinApp* AfxGetApp() {
    return g_app;
}

HINSTANCE AfxGetInstanceHandle() {
    if (g_app && g_app->m_hInstance) return g_app->m_hInstance;
    return ::GetModuleHandleA(nullptr);
}

HINSTANCE AfxGetResourceHandle() {
    return AfxGetInstanceHandle();
}

CWnd* AfxGetMainWnd() {
    return g_app ? g_app->m_pMainWnd : nullptr;
}

// ------------------------------------------------------------------------------ message box

kfw::MessageBoxHook kfw::SetMessageBoxHook(MessageBoxHook hook) {
    MessageBoxHook old = Hook();
    Hook() = std::move(hook);
    return old;
}

CString kfw::LoadResString(UINT id) {
    char buf[1024];
    int n = ::LoadStringA(AfxGetResourceHandle(), id, buf, sizeof buf);
    return CString(buf, n > 0 ? n : 0);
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
