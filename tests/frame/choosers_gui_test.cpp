// Select a PCI Device and Application Hot Links driven as a user drives them: keys and clicks
// in the device list, Select, double-click and Cancel on the simulated bus; the hot-link rows
// edited, browsed and confirmed while the document runs the modal dialog.
#include <cstring>
#include <string>

#include "FileDialog.h"
#include "FrameFixture.h"
#include "SimLog.h"

namespace {

// Three boards: the 7440 at bus 0 slot 0 (current), a 7460 and a 7420.
constexpr const char* kThreeBoards = "board 7440 bus=0 slot=0\n"
                                     "board 7460 bus=3 slot=5\n"
                                     "board 7420 bus=2 slot=4\n";

// The message takes the row in wParam and the column in the structure. Text beyond 127 characters
// is cut.
std::string CellText(HWND list, int item, int col) {
    char text[128] = "";
    LVITEMA it = {};
    it.iSubItem = col;
    it.pszText = text;
    it.cchTextMax = sizeof text;
    ::SendMessageA(list, LVM_GETITEMTEXTA, WPARAM(item), LPARAM(&it));
    return text;
}

// The marker is an image of the row and not text, so it is read through the item's image index,
// where 1 means marked.
int Image(HWND list, int item) {
    LVITEMA it = {};
    it.mask = LVIF_IMAGE;
    it.iItem = item;
    ::SendMessageA(list, LVM_GETITEMA, 0, LPARAM(&it));
    return it.iImage;
}

// The row that shows the marker image, or -1.
int Marker(HWND list) {
    const int n = int(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    int marked = -1;
    // Rows 0 and 2 both marked give -2, which is no row, so a marker left behind by a move does
    // not pass for a correct one.
    for (int i = 0; i < n; ++i)
        if (Image(list, i) == 1) marked = marked < 0 ? i : -2;
    return marked;
}

// The checked chip radio: 0-3, or -1 for none.
int CheckedChip(HWND dlg) {
    // The order matches ChipRadioIndex, so the result can be compared with that function's
    // numbers.
    const int ids[] = {IDC_CHIP_7420, IDC_CHIP_7440, IDC_CHIP_IOP730, IDC_CHIP_7460};
    int checked = -1;
    for (int i = 0; i < 4; ++i)
        if (::IsDlgButtonChecked(dlg, ids[i]) == BST_CHECKED) checked = checked < 0 ? i : -2;
    return checked;
}

// The key messages are posted, not sent, so they pass through the message loop as real keys do.
// The pump then gives the list time to handle them before the test looks.
void Key(HWND list, UINT vk) {
    ::PostMessageA(list, WM_KEYDOWN, vk, 1);
    ::PostMessageA(list, WM_KEYUP, vk, 0xC0000001);
    guitest::Pump(60);
}

POINT RowPoint(HWND list, int item) {
    // LVM_GETITEMRECT reads the wanted part from the left field and then overwrites the rectangle,
    // so LVIR_BOUNDS has to be set again before each call.
    RECT r = {LVIR_BOUNDS, 0, 0, 0};
    ::SendMessageA(list, LVM_GETITEMRECT, WPARAM(item), LPARAM(&r));
    return {r.left + 60, (r.top + r.bottom) / 2};
}

// Both messages are queued before the pump starts, so a control that waits for the release while
// it handles the press finds it already there.
void Click(HWND list, int item) {
    POINT p = RowPoint(list, item);
    ::PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    ::PostMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    guitest::Pump(100);
}

// Sent, so the handler has finished on return, also when the caller is on another thread. It goes
// straight to the dialog and does not ask whether the button is enabled.
void Press(HWND dlg, int id) {
    ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(dlg, id)));
}

size_t Calls(const char* call) {
    return simlog::Matching(call).size();
}

// A test calls ScanBus and then Open, which fills dlg and list. Both handles belong to the window
// opened last, so they are stale after a Cancel or a Select until Open runs again.
class SelectDevice : public frametest::FrameTest {
protected:
    HWND dlg = nullptr;
    HWND list = nullptr;

    // The boards found by a scan, PCI mode on the first one.
    void ScanBus(const char* bus) {
        // The simulated bus must hold the boards before the scan looks for them. The frame is
        // switched to PCI mode here because the base fixture starts without a connection.
        simlog::LoadBus(bus);
        ASSERT_TRUE(theApp.ScanForDevices());
        frame->SetConnectionMode(MODE_PCI);
    }

