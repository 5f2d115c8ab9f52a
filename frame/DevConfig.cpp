// Device Configuration page and Add PCI Device dialog.
#include "Keltra.h"
#include "Property.h"
#include "PropertyRows.h"
#include "resource.h"

using namespace proprows;

namespace {

// The order must match the rows array in RecordToPage, which pairs the two by index.
const int kPageCombos[] = {IDC_BOARD_TYPE,   IDC_EEPROM_DEVICE, IDC_FLASH_DEVICE,
                           IDC_FLASH_ACCESS, IDC_RAM_FORMAT,    IDC_ROM_FORMAT};
// The controls switched off when there is no device to configure.
const int kPageControls[] = {IDC_PCI_DEVICE,   IDC_BOARD_TYPE, IDC_EEPROM_DEVICE, IDC_FLASH_DEVICE,
                             IDC_FLASH_ACCESS, IDC_RAM_FORMAT, IDC_ROM_FORMAT,    IDC_FLASH_BASE,
                             IDC_IOP_HAS_CPU,  IDC_BIG_ENDIAN, IDC_LITTLE_ENDIAN, IDC_ADD_DEVICE,
                             IDC_REMOVE_DEVICE};

LRESULT Combo(HWND dlg, int id, UINT msg, WPARAM w = 0, LPARAM l = 0) {
    return ::SendDlgItemMessageA(dlg, id, msg, w, l);
}

void AddRow(HWND dlg, int id, const char* text) {
    Combo(dlg, id, CB_ADDSTRING, 0, LPARAM(text));
}

void FillTable(HWND dlg, int id, const RowTable& t) {
    for (int i = 0; i < t.count; ++i)
        AddRow(dlg, id, t.rows[i].text);
}

// Returns -1 (CB_ERR) when no row is selected.
int Row(HWND dlg, int id) {
    return int(Combo(dlg, id, CB_GETCURSEL));
}

// A row of -1 clears the selection. CB_SETCURSEL sends no CBN_SELCHANGE, so callers have to
// refresh the rest of the page themselves.
void SetRow(HWND dlg, int id, int row) {
    Combo(dlg, id, CB_SETCURSEL, WPARAM(row));
}

// A row that does not exist, including -1, gives an empty string. The buffer has one character
// more than the reported length because CB_GETLBTEXT also writes the terminating null.
CString RowText(HWND dlg, int id, int row) {
    const LRESULT n = Combo(dlg, id, CB_GETLBTEXTLEN, WPARAM(row));
    if (n == CB_ERR) return CString();
    std::string buf(size_t(n) + 1, '\0');
    Combo(dlg, id, CB_GETLBTEXT, WPARAM(row), LPARAM(&buf[0]));
    return CString(buf.c_str());
}

} // namespace

// ---------------------------------------------------------------------------- Add PCI Device

CAddPciDeviceDlg::CAddPciDeviceDlg(CWnd* pParent) : CDialog(IDD_ADD_PCI_DEVICE, pParent) {}

BOOL CAddPciDeviceDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ::SendDlgItemMessageA(m_hWnd, IDC_NEW_DEVICE_ID, EM_LIMITTEXT, 4, 0);
    ::SendDlgItemMessageA(m_hWnd, IDC_NEW_VENDOR_ID, EM_LIMITTEXT, 4, 0);
    // The parent is the Add button that OnAdd passes, so the dialog opens just below it, aligned
    // to its left edge, and is then kept inside the work area.
    if (m_pParentWnd) {
        RECT button, self, work;
        m_pParentWnd->GetWindowRect(&button);
        GetWindowRect(&self);
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        const int w = self.right - self.left, h = self.bottom - self.top;
        int x = button.left, y = button.bottom;
        // Goes above the button if there is no room below. With the button from 500 to 525, a
        // height of 200 and a work area ending at 700, 725 is too low and y becomes 300.
        if (y + h > work.bottom) y = button.top - h;
        // Shifts left by the overhang: x = 900 and w = 300 with a right edge of 1024 overhang by
        // 176, so x becomes 724.
        if (x + w > work.right) x -= x + w - work.right;
        ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    SetDlgItemText(IDC_NEW_VENDOR_ID, "1E6B");
    return TRUE;
}

