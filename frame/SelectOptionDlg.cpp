#include "SelectOptionDlg.h"

#include "Keltra.h"
#include "SettingsRows.h"
#include "resource.h"

using namespace serialproto;

BEGIN_MESSAGE_MAP(CSelectOptionDlg, CDialog)
ON_BN_CLICKED(IDC_EDIT_VALUES, &CSelectOptionDlg::OnEditValues)
END_MESSAGE_MAP()

namespace {

void Fill(HWND dlg, int id, const char* const* rows, int count, int selected) {
    HWND combo = ::GetDlgItem(dlg, id);
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < count; ++i)
        ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(rows[i]));
    ::SendMessageA(combo, CB_SETCURSEL, WPARAM(selected), 0);
}

int Selected(HWND dlg, int id) {
    return int(::SendDlgItemMessageA(dlg, id, CB_GETCURSEL, 0, 0));
}

} // namespace

CSelectOptionDlg::CSelectOptionDlg(CWnd* pParent) : CDialog(IDD_SELECT_OPTION, pParent) {}

BOOL CSelectOptionDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The current settings, which are the defaults when nothing was loaded.
    const SettingsRows r = RowsFromSettings(theApp.m_SerialSettings);
    Fill(m_hWnd, IDC_SELECT_CHIP, kChipRows, 4, -1);
    Fill(m_hWnd, IDC_COM_PORT, kPortRows, 4, r.port);
    Fill(m_hWnd, IDC_BAUD_RATE, kBaudRows, 5, r.baud);
    Fill(m_hWnd, IDC_DATA_BITS, kDataBitsRows, 5, r.dataBits);
    Fill(m_hWnd, IDC_PARITY, kParityRows, 3, r.parity);
    Fill(m_hWnd, IDC_STOP_BITS, kStopBitsRows, 3, r.stopBits);
    Fill(m_hWnd, IDC_FLOW_CONTROL, kFlowRows, 3, r.flow);
    return TRUE;
}

void CSelectOptionDlg::OnOK() {
    SettingsRows r;
    r.port = Selected(m_hWnd, IDC_COM_PORT);
    r.baud = Selected(m_hWnd, IDC_BAUD_RATE);
    r.dataBits = Selected(m_hWnd, IDC_DATA_BITS);
    r.parity = Selected(m_hWnd, IDC_PARITY);
    r.stopBits = Selected(m_hWnd, IDC_STOP_BITS);
    r.flow = Selected(m_hWnd, IDC_FLOW_CONTROL);
    SettingsFromRows(r, theApp.m_SerialSettings);
    if (m_fnConnect && m_fnConnect()) EndDialog(IDOK);
}

void CSelectOptionDlg::OnEditValues() {
    const int row = Selected(m_hWnd, IDC_SELECT_CHIP);
    if (row < 0 || row > 3) {
        AfxMessageBox("ERROR: Please select which VEK chip type to edit values for.");
        return;
    }
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_EDIT_EEPROM_OFFLINE, WPARAM(row + 1), 0);
    EndDialog(IDOK);
}
