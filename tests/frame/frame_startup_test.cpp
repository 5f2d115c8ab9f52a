// Start-up as the program runs it (InitInstance) over simulated buses of 0, 1 and 4 devices:
// titles, panes, chip menu and bar, the splash and its report, the properties notes and the
// shell registration.
#include <atomic>
#include <cstdio>

#include "EepromEditor.h"
#include "FrameFixture.h"
#include "SimLog.h"

namespace {

using frametest::ResetApp;

class Startup : public ::testing::Test {
protected:
    CMainFrame* frame = nullptr;
    guitest::MessageBoxRecorder boxes;

    void SetUp() override {
        ResetApp();
        if (theApp.m_hDevice) VekPciDeviceClose(theApp.m_hDevice);
        theApp.m_hDevice = 0;
        CSplashWnd::EnableSplashScreen(TRUE);
        CSplashWnd::ResetStartup();
        std::remove("Keltra.vek");
    }
    void TearDown() override {
        if (frame && theApp.m_pMainWnd == frame) {
            if (CKeltraDoc* d = frame->GetKeltraDocument()) d->SetModifiedFlag(FALSE);
            frame->DestroyWindow();
        }
        guitest::Pump(20);
        frametest::Drain();
        theApp.m_pMainWnd = nullptr;
        std::remove("Keltra.vek");
        if (theApp.m_hDevice) VekPciDeviceClose(theApp.m_hDevice);
        theApp.m_hDevice = 0;
        ResetApp();
    }

    void Start() {
        ASSERT_TRUE(theApp.InitInstance());
        frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
    }
    // The splash is in front of the frame (first in the z-order of top-level windows).
    bool SplashInFront() const {
        if (!CSplashWnd::c_pSplashWnd) return false;
        for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
            if (w == CSplashWnd::c_pSplashWnd->m_hWnd) return ::IsWindowVisible(w) != FALSE;
            if (w == frame->m_hWnd) return false;
        }
        return false;
    }
    // Lets the splash go with a key press and the report run.
    void PressKeyOnSplash() {
        ASSERT_NE(CSplashWnd::c_pSplashWnd, nullptr);
        HWND splash = CSplashWnd::c_pSplashWnd->m_hWnd;
        ::PostMessageA(splash, WM_KEYDOWN, VK_SPACE, 0);
        guitest::Pump(200);
        EXPECT_EQ(CSplashWnd::c_pSplashWnd, nullptr);
        EXPECT_FALSE(::IsWindow(splash));
    }
    std::string Pane(int i) const { return std::string(frame->m_wndStatusBar.GetPaneText(i)); }
    int MenuCount() const { return ::GetMenuItemCount(::GetMenu(frame->m_hWnd)); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (const auto& c : boxes.calls)
            t.push_back(c.text.str());
        return t;
    }
};

TEST_F(Startup, EmptyBusRunsWithoutDeviceAndSaysSo) {
    simlog::LoadBus("# no boards\n");
    Start();
    EXPECT_EQ(std::string(frame->GetWindowText()), "Keltra - No device connected");
    EXPECT_EQ(Pane(0), "Select an option");
    EXPECT_EQ(Pane(2), "Communication Mode: None");
    EXPECT_EQ(MenuCount(), 4); // no chip menu
    EXPECT_EQ(frame->m_wndChipBar.GetResourceId(), UINT(IDR_7420BAR));
    EXPECT_FALSE(frame->m_pTerminalView->IsWindowEnabled());
    EXPECT_EQ(CSplashWnd::c_bNoPciDevice, TRUE);
    EXPECT_EQ(CSplashWnd::c_nStartupStatus, STARTUP_NO_DEVICE);
    EXPECT_TRUE(SplashInFront());
    // Only Properties (of the flagged commands) is on.
    for (UINT id : {ID_CONNECT, ID_SELECT_DEVICE, ID_DOWNLOAD, ID_RESET_IOP, ID_MEMORY,
                    ID_SERIAL_EEPROM, ID_7420_PCI_CONFIG}) {
        BOOL e = TRUE;
        ASSERT_TRUE(frame->m_Commands.Lookup(id, CHIP_UNKNOWN, &e));
        EXPECT_FALSE(e) << id;
    }
    EXPECT_TRUE(frame->m_Commands.m_bProperties);
    // Select an Option follows the splash; left by Edit Values, the program runs on.
    std::atomic<bool> answered{false};
    guitest::Companion user([&] {
        HWND dlg = guitest::WaitForWindowFromThread("Select an Option");
        if (!dlg) return;
        ::SendDlgItemMessageA(dlg, IDC_SELECT_CHIP, CB_SETCURSEL, 1, 0);
        ::PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_EDIT_VALUES, BN_CLICKED), 0);
        for (int i = 0; i < 250 && ::IsWindow(dlg); ++i)
            ::Sleep(20);
        answered = !::IsWindow(dlg);
    });
    PressKeyOnSplash();
    for (int i = 0; i < 100 && !answered; ++i)
        guitest::Pump(50);
    user.Join();
    EXPECT_TRUE(answered);
    // Without a PCI device no properties note (only the 7440 file utility's default.eep note);
    // the console reads its variables for serial use.
    for (const auto& c : boxes.calls)
        EXPECT_STREQ(c.text, eeprom::kOfflineNote);
    EXPECT_EQ(frame->m_pConsoleView->Variables().Values().hbufVirtual, 0xFFFFFFFFu); // no PCI
    EXPECT_EQ(theApp.m_CurrentDevice.m_nChipType, uint32_t(CHIP_7440));
    EXPECT_TRUE(::IsWindow(frame->m_hWnd));
}

