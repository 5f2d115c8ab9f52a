// The 7460 bus region descriptor editor and the 7460 run-time editors on their tables: every
// control changes its own bits only, numeric fields show lower case without leading zeros,
// the hidden-register dialogs only show.
#include <gtest/gtest.h>

#include <string>

#include "C7460EditorTables.h"
#include "C7460LocalTables.h"
#include "EditorFixture.h"
#include "FakeBoard.h"
#include "c7460_local_ids.h"

using namespace regwin;
using regtest::Call;
using Calls = std::vector<Call>;
using Texts = std::vector<std::string>;

namespace {

using regtest::Editing;

// Expected make-up of one editor table. The tests that loop over kEditors run on each entry, so a
// row added there is put through all of them. A radio group counts once for each of its buttons,
// not once for the group.
struct NamedEditor {
    const char* name;
    const EditorDesc* desc;
    int checks, radios, edits;
    DWORD shown; // the bits its controls cover
};
// The masks agree with the counts: 007F0FFFh is 12 check bits (11-0) plus the 7-bit boundary field
// (22-16), and 06FFFFFFh has 26 bits set for 26 checks. The hidden-register tables stay out of
// this list because ControlsAndTheBitsTheyCover expects displayOnly to be false.
const NamedEditor kEditors[] = {
    {"bus region", &k7460BusRegion, 6, 7, 8, 0xFFFFFFFF},
    {"interrupt control/status", &k7460IntCtrlStatus, 12, 0, 1, 0x007F0FFF},
    {"target response", &k7460TargetResponse, 18, 7, 1, 0xFFFFFFC0},
    {"GPIO control", &k7460GpioCtrl, 26, 0, 0, 0x06FFFFFF},
};

TEST(C7460Editors, ControlsAndTheBitsTheyCover) {
    for (const NamedEditor& e : kEditors) {
        int checks = 0, radios = 0, edits = 0;
        DWORD shown = 0;
        for (int i = 0; i < e.desc->fieldCount; ++i) {
            const BitField& f = e.desc->fields[i];
            // The masks are OR-ed, so radios that share the same bits add them once. The result
            // shows a bit that is missing or extra, but not two fields that overlap.
            shown |= f.Mask();
            checks += f.kind == FieldKind::Check;
            radios += f.kind == FieldKind::Radio;
            edits += f.kind == FieldKind::Hex;
        }
        EXPECT_EQ(checks, e.checks) << e.name;
        EXPECT_EQ(radios, e.radios) << e.name;
        EXPECT_EQ(edits, e.edits) << e.name;
        EXPECT_EQ(shown, e.shown) << e.name << std::hex << " " << shown;
        EXPECT_FALSE(e.desc->displayOnly) << e.name;
    }
}

TEST(C7460Editors, UnchangedOkReturnsTheValueWhole) {
    // Also FFFFFFFFh through the interrupt editor (bits 31-23 pass the 7-bit boundary field)
    // and a BAR-enable or bus-width code 3.
    for (const NamedEditor& e : kEditors)
        regtest::ExpectUnchangedOk(e.name, *e.desc,
                                   {0x0u, 0xFFFFFFFFu, 0x55555555u, 0xAAAAAAAAu, 0x00C03000u});
}

// Base 0 brings out bits set by mistake, FFFFFFFFh bits cleared by mistake, and 5A5A5A5Ah gives
// neighbouring bits of both values.
TEST(C7460Editors, EachControlChangesItsOwnBitsOnly) {
    for (const NamedEditor& e : kEditors)
        for (DWORD base : {0x0u, 0xFFFFFFFFu, 0x5A5A5A5Au})
            for (int i = 0; i < e.desc->fieldCount; ++i)
                regtest::ExpectOwnBitsOnly(e.name, *e.desc, i, base);
}

TEST(C7460Editors, NumericFieldsShowLowerCaseWithoutLeadingZerosAndAreMasked) {
    // Each value mostly sets just the bits of the tested field: 000007C0h is bits 10-6, so shifted
    // down by 6 it shows "1f". The limit is the number of hex digits the field can need, 2 for
    // five to eight bits and 1 for two to four. E4h is 11 10 01 00 in binary, so the four scales
    // read 3, 2, 1 and 0 from the top and a swapped pair would show.
    struct Case {
        const EditorDesc* desc;
        DWORD value;
        UINT id;
        const char* shown;
        int limit;
    } cases[] = {
        {&k7460BusRegion, 0x000007C0, IDC_BR6_NRAD, "1f", 2},
        {&k7460BusRegion, 0x00000040, IDC_BR6_NRAD, "1", 2},
        {&k7460BusRegion, 0x00000000, IDC_BR6_NRAD, "0", 2},
        {&k7460BusRegion, 0x000F8000, IDC_BR6_NWAD, "1f", 2},
        {&k7460BusRegion, 0x00001800, IDC_BR6_NRDD, "3", 1},
        {&k7460BusRegion, 0x00006000, IDC_BR6_NXDA, "3", 1},
        {&k7460BusRegion, 0x00200000, IDC_BR6_NWDD, "2", 1},
        {&k7460BusRegion, 0x04000000, IDC_BR6_READ_STROBE, "1", 1},
        {&k7460BusRegion, 0x20000000, IDC_BR6_WRITE_STROBE, "2", 1},
        {&k7460BusRegion, 0xC0000000, IDC_BR6_WRITE_HOLD, "3", 1},
        {&k7460IntCtrlStatus, 0xFFFFFFFF, IDC_IC6_BOUNDARY, "7f", 2},
        {&k7460IntCtrlStatus, 0x000A0000, IDC_IC6_BOUNDARY, "a", 2},
        {&k7460TargetResponse, 0x00780000, IDC_TR6_RETRY_DELAY, "f", 1},
        {&k7460HiddenReg1, 0xAB0C00F1, IDC_HR6_D0_CONSUMED, "f1", 2},
        {&k7460HiddenReg1, 0xAB0C00F1, IDC_HR6_D3_CONSUMED, "0", 2},
        {&k7460HiddenReg1, 0xAB0C00F1, IDC_HR6_D0_DISSIPATED, "c", 2},
        {&k7460HiddenReg1, 0xAB0C00F1, IDC_HR6_D3_DISSIPATED, "ab", 2},
        {&k7460HiddenReg2, 0x000000E4, IDC_HR6_SCALE0, "0", 1},
        {&k7460HiddenReg2, 0x000000E4, IDC_HR6_SCALE3, "1", 1},
        {&k7460HiddenReg2, 0x000000E4, IDC_HR6_SCALE4, "2", 1},
        {&k7460HiddenReg2, 0x000000E4, IDC_HR6_SCALE7, "3", 1},
    };
    for (const Case& c : cases) {
        Editing ing(*c.desc, c.value);
        // Indexing the map with an id that was never set yields an empty string, so a control the
        // editor did not fill fails the comparison.
        EXPECT_EQ(ing.port.texts[c.id], c.shown) << c.id << " " << std::hex << c.value;
        EXPECT_EQ(ing.port.limits[c.id], c.limit) << c.id;
    }
    // NRAD 1Fh composes back unchanged; entries wider than their bits change no neighbour.
    regtest::ExpectEntries({
        {&k7460BusRegion, IDC_BR6_NRAD, "1f", 0x000007C0},
        {&k7460BusRegion, IDC_BR6_NRAD, "3F", 0x000007C0},
        {&k7460BusRegion, IDC_BR6_NRDD, "7", 0x00001800},
        {&k7460BusRegion, IDC_BR6_WRITE_HOLD, "7", 0xC0000000},
        {&k7460BusRegion, IDC_BR6_NWDD, "4", 0x00000000},
        {&k7460IntCtrlStatus, IDC_IC6_BOUNDARY, "ff", 0x007F0000},
        {&k7460IntCtrlStatus, IDC_IC6_BOUNDARY, "80", 0x00000000},
        {&k7460TargetResponse, IDC_TR6_RETRY_DELAY, "A", 0x00500000},
    });
}

// Every numeric field of every editor is tried with each bad text in a new editor, so neither
// messages nor focus carry over from the try before.
TEST(C7460Editors, NonHexGivesTheMessageAndAnEmptyFieldStopsSilently) {
    for (const NamedEditor& e : kEditors) {
        for (int i = 0; i < e.desc->fieldCount; ++i) {
            const BitField& f = e.desc->fields[i];
            if (f.kind != FieldKind::Hex) continue;
            // The parser has to be stricter than strtoul in base 16, which would skip the leading
            // space, accept the 0x prefix and stop quietly at the g.
            for (const char* text : {"", "1g", "0x1", " 1"}) {
                Editing ing(*e.desc, 0x12345678);
                ing.Toggle(e.desc->fields[0].id); // a check changed before the bad field
                ing.port.texts[f.id] = text;
                // ~0u is the result of a refused OK. The editor starts from 12345678h, so a value
                // that was let through cannot be mistaken for it.
                EXPECT_EQ(ing.Ok(), ~0u) << e.name << " " << f.id << " '" << text << "'";
                // Only the empty text has a zero first character, so it expects no message at all;
                // the other three expect exactly one.
                EXPECT_EQ(ing.port.messages, *text ? Texts{kNonHexMessage} : Texts{}) << f.id;
                EXPECT_EQ(ing.port.focus, f.id);
                EXPECT_TRUE(ing.port.selected);
                // The check toggled before the bad field must not have reached the stored value: a
                // refused OK changes nothing, not even the fields that were valid.
                EXPECT_EQ(ing.ed.m_dwValue, 0x12345678u);
            }
        }
    }
    // Fields are tested in the order NRAD, NRDD, NXDA, NWAD, NWDD, read strobe, write strobe,
    // write hold: the first bad one is focused.
    const UINT order[] = {IDC_BR6_NRAD,         IDC_BR6_NRDD,      IDC_BR6_NXDA,
                          IDC_BR6_NWAD,         IDC_BR6_NWDD,      IDC_BR6_READ_STROBE,
                          IDC_BR6_WRITE_STROBE, IDC_BR6_WRITE_HOLD};
    // All fields from position first onwards are bad and those before it are still valid. With
    // first = 3, NRAD, NRDD and NXDA pass and the focus must land on NWAD; a different test order
    // would focus one of the later fields.
    for (size_t first = 0; first < 8; ++first) {
        Editing ing(k7460BusRegion, 0);
        for (size_t j = first; j < 8; ++j)
            ing.port.texts[order[j]] = "z";
        EXPECT_EQ(ing.Ok(), ~0u);
        EXPECT_EQ(ing.port.focus, order[first]) << first;
    }
}

// Kinds 0 to 4 have a title and anything else gives an empty string, not a null pointer. The kind
// is passed as a DWORD, so -1 arrives as FFFFFFFFh and tests the far end of the range.
TEST(C7460BusRegionEditor, TitlesByKind) {
    struct Case {
        int kind;
        const char* title;
    } cases[] = {
        {0, "Local Space 0 Bus Region Descriptor"},
        {1, "Local Space 1 Bus Region Descriptor"},
        {2, "Local Space 2 Bus Region Descriptor"},
        {3, "Local Space 3 Bus Region Descriptor"},
        {4, "Expansion ROM Bus Region Descriptor"},
        {5, ""},
        {-1, ""},
    };
    for (const Case& c : cases) {
        Editing ing(k7460BusRegion, 0);
        EXPECT_STREQ(ing.ed.ShowTitle(ing.port, DWORD(c.kind)), c.title) << c.kind;
    }
}

TEST(C7460BusRegionEditor, RadioGroups) {
    // Width 3 checks no width radio and stays 3; prefetch count 2 checks "8 Lwords".
    Editing ing(k7460BusRegion, 0x00C00010);
    for (UINT id : {IDC_BR6_WIDTH8, IDC_BR6_WIDTH16, IDC_BR6_WIDTH32})
        EXPECT_FALSE(ing.port.checks[id]) << id;
    EXPECT_TRUE(ing.port.checks[IDC_BR6_PREFETCH8]);
    // With no radio clicked, OK must keep width code 3 although no button stands for it. Deriving
    // the code from the checked buttons alone would lose it.
    EXPECT_EQ(ing.Ok(), 0x00C00010u);
    ing.Choose(IDC_BR6_WIDTH16);
    ing.Choose(IDC_BR6_PREFETCH16);
    // Width 16 is code 1 in bits 23-22 (00400000h) and prefetch 16 is code 3 in bits 4-3 (18h).
    // The first click in the width group replaces the old code 3 as a whole.
    EXPECT_EQ(ing.Ok(), 0x00400018u);
    ing.Choose(IDC_BR6_PREFETCH0);
    ing.Choose(IDC_BR6_WIDTH8);
    EXPECT_EQ(ing.Ok(), 0x00000000u);
}

TEST(C7460TargetResponseEditor, BarEnableThreeStaysUntilARadioIsClicked) {
    Editing ing(k7460TargetResponse, 0x00003000);
    // Code 3 is shown on the same radio as code 0, so the display alone does not tell the two
    // apart. The value differs until the user clicks.
    EXPECT_TRUE(ing.port.checks[IDC_TR6_BAR_BOTH]);
    EXPECT_FALSE(ing.port.checks[IDC_TR6_BAR_MEMORY]);
    EXPECT_FALSE(ing.port.checks[IDC_TR6_BAR_IO]);
    ing.Toggle(IDC_TR6_DELAYED_READ); // another control: bits 13-12 stay
    // 7000h is the untouched code 3 in bits 13-12 (3000h) plus the delayed-read bit 14 (4000h).
    EXPECT_EQ(ing.Ok(), 0x00007000u);
    ing.Choose(IDC_TR6_BAR_BOTH); // the shown radio clicked: it writes its code
    EXPECT_EQ(ing.Ok(), 0x00004000u);

    Editing io(k7460TargetResponse, 0x00003000);
    io.Choose(IDC_TR6_BAR_IO);
    EXPECT_EQ(io.Ok(), 0x00002000u);
    // The same editor is used again after OK: choosing memory must clear the I/O code 2 and write
    // 1, not combine them into 3.
    io.Choose(IDC_TR6_BAR_MEMORY);
    EXPECT_EQ(io.Ok(), 0x00001000u);

    // The write delay: "16 LCLKs" is 3 in bits 11-10.
    Editing delay(k7460TargetResponse, 0);
    // A zero register checks the code 0 radio in both groups.
    EXPECT_TRUE(delay.port.checks[IDC_TR6_DELAY0]);
    EXPECT_TRUE(delay.port.checks[IDC_TR6_BAR_BOTH]);
    delay.Choose(IDC_TR6_DELAY16);
    EXPECT_EQ(delay.Ok(), 0x00000C00u);
}

TEST(C7460GpioEditor, PinBits) {
    Editing ing(k7460GpioCtrl, 0);
    for (int i = 0; i < k7460GpioCtrl.fieldCount; ++i)
        EXPECT_FALSE(ing.port.checks[k7460GpioCtrl.fields[i].id]);
    ing.Toggle(IDC_GP6_DATA4);
    EXPECT_EQ(ing.Ok(), 0x00004000u);
    Editing pins(k7460GpioCtrl, 0);
    pins.Toggle(IDC_GP6_SELECT7);
    pins.Toggle(IDC_GP6_DIR8);
    pins.Toggle(IDC_GP6_DATA8);
    // Each pin takes three bits, with select at 3n, direction at 3n+1 and data at 3n+2. Data 4 is
    // therefore bit 14 (4000h) above, and here select 7 is bit 21, direction 8 is bit 25 and data
    // 8 is bit 26, together 06200000h.
    EXPECT_EQ(pins.Ok(), 0x06200000u);
}

TEST(C7460HiddenRegisters, ShownOnlyAndCloseReturnsNothing) {
    for (const EditorDesc* desc : {&k7460HiddenReg1, &k7460HiddenReg2}) {
        EXPECT_TRUE(desc->displayOnly);
        Editing ing(*desc, 0x12345678);
        for (int i = 0; i < desc->fieldCount; ++i)
            ing.port.texts[desc->fields[i].id] = "zz"; // whatever the edits hold
        // The edits hold text that an ordinary editor would refuse, yet OK hands back the value it
        // was opened with and shows no message, so a display-only table is neither validated nor
        // composed.
        EXPECT_EQ(ing.Ok(), 0x12345678u);
        EXPECT_TRUE(ing.port.messages.empty());
    }
}

// ------------------------------------------------------------------------------- windows

// A window on a fake board whose local registers read their offset + A0000000h (chip
// selects with bit 0 clear: 3Ch, 44h, 48h... read as A000003Ch and so on).
struct WindowFixture {
    regtest::FakeBoard board;
    regtest::FakeLink link;
    regtest::FakePort port;
    // Built from link and port, so it has to be declared after them: members are constructed in
    // the order of declaration and destroyed in reverse.
    ApplyWindow win;
    explicit WindowFixture(const ApplyDesc& desc) : win(desc, link, port) {
        link.access = &board;
        link.mode = 1;
        // Each value carries its own offset, so a register shown in the wrong edit is noticed at
        // once. The range to 54h covers both windows, which read 00h-38h and 3Ch-48h.
        for (DWORD off = 0; off <= 0x54; off += 4)
            board.regs[off] = 0xA0000000 + off;
    }
    // Reads and shows the registers, then empties the log so that a test sees only the calls its
    // own actions cause. It is a step apart from the constructor because ASSERT_TRUE returns from
    // the function and so needs a void one.
    void Open() {
        ASSERT_TRUE(win.ReadRegisters());
        win.ShowRegisters();
        board.log.clear();
    }
};

struct NamedWindow {
    const char* name;
    const ApplyDesc* desc;
    int type;
    Calls reads;
    std::vector<DWORD> order; // offsets of the registers, in the order of validation and writing
    const char* messages[3];  // OK and Apply write failure, Refresh read failure
};
// The byte counts follow from the registers: 15 dwords from 00h make 60 bytes, 4 dwords from 3Ch
// make 16. A register added to a window's table changes its count, its order list and the expected
// read together.
const NamedWindow kWindows[] = {
    {"Local Configuration",
     &k7460LocalConfig,
     28,
     {{"ReadAll", 0x00, 60}},
     {0x00, 0x04, 0x08, 0x0C, 0x10, 0x14, 0x18, 0x1C, 0x20, 0x24, 0x28, 0x2C, 0x30, 0x34, 0x38},
     {"LCR Register Write Error!", "Vek Local Configuration Registers Write Error!",
      "ERROR: Vek LCR Read Error!"}},
    {"Chip Select",
     &k7460ChipSelect,
     29,
     {{"ReadAll", 0x3C, 16}},
     {0x3C, 0x40, 0x44, 0x48},
     {"CSR Register Write Error!", "Vek Registers Write Error!", "ERROR: Vek CSR Read Error!"}},
};

TEST(C7460LocalWindows, OneReadAllAndTheRegistersInOffsetOrder) {
    for (const NamedWindow& w : kWindows) {
        WindowFixture f(*w.desc);
        EXPECT_EQ(w.desc->type, w.type) << w.name;
        ASSERT_TRUE(f.win.ReadRegisters());
        EXPECT_EQ(f.board.log, w.reads) << w.name;
        ASSERT_EQ(w.desc->regCount, int(w.order.size())) << w.name;
        // Without a separate validation order, the registers are validated in table order, which
        // is also the order of writing.
        EXPECT_EQ(w.desc->validateOrder, nullptr) << w.name;
        f.win.ShowRegisters();
        for (int i = 0; i < w.desc->regCount; ++i) {
            EXPECT_EQ(w.desc->regs[i].offset, w.order[size_t(i)]) << w.name << " " << i;
            EXPECT_EQ(f.port.texts[w.desc->regs[i].edit], FormatHex(0xA0000000 + w.order[i], 8))
                << w.name;
        }
        f.win.LimitEdits();
        for (int i = 0; i < w.desc->regCount; ++i)
            EXPECT_EQ(f.port.limits[w.desc->regs[i].edit], 8) << w.name;
        // A failed read: no window, the cache as it was.
        f.board.Fail("ReadAll");
        EXPECT_FALSE(f.win.ReadRegisters()) << w.name;
        // The failed read must leave the cached values alone, since later changes are judged
        // against them.
        EXPECT_EQ(f.win.Value(w.order[0]), 0xA0000000 + w.order[0]) << w.name;
    }
}

TEST(C7460LocalWindows, ApplyWritesExactlyTheChangedRegistersInOrderWithReadBack) {
    for (const NamedWindow& w : kWindows) {
        WindowFixture f(*w.desc);
        f.Open();
        EXPECT_TRUE(f.win.Apply()) << w.name;
        EXPECT_TRUE(f.win.Ok()) << w.name;
        EXPECT_TRUE(f.board.log.empty()) << w.name; // unchanged: nothing written
        // The last and the first register typed (lower case counts as the same value).
        const ApplyReg& first = w.desc->regs[0];
        const ApplyReg& last = w.desc->regs[w.desc->regCount - 1];
        // The last register is typed before the first, yet the log below must show the first one
        // written first: the table sets the order, not the typing.
        f.port.texts[last.edit] = "abc";
        f.port.texts[first.edit] = "1";
        f.board.readOnly[first.offset] = 0xF0000000; // reads back what it keeps
        EXPECT_TRUE(f.win.Apply()) << w.name;
        // Each write is followed at once by a read of the same register. The value written is the
        // one typed, 1, even though the board keeps the top four bits and reads back A0000001h.
        EXPECT_EQ(f.board.log, (Calls{{"Write", first.offset, 0x1},
                                      {"Read", first.offset, 0},
                                      {"Write", last.offset, 0xABC},
                                      {"Read", last.offset, 0}}))
            << w.name;
        f.win.ShowRegisters();
        EXPECT_EQ(f.port.texts[first.edit], "A0000001") << w.name;
        EXPECT_EQ(f.port.texts[last.edit], "00000ABC") << w.name;
        f.board.log.clear();
        // The edits now show what was read back, so nothing counts as changed. If the cache held
        // the typed 1 instead, OK would write the register again.
        EXPECT_TRUE(f.win.Ok()) << w.name;
        EXPECT_TRUE(f.board.log.empty()) << w.name;
    }
}

TEST(C7460LocalWindows, EnableChecksChangeBitZeroOfTheirEditOnly) {
    for (const NamedWindow& w : kWindows) {
        ASSERT_EQ(w.desc->pairCount, 4) << w.name;
        for (int i = 0; i < w.desc->pairCount; ++i) {
            const CheckPair& p = w.desc->pairs[i];
            // Each pair gets a window of its own, so text changed for one pair cannot make another
            // pass.
            WindowFixture f(*w.desc);
            f.Open();
            EXPECT_EQ(p.bit, 0);
            const ApplyReg* reg = f.win.Find(p.edit);
            ASSERT_NE(reg, nullptr);
            // The fake port only stores states, so the test sets the check itself, as Windows
            // would on a click, before calling the handler that reads it.
            f.port.checks[p.check] = TRUE;
            EXPECT_TRUE(f.win.OnPairCheckClicked(p.check));
            EXPECT_EQ(f.port.texts[p.edit], FormatHex(0xA0000001 + reg->offset, 8)) << w.name;
            f.port.checks[p.check] = FALSE;
            f.win.OnPairCheckClicked(p.check);
            EXPECT_EQ(f.port.texts[p.edit], FormatHex(0xA0000000 + reg->offset, 8)) << w.name;
            f.port.texts[p.edit] = "3";
            // The other direction: on leaving the edit, bit 0 of the typed 3 sets the check. The
            // handlers return true when the control belongs to a pair.
            EXPECT_TRUE(f.win.OnPairEditKillFocus(p.edit));
            EXPECT_TRUE(f.port.checks[p.check]) << w.name;
            EXPECT_TRUE(f.board.log.empty()) << w.name; // nothing before OK or Apply
        }
    }
    // The expansion ROM's remap (24h) pairs with no check.
    WindowFixture lc(k7460LocalConfig);
    EXPECT_FALSE(lc.win.OnPairEditKillFocus(IDC_L6_R24));
    EXPECT_FALSE(lc.win.OnPairEditKillFocus(IDC_L6_R10));
}

TEST(C7460LocalWindows, MessagesOfEachPath) {
    for (const NamedWindow& w : kWindows) {
        const ApplyReg& second = w.desc->regs[1];
        const ApplyReg& third = w.desc->regs[2];
        {
            WindowFixture f(*w.desc);
            f.Open();
            f.port.texts[second.edit] = "12G";
            EXPECT_FALSE(f.win.Apply()) << w.name;
            EXPECT_EQ(f.port.messages, Texts{kNonHexMessage}) << w.name;
            EXPECT_EQ(f.port.focus, second.edit) << w.name;
            f.port.texts[second.edit] = "";
            EXPECT_FALSE(f.win.Ok()) << w.name;
            EXPECT_TRUE(f.board.log.empty()) << w.name;
        }
        {
            // A failed write stops the pass: the one before it stays written, the next is
            // untouched; OK, Apply and Cancel->Yes each say so and stay open.
            WindowFixture f(*w.desc);
            f.Open();
            f.port.texts[w.desc->regs[0].edit] = "1";
            f.port.texts[second.edit] = "2";
            f.port.texts[third.edit] = "3";
            // Only writes to the second register fail, and they go on failing for all three
            // attempts below.
            f.board.Fail("Write", second.offset);
            EXPECT_FALSE(f.win.Ok()) << w.name;
            EXPECT_FALSE(f.win.Apply()) << w.name;
            f.port.answers = {kIdYes};
            EXPECT_FALSE(f.win.Cancel()) << w.name;
            EXPECT_EQ(f.port.messages, (Texts{w.messages[0], w.messages[1], kModifiedQuestion,
                                              kCancelWriteFailMessage}))
                << w.name;
            // The first register is written by OK alone: its read-back put 1 in the cache, so
            // Apply and Cancel find it unchanged and go straight to the second.
            EXPECT_EQ(f.board.Count("Write"), 4) << w.name; // 1 once, then 2 three times
            EXPECT_EQ(f.win.Value(w.desc->regs[0].offset), 1u) << w.name;
            EXPECT_EQ(f.win.Value(third.offset), 0xA0000000 + third.offset) << w.name;
        }
        {
            WindowFixture f(*w.desc);
            f.Open();
            f.port.texts[second.edit] = "5";
            f.board.Fail("ReadAll");
            EXPECT_FALSE(f.win.Refresh()) << w.name;
            EXPECT_EQ(f.port.messages, Texts{w.messages[2]}) << w.name;
            // Cancel asks; Cancel keeps the window, No closes unwritten.
            f.port.messages.clear();
            // The answers are used up in order, one for each question. The failed Refresh has left
            // the typed 5 in its edit, so both calls to Cancel still find a change to ask about.
            f.port.answers = {kIdCancel, kIdNo};
            EXPECT_FALSE(f.win.Cancel()) << w.name;
            EXPECT_TRUE(f.win.Cancel()) << w.name;
            EXPECT_EQ(f.port.messages, (Texts{kModifiedQuestion, kModifiedQuestion})) << w.name;
            EXPECT_EQ(f.board.Count("Write"), 0) << w.name;
        }
    }
}

} // namespace
