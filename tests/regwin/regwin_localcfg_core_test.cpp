// The Local Configuration tables on the engines: the eight editors' decode and compose, the
// window's write policies, and the size texts; against a fake board and a fake dialog.
#include <gtest/gtest.h>

#include "AppTypes.h"
#include "FakeBoard.h"
#include "LocalConfigTables.h"
#include "regwin_localcfg_ids.h"

using namespace regwin;
using regtest::Call;

namespace {

// The tests run the register tables through the two engines that use them, with a fake board and a
// fake dialog in place of hardware and windows. For an editor, Decode takes a value, Show puts its
// fields into the port, the test changes texts or checks there, and Confirm composes m_dwValue
// and, unless the editor is value-only, writes it through the link. A changed check has to be set
// in the port and then announced with Click, which is where read-only bits snap back. The window
// engine works differently: it reads its blocks, shows them, and writes an edit as soon as it
// loses the focus. The board's log and the port's messages show the outcome of both.
struct Editor {
    const char* name;
    const EditorDesc* desc;
};
// Several tests loop over this table, so an editor added here is covered by them without further
// code.
const Editor kEditors[] = {
    {"Region0", &kRegion0Desc},         {"Region1", &kRegion1Desc},
    {"Endian", &kEndianDesc},           {"LocalMisc", &kLocalMiscDesc},
    {"DmConfig", &kDmConfigDesc},       {"DmRemap", &kDmRemapDesc},
    {"ModeArb7420", &k7420ModeArbDesc}, {"ModeArb7440", &k7440ModeArbDesc},
};

// GoogleTest builds a new fixture for each test, so nothing carries over between tests. Within one
// test the port and the board's log do carry over, which is why the loops reset them.
struct EditorFixture : ::testing::Test {
    regtest::FakeBoard board;
    regtest::FakeLink link;
    regtest::FakePort port;
    void SetUp() override { link.access = &board; }

