// DM Config/IO (2Ch) of the 7420 and 7440, also the IOP730's: configuration type, register,
// function, device and bus numbers with their range checks, and the enable bit.
//
// Usage: construct on the stack with the parent window, call EditValue with the register
// value; after IDOK read m_dwValue (bits without a control come back as given).
#pragma once

#include "EditorHost.h"
#include "resource.h"

class C7420DmConfigDlg : public CDialog {
    regwin::EditorHost m_host; // first: the members below refer to it

public:
    enum { IDD = IDD_7420_DM_CONFIG };
    // bValueOnly FALSE: OK writes the register; TRUE: OK only composes the value.
    C7420DmConfigDlg(CWnd* pParent, BOOL bValueOnly);

    // Decodes the value and runs the dialog: IDOK or IDCANCEL.
    virtual INT_PTR EditValue(DWORD value) { return m_host.Run(value); }
    DWORD& m_dwValue; // the value given; after IDOK the composed one
    BOOL m_bValueOnly;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override { m_host.Ok(); }
    void OnClickField(UINT id) { m_host.Click(id); }
    DECLARE_MESSAGE_MAP()
};
