// The Properties sheet driven as a user drives it: pages changed from a second thread while
// the frame runs the modal sheet, then Apply, OK or Cancel.
#include <cstring>
#include <functional>

#include "FrameFixture.h"
#include "KeltraView.h"
#include "Property.h"
#include "PropertyRows.h"
#include "SimLog.h"

using frametest::Board;

namespace {

constexpr int kApplyNow = 0x3021; // the sheet's Apply button

// The sheet's current page.
HWND Page(HWND sheet) {
    // The handle is that of the page shown at the moment of the call, so steps that switch pages
    // with PSM_SETCURSEL must call this again afterwards.
    return HWND(::SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

// CB_SETCURSEL changes the selection without telling the parent, so the CBN_SELCHANGE that a
// user's choice would cause is sent by hand. Rows count from 0: port row 3 is COM 4.
void Pick(HWND page, int id, int row) {
    ::SendDlgItemMessageA(page, id, CB_SETCURSEL, WPARAM(row), 0);
    ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(::GetDlgItem(page, id)));
}

void Press(HWND sheet, int id) {
    ::SendMessageA(sheet, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(sheet, id)));
}

// OnProperties runs the modal sheet on the test's own thread and returns only when the sheet has
// closed, so the steps must come from a second thread. What they see goes into captured variables,
// compared after Run has returned.
class PropertiesSheet : public frametest::FrameTest {
protected:
    // Opens the sheet with the Properties command and runs the user's steps on it.
    INT_PTR Run(std::function<void(HWND sheet)> steps) {
        bool shown = false;
        guitest::Companion user([&] {
            HWND sheet = guitest::WaitForWindowFromThread("Default Properties");
            shown = sheet != nullptr;
            if (!sheet) return;
            steps(sheet);
            // Steps that leave the sheet open would keep OnProperties waiting for ever, so it is
            // cancelled here. The test with the invalid flash base relies on this for its Cancel.
            if (::IsWindow(sheet)) Press(sheet, IDCANCEL);
        });
        frame->OnProperties();
        user.Join();
        EXPECT_TRUE(shown);
        return 0;
    }
};

// OK has to write the picked rows into the entry that already exists and leave alone a value that
// no row can show.
TEST_F(PropertiesSheet, DeviceEntryStoresEveryRowAndTheKeptValues) {
    UsePci({Board(0x0B04, CHIP_7440, 1, 11), Board(0x0B03, CHIP_7420, 1, 12)});
    CDeviceProperties kept = Board(0x0B04, CHIP_7440, 1, 11);
    kept.m_nEepromType = EepromX24042; // no row shows it
    theApp.m_DeviceProperties.AddTail(kept);
    std::string okText, cancelText, firstTab;
    Run([&](HWND sheet) {
        okText = guitest::ItemText(sheet, IDOK);
        cancelText = guitest::ItemText(sheet, IDCANCEL);
        HWND page = Page(sheet);
        char caption[64] = "";
        ::GetWindowTextA(page, caption, sizeof caption);
        firstTab = caption;
        // Row 12 is the 7470 TVB, whose row carries CHIP_UNKNOWN. The entry's CHIP_7440 must
        // therefore be replaced although no step picks a chip.
        Pick(page, IDC_BOARD_TYPE, 12);
        Pick(page, IDC_FLASH_DEVICE, 2);
        Pick(page, IDC_RAM_FORMAT, 1);
        ::SetDlgItemTextA(page, IDC_FLASH_BASE, "FF800000");
        ::Sleep(200);
        guitest::Screenshot(sheet, "properties_device");
        Press(sheet, IDOK);
    });
    EXPECT_EQ(okText, "&OK");
    EXPECT_EQ(cancelText, "&Cancel");
    EXPECT_EQ(firstTab, "Device Configuration");
    // Two devices were found but the count stays 1: the list had an entry before the sheet opened,
    // and found devices are copied only into an empty list.
    ASSERT_EQ(theApp.m_DeviceProperties.GetCount(), 1);
    const CDeviceProperties& e =
        theApp.m_DeviceProperties.GetAt(theApp.m_DeviceProperties.FindIndex(0));
    EXPECT_EQ(int(e.m_nBoardType), BOARD_7470_TVB);
    EXPECT_EQ(int(e.m_nChipType), CHIP_UNKNOWN);
    EXPECT_EQ(int(e.m_nEepromType), EepromX24042);
    EXPECT_EQ(int(e.m_nFlashDevice), FLASH_AM29F040);
    EXPECT_EQ(e.m_wRamImageFormat, IMAGE_BINARY);
    EXPECT_EQ(e.m_dwFlashBase, 0xFF800000u);
    EXPECT_TRUE(theApp.m_bPropertiesChanged);
    EXPECT_TRUE(doc->IsModified());
}

// A refused OK must change nothing: XYZ brings up one error, the sheet stays, and neither the
// flash device picked before the refusal nor the board picked after it may reach the entry.
TEST_F(PropertiesSheet, InvalidFlashBaseKeepsTheSheetAndCancelStoresNothing) {
    UsePci({Board(0x0B04, CHIP_7440, 1, 11)});
    guitest::MessageBoxRecorder boxes;
    bool stillOpen = false;
    Run([&](HWND sheet) {
        HWND page = Page(sheet);
        Pick(page, IDC_FLASH_DEVICE, 3);
        ::SetDlgItemTextA(page, IDC_FLASH_BASE, "XYZ");
        Press(sheet, IDOK);
        stillOpen = ::IsWindow(sheet) && ::IsWindowVisible(sheet);
        // Picked after the refused OK. The steps end with the sheet open, so Run cancels it and
        // this row is dropped as well.
        Pick(page, IDC_BOARD_TYPE, 4);
    });
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, "ERROR: Flash base address is not valid Hex value.");
    // Seeded from the found device, but nothing of the page was stored.
    ASSERT_EQ(theApp.m_DeviceProperties.GetCount(), 1);
    const CDeviceProperties& found =
        theApp.m_FoundDevices.GetAt(theApp.m_FoundDevices.FindIndex(0));
    const CDeviceProperties& e =
        theApp.m_DeviceProperties.GetAt(theApp.m_DeviceProperties.FindIndex(0));
    EXPECT_EQ(e.m_nFlashDevice, found.m_nFlashDevice);
    EXPECT_EQ(e.m_nBoardType, found.m_nBoardType);
    // Equality with the found device would prove nothing if that device already had the picked
    // values, so those are excluded by name too.
    EXPECT_NE(int(e.m_nFlashDevice), FLASH_AM29LV040B);
    EXPECT_NE(int(e.m_nBoardType), BOARD_IOP730_TVB);
}

