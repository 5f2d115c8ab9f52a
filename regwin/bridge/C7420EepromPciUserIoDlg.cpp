#include "C7420EepromPciUserIoDlg.h"

#include "AppTypes.h"
#include "RunTimeTables.h"

BEGIN_MESSAGE_MAP(C7420EepromPciUserIoDlg, CDialog)
ON_CONTROL_RANGE(BN_CLICKED, IDC_EU_WRITE_CMD, IDC_EU_LOCAL_INIT,
                 &C7420EepromPciUserIoDlg::OnClickField)
END_MESSAGE_MAP()

C7420EepromPciUserIoDlg::C7420EepromPciUserIoDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_dwValue(m_editor.m_dwValue),
      m_editor(regwin::k7420EepromPciUserIo, false) {}

INT_PTR C7420EepromPciUserIoDlg::EditValue(DWORD value) {
    m_editor.Decode(value);
    return DoModal();
}

BOOL C7420EepromPciUserIoDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Over the serial link the board's reset cannot be asked for: shown as an indicator.
    if (m_link.Mode() == MODE_SERIAL) regwin::SetFlatLook(m_hWnd, IDC_EU_SOFTWARE_RESET);
    m_editor.Show(m_port, m_link.Mode());
    return TRUE;
}

void C7420EepromPciUserIoDlg::OnClickField(UINT id) {
    m_editor.Click(m_port, id, m_link.Mode());
}

void C7420EepromPciUserIoDlg::OnOK() {
    if (m_editor.Confirm(m_port, m_link)) EndDialog(IDOK);
}
