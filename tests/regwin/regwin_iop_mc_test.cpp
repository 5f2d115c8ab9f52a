// The IOP730 Memory Controller window and its editors without their windows: the engines on
// their tables against a fake board and a fake dialog.
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "FakeBoard.h"
#include "Iop730MemCtrlTables.h"
#include "regwin_iop_mc_ids.h"

using namespace regwin;
using regtest::Call;
using Calls = std::vector<Call>;
using Texts = std::vector<std::string>;

namespace {

using regtest::Editing;

// ------------------------------------------------------------------------------- editors

TEST(Iop730MemCtrlEditors, BusWidthThreeChoosesNoRadioAndStays) {
    // The width field is two bits wide and its radios stand for 0, 1 and 2. The value 3 matches
    // none of them, so OK has to hand back the original bits instead of falling to a default.
    Editing ing(kIop730BusRegion, 0x00000003);
    for (UINT id : {IDC_IBR_WIDTH8, IDC_IBR_WIDTH16, IDC_IBR_WIDTH32})
        EXPECT_FALSE(ing.port.checks[id]) << id;
    EXPECT_EQ(ing.Ok(), 0x00000003u);
    // Choosing a radio replaces both width bits, not just one: 3 becomes 1 here, and then 0 with
    // the 8-bit radio.
    ing.Choose(IDC_IBR_WIDTH16);
    EXPECT_EQ(ing.Ok(), 0x00000001u);
    ing.Choose(IDC_IBR_WIDTH8);
    EXPECT_EQ(ing.Ok(), 0x00000000u);

    Editing wide(kIop730BusRegion, 0x2);
    EXPECT_TRUE(wide.port.checks[IDC_IBR_WIDTH32]);
}

TEST(Iop730MemCtrlEditors, PrefetchCountIsTwoBitsBesideReadyRecover) {
    // Bits 18:17 in one digit; bit 19 is the check; bit 20 passes through.
    Editing ing(kIop730BusRegion, 0x001E0000);
    EXPECT_EQ(ing.port.texts[IDC_IBR_PREFETCH_COUNT], "3");
    EXPECT_EQ(ing.port.limits[IDC_IBR_PREFETCH_COUNT], 1);
    EXPECT_TRUE(ing.port.checks[IDC_IBR_READY_RECOVER]);
    ing.port.texts[IDC_IBR_PREFETCH_COUNT] = "1";
    // The count 1 sets bit 17 and clears bit 18, while bits 19 and 20 stay: 0x20000 + 0x80000 +
    // 0x100000 = 0x1A0000.
    EXPECT_EQ(ing.Ok(), 0x001A0000u);
    ing.port.texts[IDC_IBR_PREFETCH_COUNT] = "7"; // masked to the field
    ing.Toggle(IDC_IBR_READY_RECOVER);
    // The typed 7 is cut to 3, which gives 0x60000. The check takes bit 19 away and bit 20 is
    // still there from the opening value, so the sum is 0x160000.
    EXPECT_EQ(ing.Ok(), 0x00160000u);
}

TEST(Iop730MemCtrlEditors, TitlesByKind) {
    struct Case {
        const EditorDesc* desc;
        int kind;
        const char* title;
    } cases[] = {
        {&kIop730BusRegion, 0, "LCS0# Bus Region Descriptor"},
        {&kIop730BusRegion, 3, "LCS3# Bus Region Descriptor"},
        {&kIop730BusRegion, 4, "DRAM Bus Region Descriptor"},
        {&kIop730BusRegion, 5, "Default Bus Region Descriptor"},
        {&kIop730WriteTiming, 0, "LCS0# Write Timing"},
        {&kIop730WriteTiming, 2, "LCS2# Write Timing"},
        {&kIop730ReadTiming, 1, "LCS1# Read Timing"},
        {&kIop730ReadTiming, 3, "LCS3# Read Timing"},
        {&kIop730ReadTiming, 4, ""},
    };
    for (const Case& c : cases) {
        Editing ing(*c.desc, 0);
        // The kind picks the title from the editor's own table. Read timing has titles for the
        // four chip selects only, so kind 4 must give an empty string and not a null pointer,
        // which EXPECT_STREQ would tell apart.
        EXPECT_STREQ(ing.ed.ShowTitle(ing.port, DWORD(c.kind)), c.title) << c.kind;
    }
}

TEST(Iop730MemCtrlEditors, TimingFieldsShowAndComposeTopToBottom) {
    Editing ing(kIop730WriteTiming, 0xFFFFFFFF);
    Texts shown;
    for (UINT id : {IDC_IWT_WAD, IDC_IWT_WDD, IDC_IWT_WDLY, IDC_IWT_WHLD, IDC_IWT_WRCV})
        shown.push_back(ing.port.texts[id]);
    // With all bits set each text shows the width of its field: F for four bits, 7 for three. The
    // bits between the fields have no text and come back from the opening value, hence the
    // unchanged result below.
    EXPECT_EQ(shown, (Texts{"F", "F", "7", "7", "7"}));
    EXPECT_EQ(ing.Ok(), 0xFFFFFFFFu);

    // A bad "WDLY" stops OK with the message, the focus on it and the value as given.
    Editing bad(kIop730ReadTiming, 0);
    bad.port.texts[IDC_IRT_RAD] = "5";
    bad.port.texts[IDC_IRT_RDLYA] = "Z";
    bad.port.texts[IDC_IRT_RRCV] = "";
    // Ok() gives ~0u when the editor refuses to close. An all-ones register gives the same number,
    // so the message and the focus are checked as well.
    EXPECT_EQ(bad.Ok(), ~0u);
    EXPECT_EQ(bad.port.messages, Texts{kNonHexMessage});
    EXPECT_EQ(bad.port.focus, UINT(IDC_IRT_RDLYA));
    bad.port.texts[IDC_IRT_RDLYA] = "7";
    EXPECT_EQ(bad.Ok(), ~0u); // the empty "RRCV" says so too
    EXPECT_EQ(bad.port.focus, UINT(IDC_IRT_RRCV));
    EXPECT_EQ(bad.port.messages.size(), 2u);
    bad.port.texts[IDC_IRT_RRCV] = "F"; // three bits only
    // RAD 5 sits in bits 3:0, RDLYA 7 in bits 10:8, and RRCV F is cut to 7 in bits 18:16. The
    // corrected texts are composed together, including the 5 typed before the two refusals.
    EXPECT_EQ(bad.Ok(), 0x00070705u);
}

TEST(Iop730MemCtrlEditors, DramFixtures) {
    // The refresh interval starts at bit 12, so 0x7FF000 shows as 7FF. Bit 0 is shared by two
    // radios: 1 is SDRAM, 0 is EDO, and choosing EDO clears only that bit.
    Editing ctrl(kIop730DramCtrl, 0x007FF001);
    EXPECT_EQ(ctrl.port.texts[IDC_IDC_REFRESH_INTERVAL], "7FF");
    EXPECT_EQ(ctrl.port.limits[IDC_IDC_REFRESH_INTERVAL], 3);
    EXPECT_TRUE(ctrl.port.checks[IDC_IDC_SDRAM]);
    EXPECT_FALSE(ctrl.port.checks[IDC_IDC_EDO]);
    ctrl.Choose(IDC_IDC_EDO);
    EXPECT_EQ(ctrl.Ok(), 0x007FF000u);

    // The completion check is inverted: bit 16 clear shows it checked. Turning it off therefore
    // sets the bit, and the value goes from 0 to 0x10000.
    Editing init(kIop730DramInit, 0x00000000);
    EXPECT_TRUE(init.port.checks[IDC_IDI2_COMPLETE]);
    EXPECT_EQ(init.port.texts[IDC_IDI2_WORD], "0");
    EXPECT_EQ(init.port.limits[IDC_IDI2_WORD], 4);
    EXPECT_EQ(init.Ok(), 0x00000000u);
    init.Toggle(IDC_IDI2_COMPLETE);
    EXPECT_EQ(init.Ok(), 0x00010000u);
    Editing done(kIop730DramInit, 0x00010000);
    EXPECT_FALSE(done.port.checks[IDC_IDI2_COMPLETE]);
    done.port.texts[IDC_IDI2_WORD] = "FFFF"; // the 14-bit word
    EXPECT_EQ(done.Ok(), 0x00013FFFu);
    Editing word(kIop730DramInit, 0x00000123);
    EXPECT_EQ(word.port.texts[IDC_IDI2_WORD], "123");

    Editing timing(kIop730DramTiming, 0xFFFFFFFF);
    for (int i = 0; i < kIop730DramTiming.fieldCount; ++i) {
        UINT id = kIop730DramTiming.fields[i].id;
        EXPECT_EQ(timing.port.texts[id], "3") << id;
        EXPECT_EQ(timing.port.limits[id], 1) << id;
    }
    timing.port.texts[IDC_IDT_R2R] = "0";
    timing.port.texts[IDC_IDT_TWR] = "1";
    // R2R 0 clears bits 1:0, which turns the last digit from F to C. TWR 1 keeps bit 20 and clears
    // bit 21, which turns that F into D.
    EXPECT_EQ(timing.Ok(), 0xFFDFFFFCu);
}

// -------------------------------------------------------------------------------- window

struct MemCtrlFixture : ::testing::Test {
    regtest::FakeBoard board;
    regtest::FakeLink link;
    regtest::FakePort port;
    // Members are built in the order they are declared, and the window is initialised from the
    // link and the port, so it has to stay below them.
    ApplyWindow win{kIop730MemCtrl, link, port};

