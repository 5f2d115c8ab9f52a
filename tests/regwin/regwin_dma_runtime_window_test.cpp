// The DMA and run-time windows of the 7420 and 7440 and their editors as a user drives them,
// on the simulated boards: what reaches the chip is read from the simulator's access log.
#include <gtest/gtest.h>

#include "C7420DmaDlg.h"
#include "C7420RunTimeDlg.h"
#include "C7440DmaDlg.h"
#include "C7440RunTimeDlg.h"
#include "DmaTables.h"
#include "RegWindowFixture.h"

namespace {

using namespace regtest;

// The block starts at 80h and is 40h bytes long, so it ends at BFh and takes in every register the
// DMA tests poke or edit, up to B8h. Comparing with this list also proves that nothing else was
// read or written.
const Lines kReadDma = {"RegisterReadAll 80 40"};
// Two blocks, 78h to 7Fh and then 48h to 77h. The lists are compared in order, so the 78h block
// has to be read first.
const Lines kReadRunTime = {"RegisterReadAll 78 8", "RegisterReadAll 48 30"};

// The first list is taken by value, so appending leaves the caller's own list alone. It mostly
// builds "one write, then the refresh that follows it".
Lines Then(Lines first, const Lines& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

std::string Title(HWND h) {
    char t[128] = "";
    ::GetWindowTextA(h, t, sizeof t);
    return t;
}

// Fixture for both kinds of window. A test prepares the board, opens a window with Open or
// OpenRunTime, acts on its controls and compares the log. hwnd belongs to the window opened last,
// and the helpers that take an ed argument work on an editor on top of it.
class DmaRunTime : public RegWindow {
protected:
    template <class T> T* Open() {
        // Cleared before the window exists, so the log afterwards holds exactly what opening it
        // cost. A test that does not clear again still sees those reads in its next comparison.
        simlog::Clear();
        T* w = new T(nullptr);
        EXPECT_TRUE(w->Create());
        hwnd = w->m_hWnd;
        ::ShowWindow(hwnd, SW_SHOW);
        guitest::Pump(50);
        return w;
    }
    // Opens the editor behind a button, lets the user act on it, and returns what it showed.
    void WithEditor(int button, const char* title, std::function<void(HWND)> user) {
        // The handler runs while the editor is up and captures this flag by reference, so it has
        // to be registered before the click and has to finish before this function returns.
        bool shown = false;
        OnModal(title, [&](HWND ed) {
            shown = true;
            user(ed);
        });
        // Cleared just before the click: a test then finds the editor's writes followed by the
        // window's refresh and nothing from earlier steps.
        simlog::Clear();
        Click(button);
        EXPECT_TRUE(shown) << title;
    }
    // The click is posted, not sent, so the user's function returns before the editor acts on it.
    // Whatever has to be read from the editor must therefore be read before the editor closes,
    // which in practice means before or right after Press in the same function.
    static void Press(HWND ed, int id) {
        ::PostMessageA(ed, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(ed, id)));
    }
    // Sent, not posted: the box has already reacted when the call returns, so its state can be
    // tested on the next line.
    static void Tick(HWND ed, int id) { ::SendMessageA(::GetDlgItem(ed, id), BM_CLICK, 0, 0); }
    static bool Checked(HWND ed, int id) { return ::IsDlgButtonChecked(ed, id) == BST_CHECKED; }
    // Reads the chip through the API and not through the window's cache, to tell what the chip
    // holds from what the window shows. The tests compare the log before a Peek or clear it
    // afterwards, so this extra read cannot upset a comparison.
    DWORD Peek(DWORD offset) {
        U32 st = 0;
        DWORD v = VekRegisterRead(theApp.m_hDevice, offset, &st);
        EXPECT_EQ(st, U32(ApiSuccess));
        return v;
    }
    // A run-time window with the focus moved off its first edit (which writes it) and the log
    // cleared after that.
    template <class T> T* OpenRunTime() {
        T* w = Open<T>();
        Leave(IDC_RT_REFRESH);
        simlog::Clear();
        return w;
    }
    // The simulator's own calls find a board by bus and slot, while the register API goes by the
    // device handle. Both numbers are taken from the current device at the time of the call.
    U32 Bus() const { return theApp.m_CurrentDevice.m_dwBusNumber; }
    U32 Slot() const { return theApp.m_CurrentDevice.m_dwSlotNumber; }
};

// ---------------------------------------------------------------------------- DMA windows

TEST_F(DmaRunTime, DmaWindowOpensWithOneReadAndShowsItsRegisters) {
    Use("board 7420\n");
    // Poked before the window opens, because its single block read is what has to pick the values
    // up.
    Poke(0x84, 0x12345678);
    Poke(0xA8, 0x00000001); // channel 0 enabled; done bits as the chip has them
    auto* w = Open<C7420DmaDlg>();
    EXPECT_EQ(RegisterCalls(), kReadDma);
    EXPECT_EQ(Title(hwnd), "DMA Registers");
    EXPECT_EQ(Text(IDC_DMA_R84), "12345678");
    // The expected texts come from the word the window cached, not from the poked one, since the
    // chip supplies the done bits itself. Channel 0 is the low byte and channel 1 the next:
    // 00001010h shows as "10" and "10".
    DWORD a8 = w->CachedValue(0xA8);
    EXPECT_EQ(Text(IDC_DMA_CS0), regwin::FormatHex(a8 & 0xFF, 2).GetString());
    EXPECT_EQ(Text(IDC_DMA_CS1), regwin::FormatHex((a8 >> 8) & 0xFF, 2).GetString());
    // An edit holds one byte of A8h, hence two hex digits.
    EXPECT_EQ(::SendMessageA(Item(IDC_DMA_CS0), EM_GETLIMITTEXT, 0, 0), 2);
    EXPECT_EQ(Text(IDC_DMA_STATUS0), regwin::DmaStatusText(0, a8 & 0xFF));
    EXPECT_EQ(Text(IDC_DMA_STATUS1), regwin::DmaStatusText(1, (a8 >> 8) & 0xFF));
    EXPECT_EQ(Text(IDC_DMA_O80), "(80h)");
    EXPECT_EQ(Text(IDC_DMA_OB0), "(B0h)");
    EXPECT_EQ(Text(IDC_DMA_GROUP_CS0), "Command/Status (A8h)");
    // Both channels share the word at A8h; channel 1's byte is the second one, so its title
    // carries the byte address A9h.
    EXPECT_EQ(Text(IDC_DMA_GROUP_CS1), "Command/Status (A9h)");
    EXPECT_EQ(Checked(hwnd, IDC_DMA_ENABLE0), true);
    EXPECT_EQ(Checked(hwnd, IDC_DMA_ENABLE1), false);
    guitest::Screenshot(hwnd, "regwin_7420_dma");
    EXPECT_EQ(ClippedControls(hwnd), Lines{});
    Click(IDCANCEL);
    // Exactly one closing is recorded, with window type 7. The 7440 DMA window reports type 12 in
    // the tests below.
    EXPECT_EQ(closed, (std::vector<Closed>{{7, 2}}));
}

TEST_F(DmaRunTime, CommandByteEditsWriteA8OnlyWhenTheirByteChanges) {
    Use("board 7420\n");
    Open<C7420DmaDlg>(); // A8h = 00001010h
    Type(IDC_DMA_CS1, "10");
    Leave(IDC_DMA_CS0); // equal to the cached byte
    Leave(IDC_DMA_R80);
    // The log still starts at the opening, so the one block read means that neither edit wrote
    // anything.
    EXPECT_EQ(RegisterCalls(), kReadDma);
    simlog::Clear();
    // Only bits 8 to 15 are replaced: 00001010h without its second byte is 00000010h, and 01h
    // shifted up by 8 makes it 00000110h.
    Type(IDC_DMA_CS1, "01"); // channel 1 enabled, channel 0's byte as cached
    Leave(IDC_DMA_R80);
    EXPECT_EQ(RegisterCalls(), Lines{"RegisterWrite A8 00000110"});

    // Typing the old byte back writes again: the cache follows each successful write.
    simlog::Clear();
    // No read follows an edit's write, so the cached word is now 00000110h and "10" differs from
    // its second byte. Compared with the value read at opening it would look unchanged and would
    // not be written.
    Type(IDC_DMA_CS1, "10");
    Leave(IDC_DMA_R80);
    EXPECT_EQ(RegisterCalls(), Lines{"RegisterWrite A8 00001010"});

    // A failed byte write: no window message, the edit and the cache keep the old byte, so
    // the next button sends the word as last written.
    simlog::Clear();
    // The last argument is how many calls fail: the next register write does, the ones after it
    // succeed.
    VekSimInjectStatus("RegisterWrite", ApiFailed, 1);
    Type(IDC_DMA_CS0, "1F");
    Leave(IDC_DMA_R80);
    EXPECT_EQ(Boxes(), Lines{"ERROR: Unable to write to Register"}); // the access object's
    EXPECT_EQ(Text(IDC_DMA_CS0), "10");
    simlog::Clear();
    // The clear button adds 08h to channel 0's byte of the cached word: 00001010h becomes
    // 00001018h. Had the rejected 1Fh stayed in the cache, 0000101Fh would go out instead.
    Click(IDC_DMA_CLEAR0);
    // A button writes and then reads the whole block again, unlike an edit, which only writes.
    EXPECT_EQ(RegisterCalls(), Then({"RegisterWrite A8 00001018"}, kReadDma));
    Click(IDCANCEL);
}

TEST_F(DmaRunTime, ChecksAndButtonsComposeA8AndTheStatusFollowsTheChannel) {
    Use("board 7420\n");
    Open<C7420DmaDlg>();
    EXPECT_EQ(Text(IDC_DMA_STATUS1), "Channel\n  Disabled");
    simlog::Clear();
    // Channel 1's enable is bit 8: 00001010h becomes 00001110h. The refresh finds the channel
    // enabled and done, which is shown as complete.
    Click(IDC_DMA_ENABLE1);
    EXPECT_EQ(RegisterCalls(), Then({"RegisterWrite A8 00001110"}, kReadDma));
    EXPECT_TRUE(Checked(hwnd, IDC_DMA_ENABLE1));
    EXPECT_EQ(Text(IDC_DMA_STATUS1), "Transfer\n  Complete / Ready");

    // A held transfer is in progress until the board lets it end; enable off pauses it.
    VekSimDmaHold(Bus(), Slot(), 1, 1);
    simlog::Clear();
    // Start is 02h in the channel's byte, so 11h becomes 13h and the word 00001310h. The hold
    // keeps the done bit off, so the refresh after the write finds the transfer still running.
    Click(IDC_DMA_START1);
    EXPECT_EQ(RegisterCalls(), Then({"RegisterWrite A8 00001310"}, kReadDma));
    EXPECT_EQ(Text(IDC_DMA_STATUS1), "Transfer\n  in Progress");
    Click(IDC_DMA_ENABLE1);
    EXPECT_EQ(Text(IDC_DMA_STATUS1), "Channel\n  Paused");
    // The third argument is the channel, the fourth sets or releases the hold. It is released
    // while the channel is paused, so that enabling it again can finish the transfer before the
    // refresh reads the status.
    VekSimDmaHold(Bus(), Slot(), 1, 0);
    Click(IDC_DMA_ENABLE1); // resumes and ends
    EXPECT_EQ(Text(IDC_DMA_STATUS1), "Transfer\n  Complete / Ready");
    EXPECT_EQ(Text(IDC_DMA_CS0), "10"); // channel 0 untouched throughout
    Click(IDCANCEL);
}

TEST_F(DmaRunTime, ATransferStartedInTheWindowMovesTheData) {
    Use("board 7440\n");
    // Fifteen characters and the terminating zero make 16 bytes, which is the count 10h entered
    // below. The terminator is moved too, so the copy can be compared as a string.
    const char data[] = "Keltra DMA test";
    ASSERT_EQ(VekSimHostMemoryWrite(0x00100000, data, sizeof data), U32(ApiSuccess));
    Open<C7440DmaDlg>();
    // Channel 0: PCI 100000h to local 2000h, 16 bytes, PCI to local.
    const struct {
        int id;
        const char* text;
    } entries[] = {{IDC_DMA_R84, "00100000"},
                   {IDC_DMA_R88, "00002000"},
                   {IDC_DMA_R8C, "00000010"},
                   {IDC_DMA_R90, "00000000"}};
    // An edit writes when it loses the focus, so each value is followed by a move to the 80h edit.
    // That one is never changed and so adds no write of its own.
    for (const auto& e : entries) {
        Type(e.id, e.text);
        Leave(IDC_DMA_R80);
    }
    Click(IDC_DMA_ENABLE0);
    Click(IDC_DMA_START0);
    // Channel 0's text has a space before the line break, which channel 1's text in the test above
    // lacks. The comparison is exact, so the space matters.
    EXPECT_EQ(Text(IDC_DMA_STATUS0), "Transfer \n  Complete / Ready");
    char local[sizeof data] = {};
    // The destination is read back through the API, so the check does not depend on anything the
    // window shows.
    ASSERT_EQ(VekBusIopRead(theApp.m_hDevice, 0, 0x2000, TRUE, local, sizeof local, VekAccess8Bit),
              U32(ApiSuccess));
    EXPECT_STREQ(local, data);

    // Abort on a held channel: done again, nothing more moved.
    VekSimDmaHold(Bus(), Slot(), 0, 1);
    // The channel is still enabled from the first transfer, so start alone is enough. The hold
    // keeps it running long enough for the abort to find something to stop.
    Click(IDC_DMA_START0);
    EXPECT_EQ(Text(IDC_DMA_STATUS0), "Transfer\n  in Progress");
    Click(IDC_DMA_ABORT0);
    EXPECT_EQ(Text(IDC_DMA_STATUS0), "Transfer \n  Complete / Ready");
    VekSimDmaHold(Bus(), Slot(), 0, 0);
    Click(IDCANCEL);
}

TEST_F(DmaRunTime, DualAddressWordsCompareWithTheirOwnCacheAndDriveTheIndicators) {
    Use("board 7440\n");
    // With B4h at 1 and B8h at 0 the two words differ, so an edit that compared with the other
    // one's cache would show up. An indicator is checked while its word is zero: channel 0's
    // starts off and channel 1's on.
    Poke(0xB4, 0x1);
    auto* w = Open<C7440DmaDlg>();
    EXPECT_FALSE(Checked(hwnd, IDC_DMA_ADDR32_0));
    EXPECT_TRUE(Checked(hwnd, IDC_DMA_ADDR32_1));
    ::SendMessageA(Item(IDC_DMA_ADDR32_1), BM_CLICK, 0, 0);
    guitest::Pump(20);
    EXPECT_TRUE(Checked(hwnd, IDC_DMA_ADDR32_1)); // an indicator: a click changes nothing
    EXPECT_EQ(RegisterCalls(), kReadDma);

    // Compared with B4h's cached 1 this zero would count as a change and be written; compared with
    // B8h's own 0 it must not be.
    Type(IDC_DMA_RB8, "00000000"); // equal to B8h's own word
    Leave(IDC_DMA_RB4);
    Leave(IDC_DMA_R80); // B4h unchanged
    EXPECT_EQ(RegisterCalls(), kReadDma);
    simlog::Clear();
    Type(IDC_DMA_RB8, "00000002");
    Leave(IDC_DMA_R80);
    EXPECT_EQ(RegisterCalls(), Lines{"RegisterWrite B8 00000002"});
    // The write to B8h must leave the cached B4h as it was.
    EXPECT_EQ(w->CachedValue(0xB4), 1u);
    Type(IDC_DMA_RB4, "0");
    Leave(IDC_DMA_R80);
    // The indicators are checked after a refresh, which reads the words from the chip: B4h is now
    // 0 and B8h is 2, so both have swapped since the opening.
    Click(IDC_DMA_REFRESH);
    EXPECT_TRUE(Checked(hwnd, IDC_DMA_ADDR32_0));
    EXPECT_FALSE(Checked(hwnd, IDC_DMA_ADDR32_1));

    // A failed full-register write: the window's message after the access object's.
    VekSimInjectStatus("RegisterWrite", ApiFailed, 1);
    Type(IDC_DMA_R98, "ABCDEF01");
    Leave(IDC_DMA_R80);
    // A full register adds the window's own message, where a failed command byte shows the access
    // object's alone. In both cases the edit goes back to the old value.
    EXPECT_EQ(Boxes(),
              (Lines{"ERROR: Unable to write to Register", "Writing to VEK Register failed"}));
    EXPECT_EQ(Text(IDC_DMA_R98), "00000000");
    guitest::Screenshot(hwnd, "regwin_7440_dma");
    EXPECT_EQ(ClippedControls(hwnd), Lines{});
    Click(IDCANCEL);
    EXPECT_EQ(closed, (std::vector<Closed>{{12, 2}}));
}

TEST_F(DmaRunTime, SerialLabelsAndGroupTitles) {
    for (const char* board : {"board 7420\n", "board 7440\n"}) {
        Use(board);
        // The mode is set before the window is opened, because the labels are checked as they
        // stand at opening. Over the serial link each DMA label is the PCI offset plus 80h: A4h
        // becomes 124h.
        theApp.m_nConnectionMode = MODE_SERIAL;
        // Character 8 of the board line is the third digit of the chip number: '2' in "board
        // 7420", '4' in "board 7440".
        bool is7440 = board[8] == '4';
        if (is7440)
            Open<C7440DmaDlg>();
        else
            Open<C7420DmaDlg>();
        EXPECT_EQ(Text(IDC_DMA_O80), "(100h)");
        EXPECT_EQ(Text(IDC_DMA_OA4), "(124h)");
        EXPECT_EQ(Text(IDC_DMA_OB0), "(130h)");
        EXPECT_EQ(Text(IDC_DMA_GROUP_CS0), "Command/Status (128h)");
        EXPECT_EQ(Text(IDC_DMA_GROUP_CS1), "Command/Status (129h)");
        if (is7440) {
            EXPECT_EQ(Text(IDC_DMA_OB8), "(138h)");
        }
        EXPECT_EQ(ClippedControls(hwnd), Lines{});
        Click(IDCANCEL);
        // The mode is global to the program, so it is put back before the next board is set up.
        theApp.m_nConnectionMode = MODE_PCI;
    }
}

// Each editor writes its own offset once on OK and nothing on Cancel; the window refreshes.
TEST_F(DmaRunTime, DmaEditorsWriteTheirOffsetOnOkAndNothingOnCancel) {
    Use("board 7420\n");
    Poke(0xA4, 0x00001239);
    Poke(0x94, 0x00000002);
    Open<C7420DmaDlg>();
    struct Case {
        int button;
        const char* title;
        // This is what OK sends when the user changes nothing, which need not be the word as read:
        // the poked 2 at 94h goes out as 3, while 1239h at A4h comes back unchanged.
        const char* write; // after OK unchanged
    } cases[] = {
        {IDC_DMA_DETAILS_80, "DMA Channel 0 (80h)", "RegisterWrite 80 00000000"},
        {IDC_DMA_DETAILS_94, "DMA Channel 1 (94h)", "RegisterWrite 94 00000003"},
        {IDC_DMA_DETAILS_90, "CH0 Descriptor Pointer", "RegisterWrite 90 00000000"},
        {IDC_DMA_DETAILS_A4, "CH1 Descriptor Pointer", "RegisterWrite A4 00001239"},
        {IDC_DMA_DETAILS_B0, "DMA Channel Thresholds", "RegisterWrite B0 00000000"},
    };
    for (const Case& c : cases) {
        // Filled with a text no check would return, so an editor that never opened cannot pass for
        // one without clipped controls.
        Lines clipped = {"not shown"};
        WithEditor(c.button, c.title, [&](HWND ed) {
            clipped = ClippedControls(ed);
            Press(ed, IDCANCEL);
        });
        // The window reads its block again even after Cancel; only the write is absent.
        EXPECT_EQ(RegisterCalls(), kReadDma) << c.title;
        EXPECT_EQ(clipped, Lines{}) << c.title;
        WithEditor(c.button, c.title, [&](HWND ed) { Press(ed, IDOK); });
        EXPECT_EQ(RegisterCalls(), Then({c.write}, kReadDma)) << c.title;
    }
    // After a failed write the editor closes with its own text after the access object's box.
    VekSimInjectStatus("RegisterWrite", ApiFailed, 2);
    // Two failures were ordered, one for each of the two editors opened below.
    bool closedAfterFailure = false;
    WithEditor(IDC_DMA_DETAILS_B0, "DMA Channel Thresholds", [&](HWND ed) {
        ::SetDlgItemTextA(ed, IDC_TH_NIBBLE0, "7");
        Press(ed, IDOK);
    });
    // Waits a moment for a window of that title; finding none means the editor closed although its
    // write failed.
    closedAfterFailure = guitest::WaitForWindow("DMA Channel Thresholds", 100) == nullptr;
    EXPECT_TRUE(closedAfterFailure);
    EXPECT_EQ(Boxes(), (Lines{"ERROR: Unable to write to Register", "Writing to Register FAILED"}));
    // The recorder keeps adding up, so it is emptied to leave only the second editor's messages.
    // Its wording differs slightly from the first one's.
    boxes.calls.clear();
    WithEditor(IDC_DMA_DETAILS_A4, "CH1 Descriptor Pointer", [&](HWND ed) { Press(ed, IDOK); });
    EXPECT_EQ(Boxes(), (Lines{"ERROR: Unable to write to Register", "Writing Register FAILED"}));
    Click(IDCANCEL);
}

TEST_F(DmaRunTime, The7440ChannelModeEditorKeepsEnterToItself) {
    Use("board 7440\n");
    // The word splits into bit 18 (40000h) for the DAC load, bit 12 (1000h) for demand mode and
    // 14h for the wait states, whose field starts at bit 2: 14h shifted down by 2 is 5.
    Poke(0x94, 0x00041014); // demand mode set, DAC load, wait states 5
    theApp.m_nConnectionMode = MODE_SERIAL;
    Open<C7440DmaDlg>();
    // Each flag starts as the opposite of what is expected, so the checks fail if the editor never
    // appears.
    bool demandEnabled = true, stillOpen = false, dacLoad = false;
    std::string wait, shot;
    WithEditor(IDC_DMA_DETAILS_94, "DMA Channel 1 (114h)", [&](HWND ed) {
        demandEnabled = ::IsWindowEnabled(::GetDlgItem(ed, IDC_CM_BIT12));
        dacLoad = Checked(ed, IDC_CM_DAC_LOAD);
        shot = guitest::Screenshot(ed, "regwin_7440_channel_mode");
        HWND edit = ::GetDlgItem(ed, IDC_CM_WAIT_STATES);
        ::SetFocus(edit);
        ::SetWindowTextA(edit, "Z");
        ::PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 0); // the message, the value put back
        // The key was posted so that it passes through the message loop, where a dialog gets to
        // see Enter before the control does. Pumping lets that happen before the text is read.
        guitest::Pump(100);
        wait = guitest::ItemText(ed, IDC_CM_WAIT_STATES);
        ::SetFocus(::GetDlgItem(ed, IDOK));
        ::PostMessageA(::GetDlgItem(ed, IDOK), WM_KEYDOWN, VK_RETURN, 0);
        // Enter on the OK button itself must not close the editor either; only the click posted
        // below does.
        guitest::Pump(100);
        stillOpen = ::IsWindow(ed) && ::IsWindowVisible(ed);
        Press(ed, IDOK);
    });
    EXPECT_FALSE(demandEnabled);
    EXPECT_TRUE(dacLoad);
    EXPECT_EQ(wait, "5");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(Boxes(), Lines{regwin::kNonHexMessage});
    // Only the title uses the serial number 114h; the chip is still addressed as 94h. The word is
    // unchanged, so demand mode survives although its box is disabled, and the rejected "Z" left
    // no trace.
    EXPECT_EQ(RegisterCalls(), Then({"RegisterWrite 94 00041014"}, kReadDma));
    Click(IDCANCEL);
}

