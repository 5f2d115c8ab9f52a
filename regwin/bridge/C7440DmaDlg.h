// DMA Registers of the 7440: an immediate-write window over the two DMA channels, with their
// command/status controls and live editors, and the upper PCI address words of dual-address cycles.
#pragma once

#include "BridgeDmaDlg.h"
#include "resource.h"

class C7440DmaDlg : public CBridgeDmaDlg {
public:
    enum { IDD = IDD_7440_DMA };
    explicit C7440DmaDlg(CMainFrame* pFrame);

protected:
    void ShowExtras() override;
    void EditChannelMode(CWnd* button, DWORD offset) override;
    void OnAddress32(UINT id);
    void ShowAddress32();
    DECLARE_MESSAGE_MAP()
};