// Closes the dialog only when both texts pass as hex. Otherwise it stays open with the wrong text
// selected, ready to be typed over. The members already hold the texts at that point, so a caller
// should use them only after IDOK.
void CAddPciDeviceDlg::OnOK() {
    m_strDeviceId = GetDlgItemText(IDC_NEW_DEVICE_ID);
    m_strVendorId = GetDlgItemText(IDC_NEW_VENDOR_ID);
    const BOOL deviceOk = CKeltraApp::IsHexString(m_strDeviceId);
    const BOOL vendorOk = CKeltraApp::IsHexString(m_strVendorId);
    // The device ID comes last, so it ends up with the focus when both are wrong.
    for (int id : {IDC_NEW_VENDOR_ID, IDC_NEW_DEVICE_ID})
        if (!(id == IDC_NEW_DEVICE_ID ? deviceOk : vendorOk)) {
            ::SendDlgItemMessageA(m_hWnd, id, EM_SETSEL, 0, -1);
            ::SetFocus(::GetDlgItem(m_hWnd, id));
        }
    if (!deviceOk && !vendorOk) {
        AfxMessageBox("You have entered non-hex values in both IDs,\nPlease enter the correct "
                      "number again!");
        return;
    }
    if (!deviceOk || !vendorOk) {
        AfxMessageBox("You entered a non-hex value, please enter a hex number again!");
        return;
    }
    EndDialog(IDOK);
}

// ----------------------------------------------------------------------- Device Configuration

BEGIN_MESSAGE_MAP(CDevConfig, CPropertyPage)
ON_CBN_SELCHANGE(IDC_PCI_DEVICE, &CDevConfig::OnSelchangeDevice)
ON_CBN_SELCHANGE(IDC_FLASH_DEVICE, &CDevConfig::OnChanged)
ON_CBN_SELCHANGE(IDC_BOARD_TYPE, &CDevConfig::OnChanged)
ON_CBN_SELCHANGE(IDC_EEPROM_DEVICE, &CDevConfig::OnChanged)
ON_CBN_SELCHANGE(IDC_FLASH_ACCESS, &CDevConfig::OnChanged)
ON_CBN_SELCHANGE(IDC_RAM_FORMAT, &CDevConfig::OnChanged)
ON_CBN_SELCHANGE(IDC_ROM_FORMAT, &CDevConfig::OnChanged)
ON_EN_SETFOCUS(IDC_FLASH_BASE, &CDevConfig::OnChanged)
ON_BN_CLICKED(IDC_IOP_HAS_CPU, &CDevConfig::OnCpuCheck)
ON_BN_CLICKED(IDC_BIG_ENDIAN, &CDevConfig::OnChanged)
ON_BN_CLICKED(IDC_LITTLE_ENDIAN, &CDevConfig::OnChanged)
ON_BN_CLICKED(IDC_ADD_DEVICE, &CDevConfig::OnAdd)
ON_BN_CLICKED(IDC_REMOVE_DEVICE, &CDevConfig::OnRemove)
END_MESSAGE_MAP()

CDevConfig::CDevConfig() : CPropertyPage(IDD_DEV_CONFIG) {}

// Enables Apply for this page and records in the application that some property page has changed.
void CDevConfig::MarkChanged() {
    SetModified(TRUE);
    theApp.m_bPropertiesChanged = TRUE;
}

// The flash base edit is mapped through EN_SETFOCUS, so entering it is enough to mark the page
// changed.
void CDevConfig::OnChanged() {
    MarkChanged();
}

// The byte order can be chosen only while the CPU box is checked. The state is read from the
// control, so the box must be set before this is called.
void CDevConfig::EnableEndian() {
    const BOOL cpu = IsDlgButtonChecked(IDC_IOP_HAS_CPU) == BST_CHECKED;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_BIG_ENDIAN), cpu);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_LITTLE_ENDIAN), cpu);
}

void CDevConfig::OnCpuCheck() {
    EnableEndian();
    MarkChanged();
}

