// The messaging queue windows opened the way the user opens them: the running frame's chip
// menu and chip toolbar, on the simulated boards; closing them tells the frame.
#include "FrameFixture.h"

#include <string>
#include <vector>

#include "C7420MsgQueueDlg.h"
#include "C7420PciConfigDlg.h"
#include "C7440PciConfigDlg.h"
#include "AfxRes.h"
#include "ApplyWindow.h"
#include "CIop730MsgQueueDlg.h"
#include "SimLog.h"

namespace {

using Lines = std::vector<std::string>;

// The blocks cover 30h to 37h and C0h to EBh. Both bridges are expected to make these same two
// reads.
const Lines kRead7420 = {"RegisterReadAll 30 8", "RegisterReadAll C0 2C"};
const Lines kReadIop = {"RegisterReadAll 0 2C", "RegisterReadAll 30 8", "RegisterReadAll 50 8"};

// Keeps the lines that begin with "Register", reads and writes alike, in the order they were made.
// Configuration space accesses are dropped, so tests about those go to the log themselves.
Lines RegisterCalls() {
    Lines out;
    for (const auto& l : simlog::Lines())
        if (l.rfind("Register", 0) == 0) out.push_back(l);
    return out;
}

// Adds a simulated board to the running frame. A test picks a board, gives a command through the
// menu or the toolbar, and then asks the frame's slot for that window type which window is open.
class FrameOpensWindow : public frametest::FrameTest {
protected:
    // A test that stops at a failed assertion can leave a window open. The listed ones are
    // destroyed first, while the device handle is still valid, and the base class takes the frame
    // down last.
    void TearDown() override {
        for (int t : {int(WT_7420_MSG_QUEUE), int(WT_IOP730_MSG_QUEUE), int(WT_7420_PCI_CONFIG),
                      int(WT_7440_PCI_CONFIG), int(WT_IOP730_DMA), int(WT_IOP730_LOCAL_CONFIG),
                      int(WT_IOP730_CPU), int(WT_IOP730_MEM_CTRL), int(WT_IOP730_RUN_TIME),
                      int(WT_IOP730_PCI_CONFIG)})
            if (HWND w = frame ? Window(t) : nullptr) ::DestroyWindow(w);
        guitest::Pump(20);
        // Injected failures belong to the simulator and would otherwise carry over into the next
        // test.
        VekSimClearInjections();
        if (theApp.m_hDevice) VekPciDeviceClose(theApp.m_hDevice);
        // Set to zero after closing, so that neither the base class nor the next test meets a
        // handle that is no longer valid.
        theApp.m_hDevice = 0;
        FrameTest::TearDown();
    }

    // The simulated bus, scanned as start-up scans it, and the frame in PCI mode.
    void UseBoard(const char* bus) {
        // The scan has to find the board before the frame is put in PCI mode. A failed assertion
        // here ends this helper only, not the test that called it.
        simlog::LoadBus(bus);
        ASSERT_TRUE(theApp.ScanForDevices());
        frame->SetConnectionMode(MODE_PCI);
        guitest::Pump(50);
    }

    // Clicks the chip toolbar's button of the command.
    void ClickToolbar(UINT id) { ClickToolbarOf(frame->m_wndChipBar.m_hWnd, id); }
    // The command is sent, so the window has handled it on return; the pumping then delivers
    // whatever closing it has posted. A test may check right away whether the window still exists.
    void Press(HWND dlg, int id) {
        ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(dlg, id)));
        guitest::Pump(50);
    }
    std::string Title(HWND w) const {
        char t[128] = "";
        ::GetWindowTextA(w, t, sizeof t);
        return t;
    }
};

