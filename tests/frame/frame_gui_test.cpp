// The main frame on its own: titles, panes, chip menu and toolbar per chip, the command
// flags with the window registry, panes and views, Reset IOP, Properties caption.
#include "FrameFixture.h"
#include "AfxRes.h"
#include "SimLog.h"

#include <functional>
#include <map>
#include <memory>

namespace {

using frametest::Board;
using frametest::FrameTest;

// One row per chip: the board to simulate and the menu, toolbar resource and button count the
// frame must then show.
struct ChipCase {
    int chip;
    uint32_t deviceId;
    const char* menu; // null: no chip menu
    UINT bar;
    int buttons;
};

TEST_F(FrameTest, PciModeShowsTheChipMenuAndToolbarOfTheCurrentChip) {
    const ChipCase cases[] = {
        {CHIP_7420, 0x0B02, "VEK 74&20 Registers", IDR_7420BAR, 5},
        {CHIP_7440, 0x0B04, "VEK 74&40 Registers", IDR_7440BAR, 5},
        {CHIP_IOP730, 0x0730, "IOP7&30 Registers", IDR_IOP730BAR, 7},
        {CHIP_7460, 0x0B05, "VEK 74&60 Registers", IDR_7460BAR, 4},
        {CHIP_UNKNOWN, 0x1234, nullptr, IDR_7420BAR, 5},
    };
    for (const ChipCase& c : cases) {
        // Drops the board of the previous round, so that the list does not still hold another chip
        // when the new one is selected.
        theApp.m_FoundDevices.RemoveAll();
        UsePci({Board(c.deviceId, c.chip, 2, 5)});
        SCOPED_TRACE(c.chip);
        CString title;
        // Bus and slot take two digits and the device id four hex digits, so 0x0730 must appear as
        // 0730 with its leading zero.
        title.Format("PCI Mode - Device Selected: Bus 02, Slot 05, Device ID %04X, Vendor ID 1E6B",
                     c.deviceId);
        EXPECT_EQ(Title(), title.str());
        EXPECT_EQ(Pane(0), "Communicating through PCI Mode");
        EXPECT_EQ(Pane(2), "Communication Mode: PCI");
        EXPECT_EQ(std::string(frame->m_pConnectButton->GetWindowText()), "Connect to IOP");
        EXPECT_FALSE(frame->m_pTerminalView->IsWindowEnabled());
        // An unknown chip has no register menu, so the bar holds four menus instead of five and
        // Hot Links moves from index 3 to index 2.
        if (c.menu) {
            ASSERT_EQ(MenuCount(), 5);
            EXPECT_EQ(MenuText(2), c.menu);
            EXPECT_EQ(MenuText(3), "&Hot Links");
        } else {
            EXPECT_EQ(MenuCount(), 4);
            EXPECT_EQ(MenuText(2), "&Hot Links");
        }
        EXPECT_EQ(frame->m_wndChipBar.GetResourceId(), c.bar);
        EXPECT_EQ(frame->m_wndChipBar.GetCount(), c.buttons);
        // An unrecognised chip keeps the bar but none of its register windows can open.
        frame->UpdateControlBars();
        HWND bar = frame->m_wndChipBar.m_hWnd;
        TBBUTTON button = {};
        // The first button is asked for its command id, because the bars differ from chip to chip
        // and no single id would fit them all.
        ASSERT_TRUE(::SendMessageA(bar, TB_GETBUTTON, 0, LPARAM(&button)));
        EXPECT_EQ(::SendMessageA(bar, TB_ISBUTTONENABLED, WPARAM(button.idCommand), 0) != 0,
                  c.chip != CHIP_UNKNOWN);
    }
}

TEST_F(FrameTest, ScreenshotOfPciModeWith7440) {
    UsePci({Board(0x0B04, CHIP_7440, 1, 4), Board(0x0730, CHIP_IOP730, 2, 1)});
    // A fixed place and size keep the picture the same from run to run; the pump after it gives
    // the windows time to paint before the capture.
    frame->MoveWindow(40, 40, 900, 600);
    guitest::Pump(400);
    EXPECT_EQ(Pane(1), "Active Pane: Lower");
    EXPECT_FALSE(guitest::Screenshot(frame->m_hWnd, "frame_pci_7440").empty());
}

// ---------------------------------------------------------------------- window registry

// A minimal tool window: a popup that reports its closing to the frame, as tool windows do.
class CTestToolWindow : public CWnd {
public:
    // Set by a test to make Create fail before a window exists.
    static bool s_failCreate;
    // Counts the windows really made, which tells a second creation from an existing window being
    // brought forward.
    static int s_created;
    CTestToolWindow(CMainFrame* frame, int type) : m_pFrame(frame), m_nType(type) {}
    // On failure the object reports itself closed and deletes itself, so after FALSE the caller
    // must not use it again. On success PostNcDestroy deletes it later.
    BOOL Create() {
        if (s_failCreate) {
            m_pFrame->WindowClosed(m_nType, 2);
            delete this;
            return FALSE;
        }
        ++s_created;
        return CreateEx(0, RegisterFrameworkClass(), "Test tool window", WS_POPUP | WS_VISIBLE, 10,
                        10, 200, 100, m_pFrame->m_hWnd, nullptr);
    }
    // Tells the frame first, while the object is still valid. DestroyWindow leads to PostNcDestroy
    // and so to the delete, and the object is gone when this returns.
    void Close(int reason = 2) {
        m_pFrame->WindowClosed(m_nType, reason);
        DestroyWindow();
    }

protected:
    // The window owns itself: it has to be created with new, and whoever holds a pointer must not
    // delete it.
    void PostNcDestroy() override { delete this; }
    CMainFrame* m_pFrame;
    int m_nType;
};
bool CTestToolWindow::s_failCreate = false;
int CTestToolWindow::s_created = 0;

// Follows the pattern of an opener: an occupied slot means activation and TRUE, a free one means a
// new window whose pointer goes into the slot.
BOOL OpenTestWindow(CMainFrame* f, int type) {
    ToolWindowSlot* slot = f->GetToolWindowSlot(type);
    if (slot->m_pWindow) {
        f->ActivateToolWindow(static_cast<CWnd*>(slot->m_pWindow));
        return TRUE;
    }
    auto* w = new CTestToolWindow(f, type);
    // The slot is filled before Create, because Create can already call the frame back through
    // WindowClosed, which works on this type's slot.
    slot->m_pWindow = static_cast<CWnd*>(w);
    if (w->Create()) return TRUE;
    // A failed Create has deleted w, so just its address is compared. The slot is emptied if it
    // still holds that address and left alone if it has been changed meanwhile.
    if (slot->m_pWindow == static_cast<CWnd*>(w)) slot->m_pWindow = nullptr;
    return FALSE;
}

// Replaces the real tool windows by test windows, so that the frame's commands, slots and flags
// can be followed without the windows' own contents.
class Registry : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // Seven window types get the test opener; the others keep theirs. Setting an opener
        // returns the former one, which is stored by type for TearDown.
        for (int t :
             {int(WT_SELECT_DEVICE), int(WT_DOWNLOAD), int(WT_7440_PCI_CONFIG),
              int(WT_7420_MSG_QUEUE), int(WT_IOP730_CPU), int(WT_MEMORY), int(WT_7440_EEPROM)})
            old[t] = CMainFrame::SetToolWindowOpener(t, &OpenTestWindow);
        CTestToolWindow::s_failCreate = false;
        CTestToolWindow::s_created = 0;
    }
    // Windows go first, while the frame they report to still exists. The openers are static and
    // would otherwise carry over into other tests.
    void TearDown() override {
        for (int t = WT_FIRST; t <= WT_LAST; ++t)
            if (auto* w = Window(t)) w->Close();
        for (auto& o : old)
            CMainFrame::SetToolWindowOpener(o.first, o.second);
        FrameTest::TearDown();
    }
    // Null stands both for a type without a slot and for a free slot. The cast is unchecked, so it
    // holds just for windows that OpenTestWindow made: a test should open only the types replaced
    // in SetUp.
    CTestToolWindow* Window(int type) const {
        ToolWindowSlot* s = frame->GetToolWindowSlot(type);
        return s ? static_cast<CTestToolWindow*>(static_cast<CWnd*>(s->m_pWindow)) : nullptr;
    }
    // Notification code 0 with a null lParam is what a menu choice sends, so the command takes the
    // same route as one picked by the user.
    void Command(UINT id) { frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    std::map<int, ToolWindowOpener> old;
};

