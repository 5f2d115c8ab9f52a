// Run Time Registers of the 7440: an immediate-write window over the mailboxes, doorbells
// and control registers; every field left is written, also unchanged.
#pragma once

#include "ImmediateWindow.h"
#include "RegWinSupport.h"
#include "resource.h"

class C7440RunTimeDlg : public CDialog {
public:
    enum { IDD = IDD_7440_RUN_TIME };
    explicit C7440RunTimeDlg(CMainFrame* pFrame);

    BOOL Create();
    BOOL ReadRegisters() { return m_regs.ReadRegisters(); }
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
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override { delete this; }

    void OnKillFocusRegister(UINT id);
    void OnDetailsIntCtrlStatus();
    void OnDetailsEepromPciUserIo();
    void OnRefresh();
    void Close(int reason);

    DECLARE_MESSAGE_MAP()

private:
    regwin::CDialogPort m_port{this};
    regwin::CAppDeviceLink m_link;
    regwin::ImmediateWindow m_regs;
    BOOL m_bClosing = FALSE;
};