TEST_F(Startup, OneDeviceWithoutPropertiesFileGivesTheNoteAndTheDefaultHotLinks) {
    simlog::LoadBus("board 7440 bus=2 slot=5\n");
    Start();
    EXPECT_EQ(std::string(frame->GetWindowText()),
              "PCI Mode - Device Selected: Bus 02, Slot 05, Device ID 0B04, Vendor ID 1E6B");
    EXPECT_EQ(Pane(0), "Communicating through PCI Mode");
    EXPECT_EQ(Pane(2), "Communication Mode: PCI");
    ASSERT_EQ(MenuCount(), 5);
    EXPECT_EQ(frame->m_wndChipBar.GetResourceId(), UINT(IDR_7440BAR));
    EXPECT_EQ(theApp.m_nPropertiesLoadResult, PROPS_UNREADABLE);
    EXPECT_EQ(CSplashWnd::c_bNoPciDevice, FALSE);
    // No file: the list is empty, so the found devices lack entries.
    EXPECT_EQ(theApp.m_nStartupStatus, STARTUP_NO_PROPERTIES);
    EXPECT_TRUE(frame->GetKeltraDocument()->IsModified());
    // The Hot Links menu holds the six default programs after a separator.
    HMENU links = ::GetSubMenu(::GetMenu(frame->m_hWnd), 3);
    ASSERT_EQ(::GetMenuItemID(links, 0), UINT(ID_HOTLINKS));
    ASSERT_EQ(::GetMenuItemCount(links), 8);
    EXPECT_EQ(::GetMenuItemID(links, 1), 0u);
    char last[64] = "";
    ::GetMenuStringA(links, 7, last, sizeof last, MF_BYPOSITION);
    EXPECT_STREQ(last, "TVB Production Test");
    EXPECT_EQ(::GetMenuItemID(links, 7), UINT(ID_HOTLINK_FIRST + 5));
    PressKeyOnSplash();
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(Texts()[0], "Note: Unable to open the properties file \"Keltra.vek\".\n\nDefault "
                          "configuration information will be used.\n");
    // An empty list is no missing entry: no list of devices, no sheet.
    EXPECT_TRUE(frame->m_strPropertiesCaption.IsEmpty());
    EXPECT_TRUE(frame->m_pConsoleView->Variables().InWindow(
        frame->m_pConsoleView->Variables().Values().hbufVirtual, 1)); // PCI: HBuf mapped
}