    // Decode, show, OK with nothing touched: the composed value.
    DWORD Unchanged(const EditorDesc& desc, DWORD in, int mode = MODE_PCI) {
        // The second argument makes the editor value-only: Confirm composes the value and leaves
        // the board alone.
        BitFieldEditor ed(desc, true);
        port = regtest::FakePort();
        ed.Decode(in);
        ed.Show(port, mode);
        // This has to be an EXPECT, because a fatal ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(ed.Confirm(port, link));
        return ed.m_dwValue;
    }
};

TEST_F(EditorFixture, UnchangedOkGivesTheValueBack) {
    for (const Editor& e : kEditors) {
        // Together the four patterns give each bit both states and neighbouring bits different
        // states, so a lost or shifted field shows.
        for (DWORD in : {0x0u, 0xFFFFFFFFu, 0x55555555u, 0xAAAAAAAAu}) {
            DWORD expected = in;
            // "32 bit" shows for a bus width of 2 and writes 3.
            if (e.desc == &kRegion0Desc && in == 0xAAAAAAAAu) expected = 0xAAABAAAB;
            // The lowest digit A is 1010, so the width in bits 1-0 is 2. Written back as 3 it
            // becomes 1011, or B. Region 0 has a second width in bits 17-16, hence its two Bs.
            if (e.desc == &kRegion1Desc && in == 0xAAAAAAAAu) expected = 0xAAAAAAAB;
            EXPECT_EQ(Unchanged(*e.desc, in), expected) << e.name << " " << std::hex << in;
        }
    }
    EXPECT_TRUE(board.log.empty()); // value-only: nothing reaches the board
}

// The user changes one control; only that control's bits may differ.
TEST_F(EditorFixture, EachControlChangesOnlyItsOwnBits) {
    for (const Editor& e : kEditors) {
        for (DWORD in : {0x0u, 0xFFFFFFFFu, 0x12345678u}) {
            for (int i = 0; i < e.desc->fieldCount; ++i) {
                const BitField& f = e.desc->fields[i];
                // Value-only matters here: the live Region 0 editor does not let its bit 25
                // change, and the test would then report a control without effect.
                BitFieldEditor ed(*e.desc, true);
                port = regtest::FakePort();
                ed.Decode(in);
                // Serial mode is the one in which bit 2 of the local misc editor can change; in
                // another mode its click would be undone.
                ed.Show(port, MODE_SERIAL);
                DWORD current = f.Extract(in);
                if (f.kind == FieldKind::Hex) {
                    // Inverting the input gives a value that differs from the current one in each
                    // bit of the field.
                    DWORD other = f.Extract(~in);
                    // A field with a range message refuses larger values, so the entry is held at
                    // the maximum. That may be the value already there, in which case there is
                    // nothing to change.
                    if (f.rangeMessage && other > f.max) other = f.max;
                    if (other == current) continue;
                    port.texts[f.id] = FormatHex(other, 8).GetString();
                } else if (f.kind == FieldKind::Radio) {
                    // A button whose code, or non-zero alternative code, matches the field is the
                    // one already checked, and choosing it again would change nothing.
                    if (f.code == current || (f.altCode && f.altCode == current)) continue;
                    port.checks[f.id] = TRUE;
                    ed.Click(port, f.id, MODE_SERIAL);
                } else {
                    // The port's state is flipped before Click, in the order of a real check box,
                    // which changes first and then notifies.
                    port.checks[f.id] = !port.checks[f.id];
                    ed.Click(port, f.id, MODE_SERIAL);
                }
                ASSERT_TRUE(ed.Confirm(port, link)) << e.name << " " << f.id;
                DWORD out = ed.m_dwValue;
                EXPECT_NE(out, in) << e.name << " control " << f.id << " changed nothing";
                // The XOR marks the changed bits, and masking out the field's own bits must leave
                // none.
                EXPECT_EQ((out ^ in) & ~f.Mask(), 0u)
                    << e.name << " control " << f.id << " in " << std::hex << in << " out " << out;
            }
        }
    }
}

// Entries with too many bits are accepted and cut to the field. 1F in a four-bit count keeps F,
// which at bit 11 is 7800h, and does not spill into bit 15.
TEST_F(EditorFixture, NumericEntriesWiderThanTheirFieldKeepTheirNeighbours) {
    struct Case {
        const EditorDesc* desc;
        UINT id;
        const char* text;
        DWORD in, out;
    } cases[] = {
        {&kRegion0Desc, IDC_R0_PREFETCH_CNT, "1F", 0x0, 0xF << 11},
        {&kRegion1Desc, IDC_R1_PREFETCH_CNT, "1F", 0x0, 0xF << 11},
        {&k7420ModeArbDesc, IDC_MA_LATENCY, "123", 0x0, 0x23},
        {&k7440ModeArbDesc, IDC_MA_PAUSE, "FFFF", 0x0, 0xFF00},
        {&kDmRemapDesc, IDC_DMR_ALMOST_FULL, "1F", 0x0, 0x5E0},
        {&kDmRemapDesc, IDC_DMR_ALMOST_FULL, "10", 0xFFFFFFFF, 0xFFFFFE1F},
        {&kDmRemapDesc, IDC_DMR_PCI_REMAP, "ABCD", 0x1234FFFF, 0xABCDFFFF},
    };
    // Almost Full is split over the register: its low four bits go to bits 8-5 and its top bit to
    // bit 10. So 1F gives 5E0h, and 10h over all ones clears bits 8-5 and keeps bit 10. Bit 9 lies
    // between the parts and belongs to neither.
    for (const Case& c : cases) {
        BitFieldEditor ed(*c.desc, true);
        port = regtest::FakePort();
        ed.Decode(c.in);
        ed.Show(port);
        port.texts[c.id] = c.text;
        ASSERT_TRUE(ed.Confirm(port, link)) << c.id;
        EXPECT_EQ(ed.m_dwValue, c.out) << c.id << " " << c.text;
    }
}

TEST_F(EditorFixture, ShowsFieldsInTheirFormatsAndLimits) {
    BitFieldEditor ed(kDmConfigDesc, true);
    ed.Decode(0x80012345); // enabled, bus 01, device 04, function 3, register 44h, type 1
    ed.Show(port);
    EXPECT_FALSE(port.checks[IDC_DMC_TYPE0]);
    EXPECT_TRUE(port.checks[IDC_DMC_TYPE1]);
    // The low byte is 45h. Its bits 1-0 are the type, so the register edit shows the byte without
    // them, 44h, and the type button shows the 1.
    EXPECT_EQ(port.texts[IDC_DMC_REGISTER], "44");
    EXPECT_EQ(port.texts[IDC_DMC_FUNCTION], "3");
    EXPECT_EQ(port.texts[IDC_DMC_DEVICE], "04");
    EXPECT_EQ(port.texts[IDC_DMC_BUS], "01");
    EXPECT_TRUE(port.checks[IDC_DMC_ENABLED]);
    // The limits follow the largest entry: one digit for a function up to 7, two for the others.
    EXPECT_EQ(
        port.limits,
        (std::map<UINT, int>{
            {IDC_DMC_REGISTER, 2}, {IDC_DMC_FUNCTION, 1}, {IDC_DMC_DEVICE, 2}, {IDC_DMC_BUS, 2}}));
    ASSERT_TRUE(ed.Confirm(port, link));
    EXPECT_EQ(ed.m_dwValue, 0x80012345u);

    // Type 2 or 3 checks neither button and stays.
    ed.Decode(0x3);
    // A fresh port ensures that a check seen below was set by this Show and is not left from the
    // one before.
    port = regtest::FakePort();
    ed.Show(port);
    EXPECT_FALSE(port.checks[IDC_DMC_TYPE0] || port.checks[IDC_DMC_TYPE1]);

    BitFieldEditor remap(kDmRemapDesc, true);
    port = regtest::FakePort();
    remap.Decode(0x00001008 | 0x5E0); // prefetch (1, 1), Almost Full 1Fh
    remap.Show(port);
    EXPECT_TRUE(port.checks[IDC_DMR_PREF_16]);
    EXPECT_FALSE(port.checks[IDC_DMR_PREF_CONT] || port.checks[IDC_DMR_PREF_4] ||
                 port.checks[IDC_DMR_PREF_8]);
    EXPECT_EQ(port.texts[IDC_DMR_ALMOST_FULL], "1F");
    EXPECT_EQ(port.texts[IDC_DMR_PCI_REMAP], "0000");
    EXPECT_TRUE(port.limits.empty());
    struct Prefetch {
        UINT id;
        DWORD bits;
    } prefetch[] = {{IDC_DMR_PREF_CONT, 0x0},
                    {IDC_DMR_PREF_4, 0x8},
                    {IDC_DMR_PREF_8, 0x1000},
                    {IDC_DMR_PREF_16, 0x1008}};
    for (const Prefetch& p : prefetch) {
        remap.Decode(0xFFFFFFFF);
        remap.Show(port);
        port.checks[p.id] = TRUE;
        remap.Click(port, p.id, MODE_PCI);
        ASSERT_TRUE(remap.Confirm(port, link));
        // The prefetch choice lives in bits 12 and 3. Clearing both in all ones gives FFFFEFF7,
        // and the button's code is added: for 4 that is 8, which makes FFFFEFFF.
        EXPECT_EQ(remap.m_dwValue, 0xFFFFEFF7 | p.bits) << p.id;
    }

    // Mode/arbitration: timers "%02X", priority code 3 checks nothing and stays.
    BitFieldEditor arb(k7440ModeArbDesc, true);
    port = regtest::FakePort();
    // The low byte 05 and the next byte 0A are the timers, and 18h in the upper half is bits
    // 20-19, both set, which is the priority code 3.
    arb.Decode(0x00180A05);
    arb.Show(port);
    EXPECT_EQ(port.texts[IDC_MA_LATENCY], "05");
    EXPECT_EQ(port.texts[IDC_MA_PAUSE], "0A");
    EXPECT_FALSE(port.checks[IDC_MA_PRIO_ROT] || port.checks[IDC_MA_PRIO_CH0] ||
                 port.checks[IDC_MA_PRIO_CH1]);
    EXPECT_TRUE(port.checks[IDC_MA_BIG_ENDIAN]);
    EXPECT_TRUE(port.limits.empty());
    port.checks[IDC_MA_WAIT_SIGNAL] = TRUE;
    arb.Click(port, IDC_MA_WAIT_SIGNAL, MODE_PCI);
    ASSERT_TRUE(arb.Confirm(port, link));
    // The wait signal adds bit 31, and the priority code that no button stands for passes through
    // unchanged.
    EXPECT_EQ(arb.m_dwValue, 0x80180A05u);
}

// An entry above the range keeps the dialog open with a message, while one within it is written
// once at 2Ch.
TEST_F(EditorFixture, DmConfigRefusesEntriesAboveTheirRange) {
    struct Case {
        UINT id;
        const char* text;
        const char* message; // null: accepted
        DWORD out;
    } cases[] = {
        {IDC_DMC_REGISTER, "FD", "The value of Register Number has exceeded 0x3F", 0},
        {IDC_DMC_REGISTER, "FE", "The value of Register Number has exceeded 0x3F", 0},
        {IDC_DMC_REGISTER, "FF", "The value of Register Number has exceeded 0x3F", 0},
        {IDC_DMC_REGISTER, "FC", nullptr, 0xFC},
        {IDC_DMC_REGISTER, "45", nullptr, 0x44},
        {IDC_DMC_FUNCTION, "8", "The value of Function Number has exceeded 0x7", 0},
        {IDC_DMC_FUNCTION, "7", nullptr, 0x700},
        {IDC_DMC_DEVICE, "20", "The value of Device Number has exceeded 0x1F", 0},
        {IDC_DMC_DEVICE, "1F", nullptr, 0xF800},
        {IDC_DMC_BUS, "FF", nullptr, 0xFF0000},
        {IDC_DMC_BUS, "G", kNonHexMessage, 0},
        {IDC_DMC_DEVICE, "", kNonHexMessage, 0},
    };
    // The register edit takes the byte and not the number: FC is register 3F shifted left by two,
    // so FD is already too large although the message speaks of 3F. 45 is in range but loses its
    // two low bits and is written as 44.
    for (const Case& c : cases) {
        BitFieldEditor ed(kDmConfigDesc, false);
        port = regtest::FakePort();
        // The log is shared by the cases, so without this the write of an accepted entry would
        // still be there when the next one is checked.
        board.log.clear();
        ed.Decode(0);
        ed.Show(port);
        port.texts[c.id] = c.text;
        BOOL closed = ed.Confirm(port, link);
        if (c.message) {
            EXPECT_FALSE(closed) << c.text;
            EXPECT_EQ(port.messages, std::vector<std::string>{c.message}) << c.text;
            // After a refusal the focus is on the faulty edit with its text selected, so that
            // typing replaces it.
            EXPECT_EQ(port.focus, c.id) << c.text;
            EXPECT_TRUE(port.selected) << c.text;
            EXPECT_TRUE(board.log.empty()) << c.text;
        } else {
            EXPECT_TRUE(closed) << c.text;
            EXPECT_EQ(board.log, (std::vector<Call>{{"Write", 0x2C, c.out}})) << c.text;
        }
    }
}

// All the listed fields refuse an empty or non-hex text and take the focus back. They differ in
// whether a message appears, and the pause timer differs even between 7420 and 7440, so the choice
// belongs to the table and not to the field's name.
TEST_F(EditorFixture, HexTestsAreSilentOrLoudAsEachEditorIs) {
    struct Case {
        const EditorDesc* desc;
        UINT id;
        bool message;
    } cases[] = {
        {&kRegion0Desc, IDC_R0_MS0_WAIT, false},   {&kRegion0Desc, IDC_R0_PREFETCH_CNT, false},
        {&kRegion1Desc, IDC_R1_WAIT, true},        {&kDmRemapDesc, IDC_DMR_ALMOST_FULL, false},
        {&kDmRemapDesc, IDC_DMR_PCI_REMAP, false}, {&k7420ModeArbDesc, IDC_MA_PAUSE, false},
        {&k7440ModeArbDesc, IDC_MA_PAUSE, true},   {&kDmConfigDesc, IDC_DMC_REGISTER, true},
    };
    for (const Case& c : cases) {
        for (const char* bad : {"", "1G"}) {
            BitFieldEditor ed(*c.desc, false);
            port = regtest::FakePort();
            board.log.clear();
            ed.Decode(0);
            ed.Show(port);
            port.texts[c.id] = bad;
            EXPECT_FALSE(ed.Confirm(port, link)) << c.id;
            EXPECT_EQ(port.messages.size(), c.message ? 1u : 0u) << c.id;
            EXPECT_EQ(port.focus, c.id);
            EXPECT_TRUE(port.selected);
            EXPECT_TRUE(board.log.empty()) << c.id;
        }
    }
}

// Live OK writes the editor's register once; a failure shows its text and stays or closes.
TEST_F(EditorFixture, LiveWritesOnceAndReportsFailures) {
    struct Case {
        const EditorDesc* desc;
        DWORD offset;
        // The texts are compared exactly, including the space that some of them have before the
        // parentheses.
        const char* message;
        bool stays;
    } cases[] = {
        {&kRegion0Desc, 0x18, "VekRegisterWrite () FAILED", true},
        {&kRegion1Desc, 0xF8, "VekRegisterWrite () FAILED", true},
        {&kEndianDesc, 0x0C, "VekRegisterWrite () FAILED", false},
        {&kDmConfigDesc, 0x2C, "VekRegisterWrite() FAILED", true},
        {&kDmRemapDesc, 0x28, "VekRegisterWrite () FAILED", true},
        {&k7420ModeArbDesc, 0x08, "VekRegisterWrite() FAILED", true},
        {&k7440ModeArbDesc, 0x08, "VekRegisterWrite() FAILED", true},
    };
    for (const Case& c : cases) {
        BitFieldEditor ed(*c.desc, false);
        port = regtest::FakePort();
        // Assigning a new board over the old one clears its log and the failure set in the
        // previous round. The object stays where it is, so the link's pointer to it remains valid.
        board = regtest::FakeBoard();
        ed.Decode(0x12345678);
        ed.Show(port);
        ASSERT_TRUE(ed.Confirm(port, link)) << c.offset;
        // The log is compared with the composed value, which need not equal the decoded one, as
        // the bus widths show.
        EXPECT_EQ(board.log, (std::vector<Call>{{"Write", c.offset, ed.m_dwValue}}));
        EXPECT_TRUE(port.messages.empty());

        // From here the same editor confirms a second time with a failing write. The endian editor
        // closes even so, and the others stay open.
        board.Fail("Write");
        EXPECT_EQ(ed.Confirm(port, link), !c.stays) << c.offset;
        EXPECT_EQ(port.messages, std::vector<std::string>{c.message}) << c.offset;
    }
    // The endian editor keeps bits 31-8 as given.
    BitFieldEditor endian(kEndianDesc, false);
    // Also ends the write failure left by the last case, which would otherwise make this Confirm
    // report an error.
    board = regtest::FakeBoard();
    endian.Decode(0xABCD1200);
    endian.Show(port);
    port.checks[IDC_EN_BIT0] = TRUE;
    endian.Click(port, IDC_EN_BIT0, MODE_PCI);
    ASSERT_TRUE(endian.Confirm(port, link));
    EXPECT_EQ(board.log, (std::vector<Call>{{"Write", 0x0C, 0xABCD1201}}));
}

TEST_F(EditorFixture, ValueOnlyNeverTouchesADevice) {
    for (const Editor& e : kEditors) {
        // The casts give both list elements one type, without which the loop could not deduce it.
        // With the null access, the test shows that a value-only Confirm does not need a device.
        for (CDeviceAccess* access :
             {static_cast<CDeviceAccess*>(&board), static_cast<CDeviceAccess*>(nullptr)}) {
            link.access = access;
            BitFieldEditor ed(*e.desc, true);
            port = regtest::FakePort();
            ed.Decode(0x0F0F0F0F);
            ed.Show(port);
            EXPECT_TRUE(ed.Confirm(port, link)) << e.name;
            EXPECT_TRUE(port.messages.empty()) << e.name;
        }
    }
    EXPECT_TRUE(board.log.empty());
}

TEST_F(EditorFixture, StatusBitsThatCannotChange) {
    // Region 0 bit 25: drawn flat and snapping back live, a plain check value-only.
    for (bool valueOnly : {false, true}) {
        BitFieldEditor ed(kRegion0Desc, valueOnly);
        port = regtest::FakePort();
        // Bit 25 is set, and the low bits hold 3, the width that is written back unchanged, so a
        // difference in the result can come from bit 25 alone.
        ed.Decode(0x02000003);
        ed.Show(port, MODE_PCI);
        EXPECT_EQ(port.flat.count(IDC_R0_EXTRA_LONG), valueOnly ? 0u : 1u);
        port.checks[IDC_R0_EXTRA_LONG] = FALSE;
        ed.Click(port, IDC_R0_EXTRA_LONG, MODE_PCI);
        // Live, Click puts the check back and 02000003 is written. Value-only, the check stays
        // cleared and the result is 3.
        EXPECT_EQ(port.checks[IDC_R0_EXTRA_LONG], !valueOnly);
        board.log.clear();
        ASSERT_TRUE(ed.Confirm(port, link));
        EXPECT_EQ(ed.m_dwValue, valueOnly ? 0x00000003u : 0x02000003u);
    }
    // Local misc bit 2: changeable only over the serial link.
    for (int mode : {MODE_PCI, MODE_SERIAL, MODE_NONE}) {
        BitFieldEditor ed(kLocalMiscDesc, true);
        port = regtest::FakePort();
        ed.Decode(0x00);
        ed.Show(port, mode);
        // This bit is not drawn flat in any of the three modes, so its look does not tell the user
        // that a click will be undone.
        EXPECT_TRUE(port.flat.empty());
        port.checks[IDC_LM_BIT2] = TRUE;
        ed.Click(port, IDC_LM_BIT2, mode);
        ASSERT_TRUE(ed.Confirm(port, link));
        EXPECT_EQ(ed.m_dwValue, mode == MODE_SERIAL ? 0x04u : 0x00u) << mode;
    }
}

// ----------------------------------------------------------------------------- sizes

TEST(LocalConfigSizes, RangesDecodeToGroupedSizes) {
    struct Case {
        DWORD range;
        const char* text;
    } cases[] = {
        {0xFFF00000, "1,048,576"},
        {0xFFFFFFF1, "16"},
        {0x80000000, "2,147,483,648"},
        {0x0, "0"},
        {0xFFFFFFF3, "16"},
        {0xFFFFFFFE, "16"},
        {0xFFFF0008, "65,536"},
        {0xFFFFFFFD, "4"},
    };
    // The size is the lowest address bit that is set. Bit 0 decides which bits are ignored: with
    // it set, bits 1-0, so FFFFFFFD leaves FC and gives 4; with it clear, bits 3-0, so FFFFFFFE
    // leaves F0 and gives 16. A range without address bits gives 0.
    for (const Case& c : cases)
        EXPECT_STREQ(SizeText(RangeToSize(c.range)), c.text) << std::hex << c.range;
    // The ROM range without bits 9-0, the DM range without bits 15-0.
    EXPECT_STREQ(SizeText(RangeToSize(0xFFFF83FF & ~0x3FFu)), "32,768");
    // The unused low bits here are ones. Left in, they would be taken for flags and address bits
    // and give a far smaller size.
    EXPECT_STREQ(SizeText(RangeToSize(0xFFF0FFFF & ~0xFFFFu)), "1,048,576");
    EXPECT_STREQ(AddThousandsSeparators("123"), "123");
    EXPECT_STREQ(AddThousandsSeparators("1234"), "1,234");
    EXPECT_STREQ(AddThousandsSeparators("123456"), "123,456");
    EXPECT_STREQ(AddThousandsSeparators("1234567"), "1,234,567");
    // An empty text stays empty, and no separator is put in front of a full group of three, as in
    // 123,456.
    EXPECT_STREQ(AddThousandsSeparators(""), "");
}

// Map-into is bit 0 and the encoding is bits 2-1. The cases check that setting one keeps the other
// and the rest of the range.
TEST(LocalConfigCombos, MapIntoAndEncodeOverTheRange) {
    // The digit 6 is 0110; setting bit 0 and clearing bit 1 gives 0101, or 5, with bit 2 kept.
    EXPECT_EQ(WithMapInto(0xFFF00006, 1), 0xFFF00005u); // I/O clears bit 1
    EXPECT_EQ(WithMapInto(0xFFF00005, 0), 0xFFF00004u);
    // Index 2 goes into bits 2-1 as binary 10, which is 4. Bit 3 of the 8 stays, so the digit
    // becomes C.
    EXPECT_EQ(WithEncode(0xFFF00008, 2), 0xFFF0000Cu);
    EXPECT_EQ(WithEncode(0xFFF0000E, 0), 0xFFF00008u);
    // Both encoding bits set stand for none of the choices, so there is no index to select.
    EXPECT_EQ(EncodeIndex(0x6), -1);
    EXPECT_EQ(EncodeIndex(0x2), 1);
    EXPECT_EQ(MapIntoIndex(0x1), 1);
}

// ------------------------------------------------------------------ window write policies

struct LocalConfigFixture : ::testing::Test {
    regtest::FakeBoard board;
    regtest::FakeLink link;
    regtest::FakePort port;
    // Declared after the link and the port because it is constructed from them, and members are
    // initialised in the order of their declaration.
    ImmediateWindow win{k7440LocalConfig, link, port};

