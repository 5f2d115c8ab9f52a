// The start-up splash window: the program's bitmap and whether a PCI device was found. It
// goes after two seconds or at the first key or mouse press; then the start-up report is
// posted to the frame (once the start-up results are known).
#pragma once

#include "Framework.h"
#include "SplashGate.h"

class CSplashWnd : public CWnd {
public:
    CSplashWnd();
    ~CSplashWnd() override;

    static void EnableSplashScreen(BOOL enable) { c_bShowSplashWnd = enable; }
    static void ShowSplashScreen(CWnd* parentFrame);
    // Puts the splash back in front of its frame, without activating it.
    static void KeepInFront();
    static void SetStartupResult(BOOL noPciDevice, int startupStatus);
    static BOOL PreTranslateAppMessage(MSG* pMsg);
    // Forgets a report already made (a new start in the same process).
    static void ResetStartup();

    void HideSplashScreen();
    virtual void DrawStartupText(HDC dc);

    static CSplashWnd* c_pSplashWnd;
    static int c_nStartupStatus;
    static BOOL c_bNoPciDevice; // TRUE, FALSE or 100 (not yet known)
    static BOOL c_bShowSplashWnd;
    static constexpr UINT kTimerId = 1;
    static constexpr UINT kDisplayMs = 2000;

protected:
    BOOL Create(CWnd* parent);
    void OnPaint();
    void OnTimer(UINT_PTR id);
    void PostNcDestroy() override { delete this; }
    static void PostStartupReport();

    HBITMAP m_hBitmap = nullptr;
    SIZE m_size = {0, 0};
    static CSplashGate s_gate;
    DECLARE_MESSAGE_MAP()
};
