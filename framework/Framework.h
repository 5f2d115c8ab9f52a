// A thin class layer over Win32 in the shape the program is written in: application object,
// command targets with message maps, windows, dialogs with data exchange, and the one
// application message box that tests can intercept.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "CString.h"

class CCmdTarget;
class CWnd;
class CWinApp;
class CCmdUI;

// ---------------------------------------------------------------------------------------------
// Message maps: each entry binds a message (and for WM_COMMAND a notification code and an id
// range) to a small thunk that calls the handler with its own signature.

namespace kfw {

using Thunk = BOOL (*)(CCmdTarget* target, UINT id, WPARAM wParam, LPARAM lParam, LRESULT* result);

struct MsgMapEntry {
    UINT message; // WM_COMMAND, WM_NOTIFY, a window message, or kUpdateCommandUI
    UINT code;    // notification code for WM_COMMAND / WM_NOTIFY
    UINT firstId;
    UINT lastId;
    Thunk thunk;
};

struct MessageMap {
    const MessageMap* (*base)();
    const MsgMapEntry* entries;
};

// Pseudo message for ON_UPDATE_COMMAND_UI entries.
constexpr UINT kUpdateCommandUI = 0xFFFF0001u;

const MessageMap* NoBaseMap();

} // namespace kfw

#define DECLARE_MESSAGE_MAP()                                                                      \
public:                                                                                            \
    static const ::kfw::MessageMap* GetThisMessageMap();                                           \
    const ::kfw::MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const ::kfw::MessageMap* theClass::GetMessageMap() const {                                     \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const ::kfw::MessageMap* theClass::GetThisMessageMap() {                                       \
        typedef theClass ThisClass;                                                                \
        typedef baseClass TheBaseClass;                                                            \
        static const ::kfw::MsgMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                                          \
    { 0, 0, 0, 0, nullptr }                                                                        \
    }                                                                                              \
    ;                                                                                              \
    static const ::kfw::MessageMap map = {&TheBaseClass::GetThisMessageMap, entries};              \
    return &map;                                                                                   \
    }

#define KFW_THUNK(body)                                                                            \
    [](CCmdTarget* kfwTarget, UINT kfwId, WPARAM wParam, LPARAM lParam,                            \
       LRESULT* kfwResult) -> BOOL {                                                               \
        ThisClass* self = static_cast<ThisClass*>(kfwTarget);                                      \
        (void)self;                                                                                \
        (void)kfwId;                                                                               \
        (void)wParam;                                                                              \
        (void)lParam;                                                                              \
        (void)kfwResult;                                                                           \
        body;                                                                                      \
        return TRUE;                                                                               \
    }

// Commands from menus, toolbars and accelerators: void OnX().
#define ON_COMMAND(id, fn) {WM_COMMAND, 0, UINT(id), UINT(id), KFW_THUNK((self->*(fn))())},
// A range of command ids: void OnX(UINT id).
#define ON_COMMAND_RANGE(id1, id2, fn)                                                             \
    {WM_COMMAND, 0, UINT(id1), UINT(id2), KFW_THUNK((self->*(fn))(kfwId))},
// Enable/check state of a command: void OnUpdateX(CCmdUI* pCmdUI).
#define ON_UPDATE_COMMAND_UI(id, fn)                                                               \
    {::kfw::kUpdateCommandUI, 0, UINT(id), UINT(id),                                               \
     KFW_THUNK((self->*(fn))(reinterpret_cast<CCmdUI*>(lParam)))},
// Control notifications: void OnX().
#define ON_CONTROL(code, id, fn)                                                                   \
    {WM_COMMAND, UINT(code), UINT(id), UINT(id), KFW_THUNK((self->*(fn))())},
#define ON_CONTROL_RANGE(code, id1, id2, fn)                                                       \
    {WM_COMMAND, UINT(code), UINT(id1), UINT(id2), KFW_THUNK((self->*(fn))(kfwId))},
#define ON_BN_CLICKED(id, fn)    ON_CONTROL(BN_CLICKED, id, fn)
#define ON_EN_KILLFOCUS(id, fn)  ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_SETFOCUS(id, fn)   ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_CHANGE(id, fn)     ON_CONTROL(EN_CHANGE, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn)    ON_CONTROL(LBN_DBLCLK, id, fn)
// WM_NOTIFY: void OnX(NMHDR* pNMHDR, LRESULT* pResult).
#define ON_NOTIFY(code, id, fn)                                                                    \
    {WM_NOTIFY, UINT(code), UINT(id), UINT(id),                                                    \
     KFW_THUNK((self->*(fn))(reinterpret_cast<NMHDR*>(lParam), kfwResult))},
// User and registered messages: LRESULT OnX(WPARAM, LPARAM).
#define ON_MESSAGE(msg, fn)                                                                        \
    {UINT(msg), 0, 0, 0, KFW_THUNK(*kfwResult = (self->*(fn))(wParam, lParam))},

