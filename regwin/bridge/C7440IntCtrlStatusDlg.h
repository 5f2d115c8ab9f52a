// Interrupt Control/Status Registers (68h) of the 7440: a live bit-field editor; the status
// checks are indicators.
#pragma once

#include "BitFieldEditor.h"
#include "RegWinSupport.h"
#include "resource.h"

class C7440IntCtrlStatusDlg : public CDialog {
public:
    enum { IDD = IDD_7440_INT_CTRL_STATUS };
    explicit C7440IntCtrlStatusDlg(CWnd* pParent);

    virtual INT_PTR EditValue(DWORD value);
    DWORD& m_dwValue; // the value given; after IDOK the composed one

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
