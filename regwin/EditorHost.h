// What an editor dialog does with its BitFieldEditor: decode and run, show the fields, pass
// the clicks, and OK. An editor class owns one and forwards its handlers to it.
#pragma once

#include "BitFieldEditor.h"
#include "RegWinSupport.h"

namespace regwin {

class EditorHost {
public:
    EditorHost(CDialog* dlg, CWnd* parent, const EditorDesc& desc, bool valueOnly)
        : m_pDlg(dlg), m_pParent(parent), m_port(dlg), m_editor(desc, valueOnly) {}

    BitFieldEditor& Editor() { return m_editor; }
    DWORD& Value() { return m_editor.m_dwValue; }
    int Mode() const { return m_link.Mode(); }

    // EditValue: decode the value, then the modal loop; IDOK or IDCANCEL.
    INT_PTR Run(DWORD value);
    // OnInitDialog after the framework's: centre over the parent (when asked), then fields.
    void Init(bool centre);
    void Click(UINT id) { m_editor.Click(m_port, id, m_link.Mode()); }
    // OK: compose, then write in live mode; closes with IDOK unless the editor stays open.
    void Ok();

private:
    CDialog* m_pDlg;
    CWnd* m_pParent;
    CDialogPort m_port;
    CAppDeviceLink m_link;
    BitFieldEditor m_editor;
};

} // namespace regwin
