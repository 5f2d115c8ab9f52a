// Channel Mode editor of a 7440 DMA channel (80h or 94h): a live bit-field editor with the
// dual-address chain load; Enter never closes it.
#pragma once

#include "BitFieldEditor.h"
#include "RegWinSupport.h"
#include "resource.h"

class C7440ChannelModeDlg : public CDialog {
public:
    enum { IDD = IDD_7440_CHANNEL_MODE };
    explicit C7440ChannelModeDlg(CWnd* pParent);

    // value: the register as read; offset: the register written on OK and the title's key.
    virtual INT_PTR EditValue(DWORD value, UINT offset);
    DWORD& m_dwValue; // the value given; after IDOK the composed one
    UINT m_nOffset = 0x80;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnClickField(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    regwin::CDialogPort m_port{this};
    regwin::CAppDeviceLink m_link;
    regwin::BitFieldEditor m_editor;
};
