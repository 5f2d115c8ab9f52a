// Mode / Arbitration (08h) of the 7440: the 7420's fields plus the BIGEND#/WAIT# select of
// bit 31. Opens where its template places it (not centred).
//
// Usage: construct on the stack with the parent window, call EditValue with the register
// value; after IDOK read m_dwValue (bits without a control come back as given).
#pragma once

#include "EditorHost.h"
#include "resource.h"

class C7440ModeArbDlg : public CDialog {
    regwin::EditorHost m_host; // first: the members below refer to it

public:
    enum { IDD = IDD_7440_MODE_ARB };
    // Live: OK writes the register.
    explicit C7440ModeArbDlg(CWnd* pParent);
    // Value-only: OK only composes the value (the int is not used).
    C7440ModeArbDlg(CWnd* pParent, int);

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
    C7440ModeArbDlg(CWnd* pParent, bool valueOnly);
};
