// The modeless shell every immediate-write register window shares: it reads before it shows,
// writes a register as its edit is left, refreshes, and tells the frame when it closes.
// A window gives its template and register table, adds its own controls' handlers, and
// extends ReadRegisters and ShowExtras for what it shows besides the register edits.
#pragma once

#include "ImmediateWindow.h"
#include "RegWinSupport.h"

class CImmediateRegDlg : public CDialog {
public:
    CImmediateRegDlg(UINT nIDD, CMainFrame* pFrame, const regwin::ImmediateDesc& desc);

    BOOL Create();
    virtual BOOL ReadRegisters() { return m_regs.ReadRegisters(); }
    void ShowOffsetLabels() { m_regs.ShowOffsetLabels(); }
    void ShowRegisters() { m_regs.ShowRegisters(); }
    BOOL GetHexValue(UINT id, DWORD* value) const { return m_regs.GetHexValue(id, value); }
    BOOL IsHexValid(UINT id) { return m_regs.IsHexValid(id); }
    BOOL ValidateHexFields() { return m_regs.ValidateHexFields(); }
    BOOL IsFocusOutside() const { return m_regs.IsFocusOutside(); }
    void WriteRegister(UINT id) { m_regs.WriteRegister(id); }
    DWORD CachedValue(DWORD offset) const { return m_regs.Value(offset); }

    UINT m_nIDD;
    CMainFrame* m_pFrame;
    BOOL m_bFirstShow = FALSE;

protected:
    BOOL OnInitDialog() override;
    // What the window shows besides its register edits, after them.
    virtual void ShowExtras() {}
    void OnOK() override;
    void OnCancel() override { Close(2); }
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override { delete this; }

    void OnKillFocusRegister(UINT id);
    void OnRefresh();
    void Close(int reason);

    regwin::CDialogPort m_port{this};
    regwin::CAppDeviceLink m_link;
    regwin::ImmediateWindow m_regs;
    BOOL m_bClosing = FALSE;
};
