// The DMA and run-time tables and the engine rules they use, against a fake board and dialog.
#include <gtest/gtest.h>

#include "DmaTables.h"
#include "FakeBoard.h"
#include "RunTimeTables.h"
#include "regwin_dma_runtime_ids.h"

using namespace regwin;
using regtest::Call;

namespace {

// Google Test builds a new fixture for each test, so the board's log and the port's checks, texts
// and messages begin fresh. Within one test they carry over from editor to editor, which is why
// several tests clear them by hand.
struct EditorFixture : ::testing::Test {
    regtest::FakeBoard board;
    regtest::FakeLink link;
    regtest::FakePort port;
    // The link is the only way from an editor to the board: Confirm is given the link, and its
    // writes then appear in board.log.
    void SetUp() override { link.access = &board; }
    // Click a check or radio as the control does: its new state, then the handler.
    void Click(BitFieldEditor& ed, UINT id, BOOL checked) {
        // The state must change before the handler runs. An indicator is put back by ed.Click, and
        // setting the check afterwards would undo that.
        port.checks[id] = checked;
        ed.Click(port, id, link.mode);
    }
};

// ------------------------------------------------------------------- descriptor pointer

TEST_F(EditorFixture, DescriptorPointerDecodesAndWritesTheOffsetGiven) {
    BitFieldEditor ed(kDescPtr, false);
    ed.SetLiveOffset(0xA4);
    // Bit 0 selects PCI space, bit 3 means local to PCI, and the clear bits 1 and 2 leave end of
    // chain and the interrupt check off. The address edit shows the value with its low digit
    // zeroed.
    ed.Decode(0x12345679); // bits 3-0 = 1001b
    ed.Show(port);
    EXPECT_TRUE(port.checks[IDC_DP_PCI_SPACE]);
    EXPECT_FALSE(port.checks[IDC_DP_LOCAL_SPACE]);
    EXPECT_FALSE(port.checks[IDC_DP_END_OF_CHAIN]);
    EXPECT_FALSE(port.checks[IDC_DP_INT_TC]);
    EXPECT_TRUE(port.checks[IDC_DP_LOCAL_TO_PCI]);
    EXPECT_FALSE(port.checks[IDC_DP_PCI_TO_LOCAL]);
    EXPECT_EQ(port.texts[IDC_DP_ADDRESS], "12345670");
    ASSERT_TRUE(ed.Confirm(port, link));
    EXPECT_EQ(board.log, (std::vector<Call>{{"Write", 0xA4, 0x12345679}}));

    // Bits 3-0 come from the controls, never from the address entry.
    board.log.clear();
    // The last digit F is there to be dropped: the address gives only bits 31-4, here ABCDEF0h in
    // the upper 28 bits.
    port.texts[IDC_DP_ADDRESS] = "ABCDEF0F";
    Click(ed, IDC_DP_LOCAL_SPACE, TRUE);
    Click(ed, IDC_DP_INT_TC, TRUE);
    Click(ed, IDC_DP_PCI_TO_LOCAL, TRUE);
    ASSERT_TRUE(ed.Confirm(port, link));
    // Local space clears bit 0, the interrupt check sets bit 2 and PCI to local clears bit 3. End
    // of chain stays clear, so the low digit is 0100b = 4 under the address ABCDEF00h.
    EXPECT_EQ(board.log, (std::vector<Call>{{"Write", 0xA4, 0xABCDEF04}}));
}

TEST_F(EditorFixture, DescriptorPointerTitlesAndFailures) {
    EXPECT_STREQ(DescPtrTitle(0x90), "CH0 Descriptor Pointer");
    EXPECT_STREQ(DescPtrTitle(0xA4), "CH1 Descriptor Pointer");
    // Offsets without a title give a null pointer, so a caller must test the result before using
    // it as a string.
    EXPECT_EQ(DescPtrTitle(0x214), nullptr);
    EXPECT_EQ(DescPtrTitle(0x234), nullptr);

    BitFieldEditor ed(kDescPtr, false);
    // An offset without a title is still a valid target: the write further down goes to 0x214.
    ed.SetLiveOffset(0x214);
    ed.Decode(0);
    ed.Show(port);
    EXPECT_EQ(port.limits[IDC_DP_ADDRESS], 8);
    // A non-hex address: silent, focused and selected, nothing written.
    port.texts[IDC_DP_ADDRESS] = "12G";
    // Confirm returns false when the editor has to stay open and true when it may close. The
    // result does not say whether a write succeeded.
    EXPECT_FALSE(ed.Confirm(port, link));
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(port.focus, UINT(IDC_DP_ADDRESS));
    EXPECT_TRUE(port.selected);
    EXPECT_TRUE(board.log.empty());
    // A failed write: the message with its caption, and the editor closes.
    port.texts[IDC_DP_ADDRESS] = "100";
    // Fail makes the write report failure, but the fake board still logs the call, so the log
    // below shows the attempt.
    board.Fail("Write");
    EXPECT_TRUE(ed.Confirm(port, link));
    EXPECT_EQ(board.log, (std::vector<Call>{{"Write", 0x214, 0x100}}));
    EXPECT_EQ(port.messages, std::vector<std::string>{"Writing Register FAILED"});
}

// Decode then an unchanged OK gives the value back, for every editor of these windows.
TEST_F(EditorFixture, UnchangedOkReturnsTheValueGiven) {
    const EditorDesc* editors[] = {
        &kDescPtr,           &k7420ChannelMode,   &k7440ChannelMode,     &kDmaThreshold,
        &k7420IntCtrlStatus, &k7440IntCtrlStatus, &k7420EepromPciUserIo, &k7440EepromPciUserIo};
    for (const EditorDesc* desc : editors) {
        // Between them the four patterns show each bit both set and clear. The alternating two
        // also give neighbouring bits different values, so a field shifted or widened by one bit
        // would show up.
        for (DWORD v : {0x0u, 0xFFFFFFFFu, 0x55555555u, 0xAAAAAAAAu}) {
            BitFieldEditor ed(*desc, false);
            ed.Decode(v);
            // Show has to come before Compose, because Compose takes the field values from the
            // port's controls.
            ed.Show(port);
            DWORD out = 0;
            ASSERT_TRUE(ed.Compose(port, &out));
            // The channel mode editors write a width of 2 as 3 ("32 bits").
            bool mode = desc == &k7420ChannelMode || desc == &k7440ChannelMode;
            // For 0xAAAAAAAA the low two bits are 10b = 2, so a channel mode editor returns
            // 0xAAAAAAAB. The other three patterns have 0, 3 or 1 there and come back unchanged.
            DWORD expected = mode && (v & 3) == 2 ? v | 3 : v;
            EXPECT_EQ(out, expected) << std::hex << v << " editor " << (desc - editors[0]);
        }
    }
}

// Each editable control changes its own bits only; indicators change nothing.
TEST_F(EditorFixture, EachControlChangesOnlyItsBits) {
    struct Editor {
        const EditorDesc* desc;
        int mode;
    } editors[] = {{&kDescPtr, 1},
                   {&k7420ChannelMode, 1},
                   {&k7440ChannelMode, 1},
                   {&k7420IntCtrlStatus, 1},
                   {&k7440IntCtrlStatus, 1},
                   {&k7420EepromPciUserIo, 1},
                   {&k7440EepromPciUserIo, 1},
                   {&k7420EepromPciUserIo, 2}};
    for (const Editor& e : editors) {
        // The mode matters because a field flagged FF_INDICATOR_SERIAL is an editable check in
        // mode 1 and an indicator in mode 2. The last table entry repeats an editor in mode 2 for
        // this reason.
        link.mode = e.mode;
        for (int i = 0; i < e.desc->fieldCount; ++i) {
            const BitField& f = e.desc->fields[i];
            // Hex fields are text edits and have no click to test.
            if (f.kind == FieldKind::Hex) continue;
            // The third pattern ends in 59h, so its low two bits are 01b. With 10b there, a
            // channel mode editor would turn the untouched width of 2 into 3, and the comparison
            // with the other bits would fail.
            for (DWORD v : {0x0u, 0xFFFFFFFFu, 0x5A5A5A59u}) {
                BitFieldEditor ed(*e.desc, false);
                ed.Decode(v);
                ed.Show(port);
                BOOL was = port.checks[f.id];
                // A click on a radio can only select it, while a click on a check reverses it.
                Click(ed, f.id, f.kind == FieldKind::Radio ? TRUE : !was);
                DWORD out = 0;
                ASSERT_TRUE(ed.Compose(port, &out));
                bool indicator = f.kind == FieldKind::Indicator ||
                                 f.kind == FieldKind::IndicatorInverted ||
                                 ((f.flags & FF_INDICATOR_SERIAL) && e.mode == 2);
                if (indicator) {
                    EXPECT_EQ(out, v) << f.id;
                    EXPECT_EQ(port.checks[f.id], was) << f.id; // snapped back
                    continue;
                }
                DWORD others = ~f.Mask();
                // Radios that share the two bits at the bottom of the register form one group, so
                // both bits are left out of the comparison.
                if (f.kind == FieldKind::Radio && f.lsb == 0 && f.width == 2) others = ~3u;
                EXPECT_EQ(out & others, v & others) << f.id << " " << std::hex << v;
                // The clicked radio may already be the selected one, in which case the value
                // rightly stays the same. A radio is therefore tested by its code, and a check by
                // the value having changed.
                if (f.kind == FieldKind::Radio)
                    EXPECT_EQ((out & f.Mask()) >> f.lsb, f.code) << f.id;
                else
                    EXPECT_NE(out, v) << f.id;
            }
        }
    }
}

// ------------------------------------------------------------------- channel mode, threshold

TEST_F(EditorFixture, ChannelModeWidthWaitStatesAndTitles) {
    BitFieldEditor ed(k7420ChannelMode, false);
    ed.SetLiveOffset(0x94);
    // A width of 2 is shown as 32 bits, the same as 3, but only 3 is written back.
    ed.Decode(0xFFFC0002); // 32 bits (2), wait states 0
    ed.Show(port);
    EXPECT_TRUE(port.checks[IDC_CM_WIDTH32]);
    EXPECT_FALSE(port.checks[IDC_CM_WIDTH8]);
    EXPECT_EQ(port.texts[IDC_CM_WAIT_STATES], "0");
    EXPECT_GT(port.limits[IDC_CM_WAIT_STATES], 1); // "1F" can be typed and gives F
    port.texts[IDC_CM_WAIT_STATES] = "1F";
    ASSERT_TRUE(ed.Confirm(port, link));
    // The wait states fill bits 5-2: Fh << 2 is 3Ch, and with the width written as 3 the low byte
    // is 3Fh. The upper bits FFFC0000h are kept.
    EXPECT_EQ(board.log, (std::vector<Call>{{"Write", 0x94, 0xFFFC003F}}));

    // Bad wait states: the 7420 editor is silent, the 7440 one shows the message.
    for (const EditorDesc* desc : {&k7420ChannelMode, &k7440ChannelMode}) {
        // The port is shared by both passes, so a message left from an earlier one would spoil the
        // count below.
        port.messages.clear();
        BitFieldEditor e(*desc, false);
        e.Decode(0);
        e.Show(port);
        port.texts[IDC_CM_WAIT_STATES] = "X";
        EXPECT_FALSE(e.Confirm(port, link));
        EXPECT_EQ(port.messages.size(), desc == &k7440ChannelMode ? 1u : 0u);
        EXPECT_EQ(port.focus, UINT(IDC_CM_WAIT_STATES));
    }
    // The 7440's DAC chain load radios: bit 18.
    BitFieldEditor dac(k7440ChannelMode, true);
    dac.Decode(0x00040000);
    dac.Show(port);
    EXPECT_TRUE(port.checks[IDC_CM_DAC_LOAD]);
    // Selecting the other radio of the pair clears bit 18, which was the only bit set.
    Click(dac, IDC_CM_DAC_REGISTER, TRUE);
    DWORD out = 0;
    ASSERT_TRUE(dac.Compose(port, &out));
    EXPECT_EQ(out, 0u);

    EXPECT_STREQ(ChannelModeTitle(0x80, 1), "DMA Channel 0 (80h)");
    // The offset passed in stays 0x80 in either mode. Only the text changes, and in mode 2 it
    // names an offset 80h higher, as 94h becomes 114h below.
    EXPECT_STREQ(ChannelModeTitle(0x80, 2), "DMA Channel 0 (100h)");
    EXPECT_STREQ(ChannelModeTitle(0x94, 1), "DMA Channel 1 (94h)");
    EXPECT_STREQ(ChannelModeTitle(0x94, 2), "DMA Channel 1 (114h)");
    EXPECT_EQ(ChannelModeTitle(0x214, 1), nullptr);
}

TEST_F(EditorFixture, ThresholdNibblesInTableOrder) {
    BitFieldEditor ed(kDmaThreshold, false);
    ed.Decode(0x12345678);
    ed.Show(port);
    // Nibble 0 is bits 3-0 and nibble 7 is bits 31-28, so the edits run from the last hex digit to
    // the first.
    EXPECT_EQ(port.texts[IDC_TH_NIBBLE0], "8");
    EXPECT_EQ(port.texts[IDC_TH_NIBBLE7], "1");
    // "G" in two edits: the message once, the focus on the first in table order.
    port.texts[IDC_TH_NIBBLE2] = "G";
    port.texts[IDC_TH_NIBBLE5] = "G";
    // No write happens while any edit is bad, so the register cannot receive half of an entry.
    EXPECT_FALSE(ed.Confirm(port, link));
    EXPECT_EQ(port.messages, std::vector<std::string>{kNonHexMessage});
    EXPECT_EQ(port.focus, UINT(IDC_TH_NIBBLE2));
    EXPECT_TRUE(board.log.empty());
    port.texts[IDC_TH_NIBBLE2] = "1F"; // F, nothing into the neighbours
    port.texts[IDC_TH_NIBBLE5] = "0";
    ASSERT_TRUE(ed.Confirm(port, link));
    // Nibble 2 goes from 6 to F and nibble 5 from 3 to 0, and the other six digits stay. The
    // offset 0xB0 comes from the editor's table, as no live offset was set.
    EXPECT_EQ(board.log, (std::vector<Call>{{"Write", 0xB0, 0x12045F78}}));
    board.Fail("Write");
    port.messages.clear();
    EXPECT_TRUE(ed.Confirm(port, link)); // closes all the same
    EXPECT_EQ(port.messages, std::vector<std::string>{"Writing to Register FAILED"});
}

// ------------------------------------------------------------------- run-time editors

TEST_F(EditorFixture, InterruptControlStatusComposesOnlyItsControlBits) {
    BitFieldEditor ed(k7440IntCtrlStatus, false);
    ed.Decode(0x00008000); // bits 24-27 clear, "Local Interrupt Active" set
    ed.Show(port);
    // These four are shown inverted: a clear bit gives a checked box.
    for (UINT id : {IDC_IC_BIT24, IDC_IC_BIT25, IDC_IC_BIT26, IDC_IC_BIT27})
        EXPECT_TRUE(port.checks[id]) << id;
    EXPECT_TRUE(port.checks[IDC_IC_BIT15]);
    // Status checks clicked twice, control checks 4 and 16 once.
    for (int n = 0; n < 2; ++n)
        for (UINT id : {IDC_IC_BIT15, IDC_IC_BIT24, IDC_IC_BIT31})
            Click(ed, id, !port.checks[id]);
    Click(ed, IDC_IC_BIT4, TRUE);
    Click(ed, IDC_IC_BIT16, TRUE);
    ASSERT_TRUE(ed.Confirm(port, link));
    // Bit 15 was set at the start and stays, and bits 4 and 16 add 10h and 10000h. The clicks on
    // bits 15, 24 and 31 leave no trace in the value.
    EXPECT_EQ(board.log, (std::vector<Call>{{"Write", 0x68, 0x00018010}}));
    // A failed write: the message, and the editor closes.
    board.Fail("Write");
    EXPECT_TRUE(ed.Confirm(port, link));
    EXPECT_EQ(port.messages, std::vector<std::string>{"VekRegisterWrite () FAILED"});
}

TEST_F(EditorFixture, EepromPciUserIoDigitsRadiosAndTheSerialReset) {
    BitFieldEditor ed(k7440EepromPciUserIo, false);
    ed.Decode(0x80F8767E); // bits 19, 31 and 20-23 set, both selects USER
    ed.Show(port);
    EXPECT_TRUE(port.checks[IDC_EU_USERO]);
    EXPECT_FALSE(port.checks[IDC_EU_USERI]);
    EXPECT_TRUE(port.checks[IDC_EU_LLOCKI]);
    Click(ed, IDC_EU_LLOCKO, TRUE);
    port.texts[IDC_EU_MEM_WRITE_CMD] = "1F"; // F, nothing into bit 16
    ASSERT_TRUE(ed.Confirm(port, link));
    // LLOCKO clears bit 19, turning F8h into F0h, and the memory write command in bits 15-12 goes
    // from 7 to F. The extra digit 1 in "1F" is dropped.
    EXPECT_EQ(board.log, (std::vector<Call>{{"Write", 0x6C, 0x80F0F67E}}));

    // A failed write: the message, and the editor stays.
    board.Fail("Write");
    // This editor returns false after a failed write, unlike the descriptor pointer, threshold and
    // interrupt editors, which close. Code that shares their handling must keep this difference.
    EXPECT_FALSE(ed.Confirm(port, link));
    EXPECT_EQ(port.messages, std::vector<std::string>{"VekRegisterWrite () FAILED"});

    // Over the serial link the software reset is an indicator; in PCI mode a check.
    for (int mode : {1, 2}) {
        link.mode = mode;
        BitFieldEditor e(k7420EepromPciUserIo, false);
        e.Decode(0);
        e.Show(port);
        Click(e, IDC_EU_SOFTWARE_RESET, TRUE);
        DWORD out = 0;
        ASSERT_TRUE(e.Compose(port, &out));
        // The reset is bit 30. In mode 2 the click is put back before Compose runs, so the value
        // stays 0.
        EXPECT_EQ(out, mode == 2 ? 0u : 0x40000000u) << mode;
    }
}

TEST_F(EditorFixture, EepromPciUserIoHexTestsDifferByChip) {
    // 7420: every bad edit selected, one message, the focus on the first; empty counts as bad.
    BitFieldEditor e20(k7420EepromPciUserIo, false);
    e20.Decode(0);
    e20.Show(port);
    port.texts[IDC_EU_WRITE_CMD] = "";
    port.texts[IDC_EU_MEM_WRITE_CMD] = "Q";
    EXPECT_FALSE(e20.Confirm(port, link));
    EXPECT_EQ(port.messages, std::vector<std::string>{kNonHexMessage});
    EXPECT_EQ(port.focus, UINT(IDC_EU_WRITE_CMD));

    // 7440: in order 1025, 1010, 1011, 1012; an empty one stops silently.
    port.messages.clear();
    BitFieldEditor e40(k7440EepromPciUserIo, false);
    e40.Decode(0);
    e40.Show(port);
    port.texts[IDC_EU_WRITE_CMD] = "";
    port.texts[IDC_EU_MEM_WRITE_CMD] = "Q";
    // The empty first edit ends the check before the "Q" is reached, which is why no message
    // appears yet.
    EXPECT_FALSE(e40.Confirm(port, link));
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(port.focus, UINT(IDC_EU_WRITE_CMD));
    // With the first edit valid, the check moves on to the next one, and that one is bad rather
    // than empty, so it does bring the message.
    port.texts[IDC_EU_WRITE_CMD] = "3";
    EXPECT_FALSE(e40.Confirm(port, link));
    EXPECT_EQ(port.messages, std::vector<std::string>{kNonHexMessage});
    EXPECT_EQ(port.focus, UINT(IDC_EU_MEM_WRITE_CMD));
    EXPECT_TRUE(board.log.empty());
}

// ------------------------------------------------------------------------- DMA window rules

TEST(DmaWindow, StatusTextsAndCommandBits) {
    // Bits 4 and 0 decide the text: both set is complete, only bit 4 is disabled, only bit 0 is in
    // progress, and neither is paused. FEh, EFh and 0Eh show that the other bits are ignored.
    // Channel 0 has a space before the line break in the complete and disabled texts, and the
    // comparison is exact.
    struct Case {
        int channel;
        DWORD b;
        const char* text;
    } cases[] = {
        {0, 0x11, "Transfer \n  Complete / Ready"},
        {1, 0x11, "Transfer\n  Complete / Ready"},
        {0, 0x10, "Channel \n  Disabled"},
        {1, 0xFE, "Channel\n  Disabled"},
        {0, 0x01, "Transfer\n  in Progress"},
        {1, 0xEF, "Transfer\n  in Progress"},
        {0, 0x00, "Channel\n  Paused"},
        {1, 0x0E, "Channel\n  Paused"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(DmaStatusText(c.channel, c.b), c.text) << c.channel << " " << c.b;

    // Each channel has one byte of the word, channel 1 the upper one. Enable reverses bit 0 of
    // that byte: 1010h becomes 1110h here, and 1111h becomes 1011h on the next line.
    EXPECT_EQ(DmaCommandValue(0x1010, 1, DmaCommand::Enable), 0x1110u);
    EXPECT_EQ(DmaCommandValue(0x1111, 1, DmaCommand::Enable), 0x1011u);
    // Start sets bit 1 of the channel's byte, abort bit 2 and clear interrupt bit 3. For channel 1
    // these are 200h, 400h and 800h in the word. The other channel's byte is passed through
    // unchanged.
    EXPECT_EQ(DmaCommandValue(0x1110, 1, DmaCommand::Start), 0x1310u);
    EXPECT_EQ(DmaCommandValue(0x1010, 0, DmaCommand::Abort), 0x1014u);
    EXPECT_EQ(DmaCommandValue(0x1010, 1, DmaCommand::ClearInterrupt), 0x1810u);
}

struct DmaWindowFixture : ::testing::Test {
    regtest::FakeBoard board;
    regtest::FakeLink link;
    regtest::FakePort port;
    // The window takes the link and the port, so it must be declared after them: members are built
    // in order of declaration. It goes on using both, so a later change of link.mode takes effect
    // in it.
    ImmediateWindow win{k7440Dma, link, port};
    void SetUp() override {
        link.access = &board;
        // The low byte 10h belongs to the CS0 edit and the high byte 11h to CS1.
        board.regs[0xA8] = 0x1110;
        board.regs[0xB4] = 0x4;
        ASSERT_TRUE(win.ReadRegisters());
        win.ShowRegisters();
        // The first read is dropped from the log so that a test sees only its own calls.
        board.log.clear();
    }
};

TEST_F(DmaWindowFixture, ReadsOneBlockAndWritesTheCommandBytesSplit) {
    board.log.clear();
    ASSERT_TRUE(win.ReadRegisters());
    // The 64 bytes from 80h cover 80h to BFh, so a single call fetches every register in that
    // range.
    EXPECT_EQ(board.log, (std::vector<Call>{{"ReadAll", 0x80, 64}}));
    win.LimitEdits();
    EXPECT_EQ(port.limits[IDC_DMA_CS0], 2);
    EXPECT_EQ(port.limits[IDC_DMA_RB8], 8);
    EXPECT_EQ(port.texts[IDC_DMA_CS0], "10");
    EXPECT_EQ(port.texts[IDC_DMA_CS1], "11");
    board.log.clear();
    // This window skips the write when the entry equals the cached value. The run-time window
    // below does write in that case.
    win.OnKillFocus(IDC_DMA_CS1);    // equal: nothing
    port.texts[IDC_DMA_CS0] = "1FF"; // the low byte of the entry's first eight digits
    win.OnKillFocus(IDC_DMA_CS0);
    // 1FFh is cut to FFh and joined with the cached 11h of the other channel. The write covers the
    // whole word, so a stale cache would change the other channel too.
    EXPECT_EQ(board.log, (std::vector<Call>{{"Write", 0xA8, 0x11FF}}));
    // A failed byte write: no window message; the cached word keeps the old byte.
    board.Fail("Write");
    port.texts[IDC_DMA_CS1] = "00";
    win.OnKillFocus(IDC_DMA_CS1);
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(win.Value(0xA8), 0x11FFu);
    // After a failed write the edit goes back to the cached byte, so the window does not show a
    // value the board never took.
    EXPECT_EQ(port.texts[IDC_DMA_CS1], "11");
    // A failed full-register write has the window's message.
    port.texts[IDC_DMA_RB8] = "5";
    win.OnKillFocus(IDC_DMA_RB8);
    EXPECT_EQ(port.messages, std::vector<std::string>{"Writing to VEK Register failed"});
    EXPECT_EQ(win.Value(0xB4), 4u);
}

TEST_F(DmaWindowFixture, LabelsAndGroupTitlesFollowTheMode) {
    link.mode = 2;
    win.ShowOffsetLabels();
    EXPECT_EQ(port.texts[IDC_DMA_O80], "(100h)");
    EXPECT_EQ(port.texts[IDC_DMA_OB8], "(138h)");
    EXPECT_EQ(port.texts[IDC_DMA_GROUP_CS0], "Command/Status (128h)");
    // Both command bytes lie in one register, so the second title is one higher than the first:
    // A8h + 80h = 128h, then 129h.
    EXPECT_EQ(port.texts[IDC_DMA_GROUP_CS1], "Command/Status (129h)");
    link.mode = 1;
    win.ShowOffsetLabels();
    EXPECT_EQ(port.texts[IDC_DMA_OA4], "(A4h)");
    EXPECT_EQ(port.texts[IDC_DMA_GROUP_CS1], "Command/Status (A9h)");
}

// ----------------------------------------------------------------------- run-time window rules

TEST(Doorbells, OnlyBitsTurnedOffAreClearedFromTheClearingSide) {
    // On the clearing side a written 1 acknowledges a bit, so the value is the cached bits that
    // the entry lacks: 5h with entry 1h gives 4h, and 5h with entry Fh gives 0. On the other side
    // the entry passes through and the cached value plays no part.
    struct Case {
        bool clearing;
        DWORD cached, entry, written;
    } cases[] = {
        {true, 0x5, 0x5, 0x0}, // a tab: nothing acknowledged
        {true, 0x5, 0x1, 0x4}, // bit 2 turned off
        {true, 0x5, 0xF, 0x0}, // bits turned on cannot ring from this side
        {true, 0x0, 0x0, 0x0},
        {false, 0x5, 0x5, 0x5}, // the other side's doorbell: written as entered
        {false, 0x0, 0x8, 0x8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DoorbellWriteValue(c.clearing, c.cached, c.entry), c.written)
            << c.clearing << " " << c.cached << " " << c.entry;
}

struct RunTimeFixture : ::testing::Test {
    regtest::FakeBoard board;
    regtest::FakeLink link;
    regtest::FakePort port;
    // The window is a parameter because each test picks its own table. The log is not cleared
    // here, so the caller can still check the reads.
    void Open(ImmediateWindow& win) {
        link.access = &board;
        board.regs[0x60] = 0x30;
        board.regs[0x64] = 0x5;
        ASSERT_TRUE(win.ReadRegisters());
        win.ShowRegisters();
    }
};

TEST_F(RunTimeFixture, ReadsTwoBlocksAndEveryKillFocusWrites) {
    ImmediateWindow win(k7420RunTime, link, port);
    Open(win);
    // The first block holds 78h and 7Ch, the second the twelve registers from 48h to 74h.
    EXPECT_EQ(board.log, (std::vector<Call>{{"ReadAll", 0x78, 8}, {"ReadAll", 0x48, 48}}));
    board.log.clear();
    for (UINT id : {IDC_RT_R78, IDC_RT_R60, IDC_RT_R64, IDC_RT_R74})
        win.OnKillFocus(id);
    // From PCI: 60h as shown, 64h acknowledges nothing on a tab.
    EXPECT_EQ(
        board.log,
        (std::vector<Call>{
            {"Write", 0x78, 0}, {"Write", 0x60, 0x30}, {"Write", 0x64, 0}, {"Write", 0x74, 0}}));
    // Over the serial link the roles change: 60h is the one cleared by a 1.
    board.log.clear();
    // The mode changes without a new read. Register 60h still has 30h cached, so the entry 10h
    // gives 20h to clear, and 64h, which still shows 5, is now written as entered.
    link.mode = 2;
    port.texts[IDC_RT_R60] = "00000010";
    win.OnKillFocus(IDC_RT_R60);
    win.OnKillFocus(IDC_RT_R64);
    EXPECT_EQ(board.log, (std::vector<Call>{{"Write", 0x60, 0x20}, {"Write", 0x64, 0x5}}));
}

TEST_F(RunTimeFixture, FailuresNameTheOffsetInThe7420Window) {
    for (const ImmediateDesc* desc : {&k7420RunTime, &k7440RunTime}) {
        ImmediateWindow win(*desc, link, port);
        Open(win);
        port.messages.clear();
        // The failure is set after Open and limited to offset 4Ch, so it does not touch the reads
        // that fill the window.
        board.Fail("Write", 0x4C, 1);
        port.texts[IDC_RT_R4C] = "ABC";
        win.OnKillFocus(IDC_RT_R4C);
        EXPECT_EQ(port.messages,
                  std::vector<std::string>{
                      desc == &k7420RunTime ? "ERROR: Unable to writing to VEK Register: 0000004C"
                                            : "Writing to VEK Register failed"});
        // The refused entry is replaced by the cached value, shown with all eight digits.
        EXPECT_EQ(port.texts[IDC_RT_R4C], "00000000");
    }
}

TEST_F(RunTimeFixture, OffsetLabelsByEachWindowsRule) {
    // The two windows differ for a mode that is neither 1 nor 2. With 0, the 7420 window shows the
    // serial offset, as only 1 selects the PCI one, while the 7440 window shows the PCI offset, as
    // only 2 selects the serial one.
    struct Case {
        const ImmediateDesc* desc;
        int mode;
        UINT label;
        const char* text;
    } cases[] = {
        {&k7420RunTime, 1, IDC_RT_7420_O78, "(78h)"},
        {&k7420RunTime, 2, IDC_RT_7420_O78, "(C0h)"},
        {&k7420RunTime, 0, IDC_RT_7420_O78, "(C0h)"},
        {&k7440RunTime, 1, IDC_RT_7440_O78, "(78h)"},
        {&k7440RunTime, 2, IDC_RT_7440_O78, "(C0h)"},
        {&k7440RunTime, 0, IDC_RT_7440_O78, "(78h)"},
        {&k7440RunTime, 2, IDC_RT_7440_O78 + 13, "(F4h)"},
    };
    for (const Case& c : cases) {
        ImmediateWindow win(*c.desc, link, port);
        // Setting the mode after the window is built is enough, because ShowOffsetLabels looks at
        // it when called.
        link.mode = c.mode;
        win.ShowOffsetLabels();
        EXPECT_EQ(port.texts[c.label], c.text) << c.mode;
    }
}

} // namespace