BOOL CDevConfig::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // No row is shown until the combo has been filled.
    m_nShown = -1;
    ::SendDlgItemMessageA(m_hWnd, IDC_FLASH_BASE, EM_LIMITTEXT, 8, 0);
    for (int i = 0; i < kBoardRowCount; ++i)
        AddRow(m_hWnd, IDC_BOARD_TYPE, BoardRowText(i));
    FillTable(m_hWnd, IDC_EEPROM_DEVICE, kEepromRows);
    FillTable(m_hWnd, IDC_FLASH_DEVICE, kFlashRows);
    FillTable(m_hWnd, IDC_FLASH_ACCESS, kFlashAccessRows);
    FillTable(m_hWnd, IDC_RAM_FORMAT, kImageRows);
    FillTable(m_hWnd, IDC_ROM_FORMAT, kImageRows);
    // Remembered for OnApply, which skips SaveDevice when there was nothing to show.
    m_bHasData = !(theApp.m_DeviceProperties.IsEmpty() && theApp.m_FoundDevices.IsEmpty());
    if (!m_bHasData) {
        // Nothing to show: the page stays, its controls off, and applies without storing.
        for (int id : kPageControls)
            ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
        return TRUE;
    }
    // This has to come before the rows are added, because the combo is filled from the list. From
    // here on a combo row number also serves as the index of its entry in m_DeviceProperties, so
    // both must keep the same order.
    SeedFromFound(theApp.m_FoundDevices, theApp.m_DeviceProperties);
    for (auto pos = theApp.m_DeviceProperties.GetHeadPosition(); pos;) {
        const CDeviceProperties& d = theApp.m_DeviceProperties.GetNext(pos);
        AddRow(m_hWnd, IDC_PCI_DEVICE, DeviceRowText(d.m_dwVendorId, d.m_dwDeviceId));
    }
    m_nShown = EntryOfDevice(theApp.m_DeviceProperties, theApp.m_CurrentDevice);
    SetRow(m_hWnd, IDC_PCI_DEVICE, m_nShown);
    RecordToPage(theApp.m_DeviceProperties.GetAt(theApp.m_DeviceProperties.FindIndex(m_nShown)));
    return TRUE;
}

// Shows the entry behind the newly selected row. A change of selection counts as a modification
// only if the row has text.
void CDevConfig::OnSelchangeDevice() {
    const int row = Row(m_hWnd, IDC_PCI_DEVICE);
    if (!RowText(m_hWnd, IDC_PCI_DEVICE, row).IsEmpty()) MarkChanged();
    m_nShown = row;
    if (auto pos = theApp.m_DeviceProperties.FindIndex(row))
        RecordToPage(theApp.m_DeviceProperties.GetAt(pos));
    else
        SetDlgItemText(IDC_FLASH_BASE, "");
}

// Copies a record to the controls without marking the page changed, which is left to the callers.
void CDevConfig::RecordToPage(const CDeviceProperties& d) {
    CString base;
    base.Format("%08X", unsigned(d.m_dwFlashBase));
    SetDlgItemText(IDC_FLASH_BASE, base);
    CheckDlgButton(IDC_IOP_HAS_CPU, d.m_bIopHasCpu ? BST_CHECKED : BST_UNCHECKED);
    // CheckRadioButton also clears the other button in the range.
    CheckRadioButton(IDC_BIG_ENDIAN, IDC_LITTLE_ENDIAN,
                     d.m_bBigEndian ? IDC_BIG_ENDIAN : IDC_LITTLE_ENDIAN);
    // Must follow the setting of the CPU box, whose state it reads.
    EnableEndian();
    const DeviceRows r = RowsOfDevice(d);
    // Same order as kPageCombos.
    const int rows[] = {r.board, r.eeprom, r.flash, r.flashAccess, r.ramFormat, r.romFormat};
    for (size_t i = 0; i < 6; ++i)
        SetRow(m_hWnd, kPageCombos[i], rows[i]);
}

