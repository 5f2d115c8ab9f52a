// Message maps and command routing: each entry binds a message (and for WM_COMMAND a
// notification code and an id range) to a small thunk that calls the handler with its own
// signature; command targets look commands up in their map chain.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <commctrl.h>

#include "CString.h"

class CCmdTarget;
class CWnd;
class CWinApp;
class CCmdUI;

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
// A thunk whose handler answers whether it took the message; FALSE goes on looking.
#define KFW_THUNK_EX(call)                                                                         \
    [](CCmdTarget* kfwTarget, UINT kfwId, WPARAM, LPARAM lParam, LRESULT*) -> BOOL {               \
        ThisClass* self = static_cast<ThisClass*>(kfwTarget);                                      \
        (void)kfwId;                                                                               \
        (void)lParam;                                                                              \
        return call;                                                                               \
    }
// A range of commands that the handler may decline: BOOL OnX(UINT id), FALSE = not mine.
#define ON_COMMAND_EX_RANGE(id1, id2, fn)                                                          \
    {WM_COMMAND, 0, UINT(id1), UINT(id2), KFW_THUNK_EX((self->*(fn))(kfwId))},
// The state of a range of commands: BOOL OnUpdateX(CCmdUI* pCmdUI), FALSE = not mine.
#define ON_UPDATE_COMMAND_UI_EX_RANGE(id1, id2, fn)                                                \
    {::kfw::kUpdateCommandUI, 0, UINT(id1), UINT(id2),                                             \
     KFW_THUNK_EX((self->*(fn))(reinterpret_cast<CCmdUI*>(lParam)))},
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
