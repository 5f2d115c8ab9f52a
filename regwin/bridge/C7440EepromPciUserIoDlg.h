// EEPROM, PCI, User IO control register (6Ch) of the 7440: a live bit-field editor with the
// USER/LLOCK selects; it stays open after a failed write.
#pragma once

#include "BitFieldEditor.h"
#include "RegWinSupport.h"
#include "resource.h"

class C7440EepromPciUserIoDlg : public CDialog {
public:
    enum { IDD = IDD_7440_EEPROM_PCI_USER_IO };
    explicit C7440EepromPciUserIoDlg(CWnd* pParent);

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
