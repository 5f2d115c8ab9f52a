// The main frame: command and chip toolbars, chip menu, four-pane status bar, the splitter
// with the terminal (upper) and console (lower) panes, the connection mode, and the registry
// of the modeless tool windows with the commands they enable.
#pragma once

#include <cstddef>

#include "CommandState.h"
#include "ConnectionDisplay.h"
#include "DocView.h"
#include "Property.h"
#include "ToolBarEx.h"
#include "WindowRegistry.h"
#include "WindowTypes.h"

#define KELTRA_DECLARE_WINDOW_CLASS(type, cls, member) class cls;
KELTRA_TOOL_WINDOWS(KELTRA_DECLARE_WINDOW_CLASS)
#undef KELTRA_DECLARE_WINDOW_CLASS

class CKeltraView;
class CHyperTerminalView;
class CKeltraDoc;
class CMainFrame;

// The frame's pointer to the one window of a type (null when none is open). It stores the
// window as a CWnd so the registry can bring any of them forward.
template <class T> class CToolWindowPtr : public ToolWindowSlot {
public:
    CWnd* Window() const { return static_cast<CWnd*>(m_pWindow); }
    T* get() const { return static_cast<T*>(Window()); }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return m_pWindow != nullptr; }
    CToolWindowPtr& operator=(T* p) {
        m_pWindow = static_cast<CWnd*>(p);
        return *this;
    }
    CToolWindowPtr& operator=(std::nullptr_t) {
        m_pWindow = nullptr;
        return *this;
    }
};

// Opens (or brings forward) the window of a type; TRUE when one is open afterwards.
using ToolWindowOpener = BOOL (*)(CMainFrame* frame, int type);

class CMainFrame : public CDocFrameWnd, public CConnectionDisplay {
public:
    CMainFrame();
    ~CMainFrame() override;

#define KELTRA_WINDOW_MEMBER(type, cls, member) CToolWindowPtr<cls> member;
    KELTRA_TOOL_WINDOWS(KELTRA_WINDOW_MEMBER)
#undef KELTRA_WINDOW_MEMBER

    CCommandState m_Commands;
    CWindowRegistry m_Registry{m_Commands};

    CStatusBar m_wndStatusBar;
    CToolBarEx m_wndCommandBar;
    CToolBarEx m_wndChipBar;
    CToolBarEx m_wndSpareBar; // constructed, never created
    CWnd* m_pConnectButton = nullptr;
    CSplitterWnd m_wndSplitter;
    CHyperTerminalView* m_pTerminalView = nullptr;
    CKeltraView* m_pConsoleView = nullptr;
    CProperty m_Properties{"Properties", this}; // the Properties sheet, shown modally
    CString m_strPropertiesCaption;             // the caption of the last Properties showing
    CString m_strStartupFile = "Keltra.vek";    // the properties file loaded at start-up

    // Window registry.
    void WindowClosed(int type, int reason);
    ToolWindowSlot* GetToolWindowSlot(int type) const {
        return m_Registry.Slot(type);
    }
    void ActivateToolWindow(CWnd* window);
    // How a type's window is made; tests and later windows put theirs in. Returns the old one.
    static ToolWindowOpener SetToolWindowOpener(int type, ToolWindowOpener opener);
    static ToolWindowOpener GetToolWindowOpener(int type);
    // The client area that holds every register window where it opens (its template's place
    // and size).
    static SIZE ToolWindowExtent();
    BOOL OpenToolWindow(int type, OpenKind kind);
    void SetCommandItems(int mode) {
        m_Commands.SetCommandItems(mode);
    }
    void SetRegisterItems(int mode) {
        m_Commands.SetRegisterItems(mode);
    }
    void DisableCommandItems();
    void DisableRegisterItems();
    void DisableAllCommands() override;

    // Connection mode, chip menu and toolbar.
    void SetConnectionMode(int mode) override;
    void InsertChipMenu(int chipType);
    BOOL ShowChipToolBar(int chipType);
    BOOL OnConnectSerial();

    // Document and status bar.
    void ShowPropertiesFile(const CString& path) override;
    void SetDocumentModified() override;
    void RebuildHotLinksMenu();
    CKeltraDoc* GetKeltraDocument() const;
    // The console font of the active pane's screen.
    LOGFONTA* GetActivePaneFont() const;

    BOOL DestroyWindow() override;
    // Each open tool window with edits waiting for an Apply answers its Cancel question first.
    BOOL CanCloseFrame() override;
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;

    // Commands.
    void OnResetIop();
    void OnProperties();
    // The command of a tool window (ToolWindows.cpp): opens it; FALSE for other commands.
    BOOL OnToolWindowCommand(UINT id);
    BOOL OnSerialEeprom();
    // A command that has a flag gets its enable state; FALSE for other commands.
    BOOL OnUpdateFlaggedCommand(CCmdUI* pCmdUI);

    // Messages.
    LRESULT OnStartupStatus(WPARAM wParam, LPARAM lParam);
    LRESULT OnPropertiesApplied(WPARAM wParam, LPARAM lParam);
    LRESULT OnActivePane(WPARAM wParam, LPARAM lParam);
    LRESULT OnEditEepromOffline(WPARAM wParam, LPARAM lParam);

    // The dialogs that come with their own windows (Select an Option, the Properties sheet).
    INT_PTR ShowSelectOptionDialog();
    INT_PTR ShowPropertiesSheet(const CString& caption, LOGFONTA* font);
    // The serial link reports local EEPROM access.
    BOOL SerialLinkHasLocalEeprom() const;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnAppExit();
    DECLARE_MESSAGE_MAP()
};
