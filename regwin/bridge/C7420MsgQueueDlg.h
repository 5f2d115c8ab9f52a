// Messaging Queue Registers of the 7420 (also opened from the 7440 menu): an immediate-write
// window over the outbound post FIFO interrupt registers and the messaging unit.
#pragma once

#include "ImmediateRegDlg.h"
#include "resource.h"

class C7420MsgQueueDlg : public CImmediateRegDlg {
public:
    enum { IDD = IDD_7420_MSG_QUEUE };
    explicit C7420MsgQueueDlg(CMainFrame* pFrame);

    BOOL ReadRegisters() override;

    BOOL m_bFifoIntActive = FALSE; // bit 3 of 30h
    BOOL m_bMaskFifoInt = FALSE;   // bit 3 of 34h

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void ShowExtras() override;

    void OnFifoIntActive();
    void OnMaskFifoInterrupt();
    void OnDetailsQueueStatus();

    DECLARE_MESSAGE_MAP()
};