// The six command groups: connect, select, download, reset, memory, properties.
std::string CommandFlags(FrameTest* t, std::function<bool(UINT)> enabled) {
    std::string s;
    // Gives nine digits in this order. After the six groups come serial EEPROM, 7440 PCI
    // configuration and the IOP730 CPU window, so "000000110" means that only the first two of
    // these three are enabled.
    for (UINT id : {ID_CONNECT, ID_SELECT_DEVICE, ID_DOWNLOAD, ID_RESET_IOP, ID_MEMORY,
                    ID_PROPERTIES, ID_SERIAL_EEPROM, ID_7440_PCI_CONFIG, ID_IOP730_CPU})
        s += enabled(id) ? '1' : '0';
    (void)t;
    return s;
}

TEST_F(Registry, CommandsFollowTheOpenWindows) {
    UsePci({Board(0x0B04, CHIP_7440, 1, 4)});
    auto flags = [&] { return CommandFlags(this, [&](UINT id) { return Enabled(id); }); };
    // The last digit is 0 because the CPU window belongs to serial mode and this frame is in PCI
    // mode.
    EXPECT_EQ(flags(), "111111110");

    Command(ID_7440_PCI_CONFIG);
    ASSERT_NE(Window(WT_7440_PCI_CONFIG), nullptr);
    EXPECT_EQ(flags(), "000000110"); // register commands stay, the rest waits
    Command(ID_7440_PCI_CONFIG);     // brought forward, not a second one
    EXPECT_EQ(CTestToolWindow::s_created, 1);

    // Both message-queue commands share window type 8.
    Command(ID_7420_MSG_QUEUE);
    // The previous command has already filled the shared slot, so this one just brings that window
    // forward. The count goes from 1 to 2, not to 3.
    Command(ID_7440_MSG_QUEUE);
    EXPECT_EQ(CTestToolWindow::s_created, 2);

    // Closing one of two windows gives no command back. The flags return when the last window
    // closes, so the frame has to follow what is still open rather than react to each closing
    // alone.
    Window(WT_7440_PCI_CONFIG)->Close();
    EXPECT_EQ(Window(WT_7440_PCI_CONFIG), nullptr);
    EXPECT_EQ(flags(), "000000110"); // the message queue window is still open
    Window(WT_7420_MSG_QUEUE)->Close();
    EXPECT_EQ(flags(), "111111110");
}

