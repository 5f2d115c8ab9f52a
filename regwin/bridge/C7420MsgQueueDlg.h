// Messaging Queue Registers of the 7420 (also opened from the 7440 menu): an immediate-write
// window over the outbound post FIFO interrupt registers and the messaging unit.
#pragma once

#include "ImmediateWindow.h"
#include "RegWinSupport.h"
#include "resource.h"

class C7420MsgQueueDlg : public CDialog {
public:
    enum { IDD = IDD_7420_MSG_QUEUE };
    explicit C7420MsgQueueDlg(CMainFrame* pFrame);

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
    BOOL m_bFifoIntActive = FALSE; // bit 3 of 30h
    BOOL m_bMaskFifoInt = FALSE;   // bit 3 of 34h

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override { delete this; }

    void OnKillFocusRegister(UINT id);
    void OnFifoIntActive();
    void OnMaskFifoInterrupt();
    void OnDetailsQueueStatus();
    void OnRefresh();
    void Close(int reason);

    DECLARE_MESSAGE_MAP()

private:
    regwin::CDialogPort m_port{this};
    regwin::CAppDeviceLink m_link;
    regwin::ImmediateWindow m_regs;
    BOOL m_bClosing = FALSE;
};
