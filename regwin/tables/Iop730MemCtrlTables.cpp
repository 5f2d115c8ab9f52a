/*
 * Holds the constant tables for a memory controller window and six editors for its registers. The
 * window reads one block, writes its edits by offset, but validates them in an order of its own.
 * Three of the editors serve several registers with the same bit layout and choose their title by
 * a small kind number; the other three belong to one DRAM register each. Field rows come from
 * constexpr helpers, and two templates turn field and title arrays into descriptors with the
 * counts deduced.
 */
#include "Iop730MemCtrlTables.h"

#include "regwin_iop_mc_ids.h"
#include "WindowTypes.h"

namespace regwin {

namespace {
// 108 bytes are 27 registers, 100h to 168h, matching the 27 rows of kMcRegs without a gap.
const ReadBlock kMcBlocks[] = {{0x100, 108}};

// In offset order, the order of writing.
const ApplyReg kMcRegs[] = {
    {IDC_IMC_R100, 0x100}, {IDC_IMC_R104, 0x104}, {IDC_IMC_R108, 0x108}, {IDC_IMC_R10C, 0x10C},
    {IDC_IMC_R110, 0x110}, {IDC_IMC_R114, 0x114}, {IDC_IMC_R118, 0x118}, {IDC_IMC_R11C, 0x11C},
    {IDC_IMC_R120, 0x120}, {IDC_IMC_R124, 0x124}, {IDC_IMC_R128, 0x128}, {IDC_IMC_R12C, 0x12C},
    {IDC_IMC_R130, 0x130}, {IDC_IMC_R134, 0x134}, {IDC_IMC_R138, 0x138}, {IDC_IMC_R13C, 0x13C},
    {IDC_IMC_R140, 0x140}, {IDC_IMC_R144, 0x144}, {IDC_IMC_R148, 0x148}, {IDC_IMC_R14C, 0x14C},
    {IDC_IMC_R150, 0x150}, {IDC_IMC_R154, 0x154}, {IDC_IMC_R158, 0x158}, {IDC_IMC_R15C, 0x15C},
    {IDC_IMC_R160, 0x160}, {IDC_IMC_R164, 0x164}, {IDC_IMC_R168, 0x168},
};

// The DRAM group and the default descriptor first, then the LCS groups row by row.
const UINT kMcValidateOrder[] = {
    IDC_IMC_R168, IDC_IMC_R160, IDC_IMC_R150, IDC_IMC_R154, IDC_IMC_R158, IDC_IMC_R164,
    IDC_IMC_R15C, IDC_IMC_R10C, IDC_IMC_R120, IDC_IMC_R134, IDC_IMC_R148, IDC_IMC_R100,
    IDC_IMC_R114, IDC_IMC_R128, IDC_IMC_R13C, IDC_IMC_R110, IDC_IMC_R124, IDC_IMC_R138,
    IDC_IMC_R14C, IDC_IMC_R108, IDC_IMC_R11C, IDC_IMC_R130, IDC_IMC_R144, IDC_IMC_R104,
    IDC_IMC_R118, IDC_IMC_R12C, IDC_IMC_R140,
};

// Each enable box mirrors bit 0 of a bus region register. The four LCS registers lie 14h apart:
// 10Ch + 3 * 14h = 148h for LCS3. The default descriptor, 168h, has no enable box.
const CheckPair kMcPairs[] = {
    {IDC_IMC_LCS0_ENABLE, IDC_IMC_R10C, 0}, {IDC_IMC_LCS1_ENABLE, IDC_IMC_R120, 0},
    {IDC_IMC_LCS2_ENABLE, IDC_IMC_R134, 0}, {IDC_IMC_LCS3_ENABLE, IDC_IMC_R148, 0},
    {IDC_IMC_DRAM_ENABLE, IDC_IMC_R160, 0},
};

constexpr BitField Bit(UINT id, uint8_t bit) {
    return {id, FieldKind::Check, bit};
}
// The width is a parameter because the groups differ: bus width takes two bits, the DRAM type one.
constexpr BitField Radio(UINT id, uint8_t lsb, uint8_t width, DWORD code) {
    return {id, FieldKind::Radio, lsb, width, code};
}

// Bus width 3 checks no radio and stays. The prefetch count is the two bits 18:17 (one
// digit); bit 19 is "Ready/Recover Enable", bit 20 passes through.
const BitField kBusRegionFields[] = {
    Radio(IDC_IBR_WIDTH8, 0, 2, 0),   Radio(IDC_IBR_WIDTH16, 0, 2, 1),
    Radio(IDC_IBR_WIDTH32, 0, 2, 2),  HexEdit(IDC_IBR_PREFETCH_COUNT, 17, 2),
    Bit(IDC_IBR_BYTE_ORDER, 2),       Bit(IDC_IBR_BIG_ENDIAN_LANE, 3),
    Bit(IDC_IBR_CPU_BYTE_ORDER, 4),   Bit(IDC_IBR_BURST, 8),
    Bit(IDC_IBR_READY_INPUT, 9),      Bit(IDC_IBR_BTERM, 10),
    Bit(IDC_IBR_WRITE_PROTECT, 11),   Bit(IDC_IBR_PARITY_CHECK, 12),
    Bit(IDC_IBR_PARITY_SELECT, 13),   Bit(IDC_IBR_TIMEOUT, 14),
    Bit(IDC_IBR_PREFETCH_ENABLE, 16), Bit(IDC_IBR_READY_RECOVER, 19),
};

// Bits 14-15 separate the last field from the others and have no row. As an example, 32B41h splits
// into WAD 1, WDD 4, WDLY 3, WHLD 5 and WRCV 3. The last three fields are three bits wide, so 7 is
// the largest value they hold.
const BitField kWriteTimingFields[] = {
    HexEdit(IDC_IWT_WAD, 0, 4),   HexEdit(IDC_IWT_WDD, 4, 4),   HexEdit(IDC_IWT_WDLY, 8, 3),
    HexEdit(IDC_IWT_WHLD, 11, 3), HexEdit(IDC_IWT_WRCV, 16, 3),
};

// The same five positions and widths as kWriteTimingFields; the two differ in control ids and
// meaning, so they need separate arrays.
const BitField kReadTimingFields[] = {
    HexEdit(IDC_IRT_RAD, 0, 4),    HexEdit(IDC_IRT_RDD, 4, 4),   HexEdit(IDC_IRT_RDLYA, 8, 3),
    HexEdit(IDC_IRT_RDLYD, 11, 3), HexEdit(IDC_IRT_RRCV, 16, 3),
};

// The one-bit radios cover both values of bit 0, so one of them always matches. The refresh
// interval is 11 bits, up to 7FFh, and ends at bit 22, directly below its enable bit. Bits 4-5
// have no row.
const BitField kDramCtrlFields[] = {
    Radio(IDC_IDC_EDO, 0, 1, 0),
    Radio(IDC_IDC_SDRAM, 0, 1, 1),
    HexEdit(IDC_IDC_BANK_SIZE, 1, 3),
    HexEdit(IDC_IDC_COLUMNS, 6, 3),
    HexEdit(IDC_IDC_SELF_REFRESH, 10, 2),
    HexEdit(IDC_IDC_REFRESH_INTERVAL, 12, 11),
    Bit(IDC_IDC_PAGE_MODE, 9),
    Bit(IDC_IDC_REFRESH_ENABLE, 23),
};

// The 14-bit word shows as many digits as it needs, up to four.
const BitField kDramInitFields[] = {
    HexEdit(IDC_IDI2_WORD, 0, 14, 1),
    Bit(IDC_IDI2_RELOAD, 14),
    Bit(IDC_IDI2_ORDER, 15),
    {IDC_IDI2_COMPLETE, FieldKind::CheckInverted, 16},
};

// Ten two-bit fields, each holding 0 to 3, with bits 14-15 left out. A low byte of 1Bh reads as
// R2R 3, R2C 2, C2C 1 and RCW 0.
const BitField kDramTimingFields[] = {
    HexEdit(IDC_IDT_R2R, 0, 2),   HexEdit(IDC_IDT_R2C, 2, 2),  HexEdit(IDC_IDT_C2C, 4, 2),
    HexEdit(IDC_IDT_RCW, 6, 2),   HexEdit(IDC_IDT_WCW, 8, 2),  HexEdit(IDC_IDT_PRCG, 10, 2),
    HexEdit(IDC_IDT_RRCV, 12, 2), HexEdit(IDC_IDT_A2C, 16, 2), HexEdit(IDC_IDT_W2W, 18, 2),
    HexEdit(IDC_IDT_TWR, 20, 2),
};

// The first member is the kind, not a register offset. Kinds 0-3 are the chip selects, so they
// agree with the keys of both timing title tables; 4 and 5 exist for this editor alone.
const EditorTitle kBusRegionTitles[] = {
    {0, "LCS0# Bus Region Descriptor", nullptr}, {1, "LCS1# Bus Region Descriptor", nullptr},
    {2, "LCS2# Bus Region Descriptor", nullptr}, {3, "LCS3# Bus Region Descriptor", nullptr},
    {4, "DRAM Bus Region Descriptor", nullptr},  {5, "Default Bus Region Descriptor", nullptr},
};
const EditorTitle kWriteTimingTitles[] = {
    {0, "LCS0# Write Timing", nullptr},
    {1, "LCS1# Write Timing", nullptr},
    {2, "LCS2# Write Timing", nullptr},
    {3, "LCS3# Write Timing", nullptr},
};
const EditorTitle kReadTimingTitles[] = {
    {0, "LCS0# Read Timing", nullptr},
    {1, "LCS1# Read Timing", nullptr},
    {2, "LCS2# Read Timing", nullptr},
    {3, "LCS3# Read Timing", nullptr},
};

template <int N> constexpr EditorDesc ValueOnlyEditor(const BitField (&fields)[N]) {
    return {fields, N, HexTest::Message, 0, nullptr, nullptr, false};
}
// Adds the title table as the last two members, which ValueOnlyEditor leaves at their defaults.
// Both array lengths are deduced, so neither count can fall out of step.
template <int N, int T>
constexpr EditorDesc TitledEditor(const BitField (&fields)[N], const EditorTitle (&titles)[T]) {
    return {fields, N, HexTest::Message, 0, nullptr, nullptr, false, titles, T};
}
} // namespace

// Unlike a window that tests in writing order, this one passes its own validation list. Both lists
// name the same 27 edits; a register added to kMcRegs has to be added to kMcValidateOrder too.
const ApplyDesc kIop730MemCtrl = {
    WT_IOP730_MEM_CTRL,
    kMcBlocks,
    CountOf(kMcBlocks),
    kMcRegs,
    CountOf(kMcRegs),
    kMcPairs,
    CountOf(kMcPairs),
    "Vek MCR Register Write Error!",
    "Vek MCR Register Write Error!",
    "ERROR: Vek MCR Read Error!",
    kMcValidateOrder,
    CountOf(kMcValidateOrder),
};

// One descriptor for six registers: 10Ch, 120h, 134h and 148h for the chip selects, 160h for DRAM
// and 168h for the default region.
const EditorDesc kIop730BusRegion = TitledEditor(kBusRegionFields, kBusRegionTitles);
const EditorDesc kIop730WriteTiming = TitledEditor(kWriteTimingFields, kWriteTimingTitles);
const EditorDesc kIop730ReadTiming = TitledEditor(kReadTimingFields, kReadTimingTitles);
const EditorDesc kIop730DramCtrl = ValueOnlyEditor(kDramCtrlFields);
const EditorDesc kIop730DramInit = ValueOnlyEditor(kDramInitFields);
const EditorDesc kIop730DramTiming = ValueOnlyEditor(kDramTimingFields);

} // namespace regwin