TEST_F(FrameOpensWindow, BothBridgeMenusAndToolbarsShareTheMessagingQueueWindow) {
    struct Case {
        // Two commands but one window type: each chip has its own menu id, and both lead to the
        // slot WT_7420_MSG_QUEUE.
        const char* bus;
        UINT command;
    } cases[] = {{"board 7420\n", ID_7420_MSG_QUEUE}, {"board 7440\n", ID_7440_MSG_QUEUE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bus);
        UseBoard(c.bus);
        // Looks the item up by its text and compares its id, which shows that the chip menu now
        // belongs to the board just loaded.
        ASSERT_EQ(ChipMenuCommand("&Message Queue"), c.command);

        simlog::Clear();
        PickMenu(c.command);
        HWND w = Window(WT_7420_MSG_QUEUE);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(::IsWindowVisible(w));
        // An owned window stays above its owner and is destroyed together with it.
        EXPECT_EQ(::GetWindow(w, GW_OWNER), frame->m_hWnd);
        EXPECT_EQ(Title(w), "Messaging Queue Registers");
        EXPECT_EQ(RegisterCalls(), kRead7420);
        EXPECT_FALSE(Enabled(ID_SELECT_DEVICE)); // a register window is open
        EXPECT_TRUE(Enabled(c.command));

        // The toolbar button brings the same window forward; nothing is read again.
        simlog::Clear();
        ClickToolbar(c.command);
        // The same handle and an empty log together show that the existing window was reused, not
        // closed and opened again.
        EXPECT_EQ(Window(WT_7420_MSG_QUEUE), w);
        EXPECT_TRUE(RegisterCalls().empty());

        // Cancel tells the frame: the slot is cleared and the commands come back.
        Press(w, IDCANCEL);
        EXPECT_FALSE(::IsWindow(w));
        EXPECT_EQ(Window(WT_7420_MSG_QUEUE), nullptr);
        EXPECT_TRUE(Enabled(ID_SELECT_DEVICE));

        // The toolbar now opens a fresh window, which reads the chip; OK closes it too.
        simlog::Clear();
        ClickToolbar(c.command);
        HWND again = Window(WT_7420_MSG_QUEUE);
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(::IsWindowVisible(again));
        EXPECT_EQ(RegisterCalls(), kRead7420);
        Press(again, IDOK);
        EXPECT_EQ(Window(WT_7420_MSG_QUEUE), nullptr);
        EXPECT_TRUE(Enabled(ID_SELECT_DEVICE));
        // The next round loads another board, so the device is closed and the list emptied; its
        // scan then starts with nothing found and nothing open.
        if (theApp.m_hDevice) VekPciDeviceClose(theApp.m_hDevice);
        theApp.m_hDevice = 0;
        theApp.m_FoundDevices.RemoveAll();
    }
}

TEST_F(FrameOpensWindow, IopMenuAndToolbarOpenTheApplyStyleWindow) {
    UseBoard("board iop730\n");
    ASSERT_EQ(ChipMenuCommand("&Message Queue"), UINT(ID_IOP730_MSG_QUEUE));
    simlog::Clear();
    ClickToolbar(ID_IOP730_MSG_QUEUE);
    HWND w = Window(WT_IOP730_MSG_QUEUE);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(::IsWindowVisible(w));
    EXPECT_EQ(RegisterCalls(), kReadIop);
    // The log is not cleared before this, so finding the same three reads again afterwards shows
    // that the second command read nothing.
    PickMenu(ID_IOP730_MSG_QUEUE); // the open one comes forward
    EXPECT_EQ(Window(WT_IOP730_MSG_QUEUE), w);
    EXPECT_EQ(RegisterCalls(), kReadIop);

    // OK with nothing changed writes nothing and closes (reason 1): the slot is free again.
    simlog::Clear();
    Press(w, IDOK);
    EXPECT_FALSE(::IsWindow(w));
    EXPECT_EQ(Window(WT_IOP730_MSG_QUEUE), nullptr);
    EXPECT_TRUE(RegisterCalls().empty());
    EXPECT_TRUE(Enabled(ID_SELECT_DEVICE));

    // A chip that cannot be read: no window, the frame's slot stays free and the commands on.
    guitest::MessageBoxRecorder boxes; // the access object's own read message
    // One failure is enough: it hits the first of the three block reads, and the next attempt to
    // open the window finds the chip readable again.
    VekSimInjectStatus("RegisterReadAll", ApiFailed, 1);
    PickMenu(ID_IOP730_MSG_QUEUE);
    EXPECT_EQ(Window(WT_IOP730_MSG_QUEUE), nullptr);
    // An empty slot alone would not show that the dialog is gone, so the title is searched for as
    // well.
    EXPECT_EQ(guitest::WaitForWindow("Messaging Queue Registers", 100), nullptr);
    EXPECT_TRUE(Enabled(ID_SELECT_DEVICE));
    // And the next command opens it.
    PickMenu(ID_IOP730_MSG_QUEUE);
    ASSERT_NE(Window(WT_IOP730_MSG_QUEUE), nullptr);
    Press(Window(WT_IOP730_MSG_QUEUE), IDCANCEL);
    EXPECT_EQ(Window(WT_IOP730_MSG_QUEUE), nullptr);
}

