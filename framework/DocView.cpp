#include "DocView.h"

#include <algorithm>

#include "AfxRes.h"

// --------------------------------------------------------------------------------- CFrameWnd

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, CCmdUI* pCmdUI) {
    if (CWnd::OnCmdMsg(id, code, pCmdUI)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code, pCmdUI);
}

// ------------------------------------------------------------------------------ CDocument

CDocument::~CDocument() {
    for (CView* v : m_views)
        v->m_pDocument = nullptr;
}

BOOL CDocument::OnNewDocument() {
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const char* path) {
    m_strPathName = path;
    Serialize();
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint) {
    for (CView* v : m_views)
        if (v != sender) v->OnUpdate(sender, hint);
}

void CDocument::AddView(CView* view) {
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end()) m_views.push_back(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view) {
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

// ---------------------------------------------------------------------------------- CView

CView::~CView() {
    if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::Create(CWnd* parent, UINT id, CDocument* doc, DWORD style) {
    if (doc) doc->AddView(this);
    const char* cls = RegisterFrameworkClass(CS_DBLCLKS, nullptr, nullptr);
    return CreateEx(WS_EX_CLIENTEDGE, cls, "", style & ~WS_BORDER, 0, 0, 0, 0, parent->m_hWnd,
                    reinterpret_cast<HMENU>(UINT_PTR(id)));
}

CDocFrameWnd* CView::GetParentFrame() const {
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h))
        if (auto* f = dynamic_cast<CDocFrameWnd*>(FromHandlePermanent(h))) return f;
    return nullptr;
}

void CView::OnDraw(HDC) {}

void CView::OnUpdate(CView*, LPARAM) {
    Invalidate();
}

void CView::OnActivateView(BOOL, CView*, CView*) {}

BOOL CView::OnCmdMsg(UINT id, int code, CCmdUI* pCmdUI) {
    if (CWnd::OnCmdMsg(id, code, pCmdUI)) return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(id, code, pCmdUI);
}

LRESULT CView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        // A view's own WM_PAINT entry wins; otherwise it draws through OnDraw.
        LRESULT r = 0;
        if (OnWndMsg(message, wParam, lParam, &r)) return r;
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(m_hWnd, &ps);
        OnDraw(dc);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_MOUSEACTIVATE: {
        LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        if (CDocFrameWnd* f = GetParentFrame()) f->SetActiveView(this);
        return r;
    }
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// --------------------------------------------------------------------------- CDocFrameWnd

BEGIN_MESSAGE_MAP(CDocFrameWnd, CFrameWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_SETFOCUS()
ON_WM_DROPFILES()
ON_MESSAGE(WM_INITMENUPOPUP, &CDocFrameWnd::OnInitMenuPopup)
ON_MESSAGE(WM_MENUSELECT, &CDocFrameWnd::OnMenuSelect)
ON_MESSAGE(WM_EXITMENULOOP, &CDocFrameWnd::OnExitMenuLoop)
END_MESSAGE_MAP()

BOOL CDocFrameWnd::PreCreateWindow(CREATESTRUCTA& cs) {
    if (!cs.lpszClass) {
        HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nIDResource));
        cs.lpszClass =
            RegisterFrameworkClass(CS_DBLCLKS, icon, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    }
    return TRUE;
}

BOOL CDocFrameWnd::LoadFrame(UINT id, DWORD style, CCreateContext* context) {
    m_nIDResource = id;
    m_pContext = context;
    HINSTANCE inst = AfxGetResourceHandle();
    CREATESTRUCTA cs = {};
    cs.style = style | WS_CLIPCHILDREN;
    cs.x = CW_USEDEFAULT;
    cs.y = CW_USEDEFAULT;
    cs.cx = 800;
    cs.cy = 600;
    cs.hMenu = ::LoadMenuA(inst, MAKEINTRESOURCEA(id));
    cs.lpszName = AfxGetApp() ? AfxGetApp()->m_pszAppName : "";
    if (!PreCreateWindow(cs)) return FALSE;
    m_hAccelTable = ::LoadAcceleratorsA(inst, MAKEINTRESOURCEA(id));
    BOOL ok = CreateEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                       nullptr, cs.hMenu);
    m_pContext = nullptr;
    if (!ok && cs.hMenu) ::DestroyMenu(cs.hMenu);
    return ok;
}

int CDocFrameWnd::OnCreate(LPCREATESTRUCT cs) {
    if (!OnCreateClient(cs, m_pContext)) return -1;
    ::SetTimer(m_hWnd, kIdleUpdateTimer, 250, nullptr);
    return 0;
}

BOOL CDocFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
    if (!context || !context->m_pNewView) return TRUE;
    CView* view = context->m_pNewView();
    if (!view->Create(this, AFX_IDW_PANE_FIRST, context->m_pCurrentDoc)) {
        delete view;
        return FALSE;
    }
    SetClientPane(view);
    SetActiveView(view, FALSE);
    return TRUE;
}

void CDocFrameWnd::ActivateFrame(int cmdShow) {
    if (cmdShow == -1) cmdShow = SW_SHOW;
    ShowWindow(cmdShow);
    UpdateWindow();
}

