// The apply-style engine over configuration space: read-all and single configuration reads as
// blocks, split fields composed per register, write-1-to-clear bits inverted on the wire only,
// read-only, shown-only and derived rows, click-only checks and the data-before-address order.
#include <gtest/gtest.h>

#include "ApplyWindow.h"
#include "FakeBoard.h"

using namespace regwin;
using regtest::Call;
using Calls = std::vector<Call>;

namespace {

// A small configuration header: 00h split in two, 08h (read-only revision, class code of
// 24 bits), 28h shown only, 3Ch in bytes, 44h whole with PME status, 4Ch address / 50h data.
enum : UINT {
    E_VENDOR = 100,
    E_DEVICE,
    E_REV,
    E_CLASS,
    E_CIS,
    E_BAR1,
    E_LINE,
    E_PIN,
    E_CSR,
    E_VPD_ID,
    E_VPD_ADDR,
    E_VPD_DATA,
    C_IO = 200,
    C_DECODE,
};

// Takes flags last, unlike ApplyReg itself, so that rows without flags can leave them out. The
// return line puts the arguments back into the struct's order.
constexpr ApplyReg Field(UINT edit, uint16_t offset, uint8_t lsb, uint8_t width, uint8_t digits,
                         uint8_t flags = 0) {
    return {edit, offset, flags, lsb, width, digits};
}

// 54h bytes reach to the end of the dword at 50h: 21 dwords, the number SetUp gives the board.
const ReadBlock kBlocks[] = {{0x00, 0x54}};
// Rows with the same offset are parts of one register. With 3Ch holding 00000105h, the row at bit
// 0 shows 05 and the row at bit 8 shows 01, and a change to either writes the whole dword.
const ApplyReg kRegs[] = {
    Field(E_VENDOR, 0x00, 0, 16, 4),
    Field(E_DEVICE, 0x00, 16, 16, 4),
    Field(E_REV, 0x08, 0, 8, 2, RE_READ_ONLY),
    Field(E_CLASS, 0x08, 8, 24, 6),
    Field(E_BAR1, 0x14, 0, 32, 8),
    Field(E_CIS, 0x28, 0, 32, 8, RE_READ_ONLY),
    Field(E_LINE, 0x3C, 0, 8, 2),
    Field(E_PIN, 0x3C, 8, 8, 2),
    Field(E_CSR, 0x44, 0, 32, 8),
    Field(E_VPD_ID, 0x4C, 0, 8, 2),
    Field(E_VPD_ADDR, 0x4C, 16, 16, 4),
    Field(E_VPD_DATA, 0x50, 0, 32, 8),
};
// The shown-only CIS pointer is not validated.
const UINT kValidate[] = {E_VENDOR, E_DEVICE, E_REV,    E_CLASS,    E_BAR1,    E_LINE,
                          E_PIN,    E_CSR,    E_VPD_ID, E_VPD_ADDR, E_VPD_DATA};
// Both checks stand for bit 0 of their edit. The true in the first pair makes it click-only: a
// click changes the edit, but leaving the edit does not change the check.
const CheckPair kPairs[] = {{C_IO, E_BAR1, 0, true}, {C_DECODE, E_VPD_DATA, 0}};
// Bit 15 of 44h is inverted in the value sent to the chip. The edits and the cache keep the plain
// value.
const WireRule kWireRules[] = {{0x44, 0x00008000, 0}};
// When both changed, 50h is written ahead of 4Ch, against the offset order.
const WriteFirst kDataFirst = {0x50, 0x4C};

const ApplyDesc kDesc = {
    7,
    kBlocks,
    CountOf(kBlocks),
    kRegs,
    CountOf(kRegs),
    kPairs,
    CountOf(kPairs),
    "ok fails",
    "apply fails",
    "refresh fails",
    kValidate,
    CountOf(kValidate),
    nullptr,
    RegSpace::Config,
    nullptr,
    {kWireRules, CountOf(kWireRules)},
    &kDataFirst,
};

// win is declared after link and port because it is constructed with them and members are built in
// declaration order.
struct ConfigWindow : ::testing::Test {
    regtest::FakeBoard board;
    regtest::FakeLink link;
    regtest::FakePort port;
    ApplyWindow win{kDesc, link, port};

