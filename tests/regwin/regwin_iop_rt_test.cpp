// The IOP730 Run Time window and its interrupt editors without their windows: the engines on
// their tables against a fake board and a fake dialog.
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "FakeBoard.h"
#include "Iop730RunTimeTables.h"
#include "regwin_iop_rt_ids.h"

using namespace regwin;
using regtest::Call;
using Calls = std::vector<Call>;
using Texts = std::vector<std::string>;

namespace {

using regtest::Editing;

// The bits each editor composes.
DWORD Composed(const EditorDesc& desc) {
    // Only fields of the Check kind go into the value. Fields that are merely displayed have
    // another kind and add nothing to this mask.
    DWORD m = 0;
    for (int i = 0; i < desc.fieldCount; ++i)
        if (desc.fields[i].kind == FieldKind::Check) m |= desc.fields[i].Mask();
    return m;
}

TEST(Iop730InterruptEditors, CountsAndComposedBits) {
    // In both enable editors the mask has as many bits as there are fields (7 and 30), so each
    // check is changeable. The status editors show more than they compose: 11 fields with one
    // changeable bit, and 26 with nine.
    struct Case {
        const EditorDesc* desc;
        int checks;
        DWORD composed;
    } cases[] = {
        {&kIop730PciIntStatus, 11, 0x00000001},
        {&kIop730PciIntEnable, 7, 0x00003F01},
        {&kIop730LocalIntStatus, 26, 0x0031E0C8}, // 3, 6, 7, 13-16, 20, 21
        {&kIop730LocalIntEnable, 30, 0xFF3FFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.desc->fieldCount, c.checks);
        EXPECT_EQ(Composed(*c.desc), c.composed) << std::hex << c.composed;
    }
}

TEST(Iop730InterruptEditors, StatusChecksSnapBackAndOnlyTheChangeableAreComposed) {
    // Every status bit set: all on, and they stay on when clicked; SERR# adds bit 0.
    Editing pci(kIop730PciIntStatus, 0x000F3F00);
    for (int i = 0; i < kIop730PciIntStatus.fieldCount; ++i) {
        UINT id = kIop730PciIntStatus.fields[i].id;
        // Bit 0 is the one check here that a click does change, so it is left out of the loop and
        // toggled on its own below.
        if (id == IDC_IPS_BIT0) continue;
        EXPECT_TRUE(pci.port.checks[id]) << id;
        pci.Toggle(id);
        // The check is on before and after the click: the editor puts a status check back at once,
        // as its bit is not composed from the check.
        EXPECT_TRUE(pci.port.checks[id]) << id;
    }
    pci.Toggle(IDC_IPS_BIT0);
    EXPECT_EQ(pci.Ok(), 0x000F3F01u);

    Editing local(kIop730LocalIntStatus, 0x0000000E);
    local.Toggle(IDC_ILS_BIT3); // clears bit 3
    local.Toggle(IDC_ILS_BIT1); // shown only
    EXPECT_TRUE(local.port.checks[IDC_ILS_BIT1]);
    // The value E has bits 1, 2 and 3 set. Bit 3 is changeable and goes, while bit 1 is put back
    // on after the click, which leaves 6.
    EXPECT_EQ(local.Ok(), 0x00000006u);
}

TEST(Iop730InterruptEditors, LocalEnableAllOffKeepsBits22And23) {
    Editing ing(kIop730LocalIntEnable, 0xFFFFFFFF);
    for (int i = 0; i < kIop730LocalIntEnable.fieldCount; ++i) {
        UINT id = kIop730LocalIntEnable.fields[i].id;
        EXPECT_TRUE(ing.port.checks[id]) << id;
        ing.Toggle(id);
    }
    // No check covers bits 22 and 23. They can only come from the opening value, so they survive
    // although all 30 checks are off.
    EXPECT_EQ(ing.Ok(), 0x00C00000u);
}

// -------------------------------------------------------------------------------- window

struct RunTimeFixture : ::testing::Test {
    regtest::FakeBoard board;
    regtest::FakeLink link;
    regtest::FakePort port;
    // The window is initialised from the link and the port and has to be declared after both.
    ApplyWindow win{kIop730RunTime, link, port};

