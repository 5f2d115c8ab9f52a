// EEPROM, PCI, User IO control register (6Ch) of the 7420: a live bit-field editor that
// stays open after a failed write.
#pragma once

#include "BitFieldEditor.h"
#include "RegWinSupport.h"
#include "resource.h"

class C7420EepromPciUserIoDlg : public CDialog {
public:
    enum { IDD = IDD_7420_EEPROM_PCI_USER_IO };
    explicit C7420EepromPciUserIoDlg(CWnd* pParent);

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
