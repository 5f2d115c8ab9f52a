#include "EditorHost.h"

namespace regwin {

INT_PTR EditorHost::Run(DWORD value) {
    m_editor.Decode(value);
    return m_pDlg->DoModal();
}

void EditorHost::Init(bool centre) {
    if (centre) m_pDlg->CenterWindow(m_pParent);
    m_editor.Show(m_port, m_link.Mode());
}

void EditorHost::Ok() {
    if (m_editor.Confirm(m_port, m_link)) m_pDlg->EndDialog(IDOK);
}

} // namespace regwin