TEST_F(DmaRunTime, EnterWritesAnEditAndRefreshesOrClosesOnOk) {
    Use("board 7440\n");
    Open<C7440DmaDlg>();
    ::SetWindowTextA(Item(IDC_DMA_R9C), "abc");
    // Short input is filled up with zeros: "abc" is written and then shown as 00000ABC. No clear
    // stands between the presses in this test, so each comparison relies on PressEnter starting
    // with an empty log.
    PressEnter(IDC_DMA_R9C);
    EXPECT_EQ(RegisterCalls(), Then({"RegisterWrite 9C 00000ABC"}, kReadDma));
    EXPECT_EQ(Text(IDC_DMA_R9C), "00000ABC");
    PressEnter(IDC_DMA_ENABLE0); // on a check: a refresh only
    EXPECT_EQ(RegisterCalls(), kReadDma);
    ::SetWindowTextA(Item(IDC_DMA_CS1), "x");
    PressEnter(IDC_DMA_CS1);
    // Text that is not hex stops Enter altogether: neither the write nor the refresh takes place.
    EXPECT_TRUE(RegisterCalls().empty());
    EXPECT_EQ(Boxes(), Lines{regwin::kNonHexMessage});
    ::SetWindowTextA(Item(IDC_DMA_CS1), "10");
    PressEnter(IDOK);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(closed, (std::vector<Closed>{{12, 2}}));
}

