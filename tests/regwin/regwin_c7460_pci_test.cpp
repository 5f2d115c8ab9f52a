// The 7460 PCI Configuration and Runtime windows without their windows: their tables on the
// apply-style engine against a fake board and a fake dialog.
#include <gtest/gtest.h>

#include "C7460PciTables.h"
#include "FakeBoard.h"
#include "c7460_pci_ids.h"

using namespace regwin;
using regtest::Call;
using Calls = std::vector<Call>;

namespace {

// Every test starts from an opened window: SetUp loads the fake board's configuration words, and
// Reopen reads, limits and shows them, then empties the log and the messages. What a test finds
// there afterwards comes from its own actions.
struct PciWindow : ::testing::Test {
    regtest::FakeBoard board;
    regtest::FakeLink link;
    regtest::FakePort port;
    ApplyWindow win{k7460PciConfig, link, port};

    void SetUp() override {
        link.access = &board;
        // 21 words of 4 bytes reach from 00h to 50h, the last register the tests change.
        board.cfgDwords = 21;
        board.cfg = {
            {0x00, 0x746010B5}, {0x04, 0x82900007}, {0x08, 0x06800025}, {0x0C, 0x00002008},
            {0x10, 0xFFF00000}, {0x14, 0x0000FF01}, {0x28, 0x00000000}, {0x30, 0x00000000},
            {0x34, 0x00000040}, {0x38, 0x0000BEEF}, {0x3C, 0x00000105}, {0x40, 0x7E024801},
            {0x44, 0x00008103}, {0x48, 0x00804C06}, {0x4C, 0x00000003}, {0x50, 0x00000000}};
        // In these bits a written 1 clears and a written 0 keeps: the error bits of Status in the
        // upper half of 04h, PME status in bit 15 of 44h, and bits 22 and 23 of 48h.
        board.cfgW1c = {{0x04, 0xF9000000}, {0x44, 0x00008000}, {0x48, 0x00C00000}};
        // The IDs ignore writes completely, 08h only in its low byte, the revision.
        board.cfgReadOnly = {{0x00, ~0u}, {0x08, 0xFF}};
        Reopen();
    }
    void Reopen() {
        ASSERT_TRUE(win.ReadRegisters());
        win.LimitEdits();
        win.ShowRegisters();
        win.ShowChecks();
        board.log.clear();
        port.messages.clear();
    }
};

// One word feeds several edits, and the digits of an edit follow the width of its field. 08h holds
// 06800025, so the class code shows 068000 and the revision 25; 40h holds 7E024801, whose upper
// half is the 7E02 of the power capabilities.
TEST_F(PciWindow, ShowsTheSplitFieldsInTheirFormatsAndOkWithoutChangesWritesNothing) {
    struct Case {
        UINT edit;
        const char* text;
        int limit;
    } cases[] = {
        {IDC_P60_VENDOR_ID, "10B5", 4},    {IDC_P60_DEVICE_ID, "7460", 4},
        {IDC_P60_STATUS, "8290", 4},       {IDC_P60_REVISION, "25", 2},
        {IDC_P60_CLASS_CODE, "068000", 6}, {IDC_P60_LATENCY, "20", 2},
        {IDC_P60_BAR1, "0000FF01", 8},     {IDC_P60_CAP_PTR, "40", 2},
        {IDC_P60_PM_CAPS, "7E02", 4},      {IDC_P60_PM_CSR, "00008103", 8},
        {IDC_P60_HS_CSR, "80", 2},         {IDC_P60_VPD_ADDRESS, "0000", 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(port.texts[c.edit], c.text) << c.edit;
        EXPECT_EQ(port.limits[c.edit], c.limit) << c.edit;
    }
    EXPECT_TRUE(port.checks[IDC_P60_IO]);
    EXPECT_FALSE(port.checks[IDC_P60_ADDR_DECODE]);
    // 38h reads non-zero: it is neither a change nor ever written.
    EXPECT_FALSE(win.IsModified());
    EXPECT_TRUE(win.Ok());
    EXPECT_TRUE(board.log.empty());
}

// A status bit goes out as the opposite of what the edit shows, because the chip clears it on a 1.
// For Command 6 the edits make 82900006; with the bits of F9000000 inverted that is 7B900006. Bit
// 31 is sent as 0 and survives, so the chip again holds 82900006.
TEST_F(PciWindow, EachChangeWritesItsRegisterOnceWithTheStatusBitsInvertedOnTheWire) {
    struct Case {
        UINT edit;
        const char* text;
        DWORD offset;
        DWORD wire;
        DWORD after; // the cache word read back
    } cases[] = {
        // Command 6: Status as shown, its set error bit written 0 (kept), the others 1.
        {IDC_P60_COMMAND, "6", 0x04, 0x7B900006, 0x82900006},
        {IDC_P60_INT_LINE, "0B", 0x3C, 0x0000010B, 0x0000010B},
        {IDC_P60_CAP_PTR, "48", 0x34, 0x00000048, 0x00000048},
        // PME status turned off: written 1, cleared.
        {IDC_P60_PM_CSR, "00000103", 0x44, 0x00008103, 0x00000103},
        // Another bit changed, PME left set: written 0, kept.
        {IDC_P60_PM_CSR, "00008100", 0x44, 0x00000100, 0x00008100},
        // ENUM# bit 23 turned off.
        {IDC_P60_HS_CSR, "00", 0x48, 0x00C04C06, 0x00004C06},
        {IDC_P60_HS_ID, "07", 0x48, 0x00404C07, 0x00804C07},
        // The revision is read-only in the chip: the read-back shows it.
        {IDC_P60_CLASS_CODE, "FF0001", 0x08, 0xFF000125, 0xFF000125},
        {IDC_P60_VENDOR_ID, "1234", 0x00, 0x74601234, 0x746010B5},
    };
    for (const Case& c : cases) {
        // The board and the edits are loaded anew, or the writes of one case would change the
        // words the next one expects.
        SetUp();
        port.texts[c.edit] = c.text;
        ASSERT_TRUE(win.Apply()) << c.edit;
        EXPECT_EQ(board.log, (Calls{{"CfgWrite", c.offset, c.wire}, {"CfgRead", c.offset, 0}}))
            << c.edit;
        EXPECT_EQ(win.Value(c.offset), c.after) << c.edit;
        // The typed text must be replaced first. A vendor ID edit still holding 1234 would differ
        // from the cached 10B5 and count as modified.
        win.ShowRegisters();
        EXPECT_FALSE(win.IsModified()) << c.edit;
    }
}

// Text in these edits is ignored both when changes are looked for and when hex is tested, so even
// "not hex" lets OK through without a message.
TEST_F(PciWindow, ReadOnlyFieldsAndTheCisPointerAreNeverWrittenNorTheCisValidated) {
    port.texts[IDC_P60_LATENCY] = "FF";
    port.texts[IDC_P60_BIST] = "FF";
    port.texts[IDC_P60_CIS] = "not hex";
    EXPECT_FALSE(win.IsModified());
    EXPECT_TRUE(win.Ok());
    EXPECT_TRUE(board.log.empty());
    EXPECT_TRUE(port.messages.empty());
}

// Bit 15 of the VPD address asks the chip to store the data register, so 50h must be written
// before 4Ch. The typed 8010 is the upper half of 4Ch, giving 80100003 with the low half
// unchanged.
TEST_F(PciWindow, VpdDataGoesBeforeAWriteRequestAndTheRequestKeepsItsFlag) {
    port.texts[IDC_P60_VPD_DATA] = "11223344";
    port.texts[IDC_P60_VPD_ADDRESS] = "8010";
    port.texts[IDC_P60_INT_LINE] = "0A";
    ASSERT_TRUE(win.Ok());
    EXPECT_EQ(board.Writes("CfgWrite"), (Calls{{"CfgWrite", 0x3C, 0x0000010A},
                                               {"CfgWrite", 0x50, 0x11223344},
                                               {"CfgWrite", 0x4C, 0x80100003}}));
    // The window writes no register beyond 50h and never 38h.
    for (const Call& c : board.log)
        EXPECT_TRUE(c.offset <= 0x50 && c.offset != 0x38) << std::hex << c.offset;
}

TEST_F(PciWindow, ANonHexFieldStopsOkWithTheMessageAndFocus) {
    port.texts[IDC_P60_BAR4] = "12G";
    port.texts[IDC_P60_INT_LINE] = "0A";
    EXPECT_FALSE(win.Ok());
    EXPECT_EQ(port.messages, (std::vector<std::string>{kNonHexMessage}));
    EXPECT_EQ(port.focus, UINT(IDC_P60_BAR4));
    EXPECT_TRUE(board.log.empty());
}

// Apply and OK show the text from the window's table, while Cancel answered with Yes shows the
// common cancel text after its question. The failure stays set for all three attempts.
TEST_F(PciWindow, AFailedWriteShowsTheWindowsMessageAndCancelYesItsOwn) {
    board.Fail("CfgWrite", 0x3C);
    port.texts[IDC_P60_INT_LINE] = "0A";
    EXPECT_FALSE(win.Apply());
    EXPECT_FALSE(win.Ok());
    port.answers = {kIdYes};
    EXPECT_FALSE(win.Cancel());
    EXPECT_EQ(port.messages,
              (std::vector<std::string>{"Vek Register Write Error!", "Vek Register Write Error!",
                                        kModifiedQuestion, kCancelWriteFailMessage}));
    board.Fail("CfgReadAll");
    port.messages.clear();
    EXPECT_FALSE(win.Refresh());
    EXPECT_EQ(port.messages, (std::vector<std::string>{"ERROR: Vek PCR Read Error!"}));
}

// Clicking the I/O check rewrites bit 0 of its edit, 0000FF01 to 0000FF00, but editing the text
// does not move the check. The expansion ROM pair does follow its edit when the focus leaves.
TEST_F(PciWindow, TheIoCheckOnlyWritesIntoItsEdit) {
    port.checks[IDC_P60_IO] = FALSE;
    EXPECT_TRUE(win.OnPairCheckClicked(IDC_P60_IO));
    EXPECT_EQ(port.texts[IDC_P60_BAR1], "0000FF00");
    port.texts[IDC_P60_BAR1] = "00000001";
    win.OnPairEditKillFocus(IDC_P60_BAR1);
    EXPECT_FALSE(port.checks[IDC_P60_IO]);
    port.texts[IDC_P60_EXP_ROM] = "00000001";
    EXPECT_TRUE(win.OnPairEditKillFocus(IDC_P60_EXP_ROM));
    EXPECT_TRUE(port.checks[IDC_P60_ADDR_DECODE]);
    EXPECT_TRUE(board.log.empty());
}

// The hidden registers are rebuilt from one visible byte and scale. Selects 0, 3, 4 and 7 stand
// for bytes 0 to 3 and bit pairs 0 to 3: select 4 puts 12h at bit 16 and scale 2 at bit 4, giving
// 00120000 and 20h. The other selects tried give 0.
TEST(C7460HiddenValues, DataSelectPlacesTheDataByteAndScale) {
    struct Case {
        DWORD select;
        DWORD data1, scale2; // data 12h, scale 2
    } cases[] = {
        {0, 0x00000012, 0x00000002},
        {3, 0x00001200, 0x00000008},
        {4, 0x00120000, 0x00000020},
        {7, 0x12000000, 0x00000080},
        {1, 0, 0},
        {2, 0, 0},
        {5, 0, 0},
        {6, 0, 0},
        {8, 0, 0},
        {15, 0, 0},
    };
    for (const Case& c : cases) {
        // Data sits in bits 31 to 24, scale in 14 and 13, select in 12 to 9. The 8003h sets bits
        // outside these fields, which must not affect the result.
        DWORD pmcsr = 0x12000000 | (2u << 13) | (c.select << 9) | 0x8003;
        EXPECT_EQ(HiddenDataValue(pmcsr), c.data1) << c.select;
        EXPECT_EQ(HiddenScaleValue(pmcsr), c.scale2) << c.select;
    }
}

// SetUp only fills the board and leaves the reading to the tests, so that the opening reads can be
// seen in the log.
struct RuntimeWindow : ::testing::Test {
    regtest::FakeBoard board;
    regtest::FakeLink link;
    regtest::FakePort port;
    ApplyWindow win{k7460Runtime, link, port};

    void SetUp() override {
        link.access = &board;
        board.regs = {{0x4C, 0x00000100}, {0x50, 0x10000000}, {0x54, 0x00000249}};
        board.cfg = {{0x44, 0x12004803}}; // select 4, scale 2, data 12h
    }
};

TEST_F(RuntimeWindow, ReadsItsBlockAndThePowerWordAndDerivesTheHiddenValues) {
    ASSERT_TRUE(win.ReadRegisters());
    EXPECT_EQ(board.log, (Calls{{"ReadAll", 0x4C, 12}, {"CfgRead", 0x44, 0}}));
    win.LimitEdits();
    win.ShowRegisters();
    EXPECT_EQ(port.texts[IDC_R60_R54], "00000249");
    EXPECT_EQ(port.texts[IDC_R60_HIDDEN1], "00120000");
    EXPECT_EQ(port.texts[IDC_R60_HIDDEN2], "00000020");
    EXPECT_EQ(port.limits[IDC_R60_HIDDEN2], 8);
    EXPECT_FALSE(win.IsModified());

    // A failed read of 44h alone keeps the window from opening.
    board.Fail("CfgRead", 0x44);
    EXPECT_FALSE(win.ReadRegisters());
}

TEST_F(RuntimeWindow, ApplyWritesTheChangedRegistersInOrderAndNeverTheHiddenValues) {
    ASSERT_TRUE(win.ReadRegisters());
    win.ShowRegisters();
    board.log.clear();
    EXPECT_TRUE(win.Apply());
    EXPECT_TRUE(board.log.empty());
    // By value this equals the cached 00000249, so 54h is not written; of the three edits typed
    // here only 4Ch is a real change.
    port.texts[IDC_R60_R54] = "249";
    port.texts[IDC_R60_R4C] = "101";
    port.texts[IDC_R60_HIDDEN1] = "0";
    EXPECT_TRUE(win.IsModified());
    ASSERT_TRUE(win.Apply());
    EXPECT_EQ(board.log, (Calls{{"Write", 0x4C, 0x101}, {"Read", 0x4C, 0}}));
    // After Apply the hidden values come again from the word read at opening.
    board.cfg[0x44] = 0;
    win.ShowRegisters();
    EXPECT_EQ(port.texts[IDC_R60_HIDDEN1], "00120000");

    board.Fail("Write", 0x50);
    port.texts[IDC_R60_R50] = "0";
    // OK and Apply report the same failed write with different texts, both taken from the window's
    // table.
    EXPECT_FALSE(win.Ok());
    EXPECT_FALSE(win.Apply());
    EXPECT_EQ(port.messages, (std::vector<std::string>{"RTR Register Write Error!",
                                                       "Vek Registers Write Error!"}));
    board.Fail("ReadAll");
    EXPECT_FALSE(win.Refresh());
    EXPECT_EQ(port.messages.back(), "ERROR: Vek RTR Read Error!");
}

} // namespace