// Standard window messages with their usual handler signatures.
#define ON_WM_TIMER()   {WM_TIMER, 0, 0, 0, KFW_THUNK(self->OnTimer(UINT_PTR(wParam)))},
#define ON_WM_CLOSE()   {WM_CLOSE, 0, 0, 0, KFW_THUNK(self->OnClose())},
#define ON_WM_DESTROY() {WM_DESTROY, 0, 0, 0, KFW_THUNK(self->OnDestroy())},
#define ON_WM_CREATE()                                                                             \
    {WM_CREATE, 0, 0, 0,                                                                           \
     KFW_THUNK(*kfwResult = self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)))},
#define ON_WM_SIZE()                                                                               \
    {WM_SIZE, 0, 0, 0, KFW_THUNK(self->OnSize(UINT(wParam), LOWORD(lParam), HIWORD(lParam)))},
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, KFW_THUNK(self->OnPaint())},
#define ON_WM_KEYDOWN()                                                                            \
    {WM_KEYDOWN, 0, 0, 0, KFW_THUNK(self->OnKeyDown(UINT(wParam), LOWORD(lParam), HIWORD(lParam)))},
#define ON_WM_CHAR()                                                                               \
    {WM_CHAR, 0, 0, 0, KFW_THUNK(self->OnChar(UINT(wParam), LOWORD(lParam), HIWORD(lParam)))},
#define ON_WM_LBUTTONDOWN()                                                                        \
    {WM_LBUTTONDOWN, 0, 0, 0,                                                                      \
     KFW_THUNK(                                                                                    \
         self->OnLButtonDown(UINT(wParam), POINT{short(LOWORD(lParam)), short(HIWORD(lParam))}))},
#define ON_WM_SETFOCUS()                                                                           \
    {WM_SETFOCUS, 0, 0, 0, KFW_THUNK(self->OnSetFocus(CWnd::FromHandle(HWND(wParam))))},
#define ON_WM_KILLFOCUS()                                                                          \
    {WM_KILLFOCUS, 0, 0, 0, KFW_THUNK(self->OnKillFocus(CWnd::FromHandle(HWND(wParam))))},
#define ON_WM_ERASEBKGND()                                                                         \
    {WM_ERASEBKGND, 0, 0, 0, KFW_THUNK(*kfwResult = self->OnEraseBkgnd(HDC(wParam)))},
#define ON_WM_VSCROLL()                                                                            \
    {WM_VSCROLL, 0, 0, 0,                                                                          \
     KFW_THUNK(                                                                                    \
         self->OnVScroll(LOWORD(wParam), short(HIWORD(wParam)), CWnd::FromHandle(HWND(lParam))))},
#define ON_WM_HSCROLL()                                                                            \
    {WM_HSCROLL, 0, 0, 0,                                                                          \
     KFW_THUNK(                                                                                    \
         self->OnHScroll(LOWORD(wParam), short(HIWORD(wParam)), CWnd::FromHandle(HWND(lParam))))},
#define ON_WM_DROPFILES() {WM_DROPFILES, 0, 0, 0, KFW_THUNK(self->OnDropFiles(HDROP(wParam)))},

// ---------------------------------------------------------------------------------------------

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;
    static const ::kfw::MessageMap* GetThisMessageMap();
    virtual const ::kfw::MessageMap* GetMessageMap() const;

    // Looks the command up in this object's map chain; TRUE when a handler ran.
    virtual BOOL OnCmdMsg(UINT id, int code, CCmdUI* pCmdUI);

protected:
    // Finds an entry of the map chain and runs it.
    BOOL DispatchMap(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam,
                     LRESULT* result);
};

// Enable and check state of one command, handed to ON_UPDATE_COMMAND_UI handlers.
class CCmdUI {
public:
    UINT m_nID = 0;
    HMENU m_hMenu = nullptr;   // menu holding the item, or null
    HWND m_hToolBar = nullptr; // toolbar holding the button, or null
    BOOL m_bEnabled = TRUE;
    int m_nCheck = 0;
    BOOL m_bHandled = FALSE;
    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetText(const char* text);
};