    void SetUp() override {
        link.access = &board;
        link.mode = 1;
        // This fills 0x1A8 and 0x1AC too, which lie between the two blocks the window reads. Each
        // value ends in its own offset, so a wrong address shows up in the texts.
        for (DWORD off = 0x180; off <= 0x1C0; off += 4)
            board.regs[off] = 0xA0000000 + off;
        ASSERT_TRUE(win.ReadRegisters());
        win.ShowRegisters();
        board.log.clear();
    }
};

TEST_F(RunTimeFixture, TwoReadsAndAFailedSecondMeansNoWindow) {
    ASSERT_TRUE(win.ReadRegisters());
    // 40 bytes are the ten registers 0x180 to 0x1A4, and 20 bytes are the five from 0x1B0 to
    // 0x1C0. The gap between them is not read.
    EXPECT_EQ(board.log, (Calls{{"ReadAll", 0x180, 40}, {"ReadAll", 0x1B0, 20}}));
    EXPECT_EQ(port.texts[IDC_IRT2_R1A4], "A00001A4");
    EXPECT_EQ(port.texts[IDC_IRT2_R1B0], "A00001B0");
    EXPECT_EQ(port.texts[IDC_IRT2_R1C0], "A00001C0");
    board.log.clear();
    board.Fail("ReadAll", 0x1B0, 1);
    EXPECT_FALSE(win.ReadRegisters());
    // Both attempts are in the log, so the first block had been read when the second failed. One
    // failure is enough to make the whole read fail.
    EXPECT_EQ(board.log.size(), 2u);
}

TEST_F(RunTimeFixture, OneMailboxWritesOnlyThatMailbox) {
    EXPECT_TRUE(win.Ok());
    EXPECT_TRUE(board.log.empty());
    port.texts[IDC_IRT2_R18C] = "1234";
    EXPECT_TRUE(win.Apply());
    // Fewer than eight digits are accepted: 1234 is written as 0x00001234.
    EXPECT_EQ(board.log, (Calls{{"Write", 0x18C, 0x1234}, {"Read", 0x18C, 0}}));
    // The edits are filled again from the values the window keeps. After Apply these include the
    // new mailbox value, so the following OK sees no change.
    win.ShowRegisters();
    board.log.clear();
    EXPECT_TRUE(win.Ok());
    EXPECT_TRUE(board.log.empty());
}

TEST_F(RunTimeFixture, AnEditorsValueCountsAsAChangeAtCancel) {
    // The editor starts from the typed text and returns into the edit only.
    port.texts[IDC_IRT2_R1B4] = "00000100";
    // The editor opens on the text in the edit and not on the value last read from the board, so
    // unsaved typing is carried into it.
    Editing ed(kIop730PciIntEnable, win.GetHexValue(IDC_IRT2_R1B4));
    EXPECT_TRUE(ed.port.checks[IDC_IPE_BIT8]);
    ed.Toggle(IDC_IPE_BIT0);
    win.SetEditValue(IDC_IRT2_R1B4, ed.Ok());
    EXPECT_EQ(port.texts[IDC_IRT2_R1B4], "00000101");
    EXPECT_TRUE(board.log.empty());
    // Cancel asks because the text differs from the register. Answering Cancel keeps the window
    // open and writes nothing, while Yes further down writes the value and lets the window close.
    port.answers = {kIdCancel};
    EXPECT_FALSE(win.Cancel());
    EXPECT_EQ(port.messages, Texts{kModifiedQuestion});
    port.answers = {kIdYes};
    EXPECT_TRUE(win.Cancel());
    EXPECT_EQ(board.log, (Calls{{"Write", 0x1B4, 0x101}, {"Read", 0x1B4, 0}}));
}

TEST_F(RunTimeFixture, MessagesOfOkApplyAndRefresh) {
    port.texts[IDC_IRT2_R180] = "x";
    port.texts[IDC_IRT2_R1C0] = "y";
    EXPECT_FALSE(win.Ok());
    EXPECT_EQ(port.focus, UINT(IDC_IRT2_R180)); // offset order
    port.texts[IDC_IRT2_R180] = "1";
    port.texts[IDC_IRT2_R1C0] = "2";
    // The failure is armed for two writes, one for Apply and one for OK, because the two report
    // the same failure with different messages.
    board.Fail("Write", 0x1C0, 2);
    port.messages.clear();
    EXPECT_FALSE(win.Apply());
    EXPECT_FALSE(win.Ok());
    EXPECT_EQ(port.messages, (Texts{"ERROR: Unable to write to Register Read Error!",
                                    "Vek Run Time Register Write Error!"}));
    // Register 0x180 comes before the failing one and was written, so a failed Apply can leave
    // part of the changes on the board.
    EXPECT_EQ(board.log.front(), (Call{"Write", 0x180, 0x1}));
    port.messages.clear();
    board.Fail("ReadAll", 0x180, 1);
    EXPECT_FALSE(win.Refresh());
    EXPECT_EQ(port.messages, Texts{"ERROR: Vek RTR Read Error!"});
}

} // namespace