TEST_F(Registry, SelectAndDownloadLeaveOnlyTheirOwnCommand) {
    UsePci({Board(0x0B04, CHIP_7440, 1, 4)});
    auto flags = [&] { return CommandFlags(this, [&](UINT id) { return Enabled(id); }); };
    // Unlike a register window, this one also turns off the register commands; just its own digit,
    // the second, stays 1.
    Command(ID_SELECT_DEVICE);
    EXPECT_EQ(flags(), "010000000");
    Window(WT_SELECT_DEVICE)->Close(1);
    EXPECT_EQ(flags(), "111111110");

    Command(ID_DOWNLOAD);
    EXPECT_EQ(flags(), "001000000");
    // The variables are refreshed while the window is open, so the stale state seen after Close
    // can come only from the closing.
    frame->m_pConsoleView->Variables().Refresh();
    EXPECT_FALSE(frame->m_pConsoleView->Variables().IsStale());
    Window(WT_DOWNLOAD)->Close();
    EXPECT_TRUE(frame->m_pConsoleView->Variables().IsStale()); // console variables are stale
    EXPECT_EQ(flags(), "111111110");
}

TEST_F(Registry, FailedCreationChangesNothing) {
    UsePci({Board(0x0B04, CHIP_7440, 1, 4)});
    CTestToolWindow::s_failCreate = true;
    // The flags are compared after each command, one from each kind of window, so a state left
    // wrong by one failure cannot be hidden by the next.
    for (UINT id : {ID_7440_PCI_CONFIG, ID_SELECT_DEVICE, ID_MEMORY}) {
        Command(id);
        EXPECT_EQ(CommandFlags(this, [&](UINT c) { return Enabled(c); }), "111111110") << id;
    }
    // A slot still counted as open would keep commands off although there is no window left to
    // close.
    EXPECT_FALSE(frame->m_Registry.AnyOpen());
}