TEST_F(Startup, FourDevicesWithAPartialFileListTheMissingOnesAndOpenTheSheet) {
    simlog::LoadDefaultBus();
    // A properties file with an entry for the 7440 only.
    {
        CKeltraDoc writer;
        CDeviceProperties entry = frametest::Board(0x0B04, CHIP_7440, 1, 11);
        theApp.m_DeviceProperties.AddTail(entry);
        ASSERT_TRUE(writer.SaveProperties("Keltra.vek"));
        theApp.m_DeviceProperties.RemoveAll();
    }
    Start();
    ASSERT_EQ(theApp.m_FoundDevices.GetCount(), 4);
    EXPECT_EQ(theApp.m_nPropertiesLoadResult, PROPS_MISSING_ENTRIES);
    EXPECT_EQ(theApp.m_nStartupStatus, STARTUP_MISSING_ENTRIES);
    EXPECT_TRUE(theApp.m_strPropertiesFile.IsEmpty()); // the start-up load counts as failed
    // The first device found is the IOP 730.
    EXPECT_EQ(std::string(frame->GetWindowText()),
              "PCI Mode - Device Selected: Bus 01, Slot 0A, Device ID 0730, Vendor ID 1E6B");
    EXPECT_EQ(Pane(2), "Communication Mode: PCI");
    EXPECT_EQ(frame->m_wndChipBar.GetResourceId(), UINT(IDR_IOP730BAR));
    char text[64] = "";
    ::GetMenuStringA(::GetMenu(frame->m_hWnd), 2, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "IOP7&30 Registers");
    // The splash goes by its timer this time; then the note and the sheet, which is cancelled.
    bool sheetShown = false;
    guitest::Companion user([&] {
        HWND sheet = guitest::WaitForWindowFromThread("Default Properties", 20000);
        sheetShown = sheet != nullptr;
        if (sheet) ::PostMessageA(sheet, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    frametest::WaitForSplashTimer();
    user.Join();
    EXPECT_TRUE(sheetShown);
    EXPECT_EQ(CSplashWnd::c_pSplashWnd, nullptr);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(Texts()[0],
              "Note: The following PCI device(s) do not have entries in the\ndevice properties "
              "list.  Please add their configuration in the\nProperties Window.\n\n"
              "  - Device ID:  0730 1e6b    [Bus: 01  Slot: 0A]\n"
              "  - Device ID:  0b02 1e6b    [Bus: 02  Slot: 04]\n"
              "  - Device ID:  0b05 1e6b    [Bus: 03  Slot: 05]\n\n");
    EXPECT_EQ(std::string(frame->m_strPropertiesCaption), "Default Properties");
}

TEST_F(Startup, RegistersTheDocumentTypeForTheUserAndKeepsTheRecentFiles) {
    simlog::LoadBus("# no boards\n");
    Start();
    char value[128] = "";
    LONG size = sizeof value;
    ASSERT_EQ(::RegQueryValueA(HKEY_CURRENT_USER, "Software\\Classes\\.VEK", value, &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(value, "Keltra.Document");
    size = sizeof value;
    ASSERT_EQ(
        ::RegQueryValueA(HKEY_CURRENT_USER, "Software\\Classes\\Keltra.Document", value, &size),
        ERROR_SUCCESS);
    EXPECT_STREQ(value, "Keltra Document");
    ASSERT_NE(theApp.m_pRecentFileList, nullptr);
    theApp.AddToRecentFileList("C:\\lab\\a.vek");
    EXPECT_EQ(theApp.GetProfileString("Recent File List", "File1"), "C:\\lab\\a.vek");
    // The File menu shows it when it opens.
    HMENU file = ::GetSubMenu(::GetMenu(frame->m_hWnd), 0);
    frame->SendMessage(WM_INITMENUPOPUP, WPARAM(file), 0);
    char text[128] = "";
    ::GetMenuStringA(file, ID_FILE_MRU_FILE1, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&1 C:\\lab\\a.vek");
}

TEST_F(Startup, AFileOnTheCommandLineIsLoadedInPlaceOfTheStartupFile) {
    simlog::LoadBus("board 7420 bus=4 slot=2\n");
    {
        CKeltraDoc writer;
        writer.m_HotLinks[0].m_strName = "From the command line";
        theApp.m_DeviceProperties.AddTail(frametest::Board(0x0B02, CHIP_7420, 4, 2));
        ASSERT_TRUE(writer.SaveProperties("cmdline.vek"));
        theApp.m_DeviceProperties.RemoveAll();
    }
    char line[] = "\"cmdline.vek\"";
    theApp.m_lpCmdLine = line;
    Start();
    theApp.m_lpCmdLine = nullptr;
    EXPECT_EQ(theApp.m_nPropertiesLoadResult, PROPS_OK);
    EXPECT_EQ(theApp.m_nStartupStatus, STARTUP_NONE);
    EXPECT_EQ(theApp.m_strPropertiesFile.Right(12), "\\cmdline.vek");
    EXPECT_EQ(frame->GetKeltraDocument()->m_HotLinks[0].m_strName, "From the command line");
    EXPECT_FALSE(frame->GetKeltraDocument()->IsModified());
    std::remove("cmdline.vek");
}

} // namespace
