// Region 1 Descriptor (F8h) of the 7420 and 7440: local space 1 bus width, wait states,
// prefetch and burst.
//
// Usage: construct on the stack with the parent window, call EditValue with the register
// value; after IDOK read m_dwValue (bits without a control come back as given).
#pragma once

#include "EditorHost.h"
#include "resource.h"

class C7420Region1DescDlg : public CDialog {
    regwin::EditorHost m_host; // first: the members below refer to it

public:
    enum { IDD = IDD_7420_REGION1_DESC };
    // Live: OK writes the register.
    explicit C7420Region1DescDlg(CWnd* pParent);
    // Value-only: OK only composes the value (the int is not used).
    C7420Region1DescDlg(CWnd* pParent, int);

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
    C7420Region1DescDlg(CWnd* pParent, bool valueOnly);
};
