// The dialog side of a bit-field editor: the engine's checks, radios and numeric fields in a
// modal dialog, clicks routed to the engine, OK composing the value. Editors that need no
// more derive from it with their template and table.
#pragma once

#include "BitFieldEditor.h"
#include "RegWinSupport.h"

class CBitFieldDlg : public CDialog {
public:
    CBitFieldDlg(UINT idd, const regwin::EditorDesc& desc, bool valueOnly, CWnd* pParent);

    DWORD& m_dwValue; // the value given; after IDOK the composed one

protected:
    // Decodes the value and runs the dialog; the modal result.
    INT_PTR RunEditor(DWORD value);
    BOOL OnInitDialog() override; // not centred
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    regwin::CDialogPort m_port{this};
    regwin::CAppDeviceLink m_link;
    regwin::BitFieldEditor m_editor;
};

// An editor whose window gives it only the value.
class CValueEditorDlg : public CBitFieldDlg {
public:
    using CBitFieldDlg::CBitFieldDlg;
    virtual INT_PTR EditValue(DWORD value) { return RunEditor(value); }
};

// A value-only editor centred over the window that opens it.
class CCentredEditorDlg : public CValueEditorDlg {
public:
    using CValueEditorDlg::CValueEditorDlg;

protected:
    BOOL OnInitDialog() override;
};

// An editor titled by the kind its window passes, centred over that window.
class CKindEditorDlg : public CBitFieldDlg {
public:
    using CBitFieldDlg::CBitFieldDlg;
    virtual INT_PTR EditValue(int kind, DWORD value);

    int m_nKind = 0;

protected:
    BOOL OnInitDialog() override;
};