TEST_F(PropertiesSheet, NothingToShowStillAppliesSerialSettings) {
    // A serial-only user: no found devices, no entries.
    Run([&](HWND sheet) {
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(Page(sheet), IDC_PCI_DEVICE)));
        ::SendMessageA(sheet, PSM_SETCURSEL, 1, 0);
        HWND page = Page(sheet);
        Pick(page, IDC_SERIAL_BAUD, 3);
        Pick(page, IDC_SERIAL_STOP_BITS, 2);
        Pick(page, IDC_SERIAL_PORT, 3);
        Press(sheet, IDOK);
    });
    EXPECT_EQ(theApp.m_SerialSettings.nBaudRate, 57600);
    EXPECT_EQ(theApp.m_SerialSettings.fStopBits, 2.0f);
    EXPECT_EQ(theApp.m_SerialSettings.nComPort, 4);
    EXPECT_TRUE(theApp.m_DeviceProperties.IsEmpty());
    EXPECT_TRUE(doc->IsModified());
}

// The typed font is written into the LOGFONT of the active pane, seen through the pointer taken
// before the sheet opens. Once the sheet is gone, its page must no longer feed later applies.
TEST_F(PropertiesSheet, FontPageReachesTheActivePaneAndGoesWithTheSheet) {
    LOGFONTA* pane = frame->GetActivePaneFont();
    ASSERT_NE(pane, nullptr);
    Run([&](HWND sheet) {
        ::SendMessageA(sheet, PSM_SETCURSEL, 2, 0);
        HWND page = Page(sheet);
        ::SetDlgItemTextA(page, IDC_FONT_FACE, "Some Face Nobody Has");
        ::SetDlgItemTextA(page, IDC_FONT_SIZE, "12");
        ::SetDlgItemTextA(page, IDC_FONT_STYLE, "Bold Italic");
        ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_FONT_UNDERLINE, BN_CLICKED), 0);
        Press(sheet, IDOK);
    });
    const int dpi = frame->m_Properties.m_CfgFont.m_nLogPixelsY;
    EXPECT_STREQ(pane->lfFaceName, "Some Face Nobody Has");
    // The height depends on the resolution: 12 points give 16 at 96 dpi and 20 at 120.
    EXPECT_EQ(pane->lfHeight, proprows::HeightOfPoints(12, dpi));
    EXPECT_EQ(pane->lfWeight, 700);
    EXPECT_TRUE(pane->lfItalic);
    EXPECT_TRUE(doc->IsModified());
    // After the sheet has gone, a later apply (File Open) keeps the pane's font.
    std::strcpy(pane->lfFaceName, "Courier New");
    // If the closed page's values were still used, the face would go back to the name typed above.
    frame->SendMessage(WM_PROPERTIES_APPLIED);
    EXPECT_STREQ(pane->lfFaceName, "Courier New");
}

