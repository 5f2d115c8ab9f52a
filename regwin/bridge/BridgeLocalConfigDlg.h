// What the Local Configuration windows of the 7420 and 7440 share: the register edits, the
// view of sizes, combos and checks (LocalConfigView), the shared live editors, Enter, OK and
// Cancel. A chip gives its combo refresh rule and its own editors.
#pragma once

#include "ImmediateWindow.h"
#include "LocalConfigView.h"
#include "RegWinSupport.h"

class CBridgeLocalConfigDlg : public CDialog {
public:
    BOOL Create();
    BOOL ReadRegisters() { return m_regs.ReadRegisters(); }
    void ShowOffsetLabels() { m_regs.ShowOffsetLabels(); }
    BOOL GetHexValue(UINT id, DWORD* value) const { return m_regs.GetHexValue(id, value); }
    BOOL IsHexValid(UINT id) { return m_regs.IsHexValid(id); }
    BOOL ValidateHexFields() { return m_regs.ValidateHexFields(); }
    BOOL IsFocusOutside() const { return m_regs.IsFocusOutside(); }
    void WriteRegister(UINT id) { m_regs.WriteRegister(id); }
    BOOL WriteBit(BOOL oldState, DWORD value, DWORD mask, UINT offset) {
        return m_view.WriteBit(oldState, value, mask, offset);
    }
    DWORD CachedValue(DWORD offset) const { return m_regs.Value(offset); }

    UINT m_nIDD;
    CMainFrame* m_pFrame;
    BOOL m_bFirstShow = FALSE;

protected:
    CBridgeLocalConfigDlg(UINT nIDD, CMainFrame* pFrame, const regwin::ImmediateDesc& desc);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { m_view.Close(2); }
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override { delete this; }

    // A combo's selection change: the write and the chip's refresh rule.
    virtual void OnCombo(UINT id) = 0;
    // The chip's own editor behind a "->" button; FALSE for a button it does not own.
    virtual BOOL EditChipRegister(UINT id, CWnd* button) = 0;

    void OnKillFocusRegister(UINT id);
    void OnCheck(UINT id);
    void OnEditor(UINT id);
    void OnRefresh();

    DECLARE_MESSAGE_MAP()

    regwin::CDialogPort m_port{this};
    regwin::CAppDeviceLink m_link;
    regwin::ImmediateWindow m_regs;
    regwin::LocalConfigView m_view;
};
