// Mode / Arbitration (08h) of the 7420: local bus timers, DMA channel priority and the PCI
// modes.
//
// Usage: construct on the stack with the parent window, call EditValue with the register
// value; after IDOK read m_dwValue (bits without a control come back as given).
#pragma once

#include "EditorHost.h"
#include "resource.h"

class C7420ModeArbDlg : public CDialog {
    regwin::EditorHost m_host; // first: the members below refer to it

public:
    enum { IDD = IDD_7420_MODE_ARB };
    // Live: OK writes the register.
    explicit C7420ModeArbDlg(CWnd* pParent);
    // Value-only: OK only composes the value (the int is not used).
    C7420ModeArbDlg(CWnd* pParent, int);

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
    C7420ModeArbDlg(CWnd* pParent, bool valueOnly);
};
