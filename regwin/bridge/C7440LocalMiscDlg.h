// Local Miscellaneous Control (0Ch bits 15-8 of the 7440), given and returned as a byte;
// value-only. Bit 2 (Local Init done) changes only over the serial link.
//
// Usage: construct on the stack with the parent window, call EditValue with the register
// value; after IDOK read m_dwValue (bits without a control come back as given).
#pragma once

#include "EditorHost.h"
#include "resource.h"

class C7440LocalMiscDlg : public CDialog {
    regwin::EditorHost m_host; // first: the members below refer to it

public:
    enum { IDD = IDD_7440_LOCAL_MISC };
    // Value-only: OK only composes the byte; the caller writes it.
    explicit C7440LocalMiscDlg(CWnd* pParent);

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
