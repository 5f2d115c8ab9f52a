// Hot swap control/status byte (HS_CSR, bits 23:16 of the hot swap dword, in the low bits): a
// value-only editor (see CPciCapabilityEditor.h).
#pragma once

#include "CPciCapabilityEditor.h"

class CHotSwapDlg : public CPciCapabilityEditor {
public:
    enum { IDD = IDD_HOT_SWAP };
    explicit CHotSwapDlg(CWnd* pParent);
};
