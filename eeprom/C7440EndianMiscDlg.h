// Big/Little Endian, Local Miscellaneous Control and Serial EEPROM Write-Protected Address
// Boundary of the 7440 (local register 0Ch as its EEPROM holds it), edited as a value only.
//
// Usage: construct on the stack with the parent window, call EditValue with the value; after
// IDOK read m_dwValue.
#pragma once

#include "EndianMisc.h"
#include "Framework.h"
#include "RegWinSupport.h"
#include "resource.h"

class C7440EndianMiscDlg : public CDialog {
public:
    enum { IDD = IDD_7440_ENDIAN_MISC };
    // Value-only (the int is not used).
    C7440EndianMiscDlg(CWnd* pParent, int);

    // Decodes the value and runs the dialog: IDOK or IDCANCEL.
    virtual INT_PTR EditValue(DWORD value);
    DWORD& m_dwValue; // bits 0-23 of the value given; after IDOK the composed one
    BOOL m_bValueOnly = TRUE;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    eeprom::EndianMiscEditor m_editor;
    regwin::CDialogPort m_port{this};
    CWnd* m_pParent;
};
