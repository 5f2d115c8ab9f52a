// The two panes of the frame: the console view (lower) and the serial terminal view (upper),
// thin windows over a ConsoleSession. The command thread and the serial reader only change
// the screen and post one coalesced WM_CONSOLE_SCREENCHANGED; this thread repaints.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ConsoleSession.h"
#include "DocView.h"
#include "SerialDeviceAccess.h"

class CKeltraDoc;

class CKeltraView : public CView, protected keltra::console::SessionSink {
public:
    CKeltraView();
    CKeltraDoc* GetDocument() const;

    // The font of the view's screen (the stored console font).
    LOGFONTA* GetScreenFont();
    // Measures the font and lays the view out again.
    virtual void ApplyFont();
    // The font the view paints with (made by ApplyFont).
    HFONT GetFontHandle() const { return m_hFont; }
    // Re-reads the console variables.
    BOOL RefreshVariables();
    // Writes text through the view's own queue (WM_CONSOLE_PUTTEXT); any thread.
    void PutText(const char* text);

    keltra::console::ConsoleSession& Session() { return *m_pSession; }
    keltra::console::ConsoleScreen& Screen() { return m_pSession->Screen(); }
    keltra::console::ConsoleVariables& Variables() { return m_pSession->Variables(); }

    // Set by the frame when the program is to end (as the console's quit command does).
    BOOL m_bCommandRunning = FALSE;

    // The pane's number in WM_PANE_ACTIVATED: 1 lower, 2 upper.
    virtual int PaneNumber() const { return 1; }
    void OnActivateView(BOOL activate, CView* activated, CView* deactivated) override;
    void OnDraw(HDC dc) override;
    // Prints the screen down to the cursor line.
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnPrint(HDC dc, CPrintInfo* info) override;
    // The preview window of the last Print Preview (tests), or nullptr.
    CWnd* m_pPreview = nullptr;

protected:
    explicit CKeltraView(keltra::console::ScreenVariant variant);
    ~CKeltraView() override;

    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(HDC dc);
    void OnVScroll(UINT code, int position, CWnd* bar);
    void OnHScroll(UINT code, int position, CWnd* bar);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnSetFocus(CWnd* old);
    void OnFileClear();
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();
    void OnFilePrintSetup();
    LRESULT OnPutText(WPARAM wParam, LPARAM lParam);
    LRESULT OnRefreshVars(WPARAM wParam, LPARAM lParam);
    LRESULT OnVarsStale(WPARAM wParam, LPARAM lParam);
    LRESULT OnStopRepeat(WPARAM wParam, LPARAM lParam);
    LRESULT OnScreenChanged(WPARAM wParam, LPARAM lParam);
    void OnTimer(UINT_PTR id);
    static constexpr UINT_PTR kRepaintTimer = 1;
    static constexpr UINT kRepaintPeriodMs = 20;

    // The scroll keys common to both panes; false for other keys.
    bool ScrollKey(UINT key);
    void Scroll(int bar, int code, int position = 0);
    // Scroll bars and invalidation after the screen changed.
    void ApplyScreenChanges();
    void Beep() override;

    // SessionSink (any thread)
    void ScreenChanged() override;
    void Quit() override;

    std::shared_ptr<keltra::console::ConsoleSession> m_pSession;
    HFONT m_hFont = nullptr;
    BOOL m_bActive = FALSE;
    RECT m_rectPrint{};
    std::atomic<bool> m_bChangePosted{false};
    int m_nShownVertical = 0, m_nShownHorizontal = 0;
    std::mutex m_queueLock;
    std::vector<std::string> m_queuedText;
    DECLARE_MESSAGE_MAP()
};

class CHyperTerminalView : public CKeltraView, public CSerialOutputView {
public:
    CHyperTerminalView();
    int PaneNumber() const override { return 2; }
    void OnActivateView(BOOL activate, CView* activated, CView* deactivated) override;
    // The serial reader thread's text.
    void PutChars(const char* text, int length) override;
    BOOL m_bEnabled = TRUE;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    BOOL OnEraseBkgnd(HDC dc);
    void OnFileClear();
    LRESULT OnTerminalDisable(WPARAM wParam, LPARAM lParam);
    LRESULT OnTerminalEnable(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// The lower pane's console view, through which the frame and the document reach the console.
extern CKeltraView* g_pConsoleView;