// The DMA and run-time windows of both bridges: menu item, toolbar button, one window each.
TEST_F(FrameOpensWindow, BridgeDmaAndRunTimeWindowsOpenFromMenusAndToolbars) {
    // Unlike the messaging queue, these windows have a type of their own for each chip, although
    // titles and reads are the same for both.
    struct Case {
        const char* bus;
        const char* item;
        UINT command;
        int type;
        const char* title;
        Lines reads;
    } cases[] = {
        {"board 7420\n",
         "&DMA",
         ID_7420_DMA,
         WT_7420_DMA,
         "DMA Registers",
         {"RegisterReadAll 80 40"}},
        {"board 7440\n",
         "&DMA",
         ID_7440_DMA,
         WT_7440_DMA,
         "DMA Registers",
         {"RegisterReadAll 80 40"}},
        {"board 7420\n",
         "&Run Time",
         ID_7420_RUN_TIME,
         WT_7420_RUN_TIME,
         "Run Time Registers",
         {"RegisterReadAll 78 8", "RegisterReadAll 48 30"}},
        {"board 7440\n",
         "&Run Time",
         ID_7440_RUN_TIME,
         WT_7440_RUN_TIME,
         "Run Time Registers",
         {"RegisterReadAll 78 8", "RegisterReadAll 48 30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bus) + c.item);
        UseBoard(c.bus);
        ASSERT_EQ(ChipMenuCommand(c.item), c.command);
        simlog::Clear();
        PickMenu(c.command);
        HWND w = Window(c.type);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(::IsWindowVisible(w));
        EXPECT_EQ(Title(w), c.title);
        // Compared as a whole list, so an extra or repeated block read fails as much as a missing
        // one.
        EXPECT_EQ(RegisterCalls(), c.reads);
        simlog::Clear();
        ClickToolbar(c.command); // the open one comes forward
        EXPECT_EQ(Window(c.type), w);
        EXPECT_TRUE(RegisterCalls().empty());
        Press(w, IDCANCEL);
        EXPECT_EQ(Window(c.type), nullptr);
        // Opened a second time to close it with OK: after the Cancel above, both ways out are
        // shown to free the slot.
        ClickToolbar(c.command);
        ASSERT_NE(Window(c.type), nullptr);
        Press(Window(c.type), IDOK);
        EXPECT_EQ(Window(c.type), nullptr);
        EXPECT_TRUE(Enabled(ID_SELECT_DEVICE));
        if (theApp.m_hDevice) VekPciDeviceClose(theApp.m_hDevice);
        theApp.m_hDevice = 0;
        theApp.m_FoundDevices.RemoveAll();
    }
}

TEST_F(FrameOpensWindow, IopMenuAndToolbarOpenDmaAndLocalConfigurationButNotTheCpuInPciMode) {
    UseBoard("board iop730\n");
    // All four windows belong to one board, so it is loaded once and the device stays open from
    // round to round.
    struct Case {
        const char* item;
        UINT command;
        int type;
        const char* title;
        // Gaps between the blocks are left unread. For the local configuration 80h + 1Ch ends
        // before 9Ch and the next block starts at A0h; A0h + 18h ends before B8h and the last one
        // starts at C0h.
        Lines reads;
    } cases[] = {
        {"&DMA", ID_IOP730_DMA, WT_IOP730_DMA, "DMA Registers", {"RegisterReadAll 200 54"}},
        {"&Local Configuration",
         ID_IOP730_LOCAL_CONFIG,
         WT_IOP730_LOCAL_CONFIG,
         "Local Configuration Registers",
         {"RegisterReadAll 80 1C", "RegisterReadAll A0 18", "RegisterReadAll C0 30"}},
        {"&Memory Controller",
         ID_IOP730_MEM_CTRL,
         WT_IOP730_MEM_CTRL,
         "Memory Controller Registers",
         {"RegisterReadAll 100 6C"}},
        {"&Run Time",
         ID_IOP730_RUN_TIME,
         WT_IOP730_RUN_TIME,
         "Run Time Registers",
         {"RegisterReadAll 180 28", "RegisterReadAll 1B0 14"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_EQ(ChipMenuCommand(c.item), c.command);
        simlog::Clear();
        PickMenu(c.command);
        HWND w = Window(c.type);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(::IsWindowVisible(w));
        EXPECT_EQ(Title(w), c.title);
        EXPECT_EQ(RegisterCalls(), c.reads);
        simlog::Clear();
        ClickToolbar(c.command); // the open one comes forward
        EXPECT_EQ(Window(c.type), w);
        EXPECT_TRUE(RegisterCalls().empty());
        // Nothing was edited, so OK closes the window without a question.
        Press(w, IDOK);
        EXPECT_EQ(Window(c.type), nullptr);
    }
    // The CPU registers are reached over the serial link only.
    ASSERT_EQ(ChipMenuCommand("&IOP730 CPU"), UINT(ID_IOP730_CPU));
    // The device is in PCI mode here, so the command is off although the menu item exists.
    EXPECT_FALSE(Enabled(ID_IOP730_CPU));
    // Menu positions count from zero, so 2 is the third menu on the bar.
    HMENU chip = ::GetSubMenu(::GetMenu(frame->m_hWnd), 2);
    // The frame updates the state of menu items when their popup is about to open. Sending this
    // message does that without showing the menu; without it the item's state could be out of
    // date.
    frame->SendMessage(WM_INITMENUPOPUP, WPARAM(chip), 2);
    // The item was found above, which matters here: for a missing item the call returns -1, and
    // that has the grayed bit set too.
    EXPECT_TRUE(::GetMenuState(chip, ID_IOP730_CPU, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(FrameOpensWindow, IopPciConfigurationFromMenuAndToolbarWithOneConfigurationRead) {
    UseBoard("board iop730\n");
    ASSERT_EQ(ChipMenuCommand("&PCI Configuration"), UINT(ID_IOP730_PCI_CONFIG));
    EXPECT_TRUE(Enabled(ID_IOP730_PCI_CONFIG));
    simlog::Clear();
    PickMenu(ID_IOP730_PCI_CONFIG);
    HWND w = Window(WT_IOP730_PCI_CONFIG);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(::IsWindowVisible(w));
    EXPECT_EQ(Title(w), "PCI Configuration Registers");
    // Gathers configuration and register accesses together, so that a single entry excludes a
    // stray register read as well as a second configuration read.
    Lines calls;
    for (const auto& l : simlog::Lines())
        if (l.rfind("Config", 0) == 0 || l.rfind("Register", 0) == 0) calls.push_back(l);
    EXPECT_EQ(calls.size(), 1u);
    // The size check above does not stop the test, so an empty list is caught before its first
    // entry is used. Only the 13 characters of the call's name are compared, not its arguments.
    EXPECT_EQ(calls.empty() ? "" : calls[0].substr(0, 13), "ConfigReadAll");
    ClickToolbar(ID_IOP730_PCI_CONFIG); // the open one comes forward
    EXPECT_EQ(Window(WT_IOP730_PCI_CONFIG), w);
    Press(w, IDCANCEL);
    EXPECT_EQ(Window(WT_IOP730_PCI_CONFIG), nullptr);
    ClickToolbar(ID_IOP730_PCI_CONFIG);
    ASSERT_NE(Window(WT_IOP730_PCI_CONFIG), nullptr);
    Press(Window(WT_IOP730_PCI_CONFIG), IDOK);
    EXPECT_EQ(Window(WT_IOP730_PCI_CONFIG), nullptr);
}

// Closing the frame (File -> Exit, the close box) puts pending edits of an open apply-style
// window through its Cancel question before the properties file's question.
TEST_F(FrameOpensWindow, ExitAsksAboutUnappliedEditsFirst) {
    // Only the beginning of the settings question is compared, up to the length of this text.
    const std::string settings = "Keltra settings have been modified.";
    // A round makes one pending edit, tries to leave the program and answers the register question
    // with Cancel, No or Yes. Cancel stops everything there; No drops the edit and Yes writes it,
    // and both go on to the settings question.
    struct Case {
        const char* name;
        bool viaMenu;    // File -> Exit, else WM_CLOSE as the close box sends it
        int answer;      // to "update the VEK chip?"
        Lines writes;    // what reaches the chip
        bool windowOpen; // afterwards
        bool askedSettings;
    } cases[] = {
        {"cancel", true, IDCANCEL, {}, true, false},
        {"no", false, IDNO, {}, false, true},
        {"yes", true, IDYES, {"RegisterWrite 4 00001000"}, false, true},
    };
    UseBoard("board iop730\n");
    // A copy of the handle, because the frame object may be gone by the time its window is tested.
    const HWND f = frame->m_hWnd;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickMenu(ID_IOP730_MSG_QUEUE);
        HWND w = Window(WT_IOP730_MSG_QUEUE);
        ASSERT_NE(w, nullptr);
        ::SetWindowTextA(::GetDlgItem(w, IDC_IMQ_R04), "1000");
        doc->SetModifiedFlag(TRUE); // so the properties file's question comes too

        // A fresh recorder for each round, so the count and the order of the questions start from
        // zero.
        guitest::MessageBoxRecorder boxes;
        boxes.Answer(c.answer);
        // Answers are used in the order they are given. This one keeps the program running for the
        // next round; in the "cancel" round it is never reached.
        boxes.Answer(IDCANCEL); // the settings question: stay
        // Cleared after the window has opened, so the log covers only the attempt to leave.
        simlog::Clear();
        if (c.viaMenu)
            PickMenu(ID_APP_EXIT);
        else
            frame->SendMessage(WM_CLOSE);
        guitest::Pump(50);

        if (!::IsWindow(f)) {
            // Both pointers are dropped before the test ends, because the clean-up looks for open
            // windows only while frame is set.
            frame = nullptr; // gone with its windows
            doc = nullptr;
            FAIL() << "the program quit; the last question was cancelled";
        }
        // The window itself and the frame's slot are checked separately, since a closed window
        // could still be listed there.
        EXPECT_EQ(::IsWindow(w) != FALSE, c.windowOpen);
        EXPECT_EQ(Window(WT_IOP730_MSG_QUEUE) != nullptr, c.windowOpen);
        // Stops here if no question came, before the first entry is used.
        ASSERT_FALSE(boxes.calls.empty());
        EXPECT_EQ(std::string(boxes.calls[0].text), regwin::kModifiedQuestion);
        EXPECT_EQ(boxes.calls.size(), c.askedSettings ? 2u : 1u);
        if (boxes.calls.size() > 1) {
            EXPECT_EQ(std::string(boxes.calls[1].text).substr(0, settings.size()), settings);
        }
        // Only writes count; reads made by the window are not part of what the answer decides.
        Lines writes;
        for (const auto& l : RegisterCalls())
            if (l.rfind("RegisterWrite", 0) == 0) writes.push_back(l);
        EXPECT_EQ(writes, c.writes);
        // After the "cancel" round the window is still open with its edit pending. Cancel asks
        // again, No discards the edit, and the next round begins with a new window.
        if (::IsWindow(w)) {
            boxes.Answer(IDNO);
            Press(w, IDCANCEL);
        }
    }

    // Nothing pending: no register question; No to the settings quits.
    PickMenu(ID_IOP730_MSG_QUEUE);
    ASSERT_NE(Window(WT_IOP730_MSG_QUEUE), nullptr);
    guitest::MessageBoxRecorder boxes;
    // Just one answer is prepared. The settings are still marked as modified, because every round
    // above cancelled that question, and No lets the program end.
    boxes.Answer(IDNO);
    PickMenu(ID_APP_EXIT);
    EXPECT_FALSE(::IsWindow(f));
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(std::string(boxes.calls[0].text).substr(0, settings.size()), settings);
    // The frame has ended with its windows, so the clean-up must not use either pointer.
    frame = nullptr;
    doc = nullptr;
}

// "&Local Configuration" of each bridge menu and toolbar opens that chip's window.
TEST_F(FrameOpensWindow, BridgeMenusAndToolbarsOpenTheirLocalConfigurationWindow) {
    struct Case {
        const char* bus;
        UINT command;
        int type;
        // The second block is where the chips differ: 0Ch bytes from F0h end at FBh on the 7420,
        // while 10h bytes on the 7440 go up to FFh, one 32-bit register more.
        Lines reads;
    } cases[] = {
        {"board 7420\n",
         ID_7420_LOCAL_CONFIG,
         WT_7420_LOCAL_CONFIG,
         {"RegisterReadAll 0 30", "RegisterReadAll F0 C"}},
        {"board 7440\n",
         ID_7440_LOCAL_CONFIG,
         WT_7440_LOCAL_CONFIG,
         {"RegisterReadAll 0 30", "RegisterReadAll F0 10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bus);
        UseBoard(c.bus);
        // Both menus use the same item text; the id tells which chip's window will open.
        ASSERT_EQ(ChipMenuCommand("&Local Configuration"), c.command);

        simlog::Clear();
        PickMenu(c.command);
        HWND w = Window(c.type);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(::IsWindowVisible(w));
        EXPECT_EQ(::GetWindow(w, GW_OWNER), frame->m_hWnd);
        EXPECT_EQ(Title(w), "Local Configuration Registers");
        EXPECT_EQ(RegisterCalls(), c.reads);

        simlog::Clear();
        ClickToolbar(c.command); // the open one comes forward
        EXPECT_EQ(Window(c.type), w);
        EXPECT_TRUE(RegisterCalls().empty());
        Press(w, IDCANCEL);
        EXPECT_EQ(Window(c.type), nullptr);

        // Cleared again so that the new window's reads are compared on their own. A window opened
        // after a Cancel has to read the chip afresh.
        simlog::Clear();
        ClickToolbar(c.command);
        HWND again = Window(c.type);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(RegisterCalls(), c.reads);
        Press(again, IDOK);
        EXPECT_EQ(Window(c.type), nullptr);
        EXPECT_TRUE(Enabled(ID_SELECT_DEVICE));
        // As in the other bridge tests, the device is given up before the next board is scanned.
        if (theApp.m_hDevice) VekPciDeviceClose(theApp.m_hDevice);
        theApp.m_hDevice = 0;
        theApp.m_FoundDevices.RemoveAll();
    }
}

TEST_F(FrameOpensWindow, BridgeMenusAndToolbarsOpenThePciConfigurationWindows) {
    struct Case {
        const char* bus;
        UINT command;
        int type;
    } cases[] = {{"board 7420\n", ID_7420_PCI_CONFIG, WT_7420_PCI_CONFIG},
                 {"board 7440\n", ID_7440_PCI_CONFIG, WT_7440_PCI_CONFIG}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bus);
        UseBoard(c.bus);
        ASSERT_EQ(ChipMenuCommand("&PCI Configuration"), c.command);
        simlog::Clear();
        PickMenu(c.command);
        HWND w = Window(c.type);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(::IsWindowVisible(w));
        EXPECT_EQ(::GetWindow(w, GW_OWNER), frame->m_hWnd);
        EXPECT_EQ(Title(w), "PCI Registers");
        // Equal lists mean that every configuration access was a block read, and the size check
        // below that there was just one. A window reading its registers one by one would fail
        // here.
        EXPECT_EQ(simlog::Matching("Config"), simlog::Matching("ConfigReadAll"));
        EXPECT_EQ(simlog::Matching("ConfigReadAll").size(), 1u);
        // Selecting another device stays off while this window is open and returns once it has
        // closed.
        EXPECT_FALSE(Enabled(ID_SELECT_DEVICE));

        simlog::Clear();
        ClickToolbar(c.command); // the open window comes forward
        EXPECT_EQ(Window(c.type), w);
        // Bringing the window forward must not read the configuration space again.
        EXPECT_TRUE(simlog::Matching("Config").empty());
        Press(w, IDCANCEL);
        EXPECT_FALSE(::IsWindow(w));
        EXPECT_EQ(Window(c.type), nullptr);
        EXPECT_TRUE(Enabled(ID_SELECT_DEVICE));

        ClickToolbar(c.command);
        ASSERT_NE(Window(c.type), nullptr);
        // The second window is closed with OK, so both buttons are shown to clear the slot.
        Press(Window(c.type), IDOK);
        EXPECT_EQ(Window(c.type), nullptr);
        if (theApp.m_hDevice) VekPciDeviceClose(theApp.m_hDevice);
        theApp.m_hDevice = 0;
        theApp.m_FoundDevices.RemoveAll();
    }
}

} // namespace
