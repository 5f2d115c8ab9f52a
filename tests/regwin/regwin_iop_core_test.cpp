// The IOP730 CPU, DMA and Local Configuration windows and their editors without their
// windows: the engines on these windows' tables against a fake board and a fake dialog.
#include <gtest/gtest.h>

#include "AddrSpaceTables.h"
#include "FakeBoard.h"
#include "Iop730CpuTables.h"
#include "Iop730DmaTables.h"
#include "Iop730LocalConfigTables.h"
#include "regwin_iop_cpu_ids.h"
#include "regwin_iop_dma_ids.h"
#include "regwin_iop_lc_ids.h"

using namespace regwin;
using regtest::Call;
using Calls = std::vector<Call>;
using Texts = std::vector<std::string>;

namespace {

// ------------------------------------------------------------------------------- CPU window

struct CpuFixture : ::testing::Test {
    regtest::FakeBoard board;
    regtest::FakeLink link;
    regtest::FakePort port;
    // Members are built in declaration order, and win takes link and port, so both must stay
    // declared above it.
    ApplyWindow win{kIop730Cpu, link, port};

    void SetUp() override {
        link.access = &board;
        link.mode = 2;
        // Register i holds 0x1000 + i, so a value seen later tells its own index.
        for (DWORD i = 0; i < 70; ++i)
            board.cpu[i] = 0x1000 + i;
        ASSERT_TRUE(win.ReadRegisters());
        win.ShowRegisters();
        // The log is emptied last, so the tests see their own board calls and not the 70 reads
        // made here.
        board.log.clear();
    }
};

TEST_F(CpuFixture, ReadsSeventyRegistersByIndexIntoTheirEdits) {
    ASSERT_TRUE(win.ReadRegisters());
    ASSERT_EQ(board.log.size(), 70u);
    for (DWORD i = 0; i < 70; ++i)
        EXPECT_EQ(board.log[i], (Call{"CpuRead", i, 0}));
    EXPECT_EQ(board.Count("ReadAll"), 0);
    // The edits that stand crosswise to their ids: the table decides.
    EXPECT_EQ(port.texts[IDC_CPU_R5], "00001005");
    EXPECT_EQ(port.texts[1576], "00001005");
    EXPECT_EQ(port.texts[1575], "00001006");
    EXPECT_EQ(port.texts[IDC_CPU_MSR], "00001020");
    EXPECT_EQ(port.texts[IDC_CPU_ZPR], "00001045");

    board.log.clear();
    // Index 40 fails once. The failing call is logged too, so the log holds indexes 0 to 40, which
    // is 41 entries.
    board.Fail("CpuRead", 40, 1);
    EXPECT_FALSE(win.ReadRegisters());
    EXPECT_EQ(board.log.size(), 41u); // stops at the first failure
}

TEST_F(CpuFixture, TwoChangesAskOnceAndAreWrittenInIndexOrder) {
    // MSR has index 32 and R5 index 5; they are typed in the opposite order to show that typing
    // does not set the write order.
    port.texts[IDC_CPU_MSR] = "8000";
    port.texts[1576] = "55"; // R5
    port.answers = {kIdYes};
    EXPECT_TRUE(win.Apply());
    EXPECT_EQ(port.messages, Texts{kIop730CpuConfirm});
    EXPECT_EQ(port.types, std::vector<UINT>{kMbYesNo | kMbIconStop});
    // The whole log is compared, so this also proves that no CpuRead follows a write here, while
    // an edited DMA or Local Configuration register is read back.
    EXPECT_EQ(board.log, (Calls{{"CpuWrite", 5, 0x55}, {"CpuWrite", 32, 0x8000}}));
    EXPECT_EQ(win.Value(5), 0x55u);

    // Nothing changed: no question, nothing written.
    port.messages.clear();
    board.log.clear();
    win.ShowRegisters();
    EXPECT_TRUE(win.Ok());
    EXPECT_TRUE(port.messages.empty());
    EXPECT_TRUE(board.log.empty());
}

TEST_F(CpuFixture, NoToTheQuestionWritesNothing) {
    port.texts[IDC_CPU_R0] = "1";
    port.texts[IDC_CPU_LR] = "2";
    port.answers = {kIdNo};
    EXPECT_TRUE(win.Apply()); // a declined pass is no failure: Apply redisplays, OK closes
    EXPECT_TRUE(board.log.empty());
    // A typed value must not reach the cache without a write, so register 0 still counts as
    // 0x1000.
    EXPECT_EQ(win.Value(0), 0x1000u);
    port.answers = {kIdNo};
    EXPECT_TRUE(win.Ok());
    EXPECT_TRUE(board.log.empty());
}

TEST_F(CpuFixture, AFailedWriteKeepsTheEarlierAndIsRetriedByTheNextApply) {
    port.texts[IDC_CPU_R1] = "11";
    port.texts[IDC_CPU_CTR] = "22";
    // The failure is armed for one call, so the second Apply below can succeed on the same
    // register.
    board.Fail("CpuWrite", 35, 1);
    port.answers = {kIdYes};
    EXPECT_FALSE(win.Apply());
    EXPECT_EQ(port.messages, (Texts{kIop730CpuConfirm, "Write to IOP730 CPU Register FAILED",
                                    "IOP730 CPU Write Error!"}));
    EXPECT_EQ(board.Writes("CpuWrite"), (Calls{{"CpuWrite", 1, 0x11}, {"CpuWrite", 35, 0x22}}));
    EXPECT_EQ(win.Value(35), 0x1023u); // the cache keeps what the CPU holds

    port.messages.clear();
    board.log.clear();
    port.answers = {kIdYes};
    EXPECT_TRUE(win.Apply());
    EXPECT_EQ(port.messages, Texts{kIop730CpuConfirm}); // each pass asks again
    // Register 1 was written and no longer differs from its cached value. Register 35, still
    // cached as 0x1023 against the typed 22, is the one left to write.
    EXPECT_EQ(board.log, (Calls{{"CpuWrite", 35, 0x22}}));
    EXPECT_EQ(win.Value(35), 0x22u);

    board.Fail("CpuWrite", 2, 1);
    port.texts[IDC_CPU_R2] = "3";
    port.messages.clear();
    port.answers = {kIdYes};
    EXPECT_FALSE(win.Ok());
    EXPECT_EQ(port.messages.back(), "Write to IOP730 CPU failed!");
}

TEST_F(CpuFixture, NonHexFieldsAreFoundInIndexOrder) {
    port.texts[IDC_CPU_ZPR] = "G";
    port.texts[IDC_CPU_R6] = "x";
    // ZPR is index 69 and R6 index 6, so R6 takes the focus. The fields are tested before the
    // confirmation question, which is why the non-hex message stands alone.
    EXPECT_FALSE(win.Apply());
    EXPECT_EQ(port.focus, UINT(IDC_CPU_R6));
    EXPECT_EQ(port.messages, Texts{kNonHexMessage});
    EXPECT_TRUE(board.log.empty());
}

// ------------------------------------------------------------------------------- DMA window

struct DmaFixture : ::testing::Test {
    regtest::FakeBoard board;
    regtest::FakeLink link;
    regtest::FakePort port;
    ApplyWindow win{kIop730Dma, link, port};
    // Built from win, link and port, so it has to be declared after all three.
    ChannelCommands channels{kIop730DmaChannels, 3, win, link, port};

