// Channel Mode editor of a 7420 DMA channel (80h or 94h): a live bit-field editor.
#pragma once

#include "BitFieldEditor.h"
#include "RegWinSupport.h"
#include "resource.h"

class CChannelModeDlg : public CDialog {
public:
    enum { IDD = IDD_CHANNEL_MODE };
    explicit CChannelModeDlg(CWnd* pParent);

    // value: the register as read; offset: the register written on OK and the title's key.
    virtual INT_PTR EditValue(DWORD value, UINT offset);
    DWORD& m_dwValue; // the value given; after IDOK the composed one
    UINT m_nOffset = 0x80;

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