// Copies the controls into d. On failure d may already be partly changed, so SaveDevice passes a
// copy and stores it only after TRUE.
BOOL CDevConfig::PageToRecord(CDeviceProperties& d) {
    d.m_bIopHasCpu = IsDlgButtonChecked(IDC_IOP_HAS_CPU) == BST_CHECKED ? 1 : 0;
    d.m_bBigEndian = IsDlgButtonChecked(IDC_BIG_ENDIAN) == BST_CHECKED ? 1 : 0;
    DWORD base = 0;
    // A base that is not hex is an error only when a flash device is chosen, that is, a row above
    // 0. For row 0 or no selection, FFFFFFFF is put into both the edit and the record.
    if (CKeltraApp::HexToValue(GetDlgItemText(IDC_FLASH_BASE), 16, &base)) {
        d.m_dwFlashBase = base;
    } else if (Row(m_hWnd, IDC_FLASH_DEVICE) > 0) {
        AfxMessageBox("ERROR: Flash base address is not valid Hex value.");
        return FALSE;
    } else {
        SetDlgItemText(IDC_FLASH_BASE, "FFFFFFFF");
        d.m_dwFlashBase = 0xFFFFFFFFu;
    }
    // Row numbers are collected first and translated into the record's values by StoreDeviceRows,
    // the reverse of RowsOfDevice in RecordToPage.
    DeviceRows r;
    r.board = Row(m_hWnd, IDC_BOARD_TYPE);
    r.eeprom = Row(m_hWnd, IDC_EEPROM_DEVICE);
    r.flash = Row(m_hWnd, IDC_FLASH_DEVICE);
    r.flashAccess = Row(m_hWnd, IDC_FLASH_ACCESS);
    r.ramFormat = Row(m_hWnd, IDC_RAM_FORMAT);
    r.romFormat = Row(m_hWnd, IDC_ROM_FORMAT);
    StoreDeviceRows(r, d);
    return TRUE;
}

// Stores the page in the entry of the selected row, creating the entry if the row was added on the
// page. Returns FALSE, with a message if the window exists, when nothing could be stored.
BOOL CDevConfig::SaveDevice() {
    if (!m_hWnd) return FALSE;
    CDeviceProperties record;
    const int index = Row(m_hWnd, IDC_PCI_DEVICE);
    // The row text is the only place where a newly added device's IDs are kept, so they are parsed
    // back from it.
    ParseDeviceRow(RowText(m_hWnd, IDC_PCI_DEVICE, index), &record.m_dwVendorId,
                   &record.m_dwDeviceId);
    CDevicePropertiesList& props = theApp.m_DeviceProperties;
    // Appending gives the new entry the index of its row when that row is the next one after the
    // list: with two entries, row 2 gets index 2.
    if (index >= 0 && !props.FindIndex(index)) props.AddTail(record);
    auto pos = index >= 0 ? props.FindIndex(index) : nullptr;
    if (!pos) {
        AfxMessageBox("ERROR: Unable to save device information.");
        MarkChanged();
        return FALSE;
    }
    // Works on a copy, so a refused flash base leaves the list entry as it was.
    CDeviceProperties entry = props.GetAt(pos);
    if (!PageToRecord(entry)) return FALSE;
    props.SetAt(pos, entry);
    // Skipped in the mode without a PCI device; the entry itself is stored either way.
    if (!theApp.m_bNoPciDevice) theApp.ApplyDeviceProperties();
    // Reopen the current device when its entry changed, only while one is open over PCI.
    if (entry.m_dwDeviceId == theApp.m_CurrentDevice.m_dwDeviceId &&
        entry.m_dwVendorId == theApp.m_CurrentDevice.m_dwVendorId &&
        theApp.m_nConnectionMode == MODE_PCI &&
        theApp.m_nCurrentDevice < theApp.m_FoundDevices.GetCount())
        theApp.OpenDevice(theApp.m_nCurrentDevice);
    return TRUE;
}

// A failed save marks the page changed again and refuses the Apply, so the user can correct the
// value.
BOOL CDevConfig::OnApply() {
    if (m_bHasData && !SaveDevice()) {
        MarkChanged();
        return FALSE;
    }
    // SendMessage returns only after the main window has handled it, and it comes after the save,
    // so the handler finds the new values in place.
    if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_PROPERTIES_APPLIED, 0, 0);
    return TRUE;
}

