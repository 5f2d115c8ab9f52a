#include "C7440EepromPciUserIoDlg.h"

#include "AppTypes.h"
#include "RunTimeTables.h"

BEGIN_MESSAGE_MAP(C7440EepromPciUserIoDlg, CDialog)
ON_CONTROL_RANGE(BN_CLICKED, IDC_EU_WRITE_CMD, IDC_EU_LLOCKI,
                 &C7440EepromPciUserIoDlg::OnClickField)
END_MESSAGE_MAP()

C7440EepromPciUserIoDlg::C7440EepromPciUserIoDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_dwValue(m_editor.m_dwValue),
      m_editor(regwin::k7440EepromPciUserIo, false) {}

INT_PTR C7440EepromPciUserIoDlg::EditValue(DWORD value) {
    m_editor.Decode(value);
    return DoModal();
}

BOOL C7440EepromPciUserIoDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow();
    // Over the serial link the board's reset cannot be asked for: shown as an indicator.
    if (m_link.Mode() == MODE_SERIAL) regwin::SetFlatLook(m_hWnd, IDC_EU_SOFTWARE_RESET);
    m_editor.Show(m_port, m_link.Mode());
    return TRUE;
}

void C7440EepromPciUserIoDlg::OnClickField(UINT id) {
    m_editor.Click(m_port, id, m_link.Mode());
}

void C7440EepromPciUserIoDlg::OnOK() {
    if (m_editor.Confirm(m_port, m_link)) EndDialog(IDOK);
}