// ---------------------------------------------------------------------- run-time windows

TEST_F(DmaRunTime, RunTimeWindowsReadTwoBlocksAndLabelByTheirRule) {
    // The chips differ only when there is no connection. The 7420 uses the PCI labels in PCI mode
    // and the serial ones otherwise; the 7440 uses the serial labels in serial mode and the PCI
    // ones otherwise.
    struct Case {
        const char* board;
        ConnectionMode mode;
        const char* label78;
        const char* label6C;
    } cases[] = {
        {"board 7420\n", MODE_PCI, "(78h)", "(6Ch)"},
        {"board 7420\n", MODE_SERIAL, "(C0h)", "(ECh)"},
        {"board 7420\n", MODE_NONE, "(C0h)", "(ECh)"},
        {"board 7440\n", MODE_PCI, "(78h)", "(6Ch)"},
        {"board 7440\n", MODE_SERIAL, "(C0h)", "(ECh)"},
        {"board 7440\n", MODE_NONE, "(78h)", "(6Ch)"},
    };
    for (const Case& c : cases) {
        Use(c.board);
        // One value from each of the two blocks, 78h from the first and 5Ch from the second, so a
        // mistake in placing either block shows.
        Poke(0x78, 0xC0FFEE00);
        Poke(0x5C, 0x00005C5C);
        theApp.m_nConnectionMode = c.mode;
        bool is7440 = c.board[8] == '4';
        if (is7440)
            Open<C7440RunTimeDlg>();
        else
            Open<C7420RunTimeDlg>();
        // The label ids are consecutive, and the 6Ch label is 11 after the first. That fits the
        // order 78h, 7Ch, then 48h upwards: 2 + (6Ch - 48h) / 4 = 11.
        int first = is7440 ? IDC_RT_7440_O78 : IDC_RT_7420_O78;
        // The same offsets are read in every mode; the mode changes the labels only.
        EXPECT_EQ(RegisterCalls(), kReadRunTime);
        EXPECT_EQ(Title(hwnd), "Run Time Registers");
        EXPECT_EQ(Text(first), c.label78) << c.board << c.mode;
        EXPECT_EQ(Text(first + 11), c.label6C) << c.board << c.mode;
        EXPECT_EQ(Text(IDC_RT_R78), "C0FFEE00");
        EXPECT_EQ(Text(IDC_RT_R5C), "00005C5C");
        EXPECT_EQ(::SendMessageA(Item(IDC_RT_R74), EM_GETLIMITTEXT, 0, 0), 8);
        EXPECT_EQ(ClippedControls(hwnd), Lines{});
        if (c.mode == MODE_PCI)
            guitest::Screenshot(hwnd, is7440 ? "regwin_7440_run_time" : "regwin_7420_run_time");
        Click(IDCANCEL);
        // Closings add up over the rounds, so only the last one is compared.
        EXPECT_EQ(closed.back().type, is7440 ? 11 : 6);
        theApp.m_nConnectionMode = MODE_PCI;
    }
}