// The frame's command range takes only the commands its tables know; the others go on to
// the view, the document and the application as before.
TEST_F(Registry, CommandsTheTablesDoNotKnowGoOnToTheApplication) {
    UsePci({Board(0x0730, CHIP_IOP730, 1, 4)});
    bool aboutShown = false;
    // The About box is modal and Command does not return while it is up, so the helper that closes
    // it has to be started beforehand.
    guitest::Companion user([&] {
        HWND dlg = guitest::WaitForWindowFromThread("About Keltra");
        // No dialog came up in time: the flag stays false and the check after Join reports it.
        if (!dlg) return;
        aboutShown = true;
        ::PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    Command(ID_APP_ABOUT);
    // Waits for the helper to finish before its flag is read.
    user.Join();
    EXPECT_TRUE(aboutShown) << "the frame swallowed the application's command";
    EXPECT_FALSE(frame->m_Registry.AnyOpen());

    // A command with a flag gets it; one without is left to the others.
    EXPECT_TRUE(Enabled(ID_IOP730_PCI_CONFIG));
    EXPECT_FALSE(Enabled(ID_IOP730_CPU)); // a PCI-mode frame: the CPU window is serial only
    // An id well beyond the first recent-file command, which the frame's tables do not hold.
    // m_bHandled must stay FALSE, the sign that the frame left the update to others.
    CCmdUI ui;
    ui.m_nID = ID_FILE_MRU_FILE1 + 40;
    frame->OnCmdMsg(ui.m_nID, 0, &ui);
    EXPECT_FALSE(ui.m_bHandled);
}

TEST_F(Registry, CpuWindowKeepsCommandsOffUntilItCloses) {
    UsePci({Board(0x0730, CHIP_IOP730, 1, 10)});
    theApp.m_nConnectionMode = MODE_SERIAL; // the CPU window is a serial-mode window
    // UsePci set the flags for PCI mode. After the mode is changed by hand both groups, the
    // general and the register commands, have to be set again.
    frame->SetCommandItems(MODE_SERIAL);
    frame->SetRegisterItems(MODE_SERIAL);
    Command(ID_IOP730_CPU);
    // Opens and closes a second window while the CPU window is up. Its closing must not enable
    // Connect as long as the CPU window remains.
    Command(ID_7440_PCI_CONFIG);
    Window(WT_7440_PCI_CONFIG)->Close();
    EXPECT_FALSE(Enabled(ID_CONNECT));
    Window(WT_IOP730_CPU)->Close();
    // Serial mode: select device and properties stay off.
    EXPECT_EQ(CommandFlags(this, [&](UINT c) { return Enabled(c); }), "101110111");
}

TEST_F(Registry, SerialEepromByChipTypeAndThePresenceWarning) {
    UsePci({Board(0x0B04, CHIP_7440, 1, 4)});
    guitest::MessageBoxRecorder boxes;
    boxes.Answer(IDNO);
    // No device is open (no handle): the chip reports no EEPROM; No opens nothing.
    EXPECT_FALSE(frame->OnSerialEeprom());
    // There is exactly one warning, and No ends the attempt, so the editor's slot stays empty.
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].type, UINT(MB_YESNO | MB_ICONSTOP));
    EXPECT_NE(boxes.calls[0].text.Find("WARNING: The VEK Chip reports no EEPROM present"), -1);
    EXPECT_EQ(Window(WT_7440_EEPROM), nullptr);
    // The same call with Yes goes on despite the warning; the open editor then holds back Connect
    // like other tool windows.
    boxes.Answer(IDYES);
    EXPECT_TRUE(frame->OnSerialEeprom());
    EXPECT_NE(Window(WT_7440_EEPROM), nullptr);
    EXPECT_FALSE(Enabled(ID_CONNECT));
    Window(WT_7440_EEPROM)->Close();

    // Offline editing (no device): the chip comes from the message, no warning.
    theApp.m_nConnectionMode = MODE_NONE;
    // Forgets the two earlier warnings, so that an empty list afterwards means no new one was
    // shown.
    boxes.calls.clear();
    frame->SendMessage(WM_EDIT_EEPROM_OFFLINE, CHIP_7440);
    EXPECT_TRUE(boxes.calls.empty());
    EXPECT_NE(Window(WT_7440_EEPROM), nullptr);
    // The chip type from wParam is stored in the current device, the same place where the last
    // part of this test sets CHIP_UNKNOWN before calling OnSerialEeprom.
    EXPECT_EQ(theApp.m_CurrentDevice.m_nChipType, uint32_t(CHIP_7440));
    // A chip type that has no editor changes nothing.
    Window(WT_7440_EEPROM)->Close();
    theApp.m_CurrentDevice.m_nChipType = CHIP_UNKNOWN;
    // FALSE and an empty registry belong together here: a refused command must not leave a window
    // type marked as open.
    EXPECT_FALSE(frame->OnSerialEeprom());
    EXPECT_FALSE(frame->m_Registry.AnyOpen());
}

TEST_F(FrameTest, ToolbarButtonsAndConnectButtonFollowTheFlags) {
    UsePci({Board(0x0B05, CHIP_7460, 3, 5)});
    // Brings the toolbar buttons in line with the flags, so it has to run before their states are
    // read.
    frame->UpdateControlBars();
    HWND bar = frame->m_wndCommandBar.m_hWnd;
    EXPECT_FALSE(::SendMessageA(bar, TB_ISBUTTONENABLED, ID_DOWNLOAD, 0)); // never for the 7460
    EXPECT_TRUE(::SendMessageA(bar, TB_ISBUTTONENABLED, ID_RESET_IOP, 0));
    EXPECT_TRUE(frame->m_pConnectButton->IsWindowEnabled());
    // The 7460 commands have no flag: enabled while shown.
    EXPECT_TRUE(
        ::SendMessageA(frame->m_wndChipBar.m_hWnd, TB_ISBUTTONENABLED, ID_7460_RUN_TIME, 0));
    // The bar and the Connect button are checked right after this, with no call to
    // UpdateControlBars between: the change must show at once.
    frame->DisableAllCommands();
    EXPECT_FALSE(::SendMessageA(bar, TB_ISBUTTONENABLED, ID_RESET_IOP, 0));
    EXPECT_FALSE(frame->m_pConnectButton->IsWindowEnabled());
    // A menu shows the same states when it opens.
    HMENU command = ::GetSubMenu(::GetMenu(frame->m_hWnd), 1);
    // Windows sends this message before a popup appears; sending it by hand updates the items
    // without opening the menu. The 1 is the popup's position in the menu bar.
    frame->SendMessage(WM_INITMENUPOPUP, WPARAM(command), 1);
    EXPECT_TRUE(::GetMenuState(command, ID_PROPERTIES, MF_BYCOMMAND) & MF_GRAYED);
    // Without a connection Properties is available again, while Select Device stays grey.
    frame->SetConnectionMode(MODE_NONE);
    frame->SendMessage(WM_INITMENUPOPUP, WPARAM(command), 1);
    EXPECT_FALSE(::GetMenuState(command, ID_PROPERTIES, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(::GetMenuState(command, ID_SELECT_DEVICE, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(FrameTest, FlyByHelpShowsThePromptAndGivesThePaneBack) {
    UsePci({Board(0x0B04, CHIP_7440, 1, 4)});
    HMENU command = ::GetSubMenu(::GetMenu(frame->m_hWnd), 1);
    // Sends what Windows sends when the highlight moves over a menu item, so no menu has to be
    // opened on screen.
    frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_RESET_IOP, MF_HILITE), LPARAM(command));
    EXPECT_EQ(Pane(0), "Reset the IOP");
    // For an item that opens a popup the low word is its position, not a command id. The 1 must
    // not be looked up as a command, and the pane goes back to its normal text.
    frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(1, MF_POPUP | MF_HILITE),
                       LPARAM(::GetMenu(frame->m_hWnd)));
    EXPECT_EQ(Pane(0), "Communicating through PCI Mode");
    // Puts up another prompt first, so the closing message that follows has something to take
    // down.
    frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_MEMORY, MF_HILITE), LPARAM(command));
    frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0); // the menu closed
    EXPECT_EQ(Pane(0), "Communicating through PCI Mode");

    // The chip bar has fly-by help; the command bar only tool tips.
    auto hover = [&](CToolBarEx& bar, UINT id, DWORD flags) {
        // Builds the notification a toolbar sends to its parent. The control id is read from the
        // bar itself, so that the frame can tell the two bars apart.
        NMTBHOTITEM hot = {};
        hot.hdr.hwndFrom = bar.m_hWnd;
        hot.hdr.idFrom = UINT_PTR(::GetDlgCtrlID(bar.m_hWnd));
        hot.hdr.code = TBN_HOTITEMCHANGE;
        hot.idNew = int(id);
        hot.dwFlags = flags;
        frame->SendMessage(WM_NOTIFY, hot.hdr.idFrom, LPARAM(&hot));
    };
    hover(frame->m_wndChipBar, ID_7440_DMA, HICF_MOUSE | HICF_ENTERING);
    EXPECT_EQ(Pane(0), "7440 DMA registers");
    hover(frame->m_wndChipBar, ID_7440_DMA, HICF_MOUSE | HICF_LEAVING);
    EXPECT_EQ(Pane(0), "Communicating through PCI Mode");
    // Same notification from the other bar: the pane must keep its text.
    hover(frame->m_wndCommandBar, ID_DOWNLOAD, HICF_MOUSE | HICF_ENTERING);
    EXPECT_EQ(Pane(0), "Communicating through PCI Mode");
}