    // Some tests call this again inside their loops to put back the board, the cache and the
    // texts. It does not clear failures that were set on the board.
    void SetUp() override {
        link.access = &board;
        board.cfg = {{0x00, 0x74601A2B}, {0x08, 0x06800025}, {0x14, 0xFFF00001},
                     {0x28, 0x12345678}, {0x38, 0x0000BEEF}, {0x3C, 0x00000105},
                     {0x44, 0x00008103}, {0x4C, 0x00080003}, {0x50, 0xCAFEF00D}};
        board.cfgDwords = 21;
        board.cfgReadOnly[0x08] = 0xFF; // the revision
        board.cfgW1c[0x44] = 0x8000;    // PME status
        ASSERT_TRUE(win.ReadRegisters());
        win.ShowRegisters();
        win.ShowChecks();
        // Drops the read above, so a test sees only the calls it causes itself.
        board.log.clear();
    }
    // Puts the text straight into the fake port. No kill-focus follows, so a test that needs one
    // calls OnPairEditKillFocus itself.
    void Type(UINT edit, const char* text) { port.texts[edit] = text; }
    Calls CfgWrites() const { return board.Writes("CfgWrite"); }
};

TEST_F(ConfigWindow, ReadsTheHeaderOnceAtTheDevicesBusAndSlotAndShowsEachFieldInItsFormat) {
    board.log.clear();
    ASSERT_TRUE(win.ReadRegisters());
    // The single read carries the bus in the bits above the slot: bus 2 and slot 4 give 204h.
    EXPECT_EQ(board.log, (Calls{{"CfgReadAll", 0, (2u << 8) | 4}}));
    win.LimitEdits();
    struct Case {
        UINT edit;
        const char* text;
        int limit;
    } cases[] = {
        {E_VENDOR, "1A2B", 4},
        {E_DEVICE, "7460", 4},
        {E_REV, "25", 2},
        {E_CLASS, "068000", 6},
        {E_BAR1, "FFF00001", 8},
        {E_CIS, "12345678", 8},
        {E_LINE, "05", 2},
        {E_PIN, "01", 2},
        {E_CSR, "00008103", 8},
        {E_VPD_ADDR, "0008", 4},
        {E_VPD_DATA, "CAFEF00D", 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(port.texts[c.edit], c.text) << c.edit;
        EXPECT_EQ(port.limits[c.edit], c.limit) << c.edit;
    }
    // Both edits have bit 0 set: FFF00001h, and CAFEF00Dh, whose last digit Dh is 1101.
    EXPECT_TRUE(port.checks[C_IO]);
    EXPECT_TRUE(port.checks[C_DECODE]);
}

TEST_F(ConfigWindow, AFailedReadKeepsTheCacheAndWordsPastTheFilledHeaderAreZero) {
    board.Fail("CfgReadAll");
    // The board now differs from the cache, so the old value below can only come from the cache.
    // The second read then has to bring in the 0.
    board.cfg[0x00] = 0;
    EXPECT_FALSE(win.ReadRegisters());
    EXPECT_EQ(win.Value(0x00), 0x74601A2Bu);
    board.failures.clear();
    // 16 dwords end at 40h. 44h held 00008103h in the cache, so the 0 below shows that a
    // successful read also replaces the words the chip did not fill.
    board.cfgDwords = 16; // a chip that fills 00h-3Fh only
    ASSERT_TRUE(win.ReadRegisters());
    EXPECT_EQ(win.Value(0x00), 0u);
    EXPECT_EQ(win.Value(0x44), 0u);
    link.access = nullptr;
    EXPECT_FALSE(win.ReadRegisters());
}

TEST_F(ConfigWindow, UnchangedFieldsWriteNothingAndAskNothing) {
    EXPECT_FALSE(win.IsModified());
    EXPECT_TRUE(win.Ok());
    EXPECT_TRUE(win.Cancel());
    EXPECT_TRUE(board.log.empty());
    EXPECT_TRUE(port.messages.empty());
    // The comparison is by value.
    Type(E_LINE, "5");
    Type(E_CLASS, "68000");
    Type(E_CSR, "8103");
    EXPECT_FALSE(win.IsModified());
}

TEST_F(ConfigWindow, FieldsComposeTheirRegisterWhichIsWrittenOnceAndReadBack) {
    // wire is the full dword expected on the bus. Typing 1 into the device field gives 0001h in
    // the upper half above the cached 1A2Bh: 00011A2Bh. 1FFh in the eight-bit field at 4Ch is cut
    // to FFh and the rest of 00080003h stays: 000800FFh.
    struct Case {
        UINT edit;
        const char* text;
        DWORD offset;
        DWORD wire;
    } cases[] = {
        {E_VENDOR, "BEEF", 0x00, 0x7460BEEF},
        {E_DEVICE, "1", 0x00, 0x00011A2B},
        {E_CLASS, "ABCDEF", 0x08, 0xABCDEF25},
        {E_LINE, "0b", 0x3C, 0x0000010B},
        {E_PIN, "FF", 0x3C, 0x0000FF05},
        // A text wider than its field contributes its field's bits only.
        {E_VPD_ID, "1FF", 0x4C, 0x000800FF},
        {E_BAR1, "80000000", 0x14, 0x80000000},
    };
    for (const Case& c : cases) {
        SetUp();
        Type(c.edit, c.text);
        EXPECT_TRUE(win.IsModified()) << c.text;
        ASSERT_TRUE(win.Apply()) << c.text;
        EXPECT_EQ(board.log, (Calls{{"CfgWrite", c.offset, c.wire}, {"CfgRead", c.offset, 0}}))
            << c.text;
        EXPECT_EQ(board.bus, 2u);
        EXPECT_EQ(board.slot, 4u);
        EXPECT_EQ(win.Value(c.offset), c.wire);
        // Holds without showing the registers again, so the text is compared as its field's bits:
        // "1FF" counts as equal to the FFh now cached.
        EXPECT_FALSE(win.IsModified());
    }
}

TEST_F(ConfigWindow, ReadOnlyBitsShowTheReadBackAndReadOnlyEditsAreNeverWritten) {
    Type(E_CLASS, "FFFFFF");
    // Bits 15:0 now ignore writes. The class code starts at bit 8, so its low byte stays 00:
    // FFFFFF25h is written, FFFF0025h is read back, and the field shows FFFF00.
    board.cfgReadOnly[0x08] = 0x0000FFFF; // the low class byte too
    ASSERT_TRUE(win.Apply());
    // Apply updates the cache only; the edit shows what the chip kept after this call.
    win.ShowRegisters();
    EXPECT_EQ(port.texts[E_CLASS], "FFFF00");
    EXPECT_EQ(port.texts[E_REV], "25");

    board.log.clear();
    Type(E_REV, "77");
    Type(E_CIS, "zz"); // shown only: neither validated nor written
    EXPECT_FALSE(win.IsModified());
    EXPECT_TRUE(win.Ok());
    EXPECT_TRUE(board.log.empty());
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(ConfigWindow, WriteOneToClearBitsAreInvertedOnTheWireOnly) {
    // Status shown set and left set: written 0, stays set.
    Type(E_CSR, "00008102");
    ASSERT_TRUE(win.Apply());
    // 8102h with bit 15 inverted is 0102h. The chip sees a 0 there and leaves the status set, so
    // the read-back is 8102h again.
    EXPECT_EQ(CfgWrites(), (Calls{{"CfgWrite", 0x44, 0x00000102}}));
    EXPECT_EQ(win.Value(0x44), 0x00008102u);
    // Turned off: written 1, which clears it; the read-back shows 0.
    board.log.clear();
    win.ShowRegisters();
    Type(E_CSR, "00000102");
    ASSERT_TRUE(win.Apply());
    // Now the edit has bit 15 clear, so the wire carries 0102h + 8000h = 8102h, and the 1 clears
    // the status on the chip.
    EXPECT_EQ(CfgWrites(), (Calls{{"CfgWrite", 0x44, 0x00008102}}));
    EXPECT_EQ(win.Value(0x44), 0x00000102u);
    // Other registers go as composed.
    board.log.clear();
    Type(E_BAR1, "00008000");
    ASSERT_TRUE(win.Apply());
    // The same bit 15 goes out unchanged at 14h, because the rule names 44h only.
    EXPECT_EQ(CfgWrites(), (Calls{{"CfgWrite", 0x14, 0x00008000}}));
}

TEST_F(ConfigWindow, DataGoesBeforeItsAddressWhenBothChangedOtherwiseOffsetOrder) {
    Type(E_VPD_DATA, "11223344");
    Type(E_VPD_ADDR, "8010");
    Type(E_LINE, "0A");
    ASSERT_TRUE(win.Ok());
    // Plain offset order would be 3Ch, 4Ch, 50h. Here 50h moves ahead of 4Ch, while 3Ch keeps its
    // place. 4Ch is composed from the typed 8010h above and the cached 0003h below.
    EXPECT_EQ(CfgWrites(), (Calls{{"CfgWrite", 0x3C, 0x0000010A},
                                  {"CfgWrite", 0x50, 0x11223344},
                                  {"CfgWrite", 0x4C, 0x80100003}}));
    board.log.clear();
    win.ShowRegisters();
    Type(E_VPD_ADDR, "0020");
    ASSERT_TRUE(win.Ok());
    EXPECT_EQ(CfgWrites(), (Calls{{"CfgWrite", 0x4C, 0x00200003}}));
}

TEST_F(ConfigWindow, AFailedWriteOrReadBackStopsThePassAndKeepsTheEarlierWrites) {
    // The first round fails the write of 3Ch itself, the second only its read-back. The outcome
    // must be the same for the window in both.
    for (const char* op : {"CfgWrite", "CfgRead"}) {
        SetUp();
        board.failures.clear();
        board.Fail(op, 0x3C);
        Type(E_VENDOR, "0001");
        Type(E_LINE, "0A");
        Type(E_VPD_DATA, "0");
        EXPECT_FALSE(win.Apply()) << op;
        EXPECT_EQ(port.messages.back(), "apply fails");
        // 00h comes before 3Ch and had completed, so its new value is kept in the cache.
        EXPECT_EQ(win.Value(0x00), 0x74600001u);
        // The cache takes a new value only after a good read-back, so 3Ch stays old even in the
        // round where its write reached the board.
        EXPECT_EQ(win.Value(0x3C), 0x00000105u);
        // The two writes are 00h and 3Ch; the pass stops before 50h.
        EXPECT_EQ(board.Count("CfgWrite"), 2) << op;
        EXPECT_EQ(board.cfg[0x50], 0xCAFEF00Du);
        EXPECT_TRUE(win.IsModified());
        port.messages.clear();
        // The failure on 3Ch is still active and its edit still differs, so Ok runs into it again
        // and reports with its own text.
        EXPECT_FALSE(win.Ok());
        EXPECT_EQ(port.messages.back(), "ok fails");
    }
}

TEST_F(ConfigWindow, ValidationFollowsItsOrderAndStrictComparisonCountsBadText) {
    Type(E_PIN, "G1");
    Type(E_VPD_DATA, "");
    EXPECT_TRUE(win.IsModified());
    EXPECT_FALSE(win.Apply());
    // Two fields are bad, but checking stops at the first in kValidate's order. E_PIN comes before
    // E_VPD_DATA, so there is one message and the focus goes to E_PIN.
    EXPECT_EQ(port.messages, (std::vector<std::string>{kNonHexMessage}));
    EXPECT_EQ(port.focus, UINT(E_PIN));
    EXPECT_TRUE(board.log.empty());
}

TEST_F(ConfigWindow, AClickOnlyCheckWritesIntoItsEditAndLeavingTheEditKeepsIt) {
    // The fake port does not toggle anything, so the test sets the state the check would have
    // after the click and then reports the click.
    port.checks[C_IO] = FALSE;
    EXPECT_TRUE(win.OnPairCheckClicked(C_IO));
    EXPECT_EQ(port.texts[E_BAR1], "FFF00000");
    Type(E_BAR1, "00000001");
    // The typed text has bit 0 set while the check is off. A pair that is not click-only would
    // turn the check on here.
    EXPECT_FALSE(win.OnPairEditKillFocus(E_BAR1));
    EXPECT_FALSE(port.checks[C_IO]);
    // The paired one follows its edit.
    Type(E_VPD_DATA, "2");
    // 2 has bit 0 clear, so this check, set since SetUp, goes off.
    EXPECT_TRUE(win.OnPairEditKillFocus(E_VPD_DATA));
    EXPECT_FALSE(port.checks[C_DECODE]);
    EXPECT_TRUE(board.log.empty());
    // An editor's value goes into a field in the field's format.
    win.SetEditValue(E_LINE, 0xA);
    EXPECT_EQ(port.texts[E_LINE], "0A");
}

// A window over local registers with one configuration dword read singly and two values
// derived from it that are compared but never written.
enum : UINT { E_R4C = 300, E_R50, E_HIDDEN1, E_HIDDEN2 };
// The first block is 4Ch and 50h from the local registers; the second is the one dword at 44h read
// from configuration space. Both go into the same cache by offset.
const ReadBlock kMixedBlocks[] = {{0x4C, 8}, {0x44, 4, BlockSource::ConfigDwords}};
const ApplyReg kMixedRegs[] = {
    {E_R4C, 0x4C},
    {E_R50, 0x50},
    {E_HIDDEN1, 0x70, AR_DERIVED},
    {E_HIDDEN2, 0x74, AR_DERIVED},
};
// The offsets 70h and 74h only tell the two rows apart; neither lies in a block. From 12004000h
// the first gets the top byte, 12h, and the second bits 14:13, which are 10, so 2.
DWORD DeriveFrom44(const ApplyWindow& w, const ApplyReg& row) {
    DWORD v = w.Value(0x44);
    return row.offset == 0x70 ? v >> 24 : (v >> 13) & 3;
}
ApplyDesc MixedDesc() {
    // Only the leading fields are given, so the rest keep their defaults, and the derive callback
    // is then set by name.
    ApplyDesc d = {8, kMixedBlocks, 2, kMixedRegs, 4, nullptr, 0, "ok", "apply", "refresh"};
    d.derive = DeriveFrom44;
    return d;
}
const ApplyDesc kMixed = MixedDesc();

TEST(ApplyMixedBlocks, LocalAndConfigurationBlocksAreReadAllOrNothing) {
    regtest::FakeBoard board;
    regtest::FakeLink link;
    regtest::FakePort port;
    link.access = &board;
    board.regs = {{0x4C, 0x11}, {0x50, 0x22}};
    board.cfg = {{0x44, 0x12004000}};
    ApplyWindow win{kMixed, link, port};
    ASSERT_TRUE(win.ReadRegisters());
    EXPECT_EQ(board.log, (Calls{{"ReadAll", 0x4C, 8}, {"CfgRead", 0x44, 0}}));
    EXPECT_EQ(win.Value(0x44), 0x12004000u);
    win.ShowRegisters();
    EXPECT_EQ(port.texts[E_HIDDEN1], "00000012");
    EXPECT_EQ(port.texts[E_HIDDEN2], "00000002");

    // Either read failing leaves the cache as it was.
    for (const char* op : {"ReadAll", "CfgRead"}) {
        // Both sources get new values before one of them is made to fail, so a cache filled from
        // just the good block would show up below.
        board.regs[0x4C] = 0x99;
        board.cfg[0x44] = 0;
        board.failures.clear();
        board.Fail(op);
        EXPECT_FALSE(win.ReadRegisters()) << op;
        EXPECT_EQ(win.Value(0x4C), 0x11u) << op;
        EXPECT_EQ(win.Value(0x44), 0x12004000u) << op;
    }

    // Derived values are validated and compared, never written.
    board.failures.clear();
    board.log.clear();
    port.texts[E_HIDDEN1] = "13";
    EXPECT_TRUE(win.IsModified());
    // The derived edit counts as modified, yet Ok succeeds without a write, because a derived row
    // has no register of its own to write to.
    EXPECT_TRUE(win.Ok());
    EXPECT_TRUE(board.log.empty());
    port.texts[E_HIDDEN1] = "x";
    EXPECT_FALSE(win.Ok());
    EXPECT_EQ(port.messages.back(), kNonHexMessage);
    // 12 is again what 44h derives to, so only 50h differs and is written.
    port.texts[E_HIDDEN1] = "12";
    port.texts[E_R50] = "23";
    EXPECT_TRUE(win.Ok());
    EXPECT_EQ(board.log, (Calls{{"Write", 0x50, 0x23}, {"Read", 0x50, 0}}));
}

} // namespace
