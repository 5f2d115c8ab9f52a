// Serial Communications Setup page.
#include "Keltra.h"
#include "Property.h"
#include "PropertyRows.h"
#include "resource.h"

using namespace proprows;

BEGIN_MESSAGE_MAP(CSerialConfig, CPropertyPage)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_SERIAL_PORT, IDC_SERIAL_BAUD, &CSerialConfig::OnChangedId)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_SERIAL_DATA_BITS, IDC_SERIAL_FLOW, &CSerialConfig::OnChangedId)
ON_BN_CLICKED(IDC_SHOW_MONITOR_MSGS, &CSerialConfig::OnChanged)
ON_BN_CLICKED(IDC_FLASH_WARNING, &CSerialConfig::OnChanged)
END_MESSAGE_MAP()

namespace {

struct SerialCombo {
    int id;
    const char* const* rows;
    int count;
    int SerialRows::*row;
};
const SerialCombo kCombos[] = {
    {IDC_SERIAL_PORT, kSerialPortRows, 4, &SerialRows::port},
    {IDC_SERIAL_BAUD, kSerialBaudRows, 5, &SerialRows::baud},
    {IDC_SERIAL_DATA_BITS, kSerialDataBitsRows, 5, &SerialRows::dataBits},
    {IDC_SERIAL_PARITY, kSerialParityRows, 3, &SerialRows::parity},
    {IDC_SERIAL_STOP_BITS, kSerialStopBitsRows, 3, &SerialRows::stopBits},
    {IDC_SERIAL_FLOW, kSerialFlowRows, 3, &SerialRows::flow},
};

} // namespace

CSerialConfig::CSerialConfig() : CPropertyPage(IDD_SERIAL_CONFIG) {}

BOOL CSerialConfig::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    const SerialRows r = SerialRowsOf(theApp.m_SerialSettings);
    for (const SerialCombo& c : kCombos) {
        for (int i = 0; i < c.count; ++i)
            ::SendDlgItemMessageA(m_hWnd, c.id, CB_ADDSTRING, 0, LPARAM(c.rows[i]));
        ::SendDlgItemMessageA(m_hWnd, c.id, CB_SETCURSEL, WPARAM(r.*c.row), 0);
    }
    CheckDlgButton(IDC_SHOW_MONITOR_MSGS, theApp.m_bShowMonitorMessages ? BST_CHECKED : 0);
    CheckDlgButton(IDC_FLASH_WARNING, theApp.m_bFlashWarning ? BST_CHECKED : 0);
    return TRUE;
}

void CSerialConfig::SaveSettings() {
    if (!m_hWnd) return;
    SerialRows r;
    for (const SerialCombo& c : kCombos)
        r.*c.row = int(::SendDlgItemMessageA(m_hWnd, c.id, CB_GETCURSEL, 0, 0));
    StoreSerialRows(r, theApp.m_SerialSettings);
    theApp.m_bShowMonitorMessages = IsDlgButtonChecked(IDC_SHOW_MONITOR_MSGS) == BST_CHECKED;
    theApp.m_bFlashWarning = IsDlgButtonChecked(IDC_FLASH_WARNING) == BST_CHECKED;
}

void CSerialConfig::OnChanged() {
    SetModified(TRUE);
    theApp.m_bPropertiesChanged = TRUE;
}

void CSerialConfig::OnChangedId(UINT) {
    OnChanged();
}
