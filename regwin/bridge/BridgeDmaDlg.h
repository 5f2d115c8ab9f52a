// What the DMA windows of the 7420 and 7440 share: the two channels' command/status controls
// over A8h and the live channel-mode, descriptor-pointer and threshold editors.
#pragma once

#include "ImmediateRegDlg.h"

class CBridgeDmaDlg : public CImmediateRegDlg {
public:
    BOOL ReadRegisters() override;

    BYTE m_byCommand[2] = {0, 0}; // A8h bits 7-0 and 15-8
    BOOL m_bEnable[2] = {FALSE, FALSE};

protected:
    CBridgeDmaDlg(UINT nIDD, CMainFrame* pFrame, const regwin::ImmediateDesc& desc)
        : CImmediateRegDlg(nIDD, pFrame, desc) {}

    void DoDataExchange(CDataExchange* pDX) override;
    void ShowExtras() override;
    // The chip's channel-mode editor for the register at offset.
    virtual void EditChannelMode(CWnd* button, DWORD offset) = 0;

    void OnChannelCommand(UINT id);
    void OnDetails(UINT id);

    DECLARE_MESSAGE_MAP()
};