void CDevConfig::OnAdd() {
    CWnd* button = GetDlgItem(IDC_ADD_DEVICE);
    // The button is the parent because the dialog places itself next to its parent.
    CAddPciDeviceDlg dlg(button);
    if (dlg.DoModal() != IDOK) return;
    DWORD vendor = 0, device = 0;
    // The dialog only checked the digits; the conversion happens here and can still refuse a text.
    if (!CKeltraApp::HexToValue(dlg.m_strVendorId, 16, &vendor)) {
        AfxMessageBox("Invalid Vendor ID!");
        return;
    }
    if (!CKeltraApp::HexToValue(dlg.m_strDeviceId, 16, &device)) {
        AfxMessageBox("Invalid Device ID!");
        return;
    }
    // Duplicates are looked for first in the stored list, then among the combo's rows.
    int existing = FindEntry(theApp.m_DeviceProperties, vendor, device);
    if (existing < 0) {
        // A row added and not yet applied counts too.
        const CString text = DeviceRowText(vendor, device);
        const int n = int(Combo(m_hWnd, IDC_PCI_DEVICE, CB_GETCOUNT));
        // Comparing texts works because AddDevice writes its rows with the same DeviceRowText.
        for (int i = 0; i < n && existing < 0; ++i)
            if (RowText(m_hWnd, IDC_PCI_DEVICE, i) == text) existing = i;
    }
    if (existing >= 0) {
        AfxMessageBox("Vendor ID and Device ID already exists in property list!");
        // Shows the device that is already there instead of adding a second row for it.
        SetRow(m_hWnd, IDC_PCI_DEVICE, existing);
        OnSelchangeDevice();
        return;
    }
    // AddDevice takes hex text, so the numbers are formatted again: 0x1A becomes "1A".
    CString v, d;
    v.Format("%X", unsigned(vendor));
    d.Format("%X", unsigned(device));
    AddDevice(v, d);
}

// Adds the device to the combo only and shows a default record for it. SaveDevice creates the list
// entry when the page is applied.
void CDevConfig::AddDevice(const CString& vendor, const CString& device) {
    DWORD v = 0, d = 0;
    CKeltraApp::HexToValue(vendor, 16, &v);
    CKeltraApp::HexToValue(device, 16, &d);
    const int row = int(
        Combo(m_hWnd, IDC_PCI_DEVICE, CB_ADDSTRING, 0, LPARAM(DeviceRowText(v, d).GetString())));
    // Selecting by message does not trigger OnSelchangeDevice, hence the explicit m_nShown and
    // RecordToPage.
    SetRow(m_hWnd, IDC_PCI_DEVICE, row);
    m_nShown = row;
    CDeviceProperties defaults;
    RecordToPage(defaults);
    MarkChanged();
}

// Removes the selected device from the combo and from the application's list. The entry leaves the
// list at once, without waiting for Apply.
void CDevConfig::OnRemove() {
    const int rows = int(Combo(m_hWnd, IDC_PCI_DEVICE, CB_GETCOUNT));
    // At least one row has to remain.
    if (rows <= 1) {
        AfxMessageBox("Can not delete all devices.");
        return;
    }
    MarkChanged();
    const int row = Row(m_hWnd, IDC_PCI_DEVICE);
    CDevicePropertiesList& props = theApp.m_DeviceProperties;
    // The entry is looked up before the combo is touched, so a row without one leaves both
    // unchanged.
    auto pos = row >= 0 ? props.FindIndex(row) : nullptr;
    if (!pos) {
        AfxMessageBox("ERROR: Unable to remove the device from the list.");
        return;
    }
    // The combo row goes first; if that fails, the entry is kept and rows and entries still match.
    if (Combo(m_hWnd, IDC_PCI_DEVICE, CB_DELETESTRING, WPARAM(row)) == CB_ERR) {
        AfxMessageBox("ERROR: Unable to remove device from selection list.");
        return;
    }
    props.RemoveAt(pos);
    // Deleting the selected row leaves the combo without a selection, so the first row is chosen.
    SetRow(m_hWnd, IDC_PCI_DEVICE, 0);
    m_nShown = 0;
    // Row 0 may now be a device added and not yet applied.
    if (auto first = props.FindIndex(0))
        RecordToPage(props.GetAt(first));
    else
        RecordToPage(CDeviceProperties());
}