    void SetUp() override {
        // The window reads through this pointer, so it has to be set before ReadRegisters.
        link.access = &board;
        board.regs[0x00] = 0xFFF00000;
        board.regs[0x0C] = 0x12345678;
        board.regs[0xF0] = 0xFFFF0000;
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test works
        // on registers that were not read.
        ASSERT_TRUE(win.ReadRegisters());
        win.ShowRegisters();
        board.log.clear();
    }
};

TEST_F(LocalConfigFixture, ReadsItsBlocksAndShowsTheThreeFieldsOf0C) {
    ASSERT_TRUE(win.ReadRegisters());
    // The lengths are decimal byte counts here: 48 covers 00-2F and 16 covers F0-FF.
    EXPECT_EQ(board.log, (std::vector<Call>{{"ReadAll", 0x00, 48}, {"ReadAll", 0xF0, 16}}));
    // 12345678 is shown in three edits: the low byte 78, the next byte 56 and the upper half 1234.
    EXPECT_EQ(port.texts[IDC_LC_R0C], "78");
    EXPECT_EQ(port.texts[IDC_LC_R0D], "56");
    EXPECT_EQ(port.texts[IDC_LC_R0E], "1234");
    EXPECT_EQ(port.texts[IDC_LC_R00], "FFF00000");
    win.LimitEdits();
    EXPECT_EQ(port.limits[IDC_LC_R0C], 2);
    EXPECT_EQ(port.limits[IDC_LC_R0D], 2);
    EXPECT_EQ(port.limits[IDC_LC_R0E], 4);
    EXPECT_EQ(port.limits[IDC_LC_RFC], 8);
    // The two blocks hold 12 and 4 registers. One of these 16 has three edits instead of one,
    // which makes 18.
    EXPECT_EQ(port.limits.size(), 18u);

    // 7420: the PCI labels while the access object is the PCI one; 7440: by the mode.
    regtest::FakePort other;
    // The second window needs a port of its own, since both use the same control numbers and would
    // overwrite each other's labels.
    ImmediateWindow w7420(k7420LocalConfig, link, other);
    link.mode = MODE_SERIAL;
    w7420.ShowOffsetLabels();
    win.ShowOffsetLabels();
    EXPECT_EQ(other.texts[IDC_LC_OF8], "(178h)");
    // This label is the offset plus 80h: FC becomes 17C and 0D becomes 8D. With MODE_NONE the
    // plain offset is shown.
    EXPECT_EQ(port.texts[IDC_LC_OFC], "(17Ch)");
    EXPECT_EQ(port.texts[IDC_LC_O0D], "(8Dh)");
    EXPECT_EQ(port.texts[IDC_LC_O0E], "(8Eh)");
    link.mode = MODE_NONE;
    win.ShowOffsetLabels();
    EXPECT_EQ(port.texts[IDC_LC_O0D], "(0Dh)");
    EXPECT_EQ(port.texts[IDC_LC_O00], "(00h)");
}

// With bit 0 set, bit 1 is cleared before the write: the digit 3 becomes 1 and 7 becomes 5. The
// cache and the edit must then hold the corrected value and not the typed one.
TEST_F(LocalConfigFixture, RangeWithBit0IsWrittenAndShownWithBit1Clear) {
    struct Case {
        UINT id;
        DWORD offset;
        const char* text;
        DWORD written;
    } cases[] = {
        {IDC_LC_R00, 0x00, "FFFFFFF3", 0xFFFFFFF1},
        {IDC_LC_RF0, 0xF0, "FFFFFF07", 0xFFFFFF05},
        {IDC_LC_R00, 0x00, "FFFFFFF6", 0xFFFFFFF6}, // memory keeps bit 1
        {IDC_LC_R04, 0x04, "00000003", 0x00000003}, // not a range
    };
    for (const Case& c : cases) {
        board.log.clear();
        port.texts[c.id] = c.text;
        win.OnKillFocus(c.id);
        EXPECT_EQ(board.log, (std::vector<Call>{{"Write", c.offset, c.written}})) << c.text;
        EXPECT_EQ(win.Value(c.offset), c.written);
        EXPECT_EQ(port.texts[c.id], FormatHex(c.written, 8).GetString()) << c.text;
    }
}

// The cases build on each other, since each starts from the cache the one before left: 12345678,
// 1234569A, BEEF569A, BEEF579A.
TEST_F(LocalConfigFixture, FieldsOf0CWriteOnlyTheirBitsAndRestoreOnFailure) {
    struct Case {
        UINT id;
        const char* text;
        DWORD written;
    } cases[] = {
        {IDC_LC_R0C, "9A", 0x1234569A},
        {IDC_LC_R0E, "BEEF", 0xBEEF569A},
        {IDC_LC_R0D, "57", 0xBEEF579A}, // bit 2 of the byte unchanged: written in PCI mode
    };
    for (const Case& c : cases) {
        board.log.clear();
        port.texts[c.id] = c.text;
        win.OnKillFocus(c.id);
        EXPECT_EQ(board.log, (std::vector<Call>{{"Write", 0x0C, c.written}})) << c.text;
        EXPECT_EQ(win.Value(0x0C), c.written);
    }
    // A failure: the message, the cache kept, the edit back at the cached field.
    board.log.clear();
    // The failure stays in force to the end of the test, so the write of register 10 below fails
    // too.
    board.Fail("Write");
    port.texts[IDC_LC_R0E] = "0001";
    win.OnKillFocus(IDC_LC_R0E);
    // A failed write is tried once and not repeated.
    EXPECT_EQ(board.Writes().size(), 1u);
    EXPECT_EQ(port.messages, std::vector<std::string>{"Register write failed"});
    EXPECT_EQ(win.Value(0x0C), 0xBEEF579Au);
    EXPECT_EQ(port.texts[IDC_LC_R0E], "BEEF");
    // Full registers fail silently.
    port.messages.clear();
    port.texts[IDC_LC_R10] = "1";
    win.OnKillFocus(IDC_LC_R10);
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(port.texts[IDC_LC_R10], "00000000");
}

TEST_F(LocalConfigFixture, MiscBit2ChangesOnlyOverTheSerialLink) {
    for (int mode : {MODE_PCI, MODE_NONE}) {
        link.mode = mode;
        // 56h is 0101 0110 and 52h is 0101 0010, so bit 2 is the sole difference and the refusal
        // can have no other cause.
        port.texts[IDC_LC_R0D] = "52"; // 56h with bit 2 cleared
        win.OnKillFocus(IDC_LC_R0D);
        EXPECT_TRUE(board.log.empty()) << mode;
        EXPECT_TRUE(port.messages.empty());
        EXPECT_EQ(port.texts[IDC_LC_R0D], "56") << mode; // back to the cached byte
        // Calling the write directly is refused as well, so the rule does not depend on the edit
        // losing the focus.
        EXPECT_EQ(win.WriteField(IDC_LC_R0D, 0x52), FALSE);
        EXPECT_TRUE(board.log.empty());
    }
    link.mode = MODE_SERIAL;
    port.texts[IDC_LC_R0D] = "52";
    win.OnKillFocus(IDC_LC_R0D);
    // Over the serial link the same text is written: the byte 56 in 12345678 becomes 52, and its
    // neighbours keep their values.
    EXPECT_EQ(board.log, (std::vector<Call>{{"Write", 0x0C, 0x12345278}}));
}

} // namespace
