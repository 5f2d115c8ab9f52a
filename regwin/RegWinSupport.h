// What the register windows and editors share on Windows: the dialog's controls and the
// application's connection state as the engines see them, centring, and the frame's
// notification when a window closes.
#pragma once

#include <functional>

#include "Framework.h"
#include "ImmediateWindow.h"
#include "RegCore.h"

class CMainFrame;

namespace regwin {

// The controls of a dialog window.
class CDialogPort : public DialogPort {
public:
    explicit CDialogPort(CWnd* dlg) : m_pDlg(dlg) {}
    CString GetText(UINT id) const override;
    void SetText(UINT id, const char* text) override;
    BOOL GetCheck(UINT id) const override;
    void SetCheck(UINT id, BOOL checked) override;
    void LimitText(UINT id, int chars) override;
    bool HasFocus() const override;
    void Focus(UINT id, bool selectAll) override;
    int Message(const char* text, UINT type, const char* caption = nullptr) override;
    void SetFlat(UINT id) override;

private:
    CWnd* m_pDlg;
};

// The application object's current device.
class CAppDeviceLink : public DeviceLink {
public:
    CDeviceAccess* Access() const override;
    VEK_HANDLE Handle() const override;
    int Mode() const override;
    bool IsPciAccess() const override;
    DWORD Bus() const override;
    DWORD Slot() const override;
};

// The id of the focused control when it is a child of the dialog; 0 when there is none.
UINT FocusedChildId(HWND dlg);
void CenterOnScreen(HWND wnd);

// Tells the frame that a window of the type closed or could not be created.
void NotifyWindowClosed(CMainFrame* frame, int type, int reason);
// Tests observe the notifications instead of a frame; an empty function removes the hook.
using WindowClosedHook = std::function<void(int type, int reason)>;
WindowClosedHook SetWindowClosedHook(WindowClosedHook hook);

} // namespace regwin

namespace regwin {
// What an immediate-write window does for the Enter key.
struct EnterActions {
    std::function<void()> ok;
    std::function<void(UINT)> killFocus; // the edit's kill-focus handler
    std::function<void()> refresh;
};
// Enter while the thread has a focus window: OK on the OK button; on a register edit its write
// and a refresh (or the non-hex message); a refresh on any other control. TRUE: consumed.
BOOL HandleImmediateEnter(HWND dlg, ImmediateWindow& regs, const MSG* msg,
                          const EnterActions& actions);
// Gives a check box the flat look of the indicators.
void SetFlatLook(HWND dlg, int id);
} // namespace regwin
