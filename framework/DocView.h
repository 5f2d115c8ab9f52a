// Document and view: a document with its views, a single-document template that makes the
// document, the frame and its views, and a frame that routes commands through the active view
// and updates menus and bars.
#pragma once

#include "ControlBars.h"
#include "Framework.h"

class CView;
class CDocFrameWnd;
class CSingleDocTemplate;
class CPrintInfo;

// A top-level frame: commands it does not handle go on to the application object.
class CFrameWnd : public CWnd {
public:
    BOOL OnCmdMsg(UINT id, int code, CCmdUI* pCmdUI) override;
};

class CDocument : public CCmdTarget {
public:
    ~CDocument() override;
    BOOL IsModified() const { return m_bModified; }
    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(const char* path);
    // Asked before the frame closes: FALSE keeps it open.
    virtual BOOL SaveModified() { return TRUE; }
    virtual void Serialize() {}
    void UpdateAllViews(CView* sender, LPARAM hint = 0);
    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& GetViews() const { return m_views; }
    const CString& GetPathName() const { return m_strPathName; }
    void SetPathName(const char* path) { m_strPathName = path; }
    CSingleDocTemplate* m_pDocTemplate = nullptr;

protected:
    BOOL m_bModified = FALSE;
    CString m_strPathName;
    std::vector<CView*> m_views;
};

class CView : public CWnd {
public:
    ~CView() override;
    BOOL Create(CWnd* parent, UINT id, CDocument* doc,
                DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER);
    CDocument* GetDocument() const { return m_pDocument; }
    CDocFrameWnd* GetParentFrame() const;
    virtual void OnDraw(HDC dc);
    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0); }
    virtual void OnUpdate(CView* sender, LPARAM hint);
    // The frame made this view active (or another one).
    virtual void OnActivateView(BOOL activate, CView* activated, CView* deactivated);
    BOOL OnCmdMsg(UINT id, int code, CCmdUI* pCmdUI) override;
    // Printing (Print.h): the page count and the printer; one page at a time.
    virtual BOOL OnPreparePrinting(CPrintInfo*) { return FALSE; }
    virtual void OnPrint(HDC, CPrintInfo*) {}
    BOOL DoPreparePrinting(CPrintInfo* info);

    CDocument* m_pDocument = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override { delete this; }
};

// What the template hands the frame for making its client area.
struct CCreateContext {
    CDocument* m_pCurrentDoc = nullptr;
    CView* (*m_pNewView)() = nullptr;
};

class CDocFrameWnd : public CFrameWnd {
public:
    // Creates the frame from resource id (menu, accelerators, icon).
    virtual BOOL LoadFrame(UINT id, DWORD style = WS_OVERLAPPEDWINDOW,
                           CCreateContext* context = nullptr);
    virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
    virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
    virtual void ActivateFrame(int cmdShow = -1);
    // Asked first when the frame is to close, before the document's own question: FALSE keeps
    // it open.
    virtual BOOL CanCloseFrame() { return TRUE; }
    virtual void RecalcLayout();

    CView* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(CView* view, BOOL focus = TRUE);
    CDocument* GetActiveDocument() const;
    HMENU GetMenuHandle() const { return ::GetMenu(m_hWnd); }
    void DrawMenuBar() { ::DrawMenuBar(m_hWnd); }

    // Bars laid out along the top (in order) and at the bottom, around the client pane.
    void AddTopBar(CToolBar* bar) { m_topBars.push_back(bar); }
    void SetBottomBar(CWnd* bar) { m_pBottomBar = bar; }
    void SetClientPane(CWnd* pane) { m_pClientPane = pane; }
    // Runs every bar button's update handler now.
    virtual void UpdateControlBars();
    // The status bar's first pane: its own text, kept for after a fly-by prompt.
    void SetStatusText(const char* text);

    BOOL OnCmdMsg(UINT id, int code, CCmdUI* pCmdUI) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnClose();
    void OnDestroy();
    void OnTimer(UINT_PTR id);
    void OnSetFocus(CWnd* old);
    // A file dropped on the frame opens in the document.
    void OnDropFiles(HDROP drop);
    LRESULT OnInitMenuPopup(WPARAM wParam, LPARAM lParam);
    // Fly-by help: while a menu item or a button of a CBRS_FLYBY bar is highlighted, the
    // status bar's first pane shows the command's prompt; its own text comes back after.
    LRESULT OnMenuSelect(WPARAM wParam, LPARAM lParam);
    LRESULT OnExitMenuLoop(WPARAM, LPARAM) {
        EndCommandPrompt();
        return 0;
    }
    // bar: the toolbar under the pointer, null for a menu item.
    void ShowCommandPrompt(UINT id, HWND bar = nullptr);
    void EndCommandPrompt();
    void PostNcDestroy() override { delete this; }

    HACCEL m_hAccelTable = nullptr;
    UINT m_nIDResource = 0;
    CCreateContext* m_pContext = nullptr;
    CView* m_pActiveView = nullptr;
    std::vector<CToolBar*> m_topBars;
    CWnd* m_pBottomBar = nullptr;
    CWnd* m_pClientPane = nullptr;
    bool m_bShowingPrompt = false;
    CString m_strPaneText;       // the first pane's own text while a prompt shows
    HWND m_hPromptBar = nullptr; // the toolbar whose prompt shows, until the pointer leaves it
    static constexpr UINT_PTR kIdleUpdateTimer = 0xE000;
    DECLARE_MESSAGE_MAP()
};

class CSingleDocTemplate {
public:
    template <class Doc, class Frame, class View> static CSingleDocTemplate* Make(UINT id) {
        auto* t = new CSingleDocTemplate;
        t->m_nIDResource = id;
        t->m_pNewDoc = [] { return static_cast<CDocument*>(new Doc); };
        t->m_pNewFrame = [] { return static_cast<CDocFrameWnd*>(new Frame); };
        t->m_pNewView = [] { return static_cast<CView*>(new View); };
        return t;
    }
    ~CSingleDocTemplate();
    // The document string (string resource id): its n-th field ("\n"-separated).
    CString GetDocString(int index) const;
    // Makes the document, the frame and its views (the first time), then opens path or
    // starts a new document. Null on failure.
    CDocument* OpenDocumentFile(const char* path);
    CDocument* GetDocument() const { return m_pDocument; }
    UINT m_nIDResource = 0;

private:
    CDocument* (*m_pNewDoc)() = nullptr;
    CDocFrameWnd* (*m_pNewFrame)() = nullptr;
    CView* (*m_pNewView)() = nullptr;
    CDocument* m_pDocument = nullptr;
};