void CDocFrameWnd::RecalcLayout() {
    // Bars that wrap to another row and the pane below them move: never keep the old pixels,
    // which hold the bars' images where they overlapped.
    const UINT kMove = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS;
    RECT r;
    GetClientRect(&r);
    int top = 0, left = 0, rowHeight = 0;
    for (CToolBar* bar : m_topBars) {
        if (!bar->IsWindow() || !bar->IsWindowVisible()) continue;
        SIZE s = bar->CalcSize();
        if (left > 0 && left + s.cx > r.right) {
            top += rowHeight;
            left = 0;
            rowHeight = 0;
        }
        ::SetWindowPos(bar->m_hWnd, nullptr, left, top, s.cx, s.cy, kMove);
        left += s.cx;
        rowHeight = std::max<int>(rowHeight, s.cy);
    }
    top += rowHeight;
    int bottom = r.bottom;
    if (m_pBottomBar && m_pBottomBar->IsWindow()) {
        m_pBottomBar->SendMessage(WM_SIZE, 0, 0);
        m_pBottomBar->Invalidate();
        RECT b;
        m_pBottomBar->GetWindowRect(&b);
        bottom -= b.bottom - b.top;
    }
    if (m_pClientPane && m_pClientPane->IsWindow()) {
        ::SetWindowPos(m_pClientPane->m_hWnd, nullptr, 0, top, r.right, std::max(0, bottom - top),
                       kMove);
        ::RedrawWindow(m_pClientPane->m_hWnd, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

void CDocFrameWnd::SetActiveView(CView* view, BOOL focus) {
    CView* old = m_pActiveView;
    m_pActiveView = view;
    if (old != view) {
        if (old && old->IsWindow()) old->OnActivateView(FALSE, view, old);
        if (view) view->OnActivateView(TRUE, view, old);
    }
    if (view && focus && view->IsWindow()) ::SetFocus(view->m_hWnd);
}

CDocument* CDocFrameWnd::GetActiveDocument() const {
    return m_pActiveView ? m_pActiveView->GetDocument() : nullptr;
}

void CDocFrameWnd::UpdateControlBars() {
    for (CToolBar* bar : m_topBars)
        if (bar->IsWindow()) bar->UpdateCmdUI(this);
}

BOOL CDocFrameWnd::OnCmdMsg(UINT id, int code, CCmdUI* pCmdUI) {
    if (m_pActiveView && m_pActiveView->OnCmdMsg(id, code, pCmdUI)) return TRUE;
    return CFrameWnd::OnCmdMsg(id, code, pCmdUI);
}

BOOL CDocFrameWnd::PreTranslateMessage(MSG* pMsg) {
    if (m_hAccelTable && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
        return ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg);
    return FALSE;
}

void CDocFrameWnd::OnSize(UINT, int, int) {
    RecalcLayout();
}

void CDocFrameWnd::OnClose() {
    if (!CanCloseFrame()) return;
    for (CView* v : std::vector<CView*>{m_pActiveView})
        if (v && v->GetDocument() && !v->GetDocument()->SaveModified()) return;
    DestroyWindow();
}

void CDocFrameWnd::OnDestroy() {
    ::KillTimer(m_hWnd, kIdleUpdateTimer);
    m_pActiveView = nullptr;
    if (AfxGetMainWnd() == this) ::PostQuitMessage(0);
}

void CDocFrameWnd::OnTimer(UINT_PTR id) {
    if (id != kIdleUpdateTimer) return;
    UpdateControlBars();
    // A toolbar does not always tell that the pointer left it: the idle check ends its prompt.
    if (m_bShowingPrompt && m_hPromptBar) {
        POINT pt;
        ::GetCursorPos(&pt);
        HWND under = ::WindowFromPoint(pt);
        if (under != m_hPromptBar && !::IsChild(m_hPromptBar, under)) EndCommandPrompt();
    }
}

void CDocFrameWnd::SetStatusText(const char* text) {
    auto* status = dynamic_cast<CStatusBar*>(m_pBottomBar);
    if (m_bShowingPrompt)
        m_strPaneText = text; // shown once the prompt ends
    else if (status && status->IsWindow())
        status->SetPaneText(0, text);
}

void CDocFrameWnd::OnSetFocus(CWnd*) {
    if (m_pActiveView && m_pActiveView->IsWindow()) ::SetFocus(m_pActiveView->m_hWnd);
}

void CDocFrameWnd::OnDropFiles(HDROP drop) {
    char path[MAX_PATH] = "";
    UINT n = ::DragQueryFileA(drop, 0, path, MAX_PATH);
    ::DragFinish(drop);
    CDocument* doc = GetActiveDocument();
    if (n > 0 && doc) doc->OnOpenDocument(path);
}

LRESULT CDocFrameWnd::OnInitMenuPopup(WPARAM wParam, LPARAM lParam) {
    HMENU menu = reinterpret_cast<HMENU>(wParam);
    if (HIWORD(lParam)) return 0; // the system menu
    if (auto* app = dynamic_cast<CDocWinApp*>(AfxGetApp()))
        if (app->m_pRecentFileList) app->m_pRecentFileList->UpdateMenu(menu);
    int n = ::GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        UINT id = ::GetMenuItemID(menu, i);
        if (id == 0 || id == UINT(-1)) continue; // separators and popups
        CCmdUI ui;
        ui.m_nID = id;
        ui.m_hMenu = menu;
        OnCmdMsg(id, 0, &ui);
    }
    return 0;
}

LRESULT CDocFrameWnd::OnMenuSelect(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam), flags = HIWORD(wParam);
    if (flags == 0xFFFF && lParam == 0)
        EndCommandPrompt(); // the menu closed
    else if (flags & (MF_POPUP | MF_SEPARATOR | MF_SYSMENU))
        ShowCommandPrompt(0);
    else
        ShowCommandPrompt(id);
    return 0;
}

void CDocFrameWnd::ShowCommandPrompt(UINT id, HWND bar) {
    auto* status = dynamic_cast<CStatusBar*>(m_pBottomBar);
    if (!status || !status->IsWindow() || status->GetPaneCount() == 0) return;
    if (!m_bShowingPrompt) {
        m_strPaneText = status->GetPaneText(0);
        m_bShowingPrompt = true;
    }
    m_hPromptBar = bar;
    CString prompt = id ? kfw::LoadResString(id) : CString();
    int nl = prompt.Find('\n');
    if (nl >= 0) prompt = prompt.Left(nl);
    status->SetPaneText(0, prompt.IsEmpty() ? m_strPaneText : prompt);
}

void CDocFrameWnd::EndCommandPrompt() {
    if (!m_bShowingPrompt) return;
    m_bShowingPrompt = false;
    m_hPromptBar = nullptr;
    auto* status = dynamic_cast<CStatusBar*>(m_pBottomBar);
    if (status && status->IsWindow()) status->SetPaneText(0, m_strPaneText);
}

BOOL CDocFrameWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* nm = reinterpret_cast<NMHDR*>(lParam);
    if (nm->code == TBN_HOTITEMCHANGE) {
        for (CToolBar* bar : m_topBars) {
            if (bar->m_hWnd != nm->hwndFrom || !(bar->GetBarStyle() & CBRS_FLYBY)) continue;
            auto* hot = reinterpret_cast<NMTBHOTITEM*>(lParam);
            if ((hot->dwFlags & HICF_LEAVING) || hot->idNew == 0)
                EndCommandPrompt();
            else
                ShowCommandPrompt(UINT(hot->idNew), bar->m_hWnd);
        }
        *pResult = 0;
        return TRUE;
    }
    if (nm->code == TTN_GETDISPINFOA) {
        // The command's string: "status prompt\ntool tip".
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
        static char tip[128];
        CString s = kfw::LoadResString(UINT(nm->idFrom));
        int nl = s.Find('\n');
        lstrcpynA(tip, nl >= 0 ? s.Mid(nl + 1).GetString() : s.GetString(), sizeof tip);
        info->lpszText = tip;
        info->hinst = nullptr;
        *pResult = 0;
        return TRUE;
    }
    return CFrameWnd::OnNotify(wParam, lParam, pResult);
}

