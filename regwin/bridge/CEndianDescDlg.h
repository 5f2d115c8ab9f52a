// Big/Little Endian Descriptor (0Ch bits 7-0) of the 7420 and 7440. Bits 31-8 of the value
// given pass through, so a caller may give the register or only its byte.
//
// Usage: construct on the stack with the parent window, call EditValue with the register
// value; after IDOK read m_dwValue (bits without a control come back as given).
#pragma once

#include "EditorHost.h"
#include "resource.h"

class CEndianDescDlg : public CDialog {
    regwin::EditorHost m_host; // first: the members below refer to it

public:
    enum { IDD = IDD_ENDIAN_DESC };
    // Live: OK writes the register.
    explicit CEndianDescDlg(CWnd* pParent);
    // Value-only: OK only composes the value (the int is not used).
    CEndianDescDlg(CWnd* pParent, int);

    // Decodes the value and runs the dialog: IDOK or IDCANCEL.
    virtual INT_PTR EditValue(DWORD value) { return m_host.Run(value); }
    DWORD& m_dwValue; // the value given; after IDOK the composed one
    BOOL m_bValueOnly;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override { m_host.Ok(); }
    void OnClickField(UINT id) { m_host.Click(id); }
    DECLARE_MESSAGE_MAP()

private:
    CEndianDescDlg(CWnd* pParent, bool valueOnly);
};
