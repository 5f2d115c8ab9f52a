// The console and terminal panes of the running frame on the simulated bus: commands typed
// into the lower pane, the cells read back, Clear, the terminal in PCI mode, the guard.
#include "FrameFixture.h"

#include <string>

#include "ConsoleAccess.h"
#include "SimLog.h"

namespace {

using keltra::console::ConsoleScreen;

// Runs the real frame in PCI mode with one simulated board. Keys are posted to the pane's message
// queue and the entered line finishes later, so a test types, pumps or waits with WaitIdle, and
// reads the screen cells after that. Reading straight after Type could catch a half-finished line.
class ConsolePane : public frametest::FrameTest {
protected:
    // The bus is loaded before the scan because the scan has to find the board on it. A failed
    // ASSERT leaves SetUp early with console still null; gtest then skips the test body but still
    // runs TearDown.
    void SetUp() override {
        FrameTest::SetUp();
        simlog::LoadBus("board 7440 bus=1 slot=11\n");
        ASSERT_TRUE(theApp.ScanForDevices());
        frame->SetConnectionMode(MODE_PCI);
        frame->m_pConsoleView->PostMessage(WM_CONSOLE_REFRESHVARS, 1);
        guitest::Pump(100);
        console = frame->m_pConsoleView;
    }
    // theApp is global and outlives the fixture, so an open device handle is closed and zeroed
    // here, or the next test would start with a handle from this one.
    void TearDown() override {
        if (theApp.m_hDevice) VekPciDeviceClose(theApp.m_hDevice);
        theApp.m_hDevice = 0;
        FrameTest::TearDown();
    }
    // Types as the keyboard does (WM_CHAR to the pane), then waits for the line to finish.
    void Type(CKeltraView* view, const std::string& text) {
        // The cast through unsigned char keeps a character of 0x80 or more from being
        // sign-extended into a huge WPARAM. The final 1 is the key repeat count of WM_CHAR.
        for (char c : text)
            view->PostMessage(WM_CHAR, WPARAM(static_cast<unsigned char>(c)), 1);
        guitest::Pump(50);
    }
    // Polls every 20 ms, so the default 10000 allows 500 polls, and a limit below 20 allows none
    // and returns false. Both conditions are needed: the session must be idle and the running flag
    // must be down. The last pump handles messages that arrived while the line was finishing.
    bool WaitIdle(CKeltraView* view, int ms = 10000) {
        for (int i = 0; i < ms / 20; ++i) {
            guitest::Pump(20);
            if (view->Session().Idle() && !view->Session().CommandRunning()) {
                guitest::Pump(50);
                return true;
            }
        }
        return false;
    }
    std::string Line(CKeltraView* view, int n) { return view->Screen().LineText(n); }
    // The line of the screen that starts with the text, or "".
    std::string LineStarting(CKeltraView* view, const std::string& start) {
        // Searches from the top down to the cursor line, so the oldest match wins. A test that
        // prints the same text twice must look at a fixed line for the second one.
        for (int i = 0; i <= view->Screen().CursorLine(); ++i) {
            std::string l = Line(view, i);
            if (l.rfind(start, 0) == 0) return l;
        }
        return "";
    }
    CKeltraView* console = nullptr;
};

TEST_F(ConsolePane, EnteredBytesShowInTheDump) {
    // A new pane shows its prompt on the first line.
    EXPECT_EQ(Line(console, 0), "&");
    EXPECT_EQ(console->Screen().VerticalPosition(), 0);
    const uint32_t s0 = console->Variables().Values().s[0];
    // The address comes from the refreshed variables, so both checks stop the test before the
    // commands use a value that is unset or outside the allowed window.
    ASSERT_NE(s0, 0xFFFFFFFFu);
    ASSERT_TRUE(console->Variables().InWindow(s0, 1));
    // Numbers are hexadecimal, so s0+10 is 16 bytes past s0 and its row in the dump is labelled s0
    // + 0x10. The bytes 41 and 42 land next to each other there.
    Type(console, "eb s0+10 inc 1 41 42\r");
    ASSERT_TRUE(WaitIdle(console));
    Type(console, "db s0\r");
    ASSERT_TRUE(WaitIdle(console));
    char start[16];
    std::snprintf(start, sizeof start, "%08X:  41 42", s0 + 0x10);
    std::string row = LineStarting(console, start);
    ASSERT_FALSE(row.empty()) << Line(console, 2);
    // A dump row ends in a 16-character text column, one character per byte: 41 42 read as AB and
    // the other fourteen bytes show as dots.
    EXPECT_EQ(row.substr(row.size() - 16), "AB..............");
    EXPECT_EQ(Line(console, console->Screen().CursorLine()), "&");
    EXPECT_FALSE(guitest::Screenshot(frame->m_hWnd, "console_dump").empty());
}

TEST_F(ConsolePane, AKeyStopsARepeatingDump) {
    // With r and no count the dump goes on until something stops it.
    Type(console, "db s0 r\r");
    guitest::Pump(1500); // a few runs, 600 ms apart
    EXPECT_TRUE(console->Session().CommandRunning());
    Type(console, "x");
    ASSERT_TRUE(WaitIdle(console, 3000));
    EXPECT_EQ(console->Session().InputLine(), ""); // the key was not entered
    EXPECT_EQ(Line(console, console->Screen().CursorLine()), "&");
    // Another command after the stop shows that the key left neither a stray character in the
    // input line nor a stuck running flag.
    Type(console, "reg 0\r");
    ASSERT_TRUE(WaitIdle(console));
    EXPECT_FALSE(LineStarting(console, "00000000: ").empty());
}

TEST_F(ConsolePane, TypedAddressesOutsideTheWindowsAreRefused) {
    Type(console, "db 10\r");
    ASSERT_TRUE(WaitIdle(console));
    EXPECT_FALSE(LineStarting(console, "Invalid address!").empty());
    Type(console, "eb 400000 1\r");
    ASSERT_TRUE(WaitIdle(console));
    // The second refusal is read from the line just above the new prompt, because LineStarting
    // would find the first one again and pass whatever eb did.
    EXPECT_EQ(console->Screen().LineText(console->Screen().CursorLine() - 1), "Invalid address!");
    // The guard itself: a fault at its access returns failure instead of ending the program.
    uint32_t v = 0;
    EXPECT_FALSE(keltra::console::GuardedMemory().Load(0x10, 4, &v));
    EXPECT_FALSE(keltra::console::GuardedMemory().Store(0x10, 1, 0));
    const uint32_t hbuf = console->Variables().Values().hbufVirtual;
    EXPECT_TRUE(keltra::console::GuardedMemory().Store(hbuf, 4, 0x11223344));
    // Little-endian storage puts 0x11223344 in memory as 44 33 22 11. Two bytes from offset 1 are
    // 33 22, which read back as 0x2233; the address is deliberately not aligned.
    EXPECT_TRUE(keltra::console::GuardedMemory().Load(hbuf + 1, 2, &v));
    EXPECT_EQ(v, 0x2233u);
}

TEST_F(ConsolePane, ClearEmptiesTheActivePane) {
    Type(console, "help\r");
    ASSERT_TRUE(WaitIdle(console));
    // More than two lines of output must be there first, or an empty screen afterwards would prove
    // nothing.
    ASSERT_GT(console->Screen().CursorLine(), 2);
    // Clear goes to the frame, which picks its target by the active view, so each pane is
    // activated before its own command.
    frame->SetActiveView(console);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_CLEAR, 0), 0);
    guitest::Pump(50);
    EXPECT_EQ(console->Screen().CursorLine(), 0);
    EXPECT_EQ(Line(console, 0), "&");

    CHyperTerminalView* terminal = frame->m_pTerminalView;
    // The length is passed explicitly: 12 characters of text plus CR and LF make 14.
    terminal->PutChars("monitor text\r\n", 14);
    frame->SetActiveView(terminal);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_CLEAR, 0), 0);
    guitest::Pump(50);
    EXPECT_EQ(Line(terminal, 0), ""); // no prompt in the terminal
    EXPECT_EQ(terminal->Screen().CursorLine(), 0);
    frame->SetActiveView(console);
}

