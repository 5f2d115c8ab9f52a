// Queue Status/Control (28h) of the IOP730 messaging queue: a value-only bit-field editor.
#pragma once

#include "BitFieldEditor.h"
#include "RegWinSupport.h"
#include "resource.h"

class CIop730QueueStatusDlg : public CDialog {
public:
    enum { IDD = IDD_IOP730_QUEUE_STATUS };
    explicit CIop730QueueStatusDlg(CWnd* pParent);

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