// The Add PCI Device dialog from the page's Add button, with the IDs typed and OK pressed;
// returns the dialog when it stayed open.
HWND AddDevice(HWND page, const char* vendor, const char* device) {
    ::PostMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_ADD_DEVICE, BN_CLICKED),
                   LPARAM(::GetDlgItem(page, IDC_ADD_DEVICE)));
    // The click above is posted because the dialog is modal: a sent click would return only after
    // the dialog had closed, and this thread could then never fill it in.
    HWND dlg = guitest::WaitForWindowFromThread("Add PCI Device");
    if (!dlg) return nullptr;
    if (vendor) ::SetDlgItemTextA(dlg, IDC_NEW_VENDOR_ID, vendor);
    ::SetDlgItemTextA(dlg, IDC_NEW_DEVICE_ID, device);
    ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // The window can outlive the handled OK for a moment, so it gets 50 waits of 20 ms, one
    // second, to go. A dialog still there has refused its input.
    for (int i = 0; i < 50 && ::IsWindow(dlg); ++i)
        ::Sleep(20);
    return ::IsWindow(dlg) ? dlg : nullptr;
}

std::vector<std::string> Rows(HWND page) {
    std::vector<std::string> rows;
    const int n = int(::SendDlgItemMessageA(page, IDC_PCI_DEVICE, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        // CB_GETLBTEXT is given no buffer size, so the buffer must hold the longest row: 1E6B 0B04
        // takes 9 characters and the terminating zero.
        char text[32] = "";
        ::SendDlgItemMessageA(page, IDC_PCI_DEVICE, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
        rows.push_back(text);
    }
    return rows;
}

// Rows on the page and entries in the list differ here. An added device is only a row until OK, so
// Remove fails for it, and the last row cannot be removed at all.
TEST_F(PropertiesSheet, AddAndRemoveDevices) {
    UsePci({Board(0x0B04, CHIP_7440, 1, 11)});
    guitest::MessageBoxRecorder boxes;
    std::vector<std::string> afterAdd, afterRemove;
    std::string preset;
    bool bothBadStays = false, oneBadStays = false;
    Run([&](HWND sheet) {
        HWND page = Page(sheet);
        // Both IDs not hex, then one: the dialog stays each time.
        HWND dlg = AddDevice(page, "QQ", "ZZ");
        bothBadStays = dlg != nullptr;
        if (dlg) {
            ::SetDlgItemTextA(dlg, IDC_NEW_VENDOR_ID, "1E6B");
            ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            // The vendor is now good and the device ID still ZZ, which gives the second message,
            // about one value, instead of the first.
            oneBadStays = ::IsWindow(dlg) != FALSE;
            preset = guitest::ItemText(dlg, IDC_NEW_VENDOR_ID);
            ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            for (int i = 0; i < 50 && ::IsWindow(dlg); ++i)
                ::Sleep(20);
        }
        AddDevice(page, nullptr, "B03");  // the preset vendor
        AddDevice(page, nullptr, "0B04"); // already there
        afterAdd = Rows(page);
        // The added row was never applied: the list has no entry for it.
        Pick(page, IDC_PCI_DEVICE, 1);
        ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_REMOVE_DEVICE, BN_CLICKED),
                       LPARAM(::GetDlgItem(page, IDC_REMOVE_DEVICE)));
        // The applied entry goes; the added row is left, and cannot go too.
        Pick(page, IDC_PCI_DEVICE, 0);
        ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_REMOVE_DEVICE, BN_CLICKED),
                       LPARAM(::GetDlgItem(page, IDC_REMOVE_DEVICE)));
        ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_REMOVE_DEVICE, BN_CLICKED),
                       LPARAM(::GetDlgItem(page, IDC_REMOVE_DEVICE)));
        afterRemove = Rows(page);
        Press(sheet, IDOK);
    });
    EXPECT_TRUE(bothBadStays);
    EXPECT_TRUE(oneBadStays);
    EXPECT_EQ(preset, "1E6B");
    EXPECT_EQ(afterAdd, (std::vector<std::string>{"1E6B 0B04", "1E6B 0B03"}));
    EXPECT_EQ(afterRemove, (std::vector<std::string>{"1E6B 0B03"}));
    std::vector<std::string> texts;
    for (const auto& c : boxes.calls)
        texts.push_back(std::string(c.text));
    // The five boxes must come in the order of the steps: both IDs bad, one ID bad, the duplicate
    // 0B04, removing the row without an entry, and removing the last row.
    EXPECT_EQ(
        texts,
        (std::vector<std::string>{
            "You have entered non-hex values in both IDs,\nPlease enter the correct number "
            "again!",
            "You entered a non-hex value, please enter a hex number again!",
            "Vendor ID and Device ID already exists in property list!",
            "ERROR: Unable to remove the device from the list.", "Can not delete all devices."}));
    // The applied row became an entry with its IDs.
    ASSERT_EQ(theApp.m_DeviceProperties.GetCount(), 1);
    const CDeviceProperties& e =
        theApp.m_DeviceProperties.GetAt(theApp.m_DeviceProperties.FindIndex(0));
    EXPECT_EQ(e.m_dwVendorId, 0x1E6Bu);
    EXPECT_EQ(e.m_dwDeviceId, 0x0B03u);
}

