// DMA Registers of the 7420: an immediate-write window over the two DMA channels, with their
// command/status controls and live editors.
#pragma once

#include "ImmediateWindow.h"
#include "RegWinSupport.h"
#include "resource.h"

class C7420DmaDlg : public CDialog {
public:
    enum { IDD = IDD_7420_DMA };
    explicit C7420DmaDlg(CMainFrame* pFrame);

    BOOL Create();
    BOOL ReadRegisters();
    void ShowOffsetLabels() { m_regs.ShowOffsetLabels(); }
    BOOL GetHexValue(UINT id, DWORD* value) const { return m_regs.GetHexValue(id, value); }
    BOOL IsHexValid(UINT id) { return m_regs.IsHexValid(id); }
    BOOL ValidateHexFields() { return m_regs.ValidateHexFields(); }
    BOOL IsFocusOutside() const { return m_regs.IsFocusOutside(); }
    void WriteRegister(UINT id) { m_regs.WriteRegister(id); }
    DWORD CachedValue(DWORD offset) const { return m_regs.Value(offset); }

    UINT m_nIDD;
    CMainFrame* m_pFrame;
    BOOL m_bFirstShow = FALSE;
    BYTE m_byCommand[2] = {0, 0}; // A8h bits 7-0 and 15-8
    BOOL m_bEnable[2] = {FALSE, FALSE};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override { delete this; }

    void OnKillFocusRegister(UINT id);
    void OnCommand(UINT id);
    void OnDetails(UINT id);
    void OnRefresh();
    void Close(int reason);

    DECLARE_MESSAGE_MAP()

private:
    regwin::CDialogPort m_port{this};
    regwin::CAppDeviceLink m_link;
    regwin::ImmediateWindow m_regs;
    BOOL m_bClosing = FALSE;
};
