// DM PCI Remap Register (28h) of the 7420 and 7440: access enables, read prefetch size,
// write delay, the Almost Full level and the PCI remap address.
//
// Usage: construct on the stack with the parent window, call EditValue with the register
// value; after IDOK read m_dwValue (bits without a control come back as given).
#pragma once

#include "EditorHost.h"
#include "resource.h"

class C7420DmRemapDlg : public CDialog {
    regwin::EditorHost m_host; // first: the members below refer to it

public:
    enum { IDD = IDD_7420_DM_REMAP };
    // nMode 1: value-only (OK only composes the value); otherwise live (OK writes).
    C7420DmRemapDlg(CWnd* pParent, int nMode);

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
