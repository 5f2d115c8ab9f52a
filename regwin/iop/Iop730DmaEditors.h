// The bit-field editors of the IOP730 DMA window.
#pragma once

#include "BitFieldDlg.h"
#include "resource.h"

// Mode of DMA channels 0 and 1 (200h, 220h): value-only.
class CIop730DmaModeDlg : public CValueEditorDlg {
public:
    enum { IDD = IDD_IOP730_DMA_MODE };
    explicit CIop730DmaModeDlg(CWnd* pParent);
};

// Mode of DMA channel 2 (240h): value-only.
class CIop730DmaCh2ModeDlg : public CValueEditorDlg {
public:
    enum { IDD = IDD_IOP730_DMA_CH2_MODE };
    explicit CIop730DmaCh2ModeDlg(CWnd* pParent);
};

// FIFO thresholds of channels 0 and 1 (21Ch, 23Ch): value-only, centred on the screen,
// titled by the register.
class CIop730DmaThresholdDlg : public CBitFieldDlg {
public:
    enum { IDD = IDD_IOP730_DMA_THRESHOLD };
    explicit CIop730DmaThresholdDlg(CWnd* pParent);
    virtual INT_PTR EditValue(DWORD value, UINT offset);

    UINT m_nOffset = 0;

protected:
    BOOL OnInitDialog() override;
};