TEST_F(ConsolePane, TerminalIsGreyAndDeafInPciMode) {
    CHyperTerminalView* terminal = frame->m_pTerminalView;
    EXPECT_FALSE(terminal->IsWindowEnabled());
    EXPECT_EQ(terminal->SendMessage(WM_TERMINAL_DISABLE), 1);
    EXPECT_EQ(terminal->Screen().BackColor(), 0xBFBFBFu);
    EXPECT_EQ(terminal->Screen().TextColor(), 0x800000u);
    EXPECT_EQ(Line(terminal, 0), "");
    Type(console, "ver\r");
    ASSERT_TRUE(WaitIdle(console));
    EXPECT_FALSE(LineStarting(console, "VEK PCI SDK Version ").empty());
    EXPECT_FALSE(LineStarting(console, "April 2000").empty());
    EXPECT_FALSE(guitest::Screenshot(frame->m_hWnd, "console_terminal_pci").empty());
}

TEST_F(ConsolePane, MessagesOfTheFrame) {
    // Text only through the view's own queue: a pointer from a sender is never read.
    EXPECT_EQ(console->SendMessage(WM_CONSOLE_PUTTEXT, WPARAM(0x10), 500), 0);
    EXPECT_EQ(Line(console, 0), "&");
    // The text appears after the pump and follows the prompt, because the cursor already stands
    // behind the "&".
    console->PutText("queued");
    guitest::Pump(50);
    EXPECT_EQ(Line(console, 0), "&queued");
    // SendMessage returns after the handler has run, so the stale flag can be checked without
    // pumping.
    EXPECT_EQ(console->SendMessage(WM_CONSOLE_VARSSTALE), 0);
    EXPECT_TRUE(console->Variables().IsStale());
    EXPECT_EQ(console->SendMessage(WM_CONSOLE_REFRESHVARS, 1), 0);
    EXPECT_FALSE(console->Variables().IsStale());
    EXPECT_EQ(console->SendMessage(WM_CONSOLE_STOPREPEAT), 0); // nothing repeats
    EXPECT_EQ(console->Screen().CursorLine(), 0);
    // Activating the console outside serial mode leaves no serial output view.
    CHyperTerminalView* terminal = frame->m_pTerminalView;
    // The output view is set by hand to a real view first; otherwise a null pointer at the end
    // could simply be the starting value.
    theApp.m_SerialAccess.SetOutputView(terminal);
    frame->SetActiveView(terminal);
    frame->SetActiveView(console);
    guitest::Pump(50);
    EXPECT_EQ(theApp.m_SerialAccess.m_pOutputView, nullptr);
    EXPECT_EQ(Pane(1), "Active Pane: Lower");
}

