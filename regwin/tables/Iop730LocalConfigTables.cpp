/*
 * Holds the constant tables for a local configuration window and seven editors that each break one
 * of its registers into fields. The window descriptor joins read blocks, register edits and check
 * boxes that mirror a single bit of an edit. Small constexpr helpers build the field rows, and
 * each editor descriptor is made from one field array, with its length taken from the array type.
 * Row order matters, since it sets the order in which edits and hex fields are tested.
 */
#include "Iop730LocalConfigTables.h"

#include "regwin_iop_lc_ids.h"
#include "WindowTypes.h"

namespace regwin {

namespace {
// The blocks end at 98h, B4h and ECh: 7 + 6 + 12 = 25 registers, one for each row of kLcRegs. The
// gaps at 9Ch and at B8h-BCh are not read, so a row for an offset there would have no data behind
// it.
const ReadBlock kLcBlocks[] = {{0x80, 28}, {0xA0, 24}, {0xC0, 48}};

// In the order of validation and writing.
const ApplyReg kLcRegs[] = {
    {IDC_ILC_R80, 0x80}, {IDC_ILC_R84, 0x84}, {IDC_ILC_R88, 0x88}, {IDC_ILC_R8C, 0x8C},
    {IDC_ILC_R90, 0x90}, {IDC_ILC_R94, 0x94}, {IDC_ILC_R98, 0x98}, {IDC_ILC_RA0, 0xA0},
    {IDC_ILC_RA4, 0xA4}, {IDC_ILC_RA8, 0xA8}, {IDC_ILC_RAC, 0xAC}, {IDC_ILC_RB0, 0xB0},
    {IDC_ILC_RB4, 0xB4}, {IDC_ILC_RC0, 0xC0}, {IDC_ILC_RC4, 0xC4}, {IDC_ILC_RC8, 0xC8},
    {IDC_ILC_RCC, 0xCC}, {IDC_ILC_RD0, 0xD0}, {IDC_ILC_RD4, 0xD4}, {IDC_ILC_RD8, 0xD8},
    {IDC_ILC_RDC, 0xDC}, {IDC_ILC_RE0, 0xE0}, {IDC_ILC_RE4, 0xE4}, {IDC_ILC_RE8, 0xE8},
    {IDC_ILC_REC, 0xEC},
};

// Check box, the edit it belongs to, and the bit they share. The timeout box stands for bit 15 of
// 88h, mask 8000h; the two space boxes stand for bit 0 of their registers.
const CheckPair kLcPairs[] = {
    {IDC_ILC_TIMEOUT_ENABLE, IDC_ILC_R88, 15},
    {IDC_ILC_SPACE1_ENABLE, IDC_ILC_RAC, 0},
    {IDC_ILC_SPACE2_ENABLE, IDC_ILC_RB4, 0},
};

constexpr BitField Bit(UINT id, uint8_t bit) {
    return {id, FieldKind::Check, bit};
}
// For bits the dialog displays but the user is not meant to change, as opposed to Bit.
constexpr BitField Shown(UINT id, uint8_t bit) {
    return {id, FieldKind::Indicator, bit};
}
// The width is fixed at two bits, so a group has up to four buttons with the same lsb and codes 0
// to 3. Code 2 at lsb 13 stands for 4000h.
constexpr BitField Radio(UINT id, uint8_t lsb, DWORD code) {
    return {id, FieldKind::Radio, lsb, 2, code};
}

// Numeric fields stand in the order of their hex tests.
const BitField kDevInitFields[] = {
    Bit(IDC_IDI_CPU_RESET, 0),    HexEdit(IDC_IDI_MASK_REV, 1, 2),
    Bit(IDC_IDI_ID_SELECT, 3),    Bit(IDC_IDI_TRACE_ENABLE, 4),
    Bit(IDC_IDI_EE_PRESENT, 5),   HexEdit(IDC_IDI_EE_PROTECTED, 8, 7),
    Bit(IDC_IDI_EE_DATA_OUT, 23), Bit(IDC_IDI_EE_CLOCK, 24),
    Bit(IDC_IDI_EE_CS, 25),       Bit(IDC_IDI_EE_WRITE_BIT, 26),
    Bit(IDC_IDI_EE_READ_BIT, 27), Bit(IDC_IDI_EE_NONBLANK, 28),
    Bit(IDC_IDI_RELOAD, 29),      Bit(IDC_IDI_SW_RESET, 30),
    Bit(IDC_IDI_INIT_STATUS, 31),
};

// Bits 12-15, 18, 20 and 26-31 have no row, so the dialog gives no control over them. Bits 16, 17
// and 21 are display only.
const BitField kLocalBusCtrlFields[] = {
    Bit(IDC_ILB_BIT0, 0),
    Bit(IDC_ILB_BIT1, 1),
    Bit(IDC_ILB_BIT2, 2),
    Bit(IDC_ILB_BIT3, 3),
    Bit(IDC_ILB_BIT4, 4),
    Bit(IDC_ILB_BIT5, 5),
    Bit(IDC_ILB_BIT6, 6),
    Bit(IDC_ILB_BIT7, 7),
    Bit(IDC_ILB_BIT8, 8),
    Bit(IDC_ILB_BIT9, 9),
    Bit(IDC_ILB_BIT10, 10),
    Bit(IDC_ILB_BIT11, 11),
    Shown(IDC_ILB_BIT16, 16),
    Shown(IDC_ILB_BIT17, 17),
    Bit(IDC_ILB_BIT19, 19),
    Shown(IDC_ILB_BIT21, 21),
    HexEdit(IDC_ILB_WRITE_DELAY, 22, 2),
    Bit(IDC_ILB_BIT24, 24),
    Bit(IDC_ILB_BIT25, 25),
};

// Each 8-bit timer has its enable in the bit just above it: bits 0-7 with bit 8, bits 16-23 with
// bit 24.
const BitField kLocalBusTimersFields[] = {
    HexEdit(IDC_ILT_LATENCY, 0, 8),
    Bit(IDC_ILT_LATENCY_ENABLE, 8),
    HexEdit(IDC_ILT_PAUSE, 16, 8),
    Bit(IDC_ILT_PAUSE_ENABLE, 24),
};

// Fields of one to four bits packed side by side. For 2Bh the arbiter is enabled (bit 0), the
// local priority is 5 (bits 3-1) and the DMA priority is 2 (bits 5-4).
const BitField kArbitrationFields[] = {
    Bit(IDC_IAR_ARBITER_ENABLE, 0),      HexEdit(IDC_IAR_LOCAL_PRIORITY, 1, 3),
    HexEdit(IDC_IAR_DMA_PRIORITY, 4, 2), Bit(IDC_IAR_PARK_ENABLE, 6),
    Bit(IDC_IAR_PREEMPT_ENABLE, 7),      Bit(IDC_IAR_RELEASE_MODE, 8),
    Bit(IDC_IAR_LOCK_ENABLE, 9),         Bit(IDC_IAR_LATENCY_GATE, 10),
    Bit(IDC_IAR_BOFF_ENABLE, 16),        HexEdit(IDC_IAR_BOFF_DELAY, 17, 4),
    Bit(IDC_IAR_BOFF_RESOLUTION, 21),
};

const BitField kEndianFields[] = {
    Bit(IDC_IEN_BIT0, 0),
    Bit(IDC_IEN_BIT1, 1),
    Bit(IDC_IEN_BIT2, 2),
    Bit(IDC_IEN_BIT3, 3),
};

// Four digits in bits 0-15, twelve check boxes in bits 16-27 and one digit in bits 28-31 cover the
// full register, so there is no bit left over to preserve.
const BitField kPciBusCtrlFields[] = {
    HexEdit(IDC_IPB_DMA_READ, 0, 4),
    HexEdit(IDC_IPB_DMA_WRITE, 4, 4),
    HexEdit(IDC_IPB_DM_READ, 8, 4),
    HexEdit(IDC_IPB_DM_WRITE, 12, 4),
    Bit(IDC_IPB_BIT16, 16),
    Bit(IDC_IPB_BIT17, 17),
    Bit(IDC_IPB_BIT18, 18),
    Bit(IDC_IPB_BIT19, 19),
    Bit(IDC_IPB_BIT20, 20),
    Bit(IDC_IPB_BIT21, 21),
    Bit(IDC_IPB_BIT22, 22),
    Bit(IDC_IPB_BIT23, 23),
    Bit(IDC_IPB_BIT24, 24),
    Bit(IDC_IPB_BIT25, 25),
    Bit(IDC_IPB_BIT26, 26),
    Bit(IDC_IPB_BIT27, 27),
    HexEdit(IDC_IPB_RETRY_DELAY, 28, 4),
};

// "PCI Remap" is tested before "Almost Full"; both show without leading zeros.
const BitField kPciRemapFields[] = {
    Bit(IDC_IPR_MEM_ENABLE, 0),
    Bit(IDC_IPR_IO_ENABLE, 1),
    Bit(IDC_IPR_LLOCK_ENABLE, 2),
    Radio(IDC_IPR_PREFETCH_CONT, 3, 0),
    Radio(IDC_IPR_PREFETCH_4, 3, 1),
    Radio(IDC_IPR_PREFETCH_8, 3, 2),
    Radio(IDC_IPR_PREFETCH_16, 3, 3),
    Bit(IDC_IPR_PREFETCH_LIMITED, 5),
    Bit(IDC_IPR_READ_MODE, 6),
    Bit(IDC_IPR_WRITE_INVALIDATE, 7),
    HexEdit(IDC_IPR_REMAP, 16, 16, 1, 4),
    HexEdit(IDC_IPR_ALMOST_FULL, 8, 5, 1, 2),
    Radio(IDC_IPR_DELAY_0, 13, 0),
    Radio(IDC_IPR_DELAY_4, 13, 1),
    Radio(IDC_IPR_DELAY_8, 13, 2),
    Radio(IDC_IPR_DELAY_16, 13, 3),
    Bit(IDC_IPR_IO_REMAP, 15),
};

// N is deduced from the array, so the count follows when a row is added or removed. The hex test
// used here makes an exception for empty edits.
template <int N> constexpr EditorDesc ValueOnlyEditor(const BitField (&fields)[N]) {
    return {fields, N, HexTest::MessageUnlessEmpty, 0, nullptr, nullptr, false};
}
} // namespace

// Ends after the texts: with no validation list given, the order of kLcRegs serves for testing as
// well as writing.
const ApplyDesc kIop730LocalConfig = {
    WT_IOP730_LOCAL_CONFIG,
    kLcBlocks,
    CountOf(kLcBlocks),
    kLcRegs,
    CountOf(kLcRegs),
    kLcPairs,
    CountOf(kLcPairs),
    "Vek Local Configuration Registers Write Error!",
    "Vek Local Configuration Register Read Error!",
    "ERROR: Vek LCR Read Error!",
};

// The header pairs these seven descriptors, in this order, with 80h, 84h, 8Ch, 90h, 94h, 98h and
// D0h. The offsets are not in the descriptors, so whoever opens an editor must match it to the
// right register.
const EditorDesc kIop730DevInit = ValueOnlyEditor(kDevInitFields);
const EditorDesc kIop730LocalBusCtrl = ValueOnlyEditor(kLocalBusCtrlFields);
const EditorDesc kIop730LocalBusTimers = ValueOnlyEditor(kLocalBusTimersFields);
const EditorDesc kIop730Arbitration = ValueOnlyEditor(kArbitrationFields);
const EditorDesc kIop730Endian = ValueOnlyEditor(kEndianFields);
const EditorDesc kIop730PciBusCtrl = ValueOnlyEditor(kPciBusCtrlFields);
const EditorDesc kIop730PciRemap = ValueOnlyEditor(kPciRemapFields);

} // namespace regwin
