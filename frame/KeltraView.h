// The two panes of the frame: the console view (lower) and the serial terminal view (upper).
// Their screens and command threads come with the console; until then they show an empty
// screen in the console font.
#pragma once

#include "DocView.h"

class CKeltraDoc;

class CKeltraView : public CView {
public:
    CKeltraView();
    CKeltraDoc* GetDocument() const;

    // The font of the view's screen.
    LOGFONTA* GetScreenFont() { return &m_ScreenFont; }
    // Uses the screen font again (after it changed).
    virtual void ApplyFont();
    // The font the view paints with (made by ApplyFont).
    HFONT GetFontHandle() const { return m_hFont; }
    // Re-reads the console variables.
    virtual void RefreshVariables() {}
    // Set when the program is to end (as the console's quit command does).
    BOOL m_bCommandRunning = FALSE;
    // The last console-variable request that arrived (wParam of WM_CONSOLE_REFRESHVARS), -1 none.
    int m_nRefreshRequest = -1;
    int m_nStaleCount = 0;

    // The pane's number in WM_PANE_ACTIVATED: 1 lower, 2 upper.
    virtual int PaneNumber() const { return 1; }
    void OnActivateView(BOOL activate, CView* activated, CView* deactivated) override;
    void OnDraw(HDC dc) override;

protected:
    ~CKeltraView() override;
    void OnSetFocus(CWnd* old);
    LRESULT OnRefreshVars(WPARAM wParam, LPARAM lParam);
    LRESULT OnVarsStale(WPARAM wParam, LPARAM lParam);
    LOGFONTA m_ScreenFont;
    HFONT m_hFont = nullptr;
    DECLARE_MESSAGE_MAP()
};

class CHyperTerminalView : public CKeltraView {
public:
    int PaneNumber() const override { return 2; }

protected:
    LRESULT OnTerminalDisable(WPARAM wParam, LPARAM lParam);
    LRESULT OnTerminalEnable(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// The lower pane's console view, through which the frame and the document reach the console.
extern CKeltraView* g_pConsoleView;