TEST_F(DmaRunTime, EveryFieldLeftIsWrittenAndPendingDoorbellsSurviveATab) {
    Use("board 7420\n");
    // Rings two doorbells, bits 0 and 2. A one written to 64h acknowledges its doorbell, so
    // writing the shown 5 back would clear both.
    ASSERT_EQ(VekSimLocalDoorbellRing(Bus(), Slot(), 0x00000005), U32(ApiSuccess));
    Poke(0x60, 0x00000030);
    OpenRunTime<C7420RunTimeDlg>();
    EXPECT_EQ(Text(IDC_RT_R64), "00000005");
    ::SetFocus(Item(IDC_RT_R60));
    Leave(IDC_RT_R64); // 60h unchanged: written again as shown
    Leave(IDC_RT_R68); // 64h unchanged: nothing acknowledged
    EXPECT_EQ(RegisterCalls(), (Lines{"RegisterWrite 60 00000030", "RegisterWrite 64 00000000"}));
    // The window writes the bits that were on and have been turned off: from 5 to 5 that is 0, and
    // both doorbells stay pending.
    EXPECT_EQ(Peek(0x64), 5u);
    Leave(IDC_RT_REFRESH); // 68h left too: written as shown
    // Turning bit 2 off acknowledges that doorbell alone.
    simlog::Clear();
    // From 5 to 1 only bit 2 was turned off, so 4 is written, not the 1 that was typed.
    Type(IDC_RT_R64, "00000001");
    Leave(IDC_RT_R68);
    EXPECT_EQ(RegisterCalls(), Lines{"RegisterWrite 64 00000004"});
    EXPECT_EQ(Peek(0x64), 1u);
    Leave(IDC_RT_REFRESH);
    // A mailbox left unchanged is written again too.
    simlog::Clear();
    ::SetFocus(Item(IDC_RT_R50));
    Leave(IDC_RT_R54);
    EXPECT_EQ(RegisterCalls(), Lines{"RegisterWrite 50 00000000"});
    Click(IDCANCEL);
}

