// Interrupt Control/Status Register (68h) of the 7420: a live bit-field editor; the status
// checks are indicators. It opens where its template places it.
#pragma once

#include "BitFieldEditor.h"
#include "RegWinSupport.h"
#include "resource.h"

class C7420IntCtrlStatusDlg : public CDialog {
public:
    enum { IDD = IDD_7420_INT_CTRL_STATUS };
    explicit C7420IntCtrlStatusDlg(CWnd* pParent);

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
