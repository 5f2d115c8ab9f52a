/*
 * Holds the tables for two local configuration windows and their register editors, together with
 * the arithmetic for range registers. Field rows state how each control maps to register bits, and
 * the editor descriptors add the register offset, hex test and failure text. The window tables
 * list edits with one address label for PCI and one for serial access. The functions at the end
 * turn a range value into a readable size and convert its low flag bits to and from list indexes;
 * they work on values alone and touch no register.
 */
#include "LocalConfigTables.h"

#include <cstdio>
#include <string>

#include "regwin_localcfg_ids.h"
#include "WindowTypes.h"

namespace regwin {

namespace {
// Takes the array by reference, so passing a pointer fails to compile instead of giving a wrong
// count. The cast turns the size_t length into the int the descriptors use. The overloads differ
// in element type only.
template <size_t N> constexpr int Count(const BitField (&)[N]) {
    return int(N);
}
template <size_t N> constexpr int Count(const RegEdit (&)[N]) {
    return int(N);
}
template <size_t N> constexpr int Count(const UINT (&)[N]) {
    return int(N);
}

const char* const kWriteFailBlank = "VekRegisterWrite () FAILED";
const char* const kWriteFail = "VekRegisterWrite() FAILED";

// The bus width radios: "8 bit", "16 bit", "32 bit" (code 2 or 3, written as 3).
constexpr BitField Width8(UINT id, uint8_t lsb) {
    return RadioCode(id, lsb, 2, 0);
}
constexpr BitField Width16(UINT id, uint8_t lsb) {
    return RadioCode(id, lsb, 2, 1);
}
constexpr BitField Width32(UINT id, uint8_t lsb) {
    // The 3 is the code written, the final 2 a second code that is accepted. A ROM width of 20000h
    // (code 2 at lsb 16) therefore shows "32 bit" and is composed as 30000h.
    return RadioCode(id, lsb, 2, 3, 2);
}

// In the order OK composes them (each hex edit is tested when it is reached).
const BitField kRegion0Fields[] = {
    Width8(IDC_R0_MS0_8BIT, 0),
    Width16(IDC_R0_MS0_16BIT, 0),
    Width32(IDC_R0_MS0_32BIT, 0),
    HexField(IDC_R0_MS0_WAIT, 2, 4),
    CheckBit(IDC_R0_MS0_READY, 6),
    CheckBit(IDC_R0_MS0_BTERM, 7),
    CheckBit(IDC_R0_MS0_NOPREF, 8),
    CheckBit(IDC_R0_MS0_BURST, 24),
    Width8(IDC_R0_ROM_8BIT, 16),
    Width16(IDC_R0_ROM_16BIT, 16),
    Width32(IDC_R0_ROM_32BIT, 16),
    HexField(IDC_R0_ROM_WAIT, 18, 4),
    CheckBit(IDC_R0_ROM_READY, 22),
    CheckBit(IDC_R0_ROM_BTERM, 23),
    CheckBit(IDC_R0_ROM_NOPREF, 9),
    CheckBit(IDC_R0_ROM_BURST, 26),
    CheckBit(IDC_R0_PREF_CNT_EN, 10),
    CheckBit(IDC_R0_EXTRA_LONG, 25).WithFlags(FF_INDICATOR_LIVE | FF_FLAT),
    CheckBit(IDC_R0_DS_WRITE, 27),
    HexField(IDC_R0_RETRY_DELAY, 28, 4),
    HexField(IDC_R0_PREFETCH_CNT, 11, 4),
};

// Width, wait, ready and BTERM sit where region 0 has its MS0 fields, but the bits above do not
// match: bit 8 is burst here and "no prefetch" there, where burst is bit 24. Rows cannot be copied
// between the tables unchecked.
const BitField kRegion1Fields[] = {
    Width8(IDC_R1_8BIT, 0),           Width16(IDC_R1_16BIT, 0),
    Width32(IDC_R1_32BIT, 0),         HexField(IDC_R1_WAIT, 2, 4),
    CheckBit(IDC_R1_READY, 6),        CheckBit(IDC_R1_BTERM, 7),
    CheckBit(IDC_R1_BURST, 8),        CheckBit(IDC_R1_NOPREF, 9),
    CheckBit(IDC_R1_PREF_CNT_EN, 10), HexField(IDC_R1_PREFETCH_CNT, 11, 4),
};

// Bits 31-8 pass through, so the editor can be given the whole register.
const BitField kEndianFields[] = {
    CheckBit(IDC_EN_BIT0, 0), CheckBit(IDC_EN_BIT1, 1), CheckBit(IDC_EN_BIT2, 2),
    CheckBit(IDC_EN_BIT3, 3), CheckBit(IDC_EN_BIT4, 4), CheckBit(IDC_EN_BIT5, 5),
    CheckBit(IDC_EN_BIT6, 6), CheckBit(IDC_EN_BIT7, 7),
};

// Bits are counted within the misc byte, which is bits 15-8 of register 0Ch. Bit 2 here is thus
// bit 10 of the register, the 400h that k7440Regs marks on its 0Dh row. Bit 3 has no row.
const BitField kLocalMiscFields[] = {
    CheckBit(IDC_LM_BIT0, 0),
    CheckBit(IDC_LM_BIT1, 1),
    CheckBit(IDC_LM_BIT2, 2).WithFlags(FF_INDICATOR_NOSERIAL),
    CheckBit(IDC_LM_BIT4, 4),
    CheckBit(IDC_LM_BIT5, 5),
    CheckBit(IDC_LM_BIT6, 6),
};

// Fields of a configuration address. Bus 1, device 2, function 3, register 10h, type 0 and enabled
// compose to 80011310h. The register field is entered as a byte offset up to FCh, while its
// message speaks of the register number: FCh / 4 = 3Fh.
const BitField kDmConfigFields[] = {
    RadioCode(IDC_DMC_TYPE0, 0, 2, 0),
    RadioCode(IDC_DMC_TYPE1, 0, 2, 1),
    // The register's byte offset: bits 7-2 in place, bits 1-0 of the entry dropped.
    HexField(IDC_DMC_REGISTER, 0, 0)
        .WithMask(0xFC)
        .WithFlags(FF_IN_PLACE)
        .WithDigits(2)
        .WithLimit(2)
        .WithRange(0xFC, "The value of Register Number has exceeded 0x3F"),
    HexField(IDC_DMC_FUNCTION, 8, 3)
        .WithLimit(1)
        .WithRange(0x7, "The value of Function Number has exceeded 0x7"),
    HexField(IDC_DMC_DEVICE, 11, 5)
        .WithLimit(2)
        .WithRange(0x1F, "The value of Device Number has exceeded 0x1F"),
    HexField(IDC_DMC_BUS, 16, 8)
        .WithLimit(2)
        .WithRange(0xFF, "The value of Bus Number has exceeded 0xFF"),
    CheckBit(IDC_DMC_ENABLED, 31),
};

// Two fields here have scattered bits, so they are given by mask, with the value spread over the
// mask from its lowest bit. Prefetch code 1 is 8h and code 2 is 1000h. An almost-full entry of 13h
// has 3 in bits 3-0, giving 60h, and bit 4 set, giving 400h: 460h in all.
const BitField kDmRemapFields[] = {
    CheckBit(IDC_DMR_MEM_EN, 0),
    CheckBit(IDC_DMR_IO_EN, 1),
    CheckBit(IDC_DMR_LLOCK, 2),
    // Read prefetch size over (bit 12, bit 3).
    RadioCode(IDC_DMR_PREF_CONT, 0, 0, 0).WithMask(0x1008),
    RadioCode(IDC_DMR_PREF_4, 0, 0, 1).WithMask(0x1008),
    RadioCode(IDC_DMR_PREF_8, 0, 0, 2).WithMask(0x1008),
    RadioCode(IDC_DMR_PREF_16, 0, 0, 3).WithMask(0x1008),
    CheckBit(IDC_DMR_READ_MODE, 4),
    // Five bits: 3-0 in bits 8-5, bit 4 in bit 10.
    HexField(IDC_DMR_ALMOST_FULL, 0, 0).WithMask(0x5E0).WithDigits(1),
    CheckBit(IDC_DMR_WRITE_INV, 9),
    CheckBit(IDC_DMR_PREF_LIMIT, 11),
    CheckBit(IDC_DMR_IO_REMAP, 13),
    RadioCode(IDC_DMR_DELAY_0, 14, 2, 0),
    RadioCode(IDC_DMR_DELAY_4, 14, 2, 1),
    RadioCode(IDC_DMR_DELAY_8, 14, 2, 2),
    RadioCode(IDC_DMR_DELAY_16, 14, 2, 3),
    HexField(IDC_DMR_PCI_REMAP, 16, 16),
};

// Macros, because array initializers cannot be joined from other arrays and one of the two tables
// needs extra rows between the halves. The priority radios cover codes 0 to 2 of bits 20-19; code
// 3 has no button.
#define MODE_ARB_TIMERS_AND_LOW_CHECKS                                                             \
    HexField(IDC_MA_LATENCY, 0, 8), HexField(IDC_MA_PAUSE, 8, 8), CheckBit(IDC_MA_LATENCY_EN, 16), \
        CheckBit(IDC_MA_PAUSE_EN, 17), CheckBit(IDC_MA_BREQ_EN, 18),                               \
        RadioCode(IDC_MA_PRIO_ROT, 19, 2, 0), RadioCode(IDC_MA_PRIO_CH0, 19, 2, 1),                \
        RadioCode(IDC_MA_PRIO_CH1, 19, 2, 2)
// Bits 21 to 29, one check box each. There is no trailing comma, so the place of use supplies it.
#define MODE_ARB_HIGH_CHECKS                                                                       \
    CheckBit(IDC_MA_GIVE_UP, 21), CheckBit(IDC_MA_LLOCKO, 22), CheckBit(IDC_MA_PCI_REQ, 23),       \
        CheckBit(IDC_MA_PCI_21, 24), CheckBit(IDC_MA_NO_WRITE, 25),                                \
        CheckBit(IDC_MA_WRITE_FLUSH, 26), CheckBit(IDC_MA_GATE_LATENCY, 27),                       \
        CheckBit(IDC_MA_NO_FLUSH, 28), CheckBit(IDC_MA_SUBSYSTEM_ID, 29)

const BitField k7420ModeArbFields[] = {MODE_ARB_TIMERS_AND_LOW_CHECKS, MODE_ARB_HIGH_CHECKS};
// Differs from the 7420 table by a radio pair on bit 31: set selects the wait signal, clear
// selects big endian. The 7420 table has no row for that bit, and neither table has one for bit
// 30.
const BitField k7440ModeArbFields[] = {
    MODE_ARB_TIMERS_AND_LOW_CHECKS,
    RadioCode(IDC_MA_WAIT_SIGNAL, 31, 1, 1),
    RadioCode(IDC_MA_BIG_ENDIAN, 31, 1, 0),
    MODE_ARB_HIGH_CHECKS,
};
#undef MODE_ARB_TIMERS_AND_LOW_CHECKS
#undef MODE_ARB_HIGH_CHECKS

// Unlike a value-only editor, these descriptors carry the offset of their register and, in all but
// one case, a text for a failed write.
constexpr EditorDesc Editor(const BitField* fields, int count, HexTest test, DWORD offset,
                            const char* fail, bool stay) {
    return {fields, count, test, offset, fail, nullptr, stay};
}
} // namespace

const EditorDesc kRegion0Desc =
    Editor(kRegion0Fields, Count(kRegion0Fields), HexTest::Silent, 0x18, kWriteFailBlank, true);
const EditorDesc kRegion1Desc =
    Editor(kRegion1Fields, Count(kRegion1Fields), HexTest::Message, 0xF8, kWriteFailBlank, true);
// Shares offset 0Ch with kLocalMiscDesc: this one covers bits 0-7, the other the byte above. It is
// also the one descriptor here that passes false for stay.
const EditorDesc kEndianDesc =
    Editor(kEndianFields, Count(kEndianFields), HexTest::Silent, 0x0C, kWriteFailBlank, false);
const EditorDesc kLocalMiscDesc =
    Editor(kLocalMiscFields, Count(kLocalMiscFields), HexTest::Silent, 0x0C, nullptr, true);
const EditorDesc kDmConfigDesc =
    Editor(kDmConfigFields, Count(kDmConfigFields), HexTest::Message, 0x2C, kWriteFail, true);
const EditorDesc kDmRemapDesc =
    Editor(kDmRemapFields, Count(kDmRemapFields), HexTest::Silent, 0x28, kWriteFailBlank, true);
const EditorDesc k7420ModeArbDesc =
    Editor(k7420ModeArbFields, Count(k7420ModeArbFields), HexTest::Silent, 0x08, kWriteFail, true);
// Same register as the 7420 editor, but a bad hex entry is reported with a message here and
// handled silently there.
const EditorDesc k7440ModeArbDesc =
    Editor(k7440ModeArbFields, Count(k7440ModeArbFields), HexTest::Message, 0x08, kWriteFail, true);

const char* const kDmCacheEnableText = "Direct Master Cache Enable";

// --------------------------------------------------------------------------------- windows

namespace {
// 48 bytes reach 2Ch and 12 bytes from F0h reach F8h.
const ReadBlock k7420Blocks[] = {{0x00, 48}, {0xF0, 12}};
// Four bytes more in the second block, for the extra register FCh.
const ReadBlock k7440Blocks[] = {{0x00, 48}, {0xF0, 16}};
const char* const k0cFieldFail = "Register write failed";

// Pastes the id into the names of the edit and its offset label, so both controls must follow the
// IDC_LC_R / IDC_LC_O pattern. Of the two texts, the serial one is the PCI offset plus 80h: F0h
// becomes 170h.
#define LC_ROW(id, off, pci, serial)                                                               \
    { IDC_LC_R##id, IDC_LC_O##id, off, pci, serial }
// For the range registers 00h and F0h. Lsb 0 and width 32 are spelled out just to reach the flags
// member behind them. The flag agrees with WithMapInto, which clears bit 1 when I/O space is
// chosen.
#define LC_RANGE_ROW(id, off, pci, serial)                                                         \
    { IDC_LC_R##id, IDC_LC_O##id, off, pci, serial, 0, 32, RE_IO_CLEARS_BIT1 }

const RegEdit k7420Regs[] = {
    LC_RANGE_ROW(00, 0x00, "(00h)", "(80h)"),  LC_ROW(04, 0x04, "(04h)", "(84h)"),
    LC_ROW(08, 0x08, "(08h)", "(88h)"),        LC_ROW(0C, 0x0C, "(0Ch)", "(8Ch)"),
    LC_ROW(10, 0x10, "(10h)", "(90h)"),        LC_ROW(14, 0x14, "(14h)", "(94h)"),
    LC_ROW(18, 0x18, "(18h)", "(98h)"),        LC_ROW(1C, 0x1C, "(1Ch)", "(9Ch)"),
    LC_ROW(20, 0x20, "(20h)", "(A0h)"),        LC_ROW(24, 0x24, "(24h)", "(A4h)"),
    LC_ROW(28, 0x28, "(28h)", "(A8h)"),        LC_ROW(2C, 0x2C, "(2Ch)", "(ACh)"),
    LC_RANGE_ROW(F0, 0xF0, "(F0h)", "(170h)"), LC_ROW(F4, 0xF4, "(F4h)", "(174h)"),
    LC_ROW(F8, 0xF8, "(F8h)", "(178h)"),
};

// Here register 0Ch is split over three edits of 8, 8 and 16 bits, where the 7420 table has one
// whole row. A value of 12345678h shows as 78, 56 and 1234. The three rows share the offset 0Ch
// but have labels of their own.
const RegEdit k7440Regs[] = {
    LC_RANGE_ROW(00, 0x00, "(00h)", "(80h)"),
    LC_ROW(04, 0x04, "(04h)", "(84h)"),
    LC_ROW(08, 0x08, "(08h)", "(88h)"),
    {IDC_LC_R0C, IDC_LC_O0C, 0x0C, "(0Ch)", "(8Ch)", 0, 8, 0, 0, k0cFieldFail},
    // Bit 2 of the misc byte (bit 10) changes only over the serial link.
    {IDC_LC_R0D, IDC_LC_O0D, 0x0C, "(0Dh)", "(8Dh)", 8, 8, 0, 0x400, k0cFieldFail},
    {IDC_LC_R0E, IDC_LC_O0E, 0x0C, "(0Eh)", "(8Eh)", 16, 16, 0, 0, k0cFieldFail},
    LC_ROW(10, 0x10, "(10h)", "(90h)"),
    LC_ROW(14, 0x14, "(14h)", "(94h)"),
    LC_ROW(18, 0x18, "(18h)", "(98h)"),
    LC_ROW(1C, 0x1C, "(1Ch)", "(9Ch)"),
    LC_ROW(20, 0x20, "(20h)", "(A0h)"),
    LC_ROW(24, 0x24, "(24h)", "(A4h)"),
    LC_ROW(28, 0x28, "(28h)", "(A8h)"),
    LC_ROW(2C, 0x2C, "(2Ch)", "(ACh)"),
    LC_RANGE_ROW(F0, 0xF0, "(F0h)", "(170h)"),
    LC_ROW(F4, 0xF4, "(F4h)", "(174h)"),
    LC_ROW(F8, 0xF8, "(F8h)", "(178h)"),
    LC_ROW(FC, 0xFC, "(FCh)", "(17Ch)"),
};
#undef LC_ROW
#undef LC_RANGE_ROW

// Lists the same edits as the register tables, in the same order. They are kept in step by hand: a
// row added above is not validated until its id is added here.
const UINT k7420Validate[] = {IDC_LC_R00, IDC_LC_R04, IDC_LC_R08, IDC_LC_R0C, IDC_LC_R10,
                              IDC_LC_R14, IDC_LC_R18, IDC_LC_R1C, IDC_LC_R20, IDC_LC_R24,
                              IDC_LC_R28, IDC_LC_R2C, IDC_LC_RF0, IDC_LC_RF4, IDC_LC_RF8};
const UINT k7440Validate[] = {IDC_LC_R00, IDC_LC_R04, IDC_LC_R08, IDC_LC_R0C, IDC_LC_R0D,
                              IDC_LC_R0E, IDC_LC_R10, IDC_LC_R14, IDC_LC_R18, IDC_LC_R1C,
                              IDC_LC_R20, IDC_LC_R24, IDC_LC_R28, IDC_LC_R2C, IDC_LC_RF0,
                              IDC_LC_RF4, IDC_LC_RF8, IDC_LC_RFC};
} // namespace

// The label rule chooses between the two label texts of each row. This window goes by PCI access,
// the 7440 one by serial mode, so the two can differ in what they show for an access that is
// neither.
const ImmediateDesc k7420LocalConfig = {
    WT_7420_LOCAL_CONFIG,
    k7420Blocks,
    2,
    k7420Regs,
    Count(k7420Regs),
    k7420Validate,
    Count(k7420Validate),
    LabelRule::PciWhenPciAccess,
    true,
    nullptr,
    "Register Read Error!",
};

const ImmediateDesc k7440LocalConfig = {
    WT_7440_LOCAL_CONFIG,
    k7440Blocks,
    2,
    k7440Regs,
    Count(k7440Regs),
    k7440Validate,
    Count(k7440Validate),
    LabelRule::SerialWhenModeSerial,
    true,
    nullptr,
    nullptr,
};

// Size in bytes of the window a range register describes, or 0 for an empty range. Bit 0 marks I/O
// space, where two low bits are flags; in memory space four are, and they must be masked off
// before the value is negated.
DWORD RangeToSize(DWORD range) {
    if (range == 0) return 0;
    // Two's complement negation of the mask. FFF00008h is memory: masked to FFF00000h, it gives
    // 100000h, or 1 MB. FFFFFF01h is I/O: masked to FFFFFF00h, it gives 100h. If just flag bits
    // are set, the sum wraps to 0. The result is a true size only when the mask is an unbroken run
    // of ones from bit 31 down.
    return (range & 1) ? ~(range & ~3u) + 1 : ~(range & ~0xFu) + 1;
}

// Counts every character as a digit, so the text must be plain digits: "-123" would become
// "-,123". Null and empty input both give an empty string.
CString AddThousandsSeparators(const char* digits) {
    std::string in = digits ? digits : "", out;
    size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        // A comma goes in where the digits still to come are a multiple of three. "1048576" has n
        // = 7, so commas fall before i = 1 and i = 4: 1,048,576. Testing i first prevents a
        // leading comma on lengths such as 3 or 6.
        if (i && (n - i) % 3 == 0) out += ',';
        out += in[i];
    }
    return CString(out.c_str());
}

CString SizeText(DWORD size) {
    // Room enough: the largest 32-bit value, 4294967295, takes ten digits and the terminator.
    char buf[16];
    // The cast makes the argument match %u, since DWORD is an unsigned long.
    std::snprintf(buf, sizeof buf, "%u", unsigned(size));
    return AddThousandsSeparators(buf);
}

// Item order is part of the logic: the index is the value of bit 0 of the range, as MapIntoIndex
// returns it.
const char* const kMapIntoItems[2] = {"PCI Memory Space", "PCI/IO Space"};
// Indexed by the code in bits 2-1. Code 3 has no item, which is why EncodeIndex can return -1.
const char* const kEncodeItems[3] = {"in 32 bit PCI Space", "below 1MB PCI Space",
                                     "in 64 bit PCI Space"};

int MapIntoIndex(DWORD range) {
    return int(range & 1);
}

// Extracts bits 2-1: FFF00004h gives 2, and FFF00006h holds code 3 and gives -1, the usual "no
// selection" of a list. Bit 0 is not examined, so the caller must decide whether the encoding
// applies to an I/O range.
int EncodeIndex(DWORD range) {
    int i = int((range >> 1) & 3);
    return i == 3 ? -1 : i;
}

// Expects index 0 or 1 and leaves the size bits alone.
DWORD WithMapInto(DWORD range, int index) {
    DWORD v = (range & ~1u) | DWORD(index & 1);
    // Choosing I/O space also clears bit 1, which belongs to the memory encoding: FFF00002h
    // becomes FFF00001h. Going back to memory does not restore it.
    return index == 1 ? v & ~2u : v;
}

// Replaces bits 2-1 and keeps the rest: FFF00000h with index 2 gives FFF00004h. An index of -1
// masks to 3, so a code 3 that EncodeIndex reported as -1 is written back unchanged.
DWORD WithEncode(DWORD range, int index) {
    return (range & ~6u) | (DWORD(index & 3) << 1);
}

} // namespace regwin
