// The two messaging queue windows and their editors as a user drives them, on the simulated
// boards: what reaches the chip is read from the simulator's access log.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "C7420MsgQueueDlg.h"
#include "CIop730MsgQueueDlg.h"
#include "DialogDriver.h"
#include "GuiTest.h"
#include "Keltra.h"
#include "MsgQueueTables.h"
#include "RegWindowFixture.h"
#include "SimLog.h"

namespace {

using namespace regtest;

// -------------------------------------------------------------------------- 7420 window

class MsgQueue7420 : public RegWindow {
protected:
    // Empties the access log before the window exists, so a RegisterCalls straight after Open
    // holds just the window's own opening reads. Pokes have to come before Open to be shown. It
    // returns void because ASSERT_TRUE leaves the enclosing function with a plain return.
    void Open() {
        simlog::Clear();
        dlg = new C7420MsgQueueDlg(nullptr);
        ASSERT_TRUE(dlg->Create());
        hwnd = dlg->m_hWnd;
        ::ShowWindow(hwnd, SW_SHOW);
        guitest::Pump(50);
    }
    C7420MsgQueueDlg* dlg = nullptr;
};

// The reads of one full refresh, as the log prints them: offset, then length in bytes, both hex.
// 30h with 8 bytes covers 30h and 34h; C0h with 2Ch (44) bytes covers the eleven registers C0h to
// E8h. Tests that expect a refresh append this list after the write that came before it.
const Lines kRead7420 = {"RegisterReadAll 30 8", "RegisterReadAll C0 2C"};

TEST_F(MsgQueue7420, OpensWithOneReadPerBlockAndShowsEveryRegister) {
    Use("board 7420\n");
    Poke(0xC0, 0x3); // bit 0 and bits above 5:1 do not count for the size
    Poke(0xE8, 0x5A);
    Open();
    EXPECT_EQ(RegisterCalls(), kRead7420);
    EXPECT_EQ(Text(IDC_MQ_RC0), "00000003");
    EXPECT_EQ(Text(IDC_MQ_RE8), "0000005A");
    // Nothing was poked here: 8 is the simulated board's own start value. Bit 3 is the mask bit,
    // hence the checked box tested below.
    EXPECT_EQ(Text(IDC_MQ_R34), "00000008");
    // 3 is binary 00001 in bits 5:1 plus a set bit 0, which gives 4K entries. At 4 bytes an entry
    // that is 16 KB, and the FIFO memory is four times as much, 64 KB. The leading blanks pad the
    // numbers and are part of the compared text.
    EXPECT_EQ(Text(IDC_MQ_QUEUE_SIZE), " 4K Max Entries, 16 KB FIFO SIZE,  64 KB FIFO MEM");
    EXPECT_EQ(Text(IDC_MQ_O30), "(30h)");
    EXPECT_EQ(Text(IDC_MQ_OE8), "(E8h)");
    EXPECT_EQ(::IsDlgButtonChecked(hwnd, IDC_MQ_MASK_FIFO_INT), UINT(BST_CHECKED));
    // Eight hex digits are a full 32-bit register, so a longer value cannot be typed.
    EXPECT_EQ(::SendMessageA(Item(IDC_MQ_RC4), EM_GETLIMITTEXT, 0, 0), 8);
    EXPECT_TRUE(::GetWindowLongA(Item(IDC_MQ_R30), GWL_STYLE) & ES_READONLY);
    char title[64];
    ::GetWindowTextA(hwnd, title, sizeof title);
    EXPECT_STREQ(title, "Messaging Queue Registers");
    guitest::Screenshot(hwnd, "regwin_7420_msg_queue");

    // Centred once: a refresh leaves a moved window where it is.
    ::SetWindowPos(hwnd, nullptr, 3, 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Click(IDC_MQ_REFRESH);
    RECT r;
    ::GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, 3);
    EXPECT_EQ(r.top, 4);

    Click(IDCANCEL);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(closed, (std::vector<Closed>{{8, 2}}));
}

// Leaving an edit compares its value with the cached word of that register and writes on a
// difference. A successful write updates the cache, so a second leave is silent, and no read
// follows a write made this way.
TEST_F(MsgQueue7420, KillFocusWritesOnlyChangedValues) {
    Use("board 7420\n");
    Open();
    ::SetFocus(Item(IDC_MQ_RC4));
    Leave(IDC_MQ_RC8); // unchanged
    EXPECT_EQ(RegisterCalls(), kRead7420);

    simlog::Clear();
    Type(IDC_MQ_RC4, "12345678");
    Leave(IDC_MQ_RC8);
    Leave(IDC_MQ_RC4); // C8 unchanged
    Leave(IDC_MQ_RCC); // C4 now equals its cache word
    EXPECT_EQ(RegisterCalls(), Lines{"RegisterWrite C4 12345678"});

    // A text with a leading hex part is written as that part.
    simlog::Clear();
    Type(IDC_MQ_RD4, "12G");
    Leave(IDC_MQ_RD8);
    EXPECT_EQ(RegisterCalls(), Lines{"RegisterWrite D4 00000012"});

    // The focus goes to another program: nothing; the write follows on the next leave.
    simlog::Clear();
    Type(IDC_MQ_RDC, "0000ABCD");
    ::SetFocus(nullptr);
    guitest::Pump(20);
    // SetFocus(nullptr) gives the edit a kill focus that names no window taking over. The window
    // skips the write in that case but does not lose the text: it still differs from the cache and
    // goes out at the next leave within the program.
    EXPECT_TRUE(RegisterCalls().empty());
    ::SetFocus(Item(IDC_MQ_RDC));
    Leave(IDC_MQ_RE0);
    EXPECT_EQ(RegisterCalls(), Lines{"RegisterWrite DC 0000ABCD"});
    EXPECT_TRUE(boxes.calls.empty());
    Click(IDCANCEL);
}

// PressEnter starts from an empty log: the opening reads are missing from the expected lists
// although Open has just made them. The order counts too, as the write must reach the chip before
// the refresh reads it back.
TEST_F(MsgQueue7420, EnterOnAnEditWritesAndRefreshesOnACheckOnlyRefreshes) {
    Use("board 7420\n");
    Open();
    ::SetWindowTextA(Item(IDC_MQ_RC8), "abc");
    PressEnter(IDC_MQ_RC8);
    Lines expected = {"RegisterWrite C8 00000ABC"};
    expected.insert(expected.end(), kRead7420.begin(), kRead7420.end());
    EXPECT_EQ(RegisterCalls(), expected);
    // The refresh rewrites the edit from the value read, which turns the typed "abc" into eight
    // upper-case digits.
    EXPECT_EQ(Text(IDC_MQ_RC8), "00000ABC");

    PressEnter(IDC_MQ_MASK_FIFO_INT);
    EXPECT_EQ(RegisterCalls(), kRead7420);

    // Enter in an empty edit: the message, the text selected, nothing read or written.
    ::SetWindowTextA(Item(IDC_MQ_RCC), "");
    PressEnter(IDC_MQ_RCC);
    EXPECT_TRUE(RegisterCalls().empty());
    EXPECT_EQ(Boxes(), Lines{regwin::kNonHexMessage});
    EXPECT_EQ(::GetFocus(), Item(IDC_MQ_RCC));

    // Enter on OK closes the window as OK does.
    ::SetWindowTextA(Item(IDC_MQ_RCC), "0");
    PressEnter(IDOK);
    EXPECT_FALSE(::IsWindow(hwnd));
    // "0" and the cached 00000000 are the same value, so no write appears although the text
    // differs. The two block reads show that OK refreshes before it closes.
    EXPECT_EQ(RegisterCalls(), kRead7420);
    EXPECT_EQ(closed, (std::vector<Closed>{{8, 2}}));
}

// With the real message box: Enter in "12G" shows the non-hex message, and the focus going to
// the box is a kill focus inside the program, so 12h is written; the edit gets the focus back.
TEST_F(MsgQueue7420, TwelveGIsWrittenWhenTheFocusGoesToTheNonHexMessage) {
    Use("board 7420\n");
    Open();
    // SetMessageBoxHook returns the hook it replaces. With none set a real box appears and takes
    // the focus, which the recording hook cannot imitate; the recorder is put back once the box
    // has been answered.
    kfw::MessageBoxHook recorder = kfw::SetMessageBoxHook(nullptr);
    Lines shown;
    // Has to be set up before PressEnter: the box runs its own modal loop, and PressEnter cannot
    // finish until something answers it.
    OnModal(theApp.m_pszAppName, [&](HWND box) {
        // The message is the text of one of the box's child windows, so each child is compared.
        // Exactly one entry in shown means that one box with this message came up.
        for (HWND c = ::GetWindow(box, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
            char t[256] = "";
            ::GetWindowTextA(c, t, sizeof t);
            if (std::string(t) == regwin::kNonHexMessage) shown.push_back(t);
        }
        ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    ::SetWindowTextA(Item(IDC_MQ_RD4), "12G");
    PressEnter(IDC_MQ_RD4);
    guitest::Pump(100);
    kfw::SetMessageBoxHook(recorder);
    EXPECT_EQ(shown, Lines{regwin::kNonHexMessage});
    EXPECT_EQ(RegisterCalls(), Lines{"RegisterWrite D4 00000012"}); // no refresh after it
    EXPECT_EQ(::GetFocus(), Item(IDC_MQ_RD4));
    // The text stays as typed although 12h went to the chip, because no refresh ran to replace it.
    EXPECT_EQ(Text(IDC_MQ_RD4), "12G");
    Click(IDCANCEL);
}

// Refresh and OK both check the edits before they read, so each gives one message and OK leaves
// the window open. Cancel does not depend on valid text and touches no register.
TEST_F(MsgQueue7420, RefreshWithAnInvalidEditReadsNothing) {
    Use("board 7420\n");
    Open();
    ::SetWindowTextA(Item(IDC_MQ_RE4), "xyz"); // typed, focus still there
    simlog::Clear();
    Click(IDC_MQ_REFRESH);
    Click(IDOK);
    EXPECT_TRUE(RegisterCalls().empty());
    EXPECT_EQ(Boxes(), (Lines{regwin::kNonHexMessage, regwin::kNonHexMessage}));
    EXPECT_TRUE(::IsWindow(hwnd));
    Click(IDCANCEL);
    EXPECT_TRUE(RegisterCalls().empty());
}

TEST_F(MsgQueue7420, AFailedWriteRestoresTheCachedText) {
    Use("board 7420\n");
    Open();
    // The last argument is the number of calls that fail: one write fails and later ones work
    // again.
    VekSimInjectStatus("RegisterWrite", ApiFailed, 1);
    Type(IDC_MQ_RE0, "DEADBEEF");
    Leave(IDC_MQ_RE4);
    ASSERT_FALSE(boxes.calls.empty());
    EXPECT_EQ(Boxes().back(), "Writing to VEK Register failed");
    // The board's value was 0, and the edit falls back to that cached word, not to a fresh read.
    EXPECT_EQ(Text(IDC_MQ_RE0), "00000000");
    simlog::Clear();
    ::SetFocus(Item(IDC_MQ_RE0));
    Leave(IDC_MQ_RE4); // the cache kept the old value: nothing to write
    EXPECT_TRUE(RegisterCalls().empty());
    Click(IDCANCEL);
}

// OK reads the registers before closing, so a missing device makes it fail and no close is
// reported. Cancel does without the read and still gets the user out.
TEST_F(MsgQueue7420, OkWithAVanishedDeviceStaysOpen) {
    Use("board 7420\n");
    Open();
    const CDeviceProperties& d = theApp.m_CurrentDevice;
    VekSimRemoveDevice(d.m_dwBusNumber, d.m_dwSlotNumber);
    Click(IDOK);
    EXPECT_TRUE(::IsWindow(hwnd));
    EXPECT_EQ(Boxes().back(), "Register Read Error!");
    EXPECT_TRUE(closed.empty());
    Click(IDCANCEL);
    EXPECT_EQ(closed, (std::vector<Closed>{{8, 2}}));
}

TEST_F(MsgQueue7420, ChecksAndTheUnitStatusEditor) {
    Use("board 7420\n");
    Poke(0xE8, 0xFFFFFF01);
    Open();
    // The status check is an indicator; the mask check writes 34h at once, then refreshes.
    ::SendMessageA(Item(IDC_MQ_FIFO_INT_ACTIVE), BM_CLICK, 0, 0);
    guitest::Pump(20);
    EXPECT_EQ(::IsDlgButtonChecked(hwnd, IDC_MQ_FIFO_INT_ACTIVE), UINT(BST_UNCHECKED));
    simlog::Clear();
    Click(IDC_MQ_MASK_FIFO_INT);
    // 34h held 8, and clearing mask bit 3 leaves 0.
    Lines expected = {"RegisterWrite 34 00000000"};
    expected.insert(expected.end(), kRead7420.begin(), kRead7420.end());
    EXPECT_EQ(RegisterCalls(), expected);
    EXPECT_EQ(Text(IDC_MQ_R34), "00000000");

    std::string title, shot;
    bool bit5Checked = true, bit5After = true;
    // Click on the details button does not return before the editor has closed, so the flags set
    // in here are final when the test compares them.
    OnModal("Unit Status/Control Register", [&](HWND ed) {
        bit5Checked = ::IsDlgButtonChecked(ed, IDC_QS_BIT5) == BST_CHECKED;
        shot = guitest::Screenshot(ed, "regwin_7420_queue_status");
        ::SendMessageA(::GetDlgItem(ed, IDC_QS_BIT5), BM_CLICK, 0, 0);
        ::SendMessageA(::GetDlgItem(ed, IDC_QS_BIT1), BM_CLICK, 0, 0);
        ::SendMessageA(::GetDlgItem(ed, IDC_QS_BIT0), BM_CLICK, 0, 0);
        bit5After = ::IsDlgButtonChecked(ed, IDC_QS_BIT5) == BST_CHECKED;
        ::PostMessageA(ed, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    simlog::Clear();
    Click(IDC_MQ_DETAILS);
    EXPECT_FALSE(bit5Checked);
    EXPECT_FALSE(bit5After); // the status indicator snaps back
    // Bits 0-7 from the checks, bits 8-31 as given; then the window refreshes.
    expected = {"RegisterWrite E8 FFFFFF02"};
    expected.insert(expected.end(), kRead7420.begin(), kRead7420.end());
    EXPECT_EQ(RegisterCalls(), expected);
    EXPECT_EQ(Text(IDC_MQ_RE8), "FFFFFF02");
    Click(IDCANCEL);
}

// Serial mode adds 80h to the displayed offsets, for example 30h to B0h and E8h to 168h. It is set
// before Open so that the window labels itself for it. The logged reads still use 30h and C0h: the
// mode changes the texts here, not the register offsets passed on.
TEST_F(MsgQueue7420, SerialModeLabelsAndEditorTitle) {
    Use("board 7420\n");
    theApp.m_nConnectionMode = MODE_SERIAL;
    Open();
    struct {
        int id;
        const char* text;
    } labels[] = {{IDC_MQ_O30, "(B0h)"},  {IDC_MQ_O34, "(B4h)"},  {IDC_MQ_OC0, "(140h)"},
                  {IDC_MQ_OD0, "(150h)"}, {IDC_MQ_OD8, "(158h)"}, {IDC_MQ_OE8, "(168h)"}};
    for (auto& l : labels)
        EXPECT_EQ(Text(l.id), l.text) << l.id;

    bool found = false;
    OnModal("Unit Status / Control Register (168h)", [&](HWND ed) {
        found = true;
        ::PostMessageA(ed, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    simlog::Clear();
    Click(IDC_MQ_DETAILS);
    EXPECT_TRUE(found);
    EXPECT_EQ(RegisterCalls(), kRead7420); // Cancel wrote nothing; the refresh read
    Click(IDCANCEL);
}

TEST_F(MsgQueue7420, NothingIsClippedInTheWindowAndItsEditor) {
    Use("board 7420\n");
    theApp.m_nConnectionMode = MODE_SERIAL; // the longer offset labels
    Open();
    // One value for each single bit of the size field 5:1, plus 0 for a field with no bit set. The
    // text is put straight into the control, so no register has to change.
    for (DWORD c0 : {0x02u, 0x04u, 0x08u, 0x10u, 0x20u, 0x00u}) {
        ::SetDlgItemTextA(hwnd, IDC_MQ_QUEUE_SIZE, regwin::MsgQueue7420SizeText(c0));
        EXPECT_EQ(ClippedControls(hwnd), Lines{}) << c0;
    }
    // The start value differs from the expected empty list, so the test also fails if the editor
    // never opens.
    Lines editor = {"not shown"};
    OnModal("Unit Status / Control Register (168h)", [&](HWND ed) {
        editor = ClippedControls(ed);
        ::PostMessageA(ed, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    Click(IDC_MQ_DETAILS);
    EXPECT_EQ(editor, Lines{});
    Click(IDCANCEL);
}

// Opening needs both block reads. Skip 0 fails the first and skip 1 lets it pass and fails the
// second. Either way Create returns false, yet the close is still reported as if the window had
// been cancelled.
TEST_F(MsgQueue7420, AFailedReadMeansNoWindow) {
    Use("board 7420\n");
    for (int skip : {0, 1}) {
        closed.clear();
        VekSimInjectStatusAfter("RegisterReadAll", U32(skip), ApiFailed, 1);
        auto* w = new C7420MsgQueueDlg(nullptr);
        EXPECT_FALSE(w->Create()) << skip;
        EXPECT_EQ(closed, (std::vector<Closed>{{8, 2}})) << skip;
        EXPECT_EQ(guitest::WaitForWindow("Messaging Queue Registers", 100), nullptr);
    }
}

// ------------------------------------------------------------------------ IOP730 window

class MsgQueueIop730 : public RegWindow {
protected:
    void Open() {
        simlog::Clear();
        dlg = new CIop730MsgQueueDlg(nullptr);
        ASSERT_TRUE(dlg->Create());
        hwnd = dlg->m_hWnd;
        ::ShowWindow(hwnd, SW_SHOW);
        guitest::Pump(50);
    }
    CIop730MsgQueueDlg* dlg = nullptr;
};

// Three blocks: 00h to 28h, 30h to 34h, and 50h to 54h, with lengths in hex bytes.
const Lines kReadIop = {"RegisterReadAll 0 2C", "RegisterReadAll 30 8", "RegisterReadAll 50 8"};

TEST_F(MsgQueueIop730, OpensWithOneReadPerBlock) {
    Use("board iop730\n");
    // Fh sets the enable bit 0 and all of the size bits 3:1, so one value tests both the check and
    // the size text: 64K entries of 4 bytes are 256 KB, and four times that is 1 MB.
    Poke(0x00, 0xF);
    Open();
    EXPECT_EQ(RegisterCalls(), kReadIop);
    EXPECT_EQ(Text(IDC_IMQ_R00), "0000000F");
    EXPECT_EQ(Text(IDC_IMQ_R34), "00000008");
    EXPECT_EQ(Text(IDC_IMQ_QUEUE_SIZE), "64K Max Entries, 256 KB Queue Size, 1 MB Queue Memory");
    EXPECT_EQ(::IsDlgButtonChecked(hwnd, IDC_IMQ_QUEUE_ENABLE), UINT(BST_CHECKED));
    EXPECT_EQ(::IsDlgButtonChecked(hwnd, IDC_IMQ_MASK_INT), UINT(BST_CHECKED));
    EXPECT_EQ(::IsDlgButtonChecked(hwnd, IDC_IMQ_INT_ACTIVE), UINT(BST_UNCHECKED));
    EXPECT_EQ(::SendMessageA(Item(IDC_IMQ_R54), EM_GETLIMITTEXT, 0, 0), 8);
    guitest::Screenshot(hwnd, "regwin_iop730_msg_queue");
    Click(IDCANCEL);
    EXPECT_EQ(closed, (std::vector<Closed>{{18, 2}}));
}

// Edits and checks change the window's texts alone until Apply. The check and its edit follow each
// other both ways: "0" in 34h clears the mask check, and clicking the enable check sets bit 0 in
// the 00h edit.
TEST_F(MsgQueueIop730, NothingIsWrittenBeforeApply) {
    Use("board iop730\n");
    Open();
    simlog::Clear();
    Type(IDC_IMQ_R34, "0");
    Leave(IDC_IMQ_R50); // the paired check follows the edit
    EXPECT_EQ(::IsDlgButtonChecked(hwnd, IDC_IMQ_MASK_INT), UINT(BST_UNCHECKED));
    ::SendMessageA(Item(IDC_IMQ_QUEUE_ENABLE), BM_CLICK, 0, 0);
    guitest::Pump(20);
    EXPECT_EQ(Text(IDC_IMQ_R00), "00000001");
    Type(IDC_IMQ_R50, "ffffffff");
    Leave(IDC_IMQ_R54);
    EXPECT_TRUE(RegisterCalls().empty());

    Click(IDC_IMQ_APPLY);
    // Apply goes by register offset, not by the order of the changes: 34h was edited first but 00h
    // is written first. Each write is followed by a read of the same register, and unchanged
    // registers are left out.
    EXPECT_EQ(RegisterCalls(), (Lines{"RegisterWrite 0 00000001", "RegisterRead 0 = 00000001",
                                      "RegisterWrite 34 00000000", "RegisterRead 34 = 00000000",
                                      "RegisterWrite 50 FFFFFFFF", "RegisterRead 50 = FFFFFFFF"}));
    EXPECT_EQ(Text(IDC_IMQ_QUEUE_SIZE), " 128 Max Entries, 512 KB Queue Size,  2 KB Queue Memory");
    EXPECT_TRUE(boxes.calls.empty());

    // Nothing pending: OK writes nothing and closes with reason 1.
    simlog::Clear();
    Click(IDOK);
    EXPECT_TRUE(RegisterCalls().empty());
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(closed, (std::vector<Closed>{{18, 1}}));
}

// In this window Enter in an edit does not write; it presses Cancel. With changes pending that
// asks a question: Cancel keeps the window and the typed text, No drops the changes and closes.
TEST_F(MsgQueueIop730, CancelAsksAboutChanges) {
    Use("board iop730\n");
    Open();
    Type(IDC_IMQ_R04, "1000");
    Leave(IDC_IMQ_R08);
    simlog::Clear();
    boxes.Answer(IDCANCEL);
    Click(IDCANCEL);
    EXPECT_TRUE(::IsWindow(hwnd));
    EXPECT_EQ(Text(IDC_IMQ_R04), "1000");
    // Enter hits the default button, Cancel: the same question; No closes without writing.
    boxes.Answer(IDNO);
    PressEnter(IDC_IMQ_R08);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(Boxes(), (Lines{regwin::kModifiedQuestion, regwin::kModifiedQuestion}));
    EXPECT_EQ(boxes.calls[0].type, UINT(MB_YESNOCANCEL | MB_ICONQUESTION));
    EXPECT_TRUE(RegisterCalls().empty());
    EXPECT_EQ(closed, (std::vector<Closed>{{18, 2}}));
}

// The editor takes its value from the text of the 28h edit and returns the result there, without
// touching the chip. FFFFFE03 has exactly bits 2 to 8 clear, so seven clicks make it FFFFFFFF.
TEST_F(MsgQueueIop730, QueueStatusEditorIsValueOnly) {
    Use("board iop730\n");
    Open();
    ::SetWindowTextA(Item(IDC_IMQ_R28), "FFFFFE03");
    bool allClear = false;
    std::string shot;
    OnModal("Queue Status/Control", [&](HWND ed) {
        // Set inside the callback, so the flag stays false if the editor never opens. The loops
        // rely on the ids from IDC_IQS_BIT2 to IDC_IQS_BIT8 being consecutive.
        allClear = true;
        for (int id = IDC_IQS_BIT2; id <= IDC_IQS_BIT8; ++id)
            allClear = allClear && ::IsDlgButtonChecked(ed, id) == BST_UNCHECKED;
        shot = guitest::Screenshot(ed, "regwin_iop730_queue_status");
        for (int id = IDC_IQS_BIT2; id <= IDC_IQS_BIT8; ++id)
            ::SendMessageA(::GetDlgItem(ed, id), BM_CLICK, 0, 0);
        ::PostMessageA(ed, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    simlog::Clear();
    Click(IDC_IMQ_DETAILS);
    EXPECT_TRUE(allClear);
    EXPECT_EQ(Text(IDC_IMQ_R28), "FFFFFFFF");
    EXPECT_TRUE(RegisterCalls().empty());
    // Apply writes it; the chip keeps only its writable bits, and the read-back shows them.
    Click(IDC_IMQ_APPLY);
    EXPECT_EQ(RegisterCalls(), (Lines{"RegisterWrite 28 FFFFFFFF", "RegisterRead 28 = 000001FC"}));
    EXPECT_EQ(Text(IDC_IMQ_R28), "000001FC");
    Click(IDCANCEL);
}

TEST_F(MsgQueueIop730, NothingIsClippedInTheWindowAndItsEditor) {
    Use("board iop730\n");
    Open();
    // Even values 0 to 14 run through the eight settings of bits 3:1 with the enable bit clear.
    for (DWORD r00 = 0; r00 < 16; r00 += 2) {
        ::SetDlgItemTextA(hwnd, IDC_IMQ_QUEUE_SIZE, regwin::Iop730QueueSizeText(r00));
        EXPECT_EQ(ClippedControls(hwnd), Lines{}) << r00;
    }
    Lines editor = {"not shown"};
    OnModal("Queue Status/Control", [&](HWND ed) {
        editor = ClippedControls(ed);
        ::PostMessageA(ed, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    Click(IDC_IMQ_DETAILS);
    EXPECT_EQ(editor, Lines{});
    Click(IDCANCEL);
}

TEST_F(MsgQueueIop730, WriteFailuresAndRefresh) {
    Use("board iop730\n");
    Open();
    Type(IDC_IMQ_R08, "8");
    Type(IDC_IMQ_R10, "10");
    // Skips one write and fails the next: 08h goes through and 10h fails.
    VekSimInjectStatusAfter("RegisterWrite", 1, ApiFailed, 1);
    simlog::Clear();
    Click(IDC_IMQ_APPLY);
    EXPECT_EQ(Boxes().back(), "Vek Register Write Error!");
    EXPECT_EQ(RegisterCalls().size(), 3u); // 08h written and read back, 10h failed
    // Unlike the 7420 window, a failed write keeps the typed text, so the change stays pending and
    // can be tried again.
    EXPECT_EQ(Text(IDC_IMQ_R10), "10");

    // Refresh discards the pending edit; a failed refresh says so and keeps the display.
    Click(IDC_IMQ_REFRESH);
    EXPECT_EQ(Text(IDC_IMQ_R10), "00000000");
    Type(IDC_IMQ_R10, "77");
    VekSimInjectStatus("RegisterReadAll", ApiFailed, 1);
    Click(IDC_IMQ_REFRESH);
    EXPECT_EQ(Boxes().back(), "ERROR: Vek MQR Read Error!");
    EXPECT_EQ(Text(IDC_IMQ_R10), "77");

    // Yes means write, then close. If the write fails the window stays open with the edit still
    // pending, so the second Cancel asks again and succeeds.
    boxes.Answer(IDYES);
    VekSimInjectStatus("RegisterWrite", ApiFailed, 1);
    Click(IDCANCEL);
    EXPECT_EQ(Boxes().back(), "Error: Unable to write to VEK chip registers!");
    EXPECT_TRUE(::IsWindow(hwnd));
    boxes.Answer(IDYES);
    simlog::Clear();
    Click(IDCANCEL);
    EXPECT_FALSE(::IsWindow(hwnd));
    // 08h is not written again, since the earlier Apply had already stored it; 10h alone was still
    // pending.
    EXPECT_EQ(RegisterCalls(), (Lines{"RegisterWrite 10 00000077", "RegisterRead 10 = 00000077"}));
}

} // namespace
