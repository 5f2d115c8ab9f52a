// Local Configuration Registers of the 7420: an immediate-write window over the local space
// 0/1 and expansion ROM ranges, remaps and descriptors and the direct-master registers.
#pragma once

#include "ImmediateWindow.h"
#include "LocalConfigView.h"
#include "RegWinSupport.h"
#include "resource.h"

class C7420LocalConfigDlg : public CDialog {
public:
    enum { IDD = IDD_7420_LOCAL_CONFIG };
    explicit C7420LocalConfigDlg(CMainFrame* pFrame);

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
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { m_view.Close(2); }
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override { delete this; }

    void OnKillFocusRegister(UINT id);
    void OnCheck(UINT id);
    void OnCombo(UINT id);
    void OnEditor(UINT id);
    void OnRefresh();

    DECLARE_MESSAGE_MAP()

private:
    regwin::CDialogPort m_port{this};
    regwin::CAppDeviceLink m_link;
    regwin::ImmediateWindow m_regs;
    regwin::LocalConfigView m_view;
};