    // Restarts board and window from three chosen command words, also midway through a test. A
    // failed ASSERT in here leaves Load only; a test body that called it would carry on.
    void Load(DWORD c0, DWORD c1, DWORD c2) {
        link.access = &board;
        // Offsets 0x200 to 0x250 in steps of 4 are 21 registers, the 84 bytes of the single
        // ReadAll. The command words must be stored after this fill, or it would overwrite them.
        for (DWORD o = 0x200; o <= 0x250; o += 4)
            board.regs[o] = 0x100 + o;
        board.regs[0x204] = c0;
        board.regs[0x224] = c1;
        board.regs[0x244] = c2;
        board.log.clear();
        ASSERT_TRUE(win.ReadRegisters());
        // Save has to follow the read, because later enable clicks are compared with the command
        // words taken here.
        channels.Save();
        win.ShowRegisters();
        board.log.clear();
    }
    // Bit 0 of a command word is enable and bit 4 is done: channel 0 starts enabled, channel 1
    // enabled and done, channel 2 with neither.
    void SetUp() override { Load(0x1, 0x11, 0x0); }
    void ClickCheck(UINT id, BOOL state) {
        // The state is set before the handler runs, as a check box that toggles itself has already
        // changed when its dialog hears of the click.
        port.checks[id] = state;
        channels.OnCheckClicked(id);
    }
};

TEST_F(DmaFixture, OneReadAndTheChecksFromTheCommandWords) {
    Load(0x1, 0x11, 0x0);
    ASSERT_TRUE(win.ReadRegisters());
    EXPECT_EQ(board.log, (Calls{{"ReadAll", 0x200, 84}}));
    EXPECT_TRUE(port.checks[IDC_IDMA_CH0_ENABLE]);
    EXPECT_FALSE(port.checks[IDC_IDMA_CH0_DONE]);
    EXPECT_TRUE(port.checks[IDC_IDMA_CH1_DONE]);
    EXPECT_FALSE(port.checks[IDC_IDMA_CH2_ENABLE]);
    EXPECT_EQ(port.texts[IDC_IDMA_R248], "00000348");
    // "DMA Done/Ready" is shown only.
    ClickCheck(IDC_IDMA_CH1_DONE, FALSE);
    EXPECT_TRUE(port.checks[IDC_IDMA_CH1_DONE]);
    ClickCheck(IDC_IDMA_CH2_DONE, TRUE);
    EXPECT_FALSE(port.checks[IDC_IDMA_CH2_DONE]);
    EXPECT_FALSE(win.IsModified());
}

TEST_F(DmaFixture, IsModifiedCountsEditsEnableChecksAndAPendingStart) {
    // An edit or check id of 0 leaves that control alone. R24C is loaded as 0x34C, so typing 34c
    // is no change: values are compared, not texts. In the pending case the start bit 0x2 counts
    // as modified with nothing clicked.
    struct Case {
        const char* what;
        DWORD c0, c1, c2;
        UINT edit;
        const char* text;
        UINT check;
        BOOL state;
        bool modified;
    } cases[] = {
        {"nothing", 0x1, 0x0, 0x10, 0, nullptr, 0, 0, false},
        {"an edit", 0x1, 0x0, 0x10, IDC_IDMA_R24C, "1", 0, 0, true},
        {"the same value typed shorter", 0x1, 0x0, 0x10, IDC_IDMA_R24C, "34c", 0, 0, false},
        {"enable cleared", 0x1, 0x0, 0x10, 0, nullptr, IDC_IDMA_CH0_ENABLE, FALSE, true},
        {"enable set", 0x1, 0x0, 0x10, 0, nullptr, IDC_IDMA_CH2_ENABLE, TRUE, true},
        {"enable set back", 0x1, 0x0, 0x10, 0, nullptr, IDC_IDMA_CH0_ENABLE, TRUE, false},
        {"start pending", 0x1, 0x2, 0x0, 0, nullptr, 0, 0, true},
        {"done clicked", 0x1, 0x0, 0x10, 0, nullptr, IDC_IDMA_CH2_DONE, FALSE, false},
    };
    for (const Case& c : cases) {
        // Load redisplays the registers and saves the channels, so edits and clicks of one case do
        // not carry over to the next.
        Load(c.c0, c.c1, c.c2);
        if (c.edit) port.texts[c.edit] = c.text;
        if (c.check) ClickCheck(c.check, c.state);
        EXPECT_EQ(bool(win.IsModified()), c.modified) << c.what;
    }
}

TEST_F(DmaFixture, OkWritesOnlyWhatChanged) {
    EXPECT_TRUE(win.Ok());
    EXPECT_TRUE(board.log.empty());

    ClickCheck(IDC_IDMA_CH0_ENABLE, FALSE);
    EXPECT_TRUE(win.Apply());
    // Clearing enable turns 0x1 into 0x0. A command word is written without the read-back that
    // edited registers get.
    EXPECT_EQ(board.log, (Calls{{"Write", 0x204, 0x0}}));
    channels.Save();
    board.log.clear();
    EXPECT_TRUE(win.Apply()); // now saved: nothing more
    EXPECT_TRUE(board.log.empty());

    // A start pending in a word read goes back with bit 1 clear; the edits first.
    Load(0x1, 0x3, 0x0);
    port.texts[IDC_IDMA_R230] = "ABC";
    EXPECT_TRUE(win.Apply());
    // The command word 0x3 loses its start bit and goes out as 0x1. It comes last although 0x224
    // lies below 0x230.
    EXPECT_EQ(board.log,
              (Calls{{"Write", 0x230, 0xABC}, {"Read", 0x230, 0}, {"Write", 0x224, 0x1}}));
}

TEST_F(DmaFixture, AFailedWriteShowsTheWindowsMessageThenTheCallers) {
    port.texts[IDC_IDMA_R208] = "8";
    board.Fail("Write", 0x208, 1);
    EXPECT_FALSE(win.Apply());
    EXPECT_EQ(port.messages,
              (Texts{"Writing to VEK Register failed", "Vek DMA Register Read Error!"}));

    // A failed command word fails the pass too.
    port.messages.clear();
    // The failure at 0x208 was used up by the first pass, so this one fails at the command word of
    // channel 2.
    board.Fail("Write", 0x244, 1);
    ClickCheck(IDC_IDMA_CH2_ENABLE, TRUE);
    // Yes to the modified question makes Cancel write the changes first, so Cancel can fail like
    // Apply.
    port.answers = {kIdYes};
    EXPECT_FALSE(win.Cancel());
    EXPECT_EQ(port.messages, (Texts{kModifiedQuestion, "Writing to VEK Register failed",
                                    kCancelWriteFailMessage}));
}

TEST_F(DmaFixture, ValidationFollowsItsOwnOrder) {
    port.texts[IDC_IDMA_R208] = "x"; // written second, tested thirteenth
    port.texts[IDC_IDMA_R234] = "x"; // tested third
    port.texts[IDC_IDMA_R248] = "12345678";
    EXPECT_FALSE(win.Ok());
    EXPECT_EQ(port.focus, UINT(IDC_IDMA_R234));
    port.texts[IDC_IDMA_R234] = "0";
    EXPECT_FALSE(win.Ok());
    EXPECT_EQ(port.focus, UINT(IDC_IDMA_R208));
    EXPECT_EQ(port.messages, (Texts{kNonHexMessage, kNonHexMessage}));
    EXPECT_TRUE(board.log.empty());
    win.LimitEdits();
    for (const auto& l : port.limits)
        EXPECT_EQ(l.second, 8) << l.first;
}

TEST_F(DmaFixture, ChannelCommandsWriteTheirExactWords) {
    // Start: the channel's changed edits (with read-back), then its word with bit 1.
    port.texts[IDC_IDMA_R24C] = "1000";
    port.texts[IDC_IDMA_R208] = "99"; // another channel's edit stays pending
    // Enable is clicked but not applied. Start takes it from the check: 0x1 for enable and 0x2 for
    // start give the 0x3 below.
    ClickCheck(IDC_IDMA_CH2_ENABLE, TRUE);
    EXPECT_TRUE(channels.Start(2));
    EXPECT_EQ(board.log,
              (Calls{{"Write", 0x24C, 0x1000}, {"Read", 0x24C, 0}, {"Write", 0x244, 0x3}}));

    Load(0x1, 0x11, 0x0);
    // From 0x11, dropping enable gives 0x10 and adding the abort bit 0x4 gives 0x14. Just 0x10 is
    // cached, since a cached abort bit could go out again with a later write.
    EXPECT_TRUE(channels.Abort(1));
    EXPECT_EQ(board.log, (Calls{{"Write", 0x224, 0x14}})); // enable clear, abort set
    EXPECT_EQ(win.Value(0x224), 0x10u);                    // abort not kept

    board.log.clear();
    EXPECT_TRUE(channels.ClearInterrupt(0));
    // The bit 0x8 is added to the channel's 0x1, so clearing the interrupt leaves the channel
    // enabled.
    EXPECT_EQ(board.log, (Calls{{"Write", 0x204, 0x9}}));
}

TEST_F(DmaFixture, StartWithABadFieldWritesNothing) {
    port.texts[IDC_IDMA_R210] = "12G";
    // This field is valid and comes before the bad one. The channel's fields are tested before the
    // first write, or a refused start would already have changed 0x200.
    port.texts[IDC_IDMA_R200] = "7";
    EXPECT_FALSE(channels.Start(0));
    EXPECT_TRUE(board.log.empty());
    EXPECT_EQ(port.messages, Texts{kNonHexMessage});
    EXPECT_EQ(port.focus, UINT(IDC_IDMA_R210));

    // A failed register write: the channel's own message, no start.
    port.texts[IDC_IDMA_R210] = "12";
    port.messages.clear();
    board.Fail("Write", 0x210, 1);
    EXPECT_FALSE(channels.Start(0));
    EXPECT_EQ(port.messages, Texts{"Writing to DMA Channel 0 Registers failed"});
    // Writes() leaves out the read-backs. The list ends at the failed 0x210 with no command word
    // at 0x204, so the channel is not started on half-written registers.
    EXPECT_EQ(board.Writes(), (Calls{{"Write", 0x200, 0x7}, {"Write", 0x210, 0x12}}));
}

// ------------------------------------------------------------------ Local Configuration window

struct LocalConfigFixture : ::testing::Test {
    regtest::FakeBoard board;
    regtest::FakeLink link;
    regtest::FakePort port;
    ApplyWindow win{kIop730LocalConfig, link, port};

