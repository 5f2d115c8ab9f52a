// The register-window engines and the messaging queue tables against a fake board and a fake
// dialog: what is read, written and shown for each user action.
#include <gtest/gtest.h>

#include "FakeBoard.h"
#include "MsgQueueTables.h"
#include "regwin_bridge_ids.h"
#include "regwin_iop_ids.h"

using namespace regwin;
using regtest::Call;

namespace {

// ------------------------------------------------------------------------------ hex text

TEST(HexText, PrefixAndWholeParsers) {
    // The prefix parser takes the leading hex digits, at most eight, and needs at least one; the
    // whole parser refuses text with anything else in it or with more than eight digits. So 0x12
    // is 0 for the first, which stops at the x, and invalid for the second.
    struct Case {
        const char* text;
        BOOL prefixOk;
        DWORD prefix;
        BOOL wholeOk;
        DWORD whole;
    } cases[] = {
        {"12G", TRUE, 0x12, FALSE, 0},      {"", FALSE, 0, FALSE, 0},
        {"G1", FALSE, 0, FALSE, 0},         {"ff", TRUE, 0xFF, TRUE, 0xFF},
        {"0000000A", TRUE, 0xA, TRUE, 0xA}, {"123456789", TRUE, 0x12345678, FALSE, 0},
        {" 12", FALSE, 0, FALSE, 0},        {"0x12", TRUE, 0, FALSE, 0},
    };
    for (const Case& c : cases) {
        DWORD v = 0xDEAD;
        EXPECT_EQ(HexPrefixValue(c.text, &v), c.prefixOk) << c.text;
        if (c.prefixOk) {
            EXPECT_EQ(v, c.prefix) << c.text;
        }
        v = 0xDEAD;
        EXPECT_EQ(WholeHexValue(c.text, &v), c.wholeOk) << c.text;
        if (c.wholeOk) {
            EXPECT_EQ(v, c.whole) << c.text;
        }
    }
    EXPECT_STREQ(FormatHex(0xAB, 8), "000000AB");
    EXPECT_STREQ(FormatHex(0x5, 2), "05");
}

TEST(RegisterCache, ReadsEachBlockInOrderAndKeepsOldWordsOnFailure) {
    // 44 bytes are eleven words, 00h to 28h. 2Ch lies between the first two blocks, so it has no
    // word in the cache, and neither has 32h, which is not on a word boundary.
    static const ReadBlock blocks[] = {{0x00, 44}, {0x30, 8}, {0x50, 8}};
    regtest::FakeBoard board;
    regtest::FakeLink link;
    link.access = &board;
    for (DWORD o = 0; o < 0x60; o += 4)
        board.regs[o] = 0x1000 + o;
    RegisterCache cache(blocks, 3);
    ASSERT_TRUE(cache.Read(link));
    EXPECT_EQ(board.log, (std::vector<Call>{
                             {"ReadAll", 0x00, 44}, {"ReadAll", 0x30, 8}, {"ReadAll", 0x50, 8}}));
    EXPECT_EQ(cache.Value(0x28), 0x1028u);
    EXPECT_EQ(cache.Value(0x34), 0x1034u);
    EXPECT_EQ(cache.Value(0x54), 0x1054u);
    EXPECT_EQ(cache.Word(0x2C), nullptr);
    EXPECT_EQ(cache.Word(0x32), nullptr);

    // A failure at any block: FALSE, the words read before stay as they were.
    for (DWORD failing : {0x00u, 0x30u, 0x50u}) {
        // New values on the board would show up in the cache if a block were stored as soon as it
        // was read. With 50h failing, 00h and 30h have already been read as BADh, yet the cache
        // keeps 1000h and 1030h.
        board.regs[0x00] = board.regs[0x30] = 0xBAD;
        board.failures.clear();
        board.Fail("ReadAll", failing, 1);
        EXPECT_FALSE(cache.Read(link)) << failing;
        EXPECT_EQ(cache.Value(0x00), 0x1000u);
        EXPECT_EQ(cache.Value(0x30), 0x1030u);
        board.regs[0x00] = 0x1000;
        board.regs[0x30] = 0x1030;
    }
    // With no access object Read gives FALSE instead of calling through the null pointer.
    link.access = nullptr;
    EXPECT_FALSE(cache.Read(link));
}

// ---------------------------------------------------------------- immediate-write (7420 MQ)

struct ImmediateFixture : ::testing::Test {
    regtest::FakeBoard board;
    regtest::FakeLink link;
    regtest::FakePort port;
    ImmediateWindow win{k7420MsgQueue, link, port};