class CWnd : public CCmdTarget {
public:
    HWND m_hWnd = nullptr;

    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The object bound to a window handle; for windows we did not create, a lasting wrapper.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd);
    void Attach(HWND hWnd);
    HWND Detach();
    // Routes an existing window's messages (a dialog's control) through this object.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);

    BOOL CreateEx(DWORD exStyle, const char* className, const char* title, DWORD style, int x,
                  int y, int cx, int cy, HWND parent, HMENU menuOrId, void* param = nullptr);
    virtual BOOL DestroyWindow();

    // Registers (once) the window class the framework's own windows use.
    static const char* RegisterFrameworkClass(UINT classStyle = CS_DBLCLKS, HICON icon = nullptr,
                                              HBRUSH background = nullptr);

    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    void SetDlgItemText(int id, const char* text) { ::SetDlgItemTextA(m_hWnd, id, text); }
    CString GetDlgItemText(int id) const;
    int GetDlgItemText(int id, CString& text) const;
    void SetWindowText(const char* text) { ::SetWindowTextA(m_hWnd, text); }
    void GetWindowText(CString& text) const;
    CString GetWindowText() const;
    int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsWindow() const { return m_hWnd && ::IsWindow(m_hWnd); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    void MoveWindow(int x, int y, int cx, int cy, BOOL repaint = TRUE) {
        ::MoveWindow(m_hWnd, x, y, cx, cy, repaint);
    }
    void GetWindowRect(RECT* r) const { ::GetWindowRect(m_hWnd, r); }
    void GetClientRect(RECT* r) const { ::GetClientRect(m_hWnd, r); }
    void CenterWindow(CWnd* alternate = nullptr);
    LRESULT SendMessage(UINT msg, WPARAM w = 0, LPARAM l = 0) const {
        return ::SendMessageA(m_hWnd, msg, w, l);
    }
    BOOL PostMessage(UINT msg, WPARAM w = 0, LPARAM l = 0) const {
        return ::PostMessageA(m_hWnd, msg, w, l);
    }
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse) { return ::SetTimer(m_hWnd, id, elapse, nullptr); }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
    void CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
    void CheckRadioButton(int first, int last, int check) {
        ::CheckRadioButton(m_hWnd, first, last, check);
    }
    int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);

    // Called for each message before it is dispatched; TRUE = handled, not dispatched.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // The message entry point of every window the framework owns.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Called after the last message; windows that own themselves delete themselves here.
    virtual void PostNcDestroy() {}

    static LRESULT CALLBACK StdWndProc(HWND, UINT, WPARAM, LPARAM);

protected:
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Hands WM_NCDESTROY on: unbinds the handle and calls PostNcDestroy.
    void OnNcDestroyed();

    WNDPROC m_pfnSuper = nullptr; // previous procedure of a subclassed window
    BOOL m_bDefaulted = FALSE;    // the last message went to the default procedure
    friend class CDialog;
    friend struct WndMapAccess;
};

// Dialog data exchange between controls and members.
class CDataExchange {
public:
    CDataExchange(CWnd* dlg, BOOL save) : m_pDlgWnd(dlg), m_bSaveAndValidate(save) {}
    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
    int m_idLastControl = 0;
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id) { return PrepareCtrl(id); }
    [[noreturn]] void Fail();
};

struct CUserException : std::runtime_error {
    CUserException() : std::runtime_error("dialog data exchange failed") {}
};

void DDX_Text(CDataExchange* pDX, int id, CString& value);
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, UINT& value);
void DDX_Check(CDataExchange* pDX, int id, int& value);
// value = index of the checked button of the group that starts at id, or -1.
void DDX_Radio(CDataExchange* pDX, int id, int& value);
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
void DDX_CBString(CDataExchange* pDX, int id, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int id, int& index);
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
// Limits the edit control's text length (when loading) and checks it (when saving).
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);

class CDialog : public CWnd {
public:
    explicit CDialog(UINT idTemplate = 0, CWnd* pParent = nullptr);

    virtual INT_PTR DoModal();
    // Modeless: creates the dialog window from its template.
    virtual BOOL Create(UINT idTemplate, CWnd* pParent = nullptr);
    void EndDialog(int result);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    void NextDlgCtrl() const { ::PostMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
    void GotoDlgCtrl(CWnd* ctrl) { ::PostMessageA(m_hWnd, WM_NEXTDLGCTL, WPARAM(ctrl->m_hWnd), 1); }

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX);
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL DestroyWindow() override;

    UINT m_nIDHelp = 0;
    UINT m_lpszTemplateName = 0;

    static INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM);

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    CWnd* m_pParentWnd;
    BOOL m_bModal = FALSE;
};

// A top-level frame: commands it does not handle go on to the application object.
class CFrameWnd : public CWnd {
public:
    BOOL OnCmdMsg(UINT id, int code, CCmdUI* pCmdUI) override;
};

class CWinApp : public CCmdTarget {
public:
    CWinApp();
    ~CWinApp() override;

    HINSTANCE m_hInstance = nullptr;
    CWnd* m_pMainWnd = nullptr;
    const char* m_pszAppName = "Keltra";
    CString m_strRegistryKey;
    int m_nCmdShow = SW_SHOWNORMAL;
    LPSTR m_lpCmdLine = nullptr;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return m_nExitCode; }
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL OnIdle(LONG) { return FALSE; }
    // Pumps the messages waiting now; FALSE once WM_QUIT was seen.
    BOOL PumpMessage();

    void SetRegistryKey(const char* key) { m_strRegistryKey = key; }
    int m_nExitCode = 0;
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
CWnd* AfxGetMainWnd();

// ---------------------------------------------------------------------------------------------
// The one application message box. The real program shows a real box; a test installs a hook
// that records the text and the buttons and answers for the user.

int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT idString, UINT type = MB_OK, UINT helpId = 0);

namespace kfw {
struct MessageBoxCall {
    CString text;
    UINT type;
};
using MessageBoxHook = std::function<int(const MessageBoxCall&)>;
// Installs a hook (or removes it with an empty function); returns the previous one.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);
CString LoadResString(UINT id);
} // namespace kfw