    void SetUp() override {
        link.access = &board;
        for (DWORD o = 0x80; o <= 0xEC; o += 4)
            board.regs[o] = 0x10000 + o;
        ASSERT_TRUE(win.ReadRegisters());
        win.ShowRegisters();
        board.log.clear();
    }
};

TEST_F(LocalConfigFixture, ReadsThreeBlocksAndAnyFailureMeansNoWindow) {
    ASSERT_TRUE(win.ReadRegisters());
    // The blocks end before 0x9C, before 0xB8 and after 0xEC. Offsets in the gaps belong to no
    // block, so Word gives null there and its callers must expect that.
    EXPECT_EQ(board.log,
              (Calls{{"ReadAll", 0x80, 28}, {"ReadAll", 0xA0, 24}, {"ReadAll", 0xC0, 48}}));
    EXPECT_EQ(port.texts[IDC_ILC_RB0], "000100B0");
    EXPECT_EQ(port.texts[IDC_ILC_REC], "000100EC");
    EXPECT_EQ(win.Word(0x9C), nullptr);
    EXPECT_EQ(win.Word(0xB8), nullptr);
    board.Fail("ReadAll", 0xC0, 1);
    EXPECT_FALSE(win.ReadRegisters());
    EXPECT_EQ(win.Value(0x80), 0x10080u); // nothing of the failed read is taken
}

TEST_F(LocalConfigFixture, AnEditorsResultIsWrittenAtApplyAtItsRegisterOnly) {
    win.SetEditValue(IDC_ILC_RDC, 0x800000FC);
    EXPECT_TRUE(board.log.empty());
    EXPECT_TRUE(win.Apply());
    EXPECT_EQ(board.log, (Calls{{"Write", 0xDC, 0x800000FC}, {"Read", 0xDC, 0}}));
}

TEST_F(LocalConfigFixture, PairedChecksAndMessages) {
    // Each check mirrors one bit of its edit: bit 15 at 0x88, so 0x10088 becomes 0x18088, and bit
    // 0 at 0xAC and 0xB4, so 0x100AC becomes 0x100AD.
    struct Case {
        UINT check, edit;
        BOOL state;
        const char* text;
    } cases[] = {
        {IDC_ILC_TIMEOUT_ENABLE, IDC_ILC_R88, TRUE, "00018088"},
        {IDC_ILC_SPACE1_ENABLE, IDC_ILC_RAC, TRUE, "000100AD"},
        {IDC_ILC_SPACE2_ENABLE, IDC_ILC_RB4, TRUE, "000100B5"},
    };
    for (const Case& c : cases) {
        port.checks[c.check] = c.state;
        EXPECT_TRUE(win.OnPairCheckClicked(c.check));
        EXPECT_EQ(port.texts[c.edit], c.text);
    }
    // The pairing works the other way too: 7FFF has bit 15 clear, so leaving the edit unchecks the
    // box.
    port.texts[IDC_ILC_R88] = "7FFF";
    EXPECT_TRUE(win.OnPairEditKillFocus(IDC_ILC_R88));
    EXPECT_FALSE(port.checks[IDC_ILC_TIMEOUT_ENABLE]);

    // Armed for two calls, one for OK and one for Apply. Each adds just its own message, without
    // the per-register message that the CPU and DMA windows show first.
    board.Fail("Write", 0x88, 2);
    EXPECT_FALSE(win.Ok());
    EXPECT_FALSE(win.Apply());
    EXPECT_EQ(port.messages, (Texts{"Vek Local Configuration Registers Write Error!",
                                    "Vek Local Configuration Register Read Error!"}));
    board.Fail("ReadAll");
    EXPECT_FALSE(win.Refresh());
    EXPECT_EQ(port.messages.back(), "ERROR: Vek LCR Read Error!");
}

} // namespace