    void SetUp() override {
        link.access = &board;
        // A register holds 100h plus its offset, so a value names the register it came from: 1D0h
        // belongs to D0h.
        for (DWORD o : {0x30u, 0x34u})
            board.regs[o] = 0x100 + o;
        for (DWORD o = 0xC0; o <= 0xE8; o += 4)
            board.regs[o] = 0x100 + o;
        ASSERT_TRUE(win.ReadRegisters());
        win.ShowRegisters();
        board.log.clear();
    }
};

TEST_F(ImmediateFixture, ReadsTheTwoBlocksAndShowsEveryRegister) {
    board.log.clear();
    ASSERT_TRUE(win.ReadRegisters());
    EXPECT_EQ(board.log, (std::vector<Call>{{"ReadAll", 0x30, 8}, {"ReadAll", 0xC0, 44}}));
    EXPECT_EQ(port.texts[IDC_MQ_R30], "00000130");
    EXPECT_EQ(port.texts[IDC_MQ_RD0], "000001D0");
    EXPECT_EQ(port.texts[IDC_MQ_RE8], "000001E8");
    win.LimitEdits();
    EXPECT_EQ(port.limits.size(), 13u);
    for (auto& l : port.limits)
        EXPECT_EQ(l.second, 8) << l.first;
}

// An edit writes when it loses the focus, and only if its text differs in value from the cache.
// There is no read-back: the log shows a single write and the cache takes the value sent. That is
// why leaving the edit a second time writes nothing.
TEST_F(ImmediateFixture, KillFocusWritesOnlyAChangedValueOnce) {
    win.OnKillFocus(IDC_MQ_RC8); // unchanged
    EXPECT_TRUE(board.log.empty());

    port.texts[IDC_MQ_RC8] = "00ABCDEF";
    win.OnKillFocus(IDC_MQ_RC8);
    EXPECT_EQ(board.log, (std::vector<Call>{{"Write", 0xC8, 0x00ABCDEF}}));
    EXPECT_EQ(win.Value(0xC8), 0x00ABCDEFu);
    win.OnKillFocus(IDC_MQ_RC8); // now equal to the cache
    EXPECT_EQ(board.log.size(), 1u);

    // Here the lenient prefix parser counts: 12G writes 12h, while text without a leading hex
    // digit is ignored silently. With the focus in another program even a valid change is not
    // written.
    struct Case {
        const char* text;
        bool focusOutside;
        std::vector<Call> expected;
    } cases[] = {
        {"12G", false, {{"Write", 0xD4, 0x12}}}, // the leading hex part is written
        {"", false, {}},
        {"G12", false, {}},
        {"55", true, {}}, // the focus went to another program
    };
    for (const Case& c : cases) {
        board.log.clear();
        port.texts[IDC_MQ_RD4] = c.text;
        port.hasFocus = !c.focusOutside;
        win.OnKillFocus(IDC_MQ_RD4);
        EXPECT_EQ(board.log, c.expected) << c.text;
    }
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(ImmediateFixture, ReadOnlyStatusIsNeverWritten) {
    port.texts[IDC_MQ_R30] = "FFFFFFFF";
    win.OnKillFocus(IDC_MQ_R30);
    EXPECT_TRUE(board.log.empty());
    EXPECT_EQ(win.ClassifyEnter(IDC_MQ_R30), ImmediateWindow::EnterTarget::Other);
}

// The cache does not take the value of a failed write, so it still has the old 1E0h to put back
// into the edit.
TEST_F(ImmediateFixture, FailedWriteShowsTheMessageAndRestoresTheEdit) {
    board.Fail("Write", 0xE0);
    port.texts[IDC_MQ_RE0] = "DEADBEEF";
    win.OnKillFocus(IDC_MQ_RE0);
    EXPECT_EQ(board.Writes(), (std::vector<Call>{{"Write", 0xE0, 0xDEADBEEF}}));
    EXPECT_EQ(port.messages, std::vector<std::string>{"Writing to VEK Register failed"});
    EXPECT_EQ(port.texts[IDC_MQ_RE0], "000001E0");
    EXPECT_EQ(win.Value(0xE0), 0x1E0u);
}

// A table row carries two labels for its register. Mode 1 shows the first, modes 0 and 2 the
// second, which is 80h higher: 30h becomes B0h and E8h becomes 168h.
TEST_F(ImmediateFixture, OffsetLabelsFollowTheConnectionMode) {
    struct Case {
        int mode;
        const char* at30;
        const char* atE8;
    } cases[] = {{1, "(30h)", "(E8h)"}, {2, "(B0h)", "(168h)"}, {0, "(B0h)", "(168h)"}};
    for (const Case& c : cases) {
        link.mode = c.mode;
        win.ShowOffsetLabels();
        EXPECT_EQ(port.texts[IDC_MQ_O30], c.at30);
        EXPECT_EQ(port.texts[IDC_MQ_OE8], c.atE8);
        EXPECT_EQ(port.texts[IDC_MQ_OD8], c.mode == 1 ? "(D8h)" : "(158h)");
    }
}

// Both actions would read the chip again, so a bad field stops them before the read, leaving the
// log empty and the focus on that field.
TEST_F(ImmediateFixture, RefreshAndOkValidateFirstAndReadNothingOnBadText) {
    port.texts[IDC_MQ_RE4] = "12G";
    EXPECT_FALSE(win.Refresh());
    EXPECT_FALSE(win.Ok());
    EXPECT_TRUE(board.log.empty());
    EXPECT_EQ(port.messages.size(), 2u);
    EXPECT_EQ(port.messages[0], kNonHexMessage);
    EXPECT_EQ(port.focus, UINT(IDC_MQ_RE4));

    // Validation order: 34h first, then C0h..D4h, E8h before D8h.
    port.texts[IDC_MQ_RE8] = "x";
    port.texts[IDC_MQ_RD8] = "x";
    EXPECT_FALSE(win.ValidateHexFields());
    // E4h still holds 12G at this point, so the focus on E8h shows that it is tested before E4h as
    // well as before D8h.
    EXPECT_EQ(port.focus, UINT(IDC_MQ_RE8));
    port.texts[IDC_MQ_R30] = "x"; // the read-only edit is not tested
    port.texts[IDC_MQ_RE8] = port.texts[IDC_MQ_RD8] = port.texts[IDC_MQ_RE4] = "1";
    EXPECT_TRUE(win.ValidateHexFields());
}

// OK reads the blocks again, which is how it notices a device that no longer answers. The failure
// at C0h stays set: OK reports it with a message, Refresh returns FALSE in silence.
TEST_F(ImmediateFixture, OkReadsAndReportsAVanishedDevice) {
    EXPECT_TRUE(win.Ok());
    EXPECT_EQ(board.log, (std::vector<Call>{{"ReadAll", 0x30, 8}, {"ReadAll", 0xC0, 44}}));
    board.Fail("ReadAll", 0xC0);
    EXPECT_FALSE(win.Ok());
    EXPECT_EQ(port.messages, std::vector<std::string>{"Register Read Error!"});
    EXPECT_FALSE(win.Refresh()); // a failed refresh reports nothing of its own
    EXPECT_EQ(port.messages.size(), 1u);
    EXPECT_TRUE(board.Writes().empty());
}

// ClassifyEnter tells where Enter was pressed: on the OK button, on a register edit or elsewhere.
// EnterOnEdit then tests the edit and, on bad text, shows the message and selects the text for
// retyping.
TEST_F(ImmediateFixture, EnterOnAnEditValidatesAndSelects) {
    EXPECT_EQ(win.ClassifyEnter(UINT(kIdOk)), ImmediateWindow::EnterTarget::OkButton);
    EXPECT_EQ(win.ClassifyEnter(IDC_MQ_RC4), ImmediateWindow::EnterTarget::RegisterEdit);
    EXPECT_EQ(win.ClassifyEnter(IDC_MQ_MASK_FIFO_INT), ImmediateWindow::EnterTarget::Other);
    port.texts[IDC_MQ_RC4] = "";
    EXPECT_FALSE(win.EnterOnEdit(IDC_MQ_RC4));
    EXPECT_EQ(port.messages, std::vector<std::string>{kNonHexMessage});
    EXPECT_EQ(port.focus, UINT(IDC_MQ_RC4));
    EXPECT_TRUE(port.selected);
    port.texts[IDC_MQ_RC4] = "abc";
    EXPECT_TRUE(win.EnterOnEdit(IDC_MQ_RC4));
}

// A window that holds a field of a register in its own edit writes the whole register.
TEST(ImmediateSplitField, ReplacesOnlyItsFieldInTheRegister) {
    static const ReadBlock blocks[] = {{0x0C, 4}};
    // The last two numbers of a row are the shift and the width of the field. 12345678 gives 56
    // for bits 15 to 8 and 1234 for bits 31 to 16; the limit is one digit for four bits.
    static const RegEdit regs[] = {{100, 0, 0x0C, "(0Dh)", "(8Dh)", 8, 8},
                                   {101, 0, 0x0C, "(0Eh)", "(8Eh)", 16, 16}};
    static const UINT order[] = {100, 101};
    static const ImmediateDesc desc = {9,      blocks,
                                       1,      regs,
                                       2,      order,
                                       2,      LabelRule::SerialWhenModeSerial,
                                       true,   "Register write failed",
                                       nullptr};
    regtest::FakeBoard board;
    regtest::FakeLink link;
    regtest::FakePort port;
    link.access = &board;
    board.regs[0x0C] = 0x12345678;
    ImmediateWindow win(desc, link, port);
    ASSERT_TRUE(win.ReadRegisters());
    win.ShowRegisters();
    win.LimitEdits();
    EXPECT_EQ(port.texts[100], "56");
    EXPECT_EQ(port.texts[101], "1234");
    EXPECT_EQ(port.limits[100], 2);
    EXPECT_EQ(port.limits[101], 4);
    port.texts[100] = "AB";
    win.OnKillFocus(100);
    port.texts[101] = "CDEF";
    win.OnKillFocus(101);
    // The second write starts from the cached result of the first, so AB stays in it. The low byte
    // 78 belongs to no edit and passes through both.
    EXPECT_EQ(board.Writes(),
              (std::vector<Call>{{"Write", 0x0C, 0x1234AB78}, {"Write", 0x0C, 0xCDEFAB78}}));
}

// ------------------------------------------------------------------ apply-style (IOP730 MQ)

struct ApplyFixture : ::testing::Test {
    regtest::FakeBoard board;
    regtest::FakeLink link;
    regtest::FakePort port;
    ApplyWindow win{kIop730MsgQueue, link, port};

    void SetUp() override {
        link.access = &board;
        for (DWORD o = 0; o <= 0x28; o += 4)
            board.regs[o] = 0x200 + o;
        for (DWORD o : {0x30u, 0x34u, 0x50u, 0x54u})
            board.regs[o] = 0x200 + o;
        ASSERT_TRUE(win.ReadRegisters());
        win.ShowRegisters();
        board.log.clear();
    }
};

TEST_F(ApplyFixture, ReadsItsThreeBlocksAndWritesNothingUnchanged) {
    ASSERT_TRUE(win.Refresh());
    EXPECT_EQ(board.log, (std::vector<Call>{
                             {"ReadAll", 0x00, 44}, {"ReadAll", 0x30, 8}, {"ReadAll", 0x50, 8}}));
    EXPECT_EQ(port.texts.size(), 15u);
    EXPECT_EQ(port.texts[IDC_IMQ_R54], "00000254");
    board.log.clear();
    EXPECT_FALSE(win.IsModified());
    // With nothing changed, Apply, OK and Cancel succeed without a call to the board; Cancel does
    // not even ask.
    EXPECT_TRUE(win.Apply());
    EXPECT_TRUE(win.Ok());
    EXPECT_TRUE(win.Cancel());
    EXPECT_TRUE(board.log.empty());
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(ApplyFixture, ApplyWritesChangedRegistersInOrderWithReadBack) {
    board.readOnly[0x10] = 0xF0000000; // bits the chip keeps
    port.texts[IDC_IMQ_R54] = "00000001";
    port.texts[IDC_IMQ_R10] = "ffffffff";
    ASSERT_TRUE(win.Apply());
    // The register order decides, not the typing: 10h goes before 54h. A write is followed at once
    // by its read-back.
    EXPECT_EQ(board.log, (std::vector<Call>{{"Write", 0x10, 0xFFFFFFFF},
                                            {"Read", 0x10, 0},
                                            {"Write", 0x54, 0x1},
                                            {"Read", 0x54, 0}}));
    EXPECT_EQ(win.Value(0x10), 0x0FFFFFFFu); // the read-back, not the value written
    win.ShowRegisters();
    EXPECT_EQ(port.texts[IDC_IMQ_R10], "0FFFFFFF");
}

TEST_F(ApplyFixture, AFailureStopsTheListAndKeepsEarlierWrites) {
    port.texts[IDC_IMQ_R04] = "4";
    port.texts[IDC_IMQ_R18] = "18";
    port.texts[IDC_IMQ_R50] = "50";
    // The write to 18h itself succeeds, but without its read-back the cache keeps 218h. So 18h
    // still counts as changed and the next OK sends it again, together with 50h, which was not
    // reached; 04h is finished and stays out.
    board.Fail("Read", 0x18, 1); // the read-back fails
    EXPECT_FALSE(win.Apply());
    EXPECT_EQ(port.messages, std::vector<std::string>{"Vek Register Write Error!"});
    EXPECT_EQ(board.Writes(), (std::vector<Call>{{"Write", 0x04, 0x4}, {"Write", 0x18, 0x18}}));
    EXPECT_EQ(win.Value(0x04), 0x4u);
    EXPECT_EQ(port.texts[IDC_IMQ_R50], "50"); // still pending as typed
    board.failures.clear();
    board.log.clear();
    EXPECT_TRUE(win.Ok());
    EXPECT_EQ(board.Writes(), (std::vector<Call>{{"Write", 0x18, 0x18}, {"Write", 0x50, 0x50}}));
}

TEST_F(ApplyFixture, ValidationRejectsBeforeAnyWrite) {
    // The whole-text test applies here, so 12G is refused, unlike in the immediate-write window,
    // which writes its leading 12.
    for (const char* bad : {"", "0x12", " 12", "12G"}) {
        board.log.clear();
        port.messages.clear();
        // A valid change in an earlier register: were the fields tested while writing, this one
        // would reach the board before the bad 24h is found.
        port.texts[IDC_IMQ_R00] = "1";
        port.texts[IDC_IMQ_R24] = bad;
        EXPECT_FALSE(win.Apply()) << bad;
        EXPECT_FALSE(win.Ok()) << bad;
        EXPECT_TRUE(board.log.empty()) << bad;
        EXPECT_EQ(port.messages.size(), 2u);
        EXPECT_EQ(port.messages[0], kNonHexMessage);
        EXPECT_EQ(port.focus, UINT(IDC_IMQ_R24));
    }
}

TEST_F(ApplyFixture, IsModifiedComparesByValue) {
    port.texts[IDC_IMQ_R08] = "208"; // leading zeros dropped
    port.texts[IDC_IMQ_R0C] = "0000020c";
    EXPECT_FALSE(win.IsModified());
    port.texts[IDC_IMQ_R0C] = "20D";
    EXPECT_TRUE(win.IsModified());
    port.texts[IDC_IMQ_R0C] = "junk";
    EXPECT_TRUE(win.IsModified());
}

// Cancel's return value says whether the window may close. The answer Cancel keeps it open, No
// closes it and drops the edits, Yes writes and closes if the write succeeds; otherwise a second
// message follows and it stays.
TEST_F(ApplyFixture, CancelAsksAndFollowsTheAnswer) {
    struct Case {
        int answer;
        bool writeFails;
        BOOL closes;
        size_t writes;
        std::vector<std::string> messages;
    } cases[] = {
        {kIdCancel, false, FALSE, 0, {kModifiedQuestion}},
        {kIdNo, false, TRUE, 0, {kModifiedQuestion}},
        {kIdYes, false, TRUE, 1, {kModifiedQuestion}},
        {kIdYes, true, FALSE, 1, {kModifiedQuestion, kCancelWriteFailMessage}},
    };
    for (const Case& c : cases) {
        board.log.clear();
        board.failures.clear();
        port.messages.clear();
        // The successful case stores 1234 on the board, so the last case needs another value,
        // 4321, to be a change at all.
        port.texts[IDC_IMQ_R20] = c.answer == kIdYes && !c.writeFails ? "1234" : "4321";
        if (c.writeFails) board.Fail("Write");
        port.answers = {c.answer};
        EXPECT_EQ(win.Cancel(), c.closes) << c.answer;
        EXPECT_EQ(board.Writes().size(), c.writes) << c.answer;
        EXPECT_EQ(port.messages, c.messages) << c.answer;
        // Loading again drops the text left pending by a case, so the next one starts unmodified.
        win.ReadRegisters();
        win.ShowRegisters();
    }
}

// A check and its bit in the edit follow each other in both directions. The enable check is bit 0:
// 00000F00 becomes 00000F01. The mask check is bit 3: FFFFFFFF becomes FFFFFFF7, and typing 8 sets
// the check again.
TEST_F(ApplyFixture, PairedChecksRewriteTheirBitOnly) {
    port.texts[IDC_IMQ_R00] = "00000F00";
    port.checks[IDC_IMQ_QUEUE_ENABLE] = TRUE;
    EXPECT_TRUE(win.OnPairCheckClicked(IDC_IMQ_QUEUE_ENABLE));
    EXPECT_EQ(port.texts[IDC_IMQ_R00], "00000F01");
    port.checks[IDC_IMQ_MASK_INT] = FALSE;
    port.texts[IDC_IMQ_R34] = "FFFFFFFF";
    EXPECT_TRUE(win.OnPairCheckClicked(IDC_IMQ_MASK_INT));
    EXPECT_EQ(port.texts[IDC_IMQ_R34], "FFFFFFF7");
    EXPECT_FALSE(win.OnPairCheckClicked(IDC_IMQ_INT_ACTIVE)); // the status check has no pair

    port.texts[IDC_IMQ_R34] = "8";
    EXPECT_TRUE(win.OnPairEditKillFocus(IDC_IMQ_R34));
    EXPECT_TRUE(port.checks[IDC_IMQ_MASK_INT]);
    port.texts[IDC_IMQ_R00] = "FFFE";
    EXPECT_TRUE(win.OnPairEditKillFocus(IDC_IMQ_R00));
    EXPECT_FALSE(port.checks[IDC_IMQ_QUEUE_ENABLE]);
    EXPECT_TRUE(board.log.empty()); // nothing reaches the chip before OK or Apply
}

TEST_F(ApplyFixture, ReadOnlyStatusIsNeverWritten) {
    port.texts[IDC_IMQ_R30] = "FFFFFFFF";
    EXPECT_TRUE(win.Apply());
    EXPECT_TRUE(board.log.empty());
}

TEST_F(ApplyFixture, RefreshFailureKeepsTheCacheAndSaysSo) {
    // 04h is in the first block and has been read as 999h when the block at 50h fails; the cache
    // still holds 204h because nothing is taken over from an incomplete read.
    board.regs[0x04] = 0x999;
    board.Fail("ReadAll", 0x50);
    EXPECT_FALSE(win.Refresh());
    EXPECT_EQ(port.messages, std::vector<std::string>{"ERROR: Vek MQR Read Error!"});
    EXPECT_EQ(win.Value(0x04), 0x204u);
}

// ----------------------------------------------------------------------------- editors

TEST(QueueStatusEditors, ComposeOnlyTheirBits) {
    regtest::FakeBoard board;
    regtest::FakeLink link;
    regtest::FakePort port;
    // Decoding and composing must give back the same value. The alternating patterns put each bit
    // next to its opposite, so a bit moved by one place changes the result.
    for (DWORD v : {0x0u, 0xFFFFFFFFu, 0x55555555u, 0xAAAAAAAAu}) {
        for (const EditorDesc* desc : {&k7420QueueStatus, &kIop730QueueStatus}) {
            // The second argument chooses the value-only form: Confirm then leaves the result in
            // m_dwValue and writes nothing, whereas false makes it write to the register in the
            // table.
            BitFieldEditor ed(*desc, true);
            ed.Decode(v);
            ed.Show(port);
            DWORD out = 0;
            ASSERT_TRUE(ed.Compose(port, &out));
            EXPECT_EQ(out, v);
        }
    }
    // Each check of the IOP730 editor changes its own bit only.
    BitFieldEditor iop(kIop730QueueStatus, true);
    iop.Decode(0xFFFFFE03);
    iop.Show(port);
    for (UINT id = IDC_IQS_BIT2; id <= IDC_IQS_BIT8; ++id)
        EXPECT_FALSE(port.checks[id]);
    DWORD out = 0;
    ASSERT_TRUE(iop.Compose(port, &out));
    EXPECT_EQ(out, 0xFFFFFE03u);
    for (UINT id = IDC_IQS_BIT2; id <= IDC_IQS_BIT8; ++id) {
        // The control has already changed its own mark when the click is reported, so the test
        // sets the check first and then calls Click.
        port.checks[id] = TRUE;
        iop.Click(port, id, 1);
    }
    ASSERT_TRUE(iop.Confirm(port, link)); // value-only: no device needed, nothing written
    EXPECT_EQ(iop.m_dwValue, 0xFFFFFFFFu);
    EXPECT_TRUE(board.log.empty());
}

TEST(QueueStatusEditors, UnitStatusIndicatorSnapsBackAndLiveWriteGoesToE8) {
    regtest::FakeBoard board;
    regtest::FakeLink link;
    regtest::FakePort port;
    link.access = &board;
    BitFieldEditor ed(k7420QueueStatus, false);
    ed.Decode(0xABCD0020); // bit 5 (status) set
    ed.Show(port);
    EXPECT_TRUE(port.checks[IDC_QS_BIT5]);
    port.checks[IDC_QS_BIT5] = FALSE; // the click the control made itself
    ed.Click(port, IDC_QS_BIT5, 1);
    EXPECT_TRUE(port.checks[IDC_QS_BIT5]);
    port.checks[IDC_QS_BIT0] = TRUE;
    ed.Click(port, IDC_QS_BIT0, 1);
    port.checks[IDC_QS_BIT7] = TRUE;
    ed.Click(port, IDC_QS_BIT7, 1);
    ASSERT_TRUE(ed.Confirm(port, link));
    // 20h stays although its check was clicked, bit 0 adds 1 and bit 7 adds 80h, which makes A1h.
    // The upper half ABCD passes through unchanged.
    EXPECT_EQ(board.log, (std::vector<Call>{{"Write", 0xE8, 0xABCD00A1}}));

    // A failed live write shows the message and still closes.
    board.Fail("Write");
    EXPECT_TRUE(ed.Confirm(port, link));
    EXPECT_EQ(port.messages, std::vector<std::string>{"VekRegisterWrite () FAILED"});
}

// The engine's other field kinds, on a table shaped like the local bus region editors.
TEST(BitFieldEngine, RadiosHexFieldsAndInvertedChecks) {
    // A row gives control, kind, lowest bit and width; for a radio button the code it writes
    // follows, then a second code that it also shows for. Button 12 writes 3 and is checked for 2
    // as well.
    static const BitField fields[] = {
        {10, FieldKind::Radio, 0, 2, 0},
        {11, FieldKind::Radio, 0, 2, 1},
        {12, FieldKind::Radio, 0, 2, 3, 2},
        {20, FieldKind::Hex, 2, 4},
        {30, FieldKind::CheckInverted, 6},
        {40, FieldKind::Check, 25, 1, 0, 0, FF_INDICATOR_LIVE},
        {50, FieldKind::Check, 7, 1, 0, 0, FF_INDICATOR_NOSERIAL},
    };
    // The two tables differ only in how bad hex is reported; F8h is the register of their live
    // write.
    static const EditorDesc silent = {fields, 7, HexTest::Silent, 0xF8, "failed", "ERROR", true};
    static const EditorDesc loud = {fields, 7, HexTest::Message, 0xF8, "failed", "ERROR", true};
    regtest::FakeBoard board;
    regtest::FakeLink link;
    regtest::FakePort port;
    link.access = &board;

    // "32 bit" shows for 2 and 3 and writes 3; a code no button has checks none and passes.
    struct Case {
        DWORD in;
        UINT checked;
        DWORD out;
    } cases[] = {{0x0, 10, 0x0}, {0x1, 11, 0x1}, {0x2, 12, 0x3}, {0x3, 12, 0x3}};
    for (const Case& c : cases) {
        BitFieldEditor ed(silent, true);
        port.checks.clear();
        ed.Decode(c.in);
        ed.Show(port);
        for (UINT id : {10u, 11u, 12u})
            EXPECT_EQ(port.checks[id], id == c.checked) << c.in;
        EXPECT_TRUE(port.checks[30]); // bit 6 clear = checked
        DWORD out = 0;
        ASSERT_TRUE(ed.Compose(port, &out));
        EXPECT_EQ(out, c.out) << c.in;
    }

    BitFieldEditor ed(silent, false);
    ed.Decode(0xFFFF8000);
    ed.Show(port);
    EXPECT_EQ(port.texts[20], "0");
    EXPECT_EQ(port.limits.count(20), 0u); // no character limit unless the table gives one
    port.checks[11] = TRUE;
    ed.Click(port, 11, 1);
    port.texts[20] = "1F"; // wider than the field: only its four bits count
    port.checks[40] = FALSE;
    ed.Click(port, 40, 1); // live: the status bit snaps back
    EXPECT_TRUE(port.checks[40]);
    port.checks[50] = TRUE;
    ed.Click(port, 50, 1); // not over the serial link: snaps back too
    EXPECT_FALSE(port.checks[50]);
    ASSERT_TRUE(ed.Confirm(port, link));
    // FFFF8000 gains 1 from radio button 11 and 3Ch, which is Fh shifted by 2, from the hex field:
    // together 3Dh. Bit 6 stays 0 because its inverted check stays on, and the two status checks
    // that snapped back leave bits 25 and 7 as decoded.
    EXPECT_EQ(board.Writes(), (std::vector<Call>{{"Write", 0xF8, 0xFFFF803Du}}));

    // In mode 2 the same check is an ordinary one: the click is kept and the field's member
    // becomes 1.
    link.mode = 2;
    port.checks[50] = TRUE;
    ed.Click(port, 50, 2);
    EXPECT_TRUE(port.checks[50]);
    EXPECT_EQ(ed.Member(50), 1u);

    // Hex tests: silent or with the message; the editor stays, nothing is written.
    board.log.clear();
    for (const EditorDesc* desc : {&silent, &loud}) {
        port.messages.clear();
        BitFieldEditor e(*desc, false);
        e.Decode(0);
        e.Show(port);
        port.texts[20] = "";
        EXPECT_FALSE(e.Confirm(port, link));
        EXPECT_EQ(port.messages.size(), desc == &loud ? 1u : 0u);
        EXPECT_EQ(port.focus, 20u);
        EXPECT_TRUE(port.selected);
    }
    EXPECT_TRUE(board.log.empty());

    // A failed live write of an editor that stays: its message with its caption, not closed.
    board.Fail("Write");
    port.texts[20] = "3";
    port.messages.clear();
    // Unlike the live queue status editor above, which closes after a failed write, this one
    // returns FALSE and stays.
    EXPECT_FALSE(ed.Confirm(port, link));
    EXPECT_EQ(port.messages, std::vector<std::string>{"failed"});
}

// ------------------------------------------------------------------------ queue size texts

TEST(QueueSizeTexts, DecodeTheirBits) {
    // The bridge size is one bit out of bits 1 to 5. 3h reads as 2h since bit 0 is ignored, and
    // FFFFFFC5h as 4h, as the bits above 5 are ignored too. Two size bits at once, as in 6h, or
    // none give Size Unknown.
    struct Case {
        DWORD c0;
        const char* text;
    } bridge[] = {
        {0x2, " 4K Max Entries, 16 KB FIFO SIZE,  64 KB FIFO MEM"},
        {0x3, " 4K Max Entries, 16 KB FIFO SIZE,  64 KB FIFO MEM"},
        {0xFFFFFFC5, " 8K Max Entries, 32 KB FIFO SIZE, 128 KB FIFO MEM"},
        {0x8, "16K Max Entries, 64 KB FIFO SIZE, 256 KB FIFO MEM"},
        {0x10, "32K Max Entries, 128 KB FIFO SIZE, 512 KB FIFO MEM"},
        {0x20, "64K Max Entries, 256 KB FIFO SIZE, 1 MB FIFO MEM"},
        {0x6, "Size Unknown"},
        {0x0, "Size Unknown"},
    };
    for (const Case& c : bridge)
        EXPECT_STREQ(MsgQueue7420SizeText(c.c0), c.text) << c.c0;
    EXPECT_STREQ(Iop730QueueSizeText(0x0),
                 " 128 Max Entries, 512 KB Queue Size,  2 KB Queue Memory");
    EXPECT_STREQ(Iop730QueueSizeText(0xF), "64K Max Entries, 256 KB Queue Size, 1 MB Queue Memory");
    // Set bits above the low four do not disturb the result: this value decodes by its 5.
    EXPECT_STREQ(Iop730QueueSizeText(0xFFFFFFF5),
                 "2K Max Entries, 8 KB Queue Size, 32 KB Queue Memory");
}

} // namespace
