#include "CPciCapabilityEditor.h"

BEGIN_MESSAGE_MAP(CPciCapabilityEditor, CDialog)
ON_CONTROL_RANGE(BN_CLICKED, 1100, 1599, &CPciCapabilityEditor::OnClickField)
END_MESSAGE_MAP()

CPciCapabilityEditor::CPciCapabilityEditor(UINT idd, const regwin::EditorDesc& desc, CWnd* pParent)
    : CDialog(idd, pParent), m_dwValue(m_editor.m_dwValue), m_editor(desc, true) {}

INT_PTR CPciCapabilityEditor::EditValue(DWORD value) {
    m_editor.Decode(value);
    return DoModal();
}

BOOL CPciCapabilityEditor::OnInitDialog() {
    CDialog::OnInitDialog();
    regwin::CenterOnScreen(m_hWnd);
    m_editor.Show(m_port, m_link.Mode());
    return TRUE;
}

void CPciCapabilityEditor::OnClickField(UINT id) {
    m_editor.Click(m_port, id, m_link.Mode());
}

void CPciCapabilityEditor::OnOK() {
    if (m_editor.Confirm(m_port, m_link)) EndDialog(IDOK);
}
