// Descriptor Pointer editor of a DMA channel: a live bit-field editor over one descriptor
// pointer register. Any DMA window can open it for its own registers:
//
//   CDescPtrDlg dlg(GetDlgItem(IDC_MY_DETAILS));
//   dlg.EditValue(cachedValue, 0x214);   // writes 214h on OK, then refresh the window
//
// Bit 0 "PCI Space"/"Local Space", bit 1 end of chain, bit 2 interrupt after terminal count,
// bit 3 "Local to PCI"/"PCI to Local", bits 31-4 the next descriptor address. 90h and A4h
// retitle it "CH0/CH1 Descriptor Pointer"; other offsets keep "Descriptor Pointer". A failed
// write shows "Writing Register FAILED" and still closes with IDOK.
#pragma once

#include "BitFieldEditor.h"
#include "RegWinSupport.h"
#include "resource.h"

class CDescPtrDlg : public CDialog {
public:
    enum { IDD = IDD_DESC_PTR };
    explicit CDescPtrDlg(CWnd* pParent);

    // value: the register as read; offset: the register written on OK and the title's key.
    virtual INT_PTR EditValue(DWORD value, UINT offset);
    DWORD& m_dwValue; // the value given; after IDOK the composed one
    UINT m_nOffset = 0x90;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnClickField(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    regwin::CDialogPort m_port{this};
    regwin::CAppDeviceLink m_link;
    regwin::BitFieldEditor m_editor;
};