// ---------------------------------------------------------------- panes, views and commands

TEST_F(FrameTest, PanesReportActivationAndTheTerminalGreysInPciMode) {
    UsePci({Board(0x0B04, CHIP_7440, 1, 4)});
    // Lets the waiting messages run before the pane is read; the same is done after each change of
    // view below.
    guitest::Pump(50);
    EXPECT_EQ(Pane(1), "Active Pane: Lower");
    EXPECT_EQ(frame->GetActiveView(), frame->m_pConsoleView);
    frame->SetActiveView(frame->m_pTerminalView);
    guitest::Pump(50);
    EXPECT_EQ(Pane(1), "Active Pane: Upper");
    frame->SetActiveView(frame->m_pConsoleView);
    guitest::Pump(50);
    EXPECT_EQ(Pane(1), "Active Pane: Lower");
    EXPECT_EQ(g_pConsoleView, frame->m_pConsoleView);

    EXPECT_FALSE(frame->m_pTerminalView->IsWindowEnabled());
    // The terminal can be switched by its own messages independently of the mode: it is enabled
    // here although the frame is still in PCI mode.
    frame->m_pTerminalView->SendMessage(WM_TERMINAL_ENABLE);
    EXPECT_TRUE(frame->m_pTerminalView->IsWindowEnabled());
    frame->m_pTerminalView->SendMessage(WM_TERMINAL_DISABLE);
    EXPECT_FALSE(frame->m_pTerminalView->IsWindowEnabled());

    // The splitter puts the terminal above the console.
    RECT upper, lower;
    frame->m_pTerminalView->GetWindowRect(&upper);
    frame->m_pConsoleView->GetWindowRect(&lower);
    // Less than top + 1 means that the panes may touch but not overlap.
    EXPECT_LT(upper.bottom, lower.top + 1);
    // More than 50 pixels each, so neither pane has been squeezed to almost nothing by the
    // splitter.
    EXPECT_GT(upper.bottom - upper.top, 50);
    EXPECT_GT(lower.bottom - lower.top, 50);
}

TEST_F(FrameTest, SerialModeTexts) {
    UsePci({Board(0x0730, CHIP_IOP730, 1, 10)});
    // The mode is kept in theApp and the frame is told separately; a test that changes it does
    // both so that they agree.
    theApp.m_nConnectionMode = MODE_SERIAL;
    frame->SetConnectionMode(MODE_SERIAL);
    // The serial title names the device by its ids and leaves out bus and slot.
    EXPECT_EQ(Title(), "Serial Mode - Connected to: Device ID: 0730,  Vendor ID: 1E6B");
    EXPECT_EQ(std::string(frame->m_pConnectButton->GetWindowText()), "Disconnect from IOP");
    EXPECT_EQ(Pane(0), "Communicating through Serial Mode");
    EXPECT_EQ(Pane(2), "Communication Mode: Serial");
    EXPECT_TRUE(frame->m_pTerminalView->IsWindowEnabled());
    EXPECT_EQ(frame->m_pConsoleView->Variables().Values().hbufVirtual, 0xFFFFFFFFu); // no PCI
    // A value that is no mode changes nothing.
    frame->SetConnectionMode(7);
    EXPECT_EQ(Pane(2), "Communication Mode: Serial");
}