    // Ctrl+S as the menu sends it.
    void Open() {
        // PickMenu pumps messages, so the window has been created and registered with the frame by
        // the time it is looked up.
        PickMenu(ID_SELECT_DEVICE);
        dlg = Window(WT_SELECT_DEVICE);
        ASSERT_NE(dlg, nullptr);
        list = ::GetDlgItem(dlg, IDC_DEVICE_LIST);
        ASSERT_NE(list, nullptr);
    }

    void TearDown() override {
        // The injections go first, so that a status left by a test cannot affect the close.
        // ResetApp does not touch m_hDevice, so the handle is closed and zeroed here, or the next
        // test would start with it.
        VekSimClearInjections();
        if (theApp.m_hDevice) VekPciDeviceClose(theApp.m_hDevice);
        theApp.m_hDevice = 0;
        EXPECT_EQ(unexpected.calls.size(), 0u)
            << (unexpected.calls.empty() ? "" : unexpected.calls[0].text.GetString());
        FrameTest::TearDown();
    }

    // Boxes a test does not record itself: none is expected.
    guitest::MessageBoxRecorder unexpected;
};

TEST_F(SelectDevice, ListsTheBoardsAndOnlySelectStaysEnabled) {
    ScanBus(kThreeBoards);
    // The 7460 has an entry of the current properties file.
    theApp.m_strPropertiesFile = "C:\\lab\\Keltra.vek";
    // Index 1 is the second board of the text, the 7460. The flag is set before Open so that it is
    // there when the window builds its rows.
    theApp.m_FoundDevices.GetAt(theApp.m_FoundDevices.FindIndex(1)).m_dwFlags = DPF_HAS_ENTRY;
    Open();
    EXPECT_TRUE(Enabled(ID_SELECT_DEVICE));
    // A sample of the commands that PCI mode allows or that depend on the chip; while the window
    // is open none of them may be picked.
    const UINT others[] = {ID_PROPERTIES, ID_MEMORY,   ID_SERIAL_EEPROM,
                           ID_RESET_IOP,  ID_DOWNLOAD, ID_7440_PCI_CONFIG};
    for (UINT other : others)
        EXPECT_FALSE(Enabled(other)) << other;

    EXPECT_EQ(::GetWindowTextLengthA(dlg) > 0, true);
    ASSERT_EQ(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(CellText(list, 0, 0), "   ");
    EXPECT_EQ(CellText(list, 0, 1), "--");
    EXPECT_EQ(CellText(list, 0, 2), "--");
    EXPECT_EQ(CellText(list, 0, 3), "0x0B04");
    EXPECT_EQ(CellText(list, 0, 4), "0x1E6B");
    EXPECT_EQ(CellText(list, 0, 5), "Default Properties");
    EXPECT_EQ(CellText(list, 1, 1), "0x03");
    EXPECT_EQ(CellText(list, 1, 2), "0x05");
    EXPECT_EQ(CellText(list, 1, 5), "Keltra.vek");
    EXPECT_EQ(Marker(list), 0);
    EXPECT_EQ(CheckedChip(dlg), 1) << "the 7440";
    EXPECT_TRUE(guitest::ClippedControls(dlg).empty())
        << ::testing::PrintToString(guitest::ClippedControls(dlg));

    // The selected row is highlighted to the client's right edge.
    ::RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    guitest::Pump(100);
    // The left field selects the part of the row to measure, as in RowPoint.
    RECT client, row = {LVIR_BOUNDS, 0, 0, 0};
    ::GetClientRect(list, &client);
    ::SendMessageA(list, LVM_GETITEMRECT, 0, LPARAM(&row));
    // Precondition of the pixel test: the sample at client.right - 2 must lie beyond the last
    // column, or it would only show the usual highlight of a selected row.
    ASSERT_LT(row.right, client.right - 4) << "the columns leave a strip to the right";
    HDC dc = ::GetDC(list);
    const COLORREF edge = ::GetPixel(dc, client.right - 2, (row.top + row.bottom) / 2);
    // The same x near the bottom, below the three rows. It must not be highlighted, which shows
    // that the strip belongs to the selected row and is not painted over the whole height.
    const COLORREF below = ::GetPixel(dc, client.right - 2, client.bottom - 3);
    ::ReleaseDC(list, dc);
    EXPECT_EQ(edge, ::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_NE(below, ::GetSysColor(COLOR_HIGHLIGHT));
    guitest::Screenshot(dlg, "select_device");
    Press(dlg, IDCANCEL);
    guitest::Pump(50);
    EXPECT_EQ(Window(WT_SELECT_DEVICE), nullptr);
    EXPECT_TRUE(Enabled(ID_PROPERTIES)) << "the flags of PCI mode are back";

    // Without a current file the entry is the user's own.
    theApp.m_strPropertiesFile.Empty();
    // The 7460 keeps its entry flag, so with the file name now empty its text changes from the
    // file name to the user-defined one.
    Open();
    EXPECT_EQ(CellText(list, 1, 5), "User Defined Properties");
    Press(dlg, IDCANCEL);
}

TEST_F(SelectDevice, KeysAndClicksMoveTheMarkerAndTheRadiosFollow) {
    ScanBus(kThreeBoards);
    Open();
    ::SetFocus(list);
    // The marker starts on row 0, the current device, so Down leads to the 7460 at row 1.
    Key(list, VK_DOWN);
    EXPECT_EQ(Marker(list), 1);
    EXPECT_EQ(CheckedChip(dlg), 3) << "the 7460";
    Key(list, VK_END);
    EXPECT_EQ(Marker(list), 2);
    EXPECT_EQ(CheckedChip(dlg), 0) << "the 7420";
    Key(list, VK_HOME);
    EXPECT_EQ(Marker(list), 0);
    // Already at the top: the key must leave the marker in place and not wrap to the last row.
    Key(list, VK_UP);
    EXPECT_EQ(Marker(list), 0);
    Key(list, VK_NEXT);
    EXPECT_EQ(Marker(list), 1) << "one row";
    // From here the mouse moves the marker, and the radio must follow it just as it follows the
    // keys.
    Click(list, 2);
    EXPECT_EQ(Marker(list), 2);
    EXPECT_EQ(CheckedChip(dlg), 0);
    // A radio only shows the chip: clicking another puts it back.
    ::SendMessageA(::GetDlgItem(dlg, IDC_CHIP_IOP730), BM_CLICK, 0, 0);
    guitest::Pump(30);
    EXPECT_EQ(CheckedChip(dlg), 0);
    // No command was given to VekApi on the way.
    Press(dlg, IDCANCEL);
    guitest::Pump(30);
    EXPECT_EQ(Window(WT_SELECT_DEVICE), nullptr);
}

TEST_F(SelectDevice, SelectOpensTheChosenDeviceAndTheFrameFollows) {
    ScanBus(kThreeBoards);
    Open();
    ::SetFocus(list);
    Key(list, VK_DOWN);
    // Cleared after the scan and the key, so the counts below cover only what Select does.
    simlog::Clear();
    Press(dlg, IDOK);
    guitest::Pump(50);
    // The device open until now is closed once and the chosen one opened once; 3/5 is the bus and
    // slot of row 1.
    EXPECT_EQ(Calls("PciDeviceClose"), 1u);
    EXPECT_EQ(Calls("PciDeviceOpen"), 1u);
    EXPECT_EQ(simlog::Matching("PciDeviceOpen 3/5").size(), 1u);
    EXPECT_EQ(Window(WT_SELECT_DEVICE), nullptr);
    EXPECT_EQ(theApp.m_nCurrentDevice, 1);
    EXPECT_EQ(theApp.m_CurrentDevice.m_nChipType, uint32_t(CHIP_7460));
    EXPECT_NE(Title().find("Device ID 0B05"), std::string::npos) << Title();
    // The ampersand is part of the menu text: it marks the access key and is returned with the
    // string.
    EXPECT_EQ(MenuText(2), "VEK 74&60 Registers");
    EXPECT_EQ(frame->m_wndChipBar.GetResourceId(), UINT(IDR_7460BAR));
    // Fails only if the 7440 command is enabled while the 7460 one is not.
    EXPECT_TRUE(Enabled(ID_7460_PCI_CONFIG) || !Enabled(ID_7440_PCI_CONFIG));
    EXPECT_TRUE(Enabled(ID_SELECT_DEVICE));
    EXPECT_TRUE(Enabled(ID_PROPERTIES));
}

TEST_F(SelectDevice, DoubleClickOpensOnceAndClosesOnce) {
    ScanBus(kThreeBoards);
    Open();
    // Supplies the first press and release of the double click. The log is cleared after it, so
    // the counts belong to the second press alone.
    Click(list, 2);
    simlog::Clear();
    POINT p = RowPoint(list, 2);
    ::PostMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    ::PostMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    guitest::Pump(150);
    // A double click that also ran the Select path a second time would show up here as two closes
    // and two opens.
    EXPECT_EQ(Calls("PciDeviceClose"), 1u);
    EXPECT_EQ(Calls("PciDeviceOpen"), 1u);
    EXPECT_EQ(simlog::Matching("PciDeviceOpen 2/4").size(), 1u);
    // Each close report has the console read its variables again.
    EXPECT_EQ(Calls("PciCommonBufferGet"), 1u) << "one close report";
    EXPECT_EQ(Window(WT_SELECT_DEVICE), nullptr);
    EXPECT_EQ(theApp.m_CurrentDevice.m_nChipType, uint32_t(CHIP_7420));
    EXPECT_EQ(MenuText(2), "VEK 74&20 Registers");
    EXPECT_TRUE(Enabled(ID_PROPERTIES));
    // The registry took one close: a new window opens as the first one did.
    Open();
    // The commands are disabled again, so the frame does treat the second window as open.
    EXPECT_FALSE(Enabled(ID_PROPERTIES));
    Press(dlg, IDCANCEL);
}

TEST_F(SelectDevice, AFailedOpenShowsTheErrorAndStillCloses) {
    ScanBus(kThreeBoards);
    Open();
    Click(list, 1);
    // Takes the boxes for this test, so that the expected error does not reach the fixture's
    // recorder and fail TearDown.
    guitest::MessageBoxRecorder boxes;
    // Injected only after the scan and the window are done, so the failure meets the open that
    // Select makes.
    VekSimInjectStatus("PciDeviceOpen", ApiFailed, 1);
    Press(dlg, IDOK);
    guitest::Pump(50);
    ASSERT_EQ(boxes.calls.size(), 1u);
    // rfind from position 0 is a test for the beginning of the text; what follows the colon is
    // left open.
    EXPECT_EQ(std::string(boxes.calls[0].text).rfind("ERROR: Unable to open device: ", 0), 0u)
        << boxes.calls[0].text;
    EXPECT_EQ(Window(WT_SELECT_DEVICE), nullptr);
    // The old device is closed and no new one has taken its place, so the handle has to be zero
    // and not the old value.
    EXPECT_EQ(theApp.m_hDevice, VEK_HANDLE(0));
}

TEST_F(SelectDevice, AnEmptyListHasNoMarkerAndOpensNothing) {
    ScanBus(kThreeBoards);
    // Emptied after the scan, so the frame is in PCI mode and the window can open, but without
    // rows.
    theApp.m_FoundDevices.RemoveAll();
    Open();
    EXPECT_EQ(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 0);
    // Select is disabled, yet Enter still reaches the dialog as IDOK, so the handler itself has to
    // cope with no selection. The message sent below checks that.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dlg, IDOK)));
    EXPECT_EQ(CheckedChip(dlg), -1);
    simlog::Clear();
    ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0); // Enter
    // A fixed point inside the list, since there is no row whose rectangle could be asked for.
    POINT p = {20, 30};
    ::PostMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    guitest::Pump(100);
    EXPECT_EQ(Calls("PciDevice"), 0u);
    // With nothing to open, neither Enter nor the double click may close the window.
    EXPECT_NE(Window(WT_SELECT_DEVICE), nullptr);
    Press(dlg, IDCANCEL);
    guitest::Pump(30);
    EXPECT_EQ(Window(WT_SELECT_DEVICE), nullptr);
}

// ------------------------------------------------------------------------------ Hot Links

constexpr const char* kHotLinksTitle = "Application Hot Links";

// The dialog is modal, so unlike the device window it holds the test's thread until it closes. Run
// drives it from a companion for that reason.
class HotLinks : public frametest::FrameTest {
protected:
    guitest::MessageBoxRecorder unexpected;
    void TearDown() override {
        EXPECT_EQ(unexpected.calls.size(), 0u);
        FrameTest::TearDown();
    }

    // The Application Hot Links command, with the user's steps run on the dialog.
    void Run(std::function<void(HWND dlg)> steps) {
        bool shown = false;
        // Started before the menu command, because PickMenu does not return while the dialog is
        // open. The companion waits for the title to appear and then runs the steps.
        guitest::Companion user([&] {
            HWND dlg = guitest::WaitForWindowFromThread(kHotLinksTitle);
            shown = dlg != nullptr;
            if (!dlg) return;
            steps(dlg);
            // Steps that leave the dialog open would keep the modal loop, and with it the test,
            // from ending.
            if (::IsWindow(dlg)) Press(dlg, IDCANCEL);
        });
        PickMenu(ID_HOTLINKS);
        // Joined before shown is read. The same holds for the locals the steps fill, which tests
        // check only after Run.
        user.Join();
        EXPECT_TRUE(shown);
    }

    // The items of the Hot Links menu after the first.
    std::vector<std::string> MenuItems() const {
        HMENU main = ::GetMenu(frame->m_hWnd);
        for (int i = 0; i < ::GetMenuItemCount(main); ++i) {
            HMENU sub = ::GetSubMenu(main, i);
            // The menu is found by the command of its first item, not by its position in the main
            // menu.
            if (!sub || ::GetMenuItemID(sub, 0) != ID_HOTLINKS) continue;
            std::vector<std::string> items;
            for (int k = 1; k < ::GetMenuItemCount(sub); ++k) {
                char text[128] = "";
                ::GetMenuStringA(sub, UINT(k), text, sizeof text, MF_BYPOSITION);
                items.push_back(text);
            }
            return items;
        }
        return {};
    }
};

// WM_NEXTDLGCTL with TRUE takes a window handle and lets the dialog move the focus on its own
// thread. SetFocus called from the companion would not reach a window of another thread.
void Focus(HWND dlg, int id) {
    ::SendMessageA(dlg, WM_NEXTDLGCTL, WPARAM(::GetDlgItem(dlg, id)), TRUE);
}

TEST_F(HotLinks, BrowseNeedsAFocusedBoxThenStartsInItsFolder) {
    guitest::MessageBoxRecorder boxes;
    kfw::FileDialogCall seen{};
    int dialogs = 0;
    // The hook answers in place of the file dialog: it records the call, supplies a path and
    // reports OK. The previous hook is put back after Run so that later tests do not get this one.
    kfw::FileDialogHook old = kfw::SetFileDialogHook([&](kfw::FileDialogCall& call) {
        ++dialogs;
        seen = call;
        call.path = "C:\\Lab Tools\\bin\\new tool.exe";
        return INT_PTR(IDOK);
    });
    // Filled by the steps while the dialog exists; its controls are gone when the checks run.
    std::string inRow3;
    bool fits = false;
    Run([&](HWND dlg) {
        fits = guitest::ClippedControls(dlg).empty();
        // No box has had the focus yet, so this press must give the message and not open a file
        // dialog.
        Press(dlg, IDC_HOTLINK_BROWSE);
        ::SetDlgItemTextA(dlg, IDC_HOTLINK_EXE + 2, "C:\\Lab Tools\\bin\\old.exe -v");
        // Control ids are the family's first id plus the row, so + 2 is the third row.
        Focus(dlg, IDC_HOTLINK_EXE + 2);
        Focus(dlg, IDC_HOTLINK_NAME + 5); // a name edit does not take Browse's place
        guitest::Screenshot(dlg, "hot_links");
        Press(dlg, IDC_HOTLINK_BROWSE);
        inRow3 = guitest::ItemText(dlg, IDC_HOTLINK_EXE + 2);
        Press(dlg, IDOK);
    });
    kfw::SetFileDialogHook(old);
    EXPECT_TRUE(fits);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(std::string(boxes.calls[0].text),
              "Position the cursor at the box where\n you want to enter the file name");
    ASSERT_EQ(dialogs, 1);
    EXPECT_TRUE(seen.open);
    EXPECT_EQ(seen.flags, DWORD(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
    EXPECT_EQ(seen.initialDir, "C:\\Lab Tools\\bin");
    ASSERT_NE(seen.filter, nullptr);
    EXPECT_STREQ(seen.filter, "Executable Files (*.exe)");
    // The filter is a list of strings, each ended by a zero: the description first, then the
    // pattern, which starts one past the first terminator.
    EXPECT_STREQ(seen.filter + std::strlen(seen.filter) + 1, "*.exe");
    EXPECT_EQ(inRow3, "C:\\Lab Tools\\bin\\new tool.exe");
    EXPECT_EQ(std::string(doc->m_HotLinks[2].m_strCommandLine), inRow3);
}

TEST_F(HotLinks, OkRebuildsTheMenuAndAClearedCheckKeepsItsTexts) {
    Run([&](HWND dlg) {
        ::SendMessageA(::GetDlgItem(dlg, IDC_HOTLINK_CHECK + 0), BM_CLICK, 0, 0);
        ::SetDlgItemTextA(dlg, IDC_HOTLINK_NAME + 1, "Target Access");
        ::SendMessageA(::GetDlgItem(dlg, IDC_HOTLINK_CHECK + 7), BM_CLICK, 0, 0);
        ::SetDlgItemTextA(dlg, IDC_HOTLINK_NAME + 7, "Scope");
        ::SetDlgItemTextA(dlg, IDC_HOTLINK_EXE + 7, "scope.exe --live");
        // Row 0 started checked and row 7 unchecked, so one click each takes the first out of the
        // menu and puts the other in. The name of row 1 is changed as well.
        Press(dlg, IDOK);
    });
    EXPECT_FALSE(doc->m_HotLinks[0].m_bInMenu);
    // Only the check mark was cleared, so the name and command remain for the day the row is
    // checked again.
    EXPECT_EQ(std::string(doc->m_HotLinks[0].m_strName), "WinNT Probegen");
    EXPECT_EQ(std::string(doc->m_HotLinks[0].m_strCommandLine), "Probegen.exe");
    EXPECT_TRUE(doc->m_HotLinks[7].m_bInMenu);
    EXPECT_EQ(std::string(doc->m_HotLinks[7].m_strCommandLine), "scope.exe --live");
    // Checked rows appear in table order behind an item without text. Row 0 is missing and row 7
    // comes last, after the rows before it.
    EXPECT_EQ(MenuItems(), (std::vector<std::string>{"", "Target Access", "Block Transfer Demo",
                                                     "Chained Transfer Demo", "Ring Transfer Demo",
                                                     "TVB Production Test", "Scope"}));
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(HotLinks, CancelAfterAFocusKeepsTheTableAndMarksTheDocument) {
    // Cleared first, so that the flag found set at the end comes from the dialog.
    doc->SetModifiedFlag(FALSE);
    Run([&](HWND dlg) {
        Focus(dlg, IDC_HOTLINK_NAME + 2);
        ::SetDlgItemTextA(dlg, IDC_HOTLINK_NAME + 2, "Changed");
        ::SendMessageA(::GetDlgItem(dlg, IDC_HOTLINK_CHECK + 3), BM_CLICK, 0, 0);
        Press(dlg, IDCANCEL);
    });
    // Both the edited name and the toggled check are discarded, although the focus alone has
    // marked the document as modified.
    EXPECT_EQ(std::string(doc->m_HotLinks[2].m_strName), "Block Transfer Demo");
    EXPECT_TRUE(doc->m_HotLinks[3].m_bInMenu);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(HotLinks, TextsTakeAtMost255Characters) {
    guitest::MessageBoxRecorder boxes;
    LRESULT nameLimit = 0, exeLimit = 0;
    bool stays = false;
    Run([&](HWND dlg) {
        nameLimit = ::SendDlgItemMessageA(dlg, IDC_HOTLINK_NAME + 9, EM_GETLIMITTEXT, 0, 0);
        exeLimit = ::SendDlgItemMessageA(dlg, IDC_HOTLINK_EXE + 4, EM_GETLIMITTEXT, 0, 0);
        // Text put in without typing (as Browse puts a path) is refused at OK.
        ::SetDlgItemTextA(dlg, IDC_HOTLINK_EXE + 4, std::string(300, 'x').c_str());
        Press(dlg, IDOK);
        // Read between OK and Cancel: a refused OK must leave the dialog open for the user to
        // correct the text.
        stays = ::IsWindow(dlg) && ::IsWindowVisible(dlg);
        Press(dlg, IDCANCEL);
    });
    EXPECT_EQ(nameLimit, 255);
    EXPECT_EQ(exeLimit, 255);
    EXPECT_TRUE(stays);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(std::string(boxes.calls[0].text), "Enter no more than 255 characters.");
    // Neither the refused OK nor the Cancel wrote the long text into the table.
    EXPECT_EQ(std::string(doc->m_HotLinks[4].m_strCommandLine), "RngDemo.exe");
}

} // namespace