TEST_F(DmaRunTime, FailedRunTimeWritesNameTheirOffsetOrNot) {
    for (const char* board : {"board 7420\n", "board 7440\n"}) {
        Use(board);
        bool is7440 = board[8] == '4';
        if (is7440)
            OpenRunTime<C7440RunTimeDlg>();
        else
            OpenRunTime<C7420RunTimeDlg>();
        boxes.calls.clear();
        // Injected after the window is open, since the first edit's write during opening would
        // otherwise use up the failure.
        VekSimInjectStatus("RegisterWrite", ApiFailed, 1);
        Type(IDC_RT_R4C, "12345678");
        Leave(IDC_RT_R50);
        const char* own = is7440 ? "Writing to VEK Register failed"
                                 : "ERROR: Unable to writing to VEK Register: 0000004C";
        EXPECT_EQ(Boxes(), (Lines{"ERROR: Unable to write to Register", own})) << board;
        EXPECT_EQ(Text(IDC_RT_R4C), "00000000");
        Click(IDCANCEL);
    }
}

TEST_F(DmaRunTime, RunTimeEditorsWriteTheirRegisterAndTheWindowRefreshes) {
    Use("board 7440\n");
    OpenRunTime<C7440RunTimeDlg>();
    // Both words are read beforehand, because what the editors send is worked out from them.
    DWORD r68 = Peek(0x68), r6c = Peek(0x6C);
    bool inverted = false;
    std::string shot;
    WithEditor(IDC_RT_7440_DETAILS68, "Interrupt Control/Status Registers", [&](HWND ed) {
        // The box shows bit 24 inverted: it is checked while the bit is 0.
        inverted = Checked(ed, IDC_IC_BIT24) == !((r68 >> 24) & 1);
        shot = guitest::Screenshot(ed, "regwin_7440_int_ctrl_status");
        Tick(ed, IDC_IC_BIT24); // an indicator: back at once
        Tick(ed, IDC_IC_BIT3);
        Press(ed, IDOK);
    });
    EXPECT_TRUE(inverted);
    // Only bit 3 may differ from the word as read. If the inverted indicator took part in
    // composing the word, bit 24 would change as well.
    EXPECT_EQ(
        RegisterCalls(),
        Then({"RegisterWrite 68 " + std::string(regwin::FormatHex(r68 ^ 8, 8))}, kReadRunTime));
    WithEditor(IDC_RT_7440_DETAILS6C, "EEPROM, PCI, User IO", [&](HWND ed) {
        shot = guitest::Screenshot(ed, "regwin_7440_eeprom_pci_user_io");
        Press(ed, IDCANCEL);
    });
    EXPECT_EQ(RegisterCalls(), kReadRunTime);

    // A failed write: the 6Ch editor stays, the 68h editor closes.
    VekSimInjectStatus("RegisterWrite", ApiFailed, 1);
    bool stays = false;
    WithEditor(IDC_RT_7440_DETAILS6C, "EEPROM, PCI, User IO", [&](HWND ed) {
        ::SendMessageA(ed, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        // OK was sent and not posted, so the failed write is already over here and the editor's
        // state can be tested at once.
        stays = ::IsWindow(ed) && ::IsWindowVisible(ed);
        ::SendMessageA(ed, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); // succeeds now
    });
    EXPECT_TRUE(stays);
    // The failed attempt is logged too, with its status behind it. The refresh comes once, after
    // the editor has closed, and not after each attempt.
    EXPECT_EQ(RegisterCalls(),
              Then({"RegisterWrite 6C " + std::string(regwin::FormatHex(r6c, 8)) + " !513 injected",
                    "RegisterWrite 6C " + std::string(regwin::FormatHex(r6c, 8))},
                   kReadRunTime));
    boxes.calls.clear();
    VekSimInjectStatus("RegisterWrite", ApiFailed, 1);
    WithEditor(IDC_RT_7440_DETAILS68, "Interrupt Control/Status Registers",
               [&](HWND ed) { Press(ed, IDOK); });
    EXPECT_EQ(Boxes(), (Lines{"ERROR: Unable to write to Register", "VekRegisterWrite () FAILED"}));
    Click(IDCANCEL);
}

TEST_F(DmaRunTime, The7420RunTimeEditorsLookAndFit) {
    Use("board 7420\n");
    theApp.m_nConnectionMode = MODE_SERIAL;
    OpenRunTime<C7420RunTimeDlg>();
    Lines clipped68 = {"not shown"}, clipped6C = {"not shown"};
    // The before and after states start out different, so they are equal at the end only if the
    // editor really opened and set both.
    bool resetFlat = false, resetAfter = false, resetBefore = true;
    std::string shot;
    WithEditor(IDC_RT_7420_DETAILS68, "Interrupt Control/Status Register", [&](HWND ed) {
        clipped68 = ClippedControls(ed);
        shot = guitest::Screenshot(ed, "regwin_7420_int_ctrl_status");
        Press(ed, IDCANCEL);
    });
    WithEditor(IDC_RT_7420_DETAILS6C, "EEPROM, PCI, User IO", [&](HWND ed) {
        clipped6C = ClippedControls(ed);
        shot = guitest::Screenshot(ed, "regwin_7420_eeprom_pci_user_io");
        resetFlat = ::GetWindowLongA(::GetDlgItem(ed, IDC_EU_SOFTWARE_RESET), GWL_STYLE) & BS_FLAT;
        resetBefore = Checked(ed, IDC_EU_SOFTWARE_RESET);
        Tick(ed, IDC_EU_SOFTWARE_RESET); // over the serial link it cannot change
        resetAfter = Checked(ed, IDC_EU_SOFTWARE_RESET);
        Press(ed, IDCANCEL);
    });
    EXPECT_EQ(clipped68, Lines{});
    EXPECT_EQ(clipped6C, Lines{});
    EXPECT_TRUE(resetFlat);
    EXPECT_EQ(resetBefore, resetAfter);
    Click(IDCANCEL);
}

} // namespace