TEST_F(FrameTest, SerialDisconnectReopensTheDeviceOrRunsWithoutOne) {
    // The simulated bus has one board, at bus 2, slot 5. The list below names a second one at 9/9
    // that is not on the bus, so opening it again must fail.
    simlog::LoadBus("board 7440 bus=2 slot=5\n");
    UsePci({Board(0x0B04, CHIP_7440, 2, 5), Board(0x0B04, CHIP_7440, 9, 9)});
    guitest::MessageBoxRecorder boxes;
    for (BYTE index : {0, 1}) {
        SCOPED_TRACE(int(index));
        // Both rounds start as a serial session, with the mode and the access object set; the
        // index decides whether the device behind it can be opened again.
        theApp.m_nCurrentDevice = index;
        theApp.m_nConnectionMode = MODE_SERIAL;
        theApp.m_pDeviceAccess = &theApp.m_SerialAccess;
        frame->SetConnectionMode(MODE_SERIAL);
        // Called while in serial mode, this disconnects. It returns TRUE in both rounds, so the
        // outcome has to be read from the mode and the title.
        EXPECT_TRUE(frame->OnConnectSerial());
        MSG msg;
        // Takes the message out of the queue as well as finding it. Left there, it would be
        // handled later and bring up the modal Select an Option dialog with nobody to answer it.
        const bool offered = ::PeekMessageA(&msg, frame->m_hWnd, WM_STARTUP_STATUS,
                                            WM_STARTUP_STATUS, PM_REMOVE) != FALSE;
        if (index == 0) {
            EXPECT_EQ(theApp.m_nConnectionMode, MODE_PCI);
            EXPECT_EQ(Title().find("PCI Mode - Device Selected: Bus 02, Slot 05"), 0u);
            EXPECT_FALSE(offered);
            EXPECT_TRUE(boxes.calls.empty());
        } else {
            // The device cannot be opened again: no PCI mode without a device.
            EXPECT_EQ(theApp.m_nConnectionMode, MODE_NONE);
            // The serial access object must not stay in use after the disconnect when there is no
            // device to replace it.
            EXPECT_EQ(static_cast<CDeviceAccess*>(theApp.m_pDeviceAccess), nullptr);
            EXPECT_EQ(Title(), "Keltra - No device connected");
            EXPECT_FALSE(Enabled(ID_SELECT_DEVICE));
            EXPECT_FALSE(Enabled(ID_7440_PCI_CONFIG));
            ASSERT_TRUE(offered); // the options come back
            EXPECT_EQ(msg.lParam, LPARAM(STARTUP_NO_DEVICE));
            ASSERT_EQ(boxes.calls.size(), 1u);
            EXPECT_EQ(boxes.calls[0].text.Find("ERROR: Unable to open device: Bus 09, Slot 09"), 0);
        }
    }
    // The first round opened a real handle in the simulation. It is closed here and set to 0, so
    // that later code does not take it for an open device.
    if (theApp.m_hDevice) VekPciDeviceClose(theApp.m_hDevice);
    theApp.m_hDevice = 0;
}

// Stands in for the way to the device: it returns the chosen result and counts the calls, which
// shows that the frame relies on this object alone for the reset.
class FakeAccess : public CDeviceAccess {
public:
    BOOL result = FALSE;
    int calls = 0;
    BOOL ResetIop(VEK_HANDLE, BOOL hold) override {
        ++calls;
        // The frame must ask for a plain reset, without holding the IOP in it.
        EXPECT_FALSE(hold);
        return result;
    }
};

TEST_F(FrameTest, ResetIopGoesThroughTheDeviceAccessObject) {
    UsePci({Board(0x0B04, CHIP_7440, 1, 4)});
    FakeAccess fake;
    theApp.m_pDeviceAccess = &fake;
    guitest::MessageBoxRecorder boxes;
    frame->SendMessage(WM_COMMAND, ID_RESET_IOP);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, "ERROR: Unknown VEK Chip type - unable to reset IOP.");
    // The second reset succeeds, so the number of boxes stays at 1 while the calls reach 2.
    fake.result = TRUE;
    frame->SendMessage(WM_COMMAND, ID_RESET_IOP);
    EXPECT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(fake.calls, 2);
    // The fake lives on this function's stack, so the global pointer must be cleared before the
    // test returns.
    theApp.m_pDeviceAccess = nullptr;
}

