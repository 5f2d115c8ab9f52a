// Messaging Queue Registers of the IOP730: an apply-style window over the queue registers
// 00h-28h, the outbound post interrupt status and mask, and the two index registers.
#pragma once

#include "ApplyWindow.h"
#include "PendingEdits.h"
#include "RegWinSupport.h"
#include "resource.h"

class CIop730MsgQueueDlg : public CDialog, public CPendingEdits {
public:
    enum { IDD = IDD_IOP730_MSG_QUEUE };
    explicit CIop730MsgQueueDlg(CMainFrame* pFrame);

    BOOL Create();
    BOOL ReadRegisters();
    void ShowRegisters();
    DWORD GetHexValue(UINT id) const { return m_regs.GetHexValue(id); }
    BOOL IsHexValid(UINT id) { return m_regs.IsHexValid(id); }
    BOOL ValidateHexFields() { return m_regs.ValidateHexFields(); }
    BOOL WriteRegisters() { return m_regs.WriteRegisters(); }
    BOOL IsModified() const { return m_regs.IsModified(); }
    DWORD CachedValue(DWORD offset) const { return m_regs.Value(offset); }
    // The frame is closing: as Cancel.
    BOOL ResolvePendingEdits() override;

    UINT m_nIDD;
    CMainFrame* m_pFrame;
    BOOL m_bQueueEnable = FALSE;    // bit 0 of 00h
    BOOL m_bQueueIntActive = FALSE; // bit 3 of 30h
    BOOL m_bMaskQueueInt = FALSE;   // bit 3 of 34h

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override { delete this; }

    void OnQueueEnable();
    void OnMaskQueueInterrupt();
    void OnKillFocusConfig();
    void OnKillFocusMask();
    void OnDetailsQueueStatus();
    void OnApply();
    void OnRefresh();
    void Close(int reason);
    void DeriveChecks();

    DECLARE_MESSAGE_MAP()

private:
    regwin::CDialogPort m_port{this};
    regwin::CAppDeviceLink m_link;
    regwin::ApplyWindow m_regs;
};