TEST_F(ConsolePane, PreviewOfATwoPageScreen) {
    for (int i = 1; i <= 80; ++i)
        console->PutText(("line " + std::to_string(i) + "\r").c_str());
    guitest::Pump(100);
    ASSERT_EQ(console->Screen().CursorLine(), 80); // 71 lines per page at height 14
    frame->SetActiveView(console);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_PRINT_PREVIEW, 0), 0);
    guitest::Pump(100);
    ASSERT_NE(console->m_pPreview, nullptr);
    // The window handle is kept because after Close the preview pointer may no longer be used,
    // while IsWindow accepts a handle whose window is gone.
    HWND preview = console->m_pPreview->m_hWnd;
    EXPECT_EQ(std::string(console->m_pPreview->GetWindowText()), "Print Preview - Page 1 of 2");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(preview, 3))); // Prev on the first page
    EXPECT_FALSE(guitest::Screenshot(preview, "console_preview_page1").empty());
    ::SendMessageA(preview, WM_COMMAND, MAKEWPARAM(2, BN_CLICKED), 0); // Next
    guitest::Pump(50);
    EXPECT_EQ(std::string(console->m_pPreview->GetWindowText()), "Print Preview - Page 2 of 2");
    // On the last page Next is the disabled button, as Prev was on the first.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(preview, 2)));
    EXPECT_FALSE(guitest::Screenshot(preview, "console_preview_page2").empty());
    ::SendMessageA(preview, WM_COMMAND, MAKEWPARAM(4, BN_CLICKED), 0); // Close
    guitest::Pump(50);
    EXPECT_FALSE(::IsWindow(preview));
}

TEST_F(ConsolePane, QuitClosesThroughTheFramesCloseAndMayBeCancelled) {
    // Answers message boxes in code; a real modal box would hold the test until somebody clicked
    // it.
    guitest::MessageBoxRecorder boxes;
    boxes.Answer(IDCANCEL);
    doc->SetModifiedFlag(TRUE);
    Type(console, "quit\r");
    ASSERT_TRUE(WaitIdle(console));
    ASSERT_EQ(boxes.calls.size(), 1u); // the save prompt of the normal close
    EXPECT_TRUE(::IsWindow(frame->m_hWnd));
    EXPECT_FALSE(console->Session().CommandRunning()); // cleared although the exit was cancelled
    Type(console, "reg 0\r");
    ASSERT_TRUE(WaitIdle(console));
    EXPECT_FALSE(LineStarting(console, "00000000: ").empty());

    // With the document unmodified there is nothing to ask about, so the same command now closes
    // the frame. The loop gives it up to 100 x 20 ms, two seconds.
    doc->SetModifiedFlag(FALSE);
    HWND main = frame->m_hWnd;
    Type(console, "quit\r");
    for (int i = 0; i < 100 && ::IsWindow(main); ++i)
        guitest::Pump(20);
    EXPECT_FALSE(::IsWindow(main));
    // The main window has been destroyed, so the global application object must not go on pointing
    // to it.
    theApp.m_pMainWnd = nullptr;
    frametest::Drain();
}

TEST_F(ConsolePane, DestroyingTheFrameDuringARepeatEndsCleanly) {
    Type(console, "db s0 r\r");
    // 700 ms is longer than one 600 ms pause, so the frame goes down while the repetition is under
    // way.
    guitest::Pump(700);
    // A weak pointer watches the session without keeping it alive. It expires once the view and
    // the command thread have both let go, which is the proof that the thread ended.
    std::weak_ptr<keltra::console::ConsoleSession> session = console->Session().shared_from_this();
    frame->DestroyWindow();
    theApp.m_pMainWnd = nullptr;
    for (int i = 0; i < 150 && !session.expired(); ++i)
        guitest::Pump(20);
    EXPECT_TRUE(session.expired());
}

} // namespace