TEST_F(FrameTest, PropertiesCaptionNamesTheFile) {
    // The sheet comes up with the caption and goes with Cancel.
    auto cancelSheet = [](const char* caption, bool* shown) {
        // Makes a job for the helper that copies both pointers. The caption and the flag therefore
        // have to live until the helper has ended.
        return [caption, shown] {
            HWND sheet = guitest::WaitForWindowFromThread(caption);
            *shown = sheet != nullptr;
            if (sheet) ::PostMessageA(sheet, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        };
    };
    bool shown = false;
    {
        // The helper is started before the command because the sheet is modal. The inner block
        // ends its life before the flag is checked.
        guitest::Companion user(cancelSheet("Default Properties", &shown));
        frame->SendMessage(WM_COMMAND, ID_PROPERTIES);
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(std::string(frame->m_strPropertiesCaption), "Default Properties");
    // The caption shows just the file name, so the folder must be cut off: C:\boards\lab.vek
    // becomes lab.vek.
    theApp.m_strPropertiesFile = "C:\\boards\\lab.vek";
    // Still true from the first sheet, and would hide a second one that did not appear.
    shown = false;
    {
        guitest::Companion user(cancelSheet("Properties from File: lab.vek", &shown));
        frame->SendMessage(WM_COMMAND, ID_PROPERTIES);
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(std::string(frame->m_strPropertiesCaption), "Properties from File: lab.vek");
    // Applied properties mark the document once a page has changed something.
    frame->SendMessage(WM_PROPERTIES_APPLIED);
    // Nothing has been changed yet, so applying alone must not make the document ask to be saved.
    EXPECT_FALSE(doc->IsModified());
    theApp.m_bPropertiesChanged = TRUE;
    // Now that m_bPropertiesChanged is set, the same message marks the document.
    EXPECT_EQ(frame->SendMessage(WM_PROPERTIES_APPLIED), 1);
    EXPECT_TRUE(doc->IsModified());
}

// ------------------------------------------------------------------- start-up report, splash

TEST_F(FrameTest, StartupReportNotesByLoadResult) {
    // The load result decides which note is shown, while the status chooses what follows. Missing
    // entries give no note here, and neither does an unreadable file when there is no device.
    struct Case {
        BOOL noPci;
        int load;
        int status;
        const char* note; // expected start of the first box, or null for none
    } cases[] = {
        {FALSE, PROPS_BAD_VERSION, STARTUP_NONE,
         "Note: Unable to open the properties file "
         "\"Keltra.vek\".\n\nFile version is incorrect."},
        {FALSE, PROPS_CORRUPT, STARTUP_NONE,
         "Note: Unable to open the properties file "
         "\"Keltra.vek\".\n\nFile is invalid or corrupt."},
        {FALSE, PROPS_NO_MEMORY, STARTUP_NONE,
         "Note: Unable to open the properties file "
         "\"Keltra.vek\".\n\nDefault configuration"},
        {FALSE, PROPS_OK, STARTUP_NONE, nullptr},
        {FALSE, PROPS_MISSING_ENTRIES, STARTUP_NO_PROPERTIES, nullptr},
        {TRUE, PROPS_UNREADABLE, STARTUP_NO_DEVICE, nullptr},
    };
    for (const Case& c : cases) {
        guitest::MessageBoxRecorder boxes;
        // These two results are read from theApp, so they must be in place before the status
        // message is sent.
        theApp.m_bNoPciDevice = c.noPci;
        theApp.m_nPropertiesLoadResult = c.load;
        // Without a device Select an Option comes up; Edit Values (with a chip) ends it.
        std::unique_ptr<guitest::Companion> user;
        // Just the case without a device brings up a modal dialog. The message does not return
        // until that is answered, so the helper must be running before it is sent.
        if (c.status == STARTUP_NO_DEVICE)
            user = std::make_unique<guitest::Companion>([] {
                // The chip is chosen with a sent message, which is complete when it returns; the
                // button press is then posted, so the chip is set before Edit Values is handled.
                HWND dlg = guitest::WaitForWindowFromThread("Select an Option");
                if (!dlg) return;
                ::SendDlgItemMessageA(dlg, IDC_SELECT_CHIP, CB_SETCURSEL, 0, 0);
                ::PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_EDIT_VALUES, BN_CLICKED), 0);
            });
        frame->SendMessage(WM_STARTUP_STATUS, c.noPci, c.status);
        if (user) user->Join();
        if (c.note) {
            ASSERT_EQ(boxes.calls.size(), 1u) << c.load;
            // Position 0 means that the box begins with the note; what follows it is left open.
            EXPECT_EQ(boxes.calls[0].text.Find(c.note), 0) << c.load;
        } else {
            EXPECT_TRUE(boxes.calls.empty()) << c.load;
        }
    }
}

TEST_F(FrameTest, SplashReportsOnlyOnceTheResultsAreKnown) {
    CSplashWnd::EnableSplashScreen(TRUE);
    guitest::MessageBoxRecorder boxes;
    // The results are already in theApp, but the splash has not been told. That order is what the
    // test is about.
    theApp.m_bNoPciDevice = FALSE;
    theApp.m_nPropertiesLoadResult = PROPS_CORRUPT;
    CSplashWnd::ShowSplashScreen(frame);
    ASSERT_NE(CSplashWnd::c_pSplashWnd, nullptr);
    RECT r;
    CSplashWnd::c_pSplashWnd->GetWindowRect(&r);
    EXPECT_EQ(r.right - r.left, 560);
    EXPECT_EQ(r.bottom - r.top, 320);
    // 100 is neither TRUE nor FALSE: it marks that the result of the device search is not yet
    // known.
    EXPECT_EQ(CSplashWnd::c_bNoPciDevice, 100);
    // The timer ends before the results are in (a message box during the scan): no report.
    frametest::WaitForSplashTimer();
    // The window is gone but the report is held back, as it would otherwise rest on results nobody
    // has delivered.
    EXPECT_EQ(CSplashWnd::c_pSplashWnd, nullptr);
    EXPECT_TRUE(boxes.calls.empty());
    // With the splash already closed, the arrival of the results must set off the report by
    // itself. The pump lets it run.
    CSplashWnd::SetStartupResult(FALSE, STARTUP_NONE);
    guitest::Pump(100);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_NE(boxes.calls[0].text.Find("File is invalid or corrupt."), -1);
    // The console refreshed its variables (no connection here: HBuf is not mapped).
    EXPECT_EQ(frame->m_pConsoleView->Variables().Values().hbufVirtual, 0xFFFFFFFFu);
}

TEST_F(FrameTest, SplashSwallowsTheFirstPressAndShowsTheNoDeviceText) {
    CSplashWnd::EnableSplashScreen(TRUE);
    CSplashWnd::ShowSplashScreen(frame);
    ASSERT_NE(CSplashWnd::c_pSplashWnd, nullptr);
    // Given while the splash is still up, so that the text for a missing device can be painted
    // before the picture is taken.
    CSplashWnd::SetStartupResult(TRUE, STARTUP_NONE);
    guitest::Pump(100);
    EXPECT_FALSE(guitest::Screenshot(CSplashWnd::c_pSplashWnd->m_hWnd, "splash_no_device").empty());
    // A press that is not a key or a button goes on; a mouse press is consumed.
    MSG move = {CSplashWnd::c_pSplashWnd->m_hWnd, WM_MOUSEMOVE, 0, 0, 0, {0, 0}};
    EXPECT_FALSE(theApp.PreTranslateMessage(&move));
    // Aimed at the console, not at the splash: a press meant for another window of the program
    // also closes the splash and goes no further.
    MSG click = {frame->m_pConsoleView->m_hWnd, WM_LBUTTONDOWN, 0, 0, 0, {0, 0}};
    EXPECT_TRUE(theApp.PreTranslateMessage(&click));
    EXPECT_EQ(CSplashWnd::c_pSplashWnd, nullptr);
    guitest::Pump(50);
    EXPECT_EQ(frame->m_pConsoleView->Variables().Values().hbufVirtual, 0xFFFFFFFFu); // no PCI
    // Once the splash is gone the filter has to let keys through, or the program would lose its
    // input.
    MSG key = {frame->m_hWnd, WM_KEYDOWN, VK_SPACE, 0, 0, {0, 0}};
    EXPECT_FALSE(CSplashWnd::PreTranslateAppMessage(&key)); // no splash any more
}

// A control's notification code 1 (a combo's or list's selection change) reaches its own entry;
// code 1 without a control is an accelerator and reaches the command's entry.
class CodeOneTarget : public CWnd {
public:
    // One counter per entry, so a message that reached the wrong one, or both, is noticed.
    int selChanges = 0, commands = 0;
    void OnSelChange() { ++selChanges; }
    void OnMenuCommand() { ++commands; }
    DECLARE_MESSAGE_MAP()
};
// Both entries use id 1234. CBN_SELCHANGE has the value 1, the same code an accelerator carries,
// so id and code alone cannot tell them apart; whether lParam holds a control must decide.
BEGIN_MESSAGE_MAP(CodeOneTarget, CWnd)
ON_CBN_SELCHANGE(1234, &CodeOneTarget::OnSelChange)
ON_COMMAND(1234, &CodeOneTarget::OnMenuCommand)
END_MESSAGE_MAP()

TEST(CommandRouting, CodeOneIsASelectionChangeFromAControlAndAnAcceleratorOtherwise) {
    CodeOneTarget t;
    // A real combo box gives lParam a valid window handle. It has no parent and is not shown, and
    // t needs no window because OnCommand is called directly.
    HWND combo = ::CreateWindowExA(0, "COMBOBOX", "", CBS_DROPDOWNLIST, 0, 0, 10, 10, nullptr,
                                   nullptr, nullptr, nullptr);
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(t.OnCommand(MAKEWPARAM(1234, CBN_SELCHANGE), LPARAM(combo)));
    EXPECT_EQ(t.selChanges, 1);
    EXPECT_EQ(t.commands, 0);
    // The same id and code with a null lParam: the command entry must now run, and the selection
    // count must stay at 1.
    EXPECT_TRUE(t.OnCommand(MAKEWPARAM(1234, 1), 0));
    EXPECT_EQ(t.commands, 1);
    EXPECT_EQ(t.selChanges, 1);
    ::DestroyWindow(combo);
}

} // namespace
