#include "SelectPciDeviceDlg.h"

#include "ConnectionModeText.h"
#include "Keltra.h"
#include "MainFrm.h"
#include "SelectDeviceRows.h"

BEGIN_MESSAGE_MAP(CSelectPciDeviceDlg, CDialog)
ON_NOTIFY(NM_CLICK, IDC_DEVICE_LIST, &CSelectPciDeviceDlg::OnClickList)
ON_NOTIFY(NM_DBLCLK, IDC_DEVICE_LIST, &CSelectPciDeviceDlg::OnDblclkList)
ON_NOTIFY(LVN_KEYDOWN, IDC_DEVICE_LIST, &CSelectPciDeviceDlg::OnKeydownList)
ON_BN_CLICKED(IDC_CHIP_7420, &CSelectPciDeviceDlg::OnChipRadio)
ON_BN_CLICKED(IDC_CHIP_7440, &CSelectPciDeviceDlg::OnChipRadio)
ON_BN_CLICKED(IDC_CHIP_IOP730, &CSelectPciDeviceDlg::OnChipRadio)
ON_BN_CLICKED(IDC_CHIP_7460, &CSelectPciDeviceDlg::OnChipRadio)
END_MESSAGE_MAP()

namespace {

const char* const kHeadings[] = {"", "Bus", "Slot", "Device ID", "Vendor ID", "Properties"};
constexpr int kHeadingMargin = 25;
constexpr int kLastColumnExtra = 90;

HICON LoadSmallIcon(UINT id) {
    return HICON(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id), IMAGE_ICON, 16, 16,
                              LR_DEFAULTCOLOR));
}

} // namespace

CSelectPciDeviceDlg::CSelectPciDeviceDlg(CMainFrame* pFrame)
    : CDialog(IDD, pFrame), m_pFrame(pFrame), m_nSelected(theApp.m_nCurrentDevice),
      m_strFileName(GetPropertiesFileName(theApp.m_strPropertiesFile)) {}

BOOL CSelectPciDeviceDlg::Create() {
    if (CDialog::Create(m_nIDD, m_pFrame)) return TRUE;
    m_pFrame->WindowClosed(WT_SELECT_DEVICE, 2);
    if (m_hWnd)
        DestroyWindow();
    else
        delete this;
    return FALSE;
}

void CSelectPciDeviceDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, IDC_DEVICE_LIST, m_List);
    DDX_Check(pDX, IDC_CHIP_7420, m_bChip7420);
    DDX_Check(pDX, IDC_CHIP_7440, m_bChip7440);
    DDX_Check(pDX, IDC_CHIP_IOP730, m_bChipIop730);
    DDX_Check(pDX, IDC_CHIP_7460, m_bChip7460);
}

BOOL CSelectPciDeviceDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_List.SetFullRowSel(TRUE);
    m_List.SetExtendedStyle(LVS_EX_HEADERDRAGDROP);
    FillList();
    ShowChipType();
    CenterWindow();
    return TRUE;
}

