// What the 7420 and 7440 Local Configuration windows share beyond the register edits: the
// size and delay statics, the four combos of the two spaces, the six checks, Enter routing,
// opening and closing. CBridgeLocalConfigDlg owns one.
#pragma once

#include <functional>

#include "ImmediateWindow.h"
#include "RegWinSupport.h"

namespace regwin {

class LocalConfigView {
public:
    LocalConfigView(CDialog* dlg, CMainFrame* frame, ImmediateWindow& regs)
        : m_pDlg(dlg), m_pFrame(frame), m_regs(regs) {}

    // Reads the registers and creates the modeless window; on failure tells the frame and
    // frees the window object.
    BOOL Create(UINT idd, BOOL* firstShow);
    // OnInitDialog after the framework's: limits, labels, centring once, every display.
    void Show(BOOL* firstShow);

    // A check click: WriteBit with the check's state as last read. Its result.
    BOOL WriteCheck(UINT id);
    // The bit-flip write of one check's register bit, all other bits as cached.
    BOOL WriteBit(BOOL oldState, DWORD value, DWORD mask, UINT offset);
    // A combo's selection change: writes the range register; its result. A failed write
    // puts the combo back at the cached selection (the window may then refresh).
    BOOL WriteCombo(UINT id);
    static bool IsCombo(UINT id);
    static bool IsSpace1(UINT comboId);
    static bool IsMapInto(UINT comboId);

    // A combo's CBN_SELCHANGE: the framework's map reads notification code 1 as an
    // accelerator's, so the windows take these in OnCommand.
    static bool IsComboChange(WPARAM wParam, LPARAM lParam);
    // The live editors both windows open alike (18h, 28h, 2Ch, F8h), with the button as
    // parent; FALSE for another button.
    bool RunSharedEditor(UINT buttonId);

    // Enter (PreTranslateMessage): on OK the window's OK, on a register edit its kill-focus
    // write then a refresh, elsewhere a refresh. FALSE when the message is not Enter.
    struct Actions {
        std::function<void()> ok, refresh;
        std::function<void(UINT)> killFocus;
    };
    BOOL OnEnter(const MSG* pMsg, const Actions& act);

    // OK or Cancel: tells the frame, then destroys the window.
    void Close(int reason);
    bool Closing() const { return m_bClosing; }

private:
    void ShowCombos();
    CDialog* m_pDlg;
    CMainFrame* m_pFrame;
    ImmediateWindow& m_regs;
    bool m_bClosing = false;
};

} // namespace regwin
