// DMA Registers of the 7420: an immediate-write window over the two DMA channels, with their
// command/status controls and live editors.
#pragma once

#include "BridgeDmaDlg.h"
#include "resource.h"

class C7420DmaDlg : public CBridgeDmaDlg {
public:
    enum { IDD = IDD_7420_DMA };
    explicit C7420DmaDlg(CMainFrame* pFrame);

protected:
    void EditChannelMode(CWnd* button, DWORD offset) override;
    DECLARE_MESSAGE_MAP()
};