void CSelectPciDeviceDlg::FillList() {
    if (m_Images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 0)) {
        m_Images.Add(LoadSmallIcon(IDI_SELECT_OTHER));
        m_Images.Add(LoadSmallIcon(IDI_SELECT_CHIP));
        m_List.SetImageList(m_Images, LVSIL_SMALL);
    }
    const int columns = int(sizeof kHeadings / sizeof kHeadings[0]);
    for (int c = 0; c < columns; ++c) {
        int width = m_List.GetStringWidth(kHeadings[c]) + kHeadingMargin;
        if (c == columns - 1) width += kLastColumnExtra;
        m_List.InsertColumn(c, kHeadings[c], LVCFMT_LEFT, width);
    }
    int row = 0;
    m_List.SendMessage(WM_SETREDRAW, FALSE);
    for (auto pos = theApp.m_FoundDevices.GetHeadPosition(); pos; ++row) {
        const SelectDeviceRow texts =
            MakeSelectDeviceRow(theApp.m_FoundDevices.GetNext(pos), m_strFileName);
        m_List.InsertItem(row, texts.marker, 0);
        m_List.SetItemText(row, 1, texts.bus);
        m_List.SetItemText(row, 2, texts.slot);
        m_List.SetItemText(row, 3, texts.deviceId);
        m_List.SetItemText(row, 4, texts.vendorId);
        m_List.SetItemText(row, 5, texts.properties);
    }
    m_List.SendMessage(WM_SETREDRAW, TRUE);
    if (row == 0) {
        // Nothing to choose: no marker, and Select cannot open anything.
        if (CWnd* select = GetDlgItem(IDOK)) select->EnableWindow(FALSE);
        return;
    }
    if (m_nSelected >= row) m_nSelected = 0;
    m_List.SetItemImage(m_nSelected, 1);
    m_List.SetItemState(m_nSelected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CSelectPciDeviceDlg::MarkRow(int row) {
    if (row < 0 || row >= m_List.GetItemCount()) return;
    if (row != m_nSelected) {
        m_List.SetItemImage(m_nSelected, 0);
        m_List.SetItemImage(row, 1);
        m_nSelected = BYTE(row);
    }
    ShowChipType();
}

void CSelectPciDeviceDlg::ShowChipType() {
    if (HasRows()) {
        auto pos = theApp.m_FoundDevices.FindIndex(m_nSelected);
        const int radio = pos ? ChipRadioIndex(theApp.m_FoundDevices.GetAt(pos).m_nChipType) : -1;
        if (radio >= 0) {
            m_bChip7420 = radio == 0;
            m_bChip7440 = radio == 1;
            m_bChipIop730 = radio == 2;
            m_bChip7460 = radio == 3;
        }
    }
    UpdateData(FALSE);
}

void CSelectPciDeviceDlg::OnChipRadio() {
    // The radios only show the chip type: a click puts them back.
    ShowChipType();
}

void CSelectPciDeviceDlg::OnClickList(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    const int first = m_List.GetNextItem(-1, LVNI_SELECTED);
    if (first >= 0 && first != m_nSelected) MarkRow(first);
}

void CSelectPciDeviceDlg::OnKeydownList(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    MarkerKey key;
    switch (reinterpret_cast<NMLVKEYDOWN*>(pNMHDR)->wVKey) {
    case VK_UP: key = MarkerKey::Up; break;
    case VK_PRIOR: key = MarkerKey::PageUp; break;
    case VK_DOWN: key = MarkerKey::Down; break;
    case VK_NEXT: key = MarkerKey::PageDown; break;
    case VK_HOME: key = MarkerKey::Home; break;
    case VK_END: key = MarkerKey::End; break;
    default: return; // the list's own
    }
    int from = m_List.GetNextItem(-1, LVNI_SELECTED);
    if (from < 0) from = m_nSelected;
    MarkRow(MoveMarker(from, m_List.GetItemCount(), key));
}

void CSelectPciDeviceDlg::OpenMarked() {
    if (theApp.m_nConnectionMode != MODE_PCI || !HasRows()) return;
    theApp.m_nCurrentDevice = m_nSelected;
    theApp.OpenDevice(m_nSelected);
}

void CSelectPciDeviceDlg::Close(int reason) {
    // The frame forgets the window first; destroying it frees this object.
    m_pFrame->WindowClosed(WT_SELECT_DEVICE, reason);
    DestroyWindow();
}

void CSelectPciDeviceDlg::OnOK() {
    if (!HasRows() || m_bClosing) return;
    OpenMarked();
    Close(1);
}

void CSelectPciDeviceDlg::OnDblclkList(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    if (!HasRows() || m_bClosing) return;
    // Open once; the one close report and destroy come after the list's own handling ends.
    if (theApp.m_nConnectionMode == MODE_PCI) {
        OpenMarked();
        m_pFrame->SetConnectionMode(theApp.m_nConnectionMode);
    }
    m_bClosing = TRUE;
    PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

void CSelectPciDeviceDlg::OnCancel() {
    Close(2);
}