// ---------------------------------------------------------------------- CSingleDocTemplate

CSingleDocTemplate::~CSingleDocTemplate() {
    delete m_pDocument;
}

CString CSingleDocTemplate::GetDocString(int index) const {
    CString all = kfw::LoadResString(m_nIDResource);
    int start = 0;
    for (int i = 0; i < index; ++i) {
        int nl = all.Find('\n', start);
        if (nl < 0) return CString();
        start = nl + 1;
    }
    int end = all.Find('\n', start);
    return all.Mid(start, end < 0 ? -1 : end - start);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const char* path) {
    bool first = m_pDocument == nullptr;
    if (first) {
        m_pDocument = m_pNewDoc();
        m_pDocument->m_pDocTemplate = this;
        CDocFrameWnd* frame = m_pNewFrame();
        CCreateContext context;
        context.m_pCurrentDoc = m_pDocument;
        context.m_pNewView = m_pNewView;
        CWinApp* app = AfxGetApp();
        if (app && !app->m_pMainWnd) app->m_pMainWnd = frame;
        if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW, &context)) {
            if (app && app->m_pMainWnd == frame) app->m_pMainWnd = nullptr;
            if (!frame->m_hWnd) delete frame;
            delete m_pDocument;
            m_pDocument = nullptr;
            return nullptr;
        }
    } else if (!m_pDocument->SaveModified()) {
        return nullptr;
    }
    BOOL ok = path && *path ? m_pDocument->OnOpenDocument(path) : m_pDocument->OnNewDocument();
    if (first) {
        for (CView* v : m_pDocument->GetViews())
            v->OnInitialUpdate();
        if (auto* frame = dynamic_cast<CDocFrameWnd*>(AfxGetMainWnd()))
            frame->ActivateFrame(AfxGetApp()->m_nCmdShow);
    }
    return ok ? m_pDocument : nullptr;
}