    void SetUp() override {
        link.access = &board;
        link.mode = 1;
        // The range holds 27 registers. Each gets a value that carries its own offset, so a
        // mixed-up edit shows at once, and as offsets are multiples of 4, bit 0 starts clear in
        // each.
        for (DWORD off = 0x100; off <= 0x168; off += 4)
            board.regs[off] = 0x01000000 + off;
        ASSERT_TRUE(win.ReadRegisters());
        win.ShowRegisters();
        // Dropping the opening read leaves each test with a log of its own traffic only.
        board.log.clear();
    }
};

TEST_F(MemCtrlFixture, OneReadOfAllTwentySevenRegisters) {
    ASSERT_TRUE(win.ReadRegisters());
    // One block of 108 bytes is 27 registers of 4 bytes. A window that read them one by one would
    // fail here even with the right texts.
    EXPECT_EQ(board.log, (Calls{{"ReadAll", 0x100, 108}}));
    EXPECT_EQ(port.texts[IDC_IMC_R100], "01000100");
    EXPECT_EQ(port.texts[IDC_IMC_R168], "01000168");
    EXPECT_EQ(win.Desc().regCount, 27);
    win.LimitEdits();
    EXPECT_EQ(port.limits[IDC_IMC_R15C], 8);
}

TEST_F(MemCtrlFixture, UnchangedOkWritesNothingAndOneChangeOnlyItsRegister) {
    EXPECT_TRUE(win.Ok());
    EXPECT_TRUE(board.log.empty());
    win.SetEditValue(IDC_IMC_R15C, 0x00330000);
    EXPECT_TRUE(win.IsModified());
    EXPECT_TRUE(win.Ok());
    // A changed register is written and then read back, so the window goes on from what the board
    // holds and not from what was typed.
    EXPECT_EQ(board.log, (Calls{{"Write", 0x15C, 0x00330000}, {"Read", 0x15C, 0}}));
}

TEST_F(MemCtrlFixture, EnableChecksChangeBitZeroOfTheirBaseAddressOnly) {
    // The fake dialog does not flip a check by itself. The test sets the new state first, as a
    // real auto check box has done by the time its click is reported.
    port.checks[IDC_IMC_DRAM_ENABLE] = TRUE;
    EXPECT_TRUE(win.OnPairCheckClicked(IDC_IMC_DRAM_ENABLE));
    EXPECT_EQ(port.texts[IDC_IMC_R160], "01000161");
    EXPECT_TRUE(board.log.empty());
    EXPECT_TRUE(win.IsModified());
    port.texts[IDC_IMC_R134] = "00000001";
    EXPECT_TRUE(win.OnPairEditKillFocus(IDC_IMC_R134));
    EXPECT_TRUE(port.checks[IDC_IMC_LCS2_ENABLE]);
    EXPECT_FALSE(win.OnPairEditKillFocus(IDC_IMC_R138)); // no check beside it
}

TEST_F(MemCtrlFixture, ValidationInItsOwnOrderBeforeAnyWrite) {
    // Written first and last, tested late and first.
    port.texts[IDC_IMC_R100] = "x";
    port.texts[IDC_IMC_R104] = "y";
    port.texts[IDC_IMC_R168] = "G";
    port.texts[IDC_IMC_R160] = "";
    port.texts[IDC_IMC_R110] = "1"; // valid and changed: not written
    // Each pass finds the next bad edit and repairs it with a valid 0. The order is the window's
    // own list, not the offset order: 168 comes before 100.
    UINT order[] = {IDC_IMC_R168, IDC_IMC_R160, IDC_IMC_R100, IDC_IMC_R104};
    for (UINT expect : order) {
        EXPECT_FALSE(win.Apply());
        EXPECT_EQ(port.focus, expect);
        port.texts[expect] = "0";
    }
    EXPECT_EQ(port.messages, Texts(4, kNonHexMessage));
    EXPECT_TRUE(board.log.empty());

    // The timing edits are tested too, the read timings before the write timings.
    port.texts[IDC_IMC_R140] = "-";
    port.texts[IDC_IMC_R144] = "-";
    // The four repaired edits and R110 now hold changed, valid values, yet nothing may reach the
    // board while a single edit is bad.
    EXPECT_FALSE(win.Ok());
    EXPECT_EQ(port.focus, UINT(IDC_IMC_R144));
    EXPECT_TRUE(board.log.empty());
}

TEST_F(MemCtrlFixture, AFailedWriteStopsTheListEarlierRegistersStayWritten) {
    port.texts[IDC_IMC_R104] = "1";
    port.texts[IDC_IMC_R150] = "2";
    port.texts[IDC_IMC_R168] = "3";
    board.Fail("Write", 0x150, 1);
    EXPECT_FALSE(win.Apply());
    // The failed write has no read after it, and 0x168 is never tried. Register 0x104 keeps its
    // new value because nothing is rolled back.
    EXPECT_EQ(board.log, (Calls{{"Write", 0x104, 0x1}, {"Read", 0x104, 0}, {"Write", 0x150, 0x2}}));
    EXPECT_EQ(port.messages, Texts{"Vek MCR Register Write Error!"});

    // Refresh failing keeps the old display with its message.
    port.messages.clear();
    board.Fail("ReadAll", 0x100, 1);
    EXPECT_FALSE(win.Refresh());
    EXPECT_EQ(port.messages, Texts{"ERROR: Vek MCR Read Error!"});
}

} // namespace