// Apply closes and reopens the device only when the applied entry belongs to the device in use.
// The counts are running totals, so 2 after the first Apply and still 2 after the second mean that
// the second touched no device.
TEST_F(PropertiesSheet, ApplyReopensOnlyForTheCurrentDevicesEntry) {
    guitest::MessageBoxRecorder boxes;
    simlog::LoadBus("board 7440 bus=2 slot=5\nboard 7420 bus=3 slot=9\n");
    ASSERT_TRUE(theApp.ScanForDevices());
    frame->SetConnectionMode(MODE_PCI);
    ASSERT_EQ(theApp.m_FoundDevices.GetCount(), 2);
    size_t first = 0, second = 0;
    auto calls = [] {
        return simlog::Matching("PciDeviceOpen").size() + simlog::Matching("PciDeviceClose").size();
    };
    // Cleared after the scan and the mode change, so that calls they may have logged are not
    // counted.
    simlog::Clear();
    Run([&](HWND sheet) {
        HWND page = Page(sheet);
        ::SetDlgItemTextA(page, IDC_FLASH_BASE, "FFF00000");
        Press(sheet, kApplyNow);
        first = calls();
        Pick(page, IDC_PCI_DEVICE, 1);
        ::SetDlgItemTextA(page, IDC_FLASH_BASE, "FFE00000");
        Press(sheet, kApplyNow);
        second = calls();
        Press(sheet, IDCANCEL);
    });
    EXPECT_EQ(first, 2u) << "close and open of the current device";
    EXPECT_EQ(second, 2u) << "another entry opens nothing";
    EXPECT_EQ(simlog::Matching("PciDeviceClose").size(), 1u);
    // Cancel after Apply undoes nothing: both entries keep their applied bases, while the current
    // device follows only its own entry, FFF00000.
    EXPECT_EQ(theApp.m_DeviceProperties.GetAt(theApp.m_DeviceProperties.FindIndex(0)).m_dwFlashBase,
              0xFFF00000u);
    EXPECT_EQ(theApp.m_DeviceProperties.GetAt(theApp.m_DeviceProperties.FindIndex(1)).m_dwFlashBase,
              0xFFE00000u);
    EXPECT_EQ(theApp.m_CurrentDevice.m_dwFlashBase, 0xFFF00000u);
}

} // namespace

namespace {

TEST_F(PropertiesSheet, EveryPageAndAddPciDeviceShowTheirTextsWhole) {
    UsePci({Board(0x0B04, CHIP_7440, 1, 11)});
    std::vector<std::string> clipped;
    // Findings are collected, not checked one by one, so a single failure names every clipped
    // control with its dialog.
    auto check = [&](HWND dlg, const char* name) {
        for (const std::string& c : guitest::ClippedControls(dlg))
            clipped.push_back(std::string(name) + ": " + c);
    };
    Run([&](HWND sheet) {
        check(Page(sheet), "Device Configuration");
        HWND page = Page(sheet);
        ::PostMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_ADD_DEVICE, BN_CLICKED),
                       LPARAM(::GetDlgItem(page, IDC_ADD_DEVICE)));
        if (HWND add = guitest::WaitForWindowFromThread("Add PCI Device")) {
            check(add, "Add PCI Device");
            ::SendMessageA(add, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            for (int i = 0; i < 50 && ::IsWindow(add); ++i)
                ::Sleep(20);
        } else {
            // Put into the same list, so a dialog that does not appear fails the test instead of
            // skipping its check.
            clipped.push_back("no Add PCI Device dialog");
        }
        ::SendMessageA(sheet, PSM_SETCURSEL, 1, 0);
        check(Page(sheet), "Serial Communications Setup");
        ::SendMessageA(sheet, PSM_SETCURSEL, 2, 0);
        check(Page(sheet), "Font");
    });
    EXPECT_TRUE(clipped.empty()) << ::testing::PrintToString(clipped);
}

} // namespace
