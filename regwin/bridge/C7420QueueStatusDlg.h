// Unit Status/Control Register (E8h) of the 7420 messaging unit: a live bit-field editor.
#pragma once

#include "BitFieldEditor.h"
#include "RegWinSupport.h"
#include "resource.h"

class C7420QueueStatusDlg : public CDialog {
public:
    enum { IDD = IDD_7420_QUEUE_STATUS };
    explicit C7420QueueStatusDlg(CWnd* pParent);

    virtual INT_PTR EditValue(DWORD value);
    DWORD& m_dwValue; // the value given; after IDOK the composed one

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnClickBit(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    regwin::CDialogPort m_port{this};
    regwin::CAppDeviceLink m_link;
    regwin::BitFieldEditor m_editor;
};
