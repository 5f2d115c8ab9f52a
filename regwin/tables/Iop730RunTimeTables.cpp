/*
 * Holds the constant tables for a run-time register window and four interrupt editors. The window
 * descriptor points at two read blocks and one edit table, whose order governs both testing and
 * writing. The editors come in status and enable pairs for the PCI and the local side. In the
 * status tables most bits are indicators and a few are check boxes, while the enable tables
 * consist of check boxes throughout.
 */
#include "Iop730RunTimeTables.h"

#include "regwin_iop_rt_ids.h"
#include "WindowTypes.h"

namespace regwin {

namespace {
// 40 bytes reach 1A4h and 20 bytes reach 1C0h: 10 + 5 = 15 registers, one per row of kRtRegs. 1A8h
// and 1ACh lie between the blocks and are not read.
const ReadBlock kRtBlocks[] = {{0x180, 40}, {0x1B0, 20}};

// In offset order, the order of validation and writing.
const ApplyReg kRtRegs[] = {
    {IDC_IRT2_R180, 0x180}, {IDC_IRT2_R184, 0x184}, {IDC_IRT2_R188, 0x188}, {IDC_IRT2_R18C, 0x18C},
    {IDC_IRT2_R190, 0x190}, {IDC_IRT2_R194, 0x194}, {IDC_IRT2_R198, 0x198}, {IDC_IRT2_R19C, 0x19C},
    {IDC_IRT2_R1A0, 0x1A0}, {IDC_IRT2_R1A4, 0x1A4}, {IDC_IRT2_R1B0, 0x1B0}, {IDC_IRT2_R1B4, 0x1B4},
    {IDC_IRT2_R1B8, 0x1B8}, {IDC_IRT2_R1BC, 0x1BC}, {IDC_IRT2_R1C0, 0x1C0},
};

constexpr BitField Bit(UINT id, uint8_t bit) {
    return {id, FieldKind::Check, bit};
}
// A status bit: shown, and a click puts it back.
constexpr BitField Shown(UINT id, uint8_t bit) {
    return {id, FieldKind::Indicator, bit};
}

// Bit 0 is the one bit the user can change; the other ten rows are indicators. Turning a Shown row
// into Bit would let OK put that bit into the composed value.
const BitField kPciIntStatusFields[] = {
    Bit(IDC_IPS_BIT0, 0),     Shown(IDC_IPS_BIT8, 8),   Shown(IDC_IPS_BIT9, 9),
    Shown(IDC_IPS_BIT10, 10), Shown(IDC_IPS_BIT11, 11), Shown(IDC_IPS_BIT12, 12),
    Shown(IDC_IPS_BIT13, 13), Shown(IDC_IPS_BIT16, 16), Shown(IDC_IPS_BIT17, 17),
    Shown(IDC_IPS_BIT18, 18), Shown(IDC_IPS_BIT19, 19),
};

// Bits 0 and 8-13 stand at the same positions as in kPciIntStatusFields. Status bits 16-19 have no
// counterpart here.
const BitField kPciIntEnableFields[] = {
    Bit(IDC_IPE_BIT0, 0),   Bit(IDC_IPE_BIT8, 8),   Bit(IDC_IPE_BIT9, 9),   Bit(IDC_IPE_BIT10, 10),
    Bit(IDC_IPE_BIT11, 11), Bit(IDC_IPE_BIT12, 12), Bit(IDC_IPE_BIT13, 13),
};

// Changeable bits are 3, 6, 7, 13-16, 20 and 21; the other 17 rows are display only. Bits 0,
// 17-19, 22 and 23 have no row, so row position and bit number do not agree.
const BitField kLocalIntStatusFields[] = {
    Shown(IDC_ILS_BIT1, 1),   Shown(IDC_ILS_BIT2, 2),   Bit(IDC_ILS_BIT3, 3),
    Shown(IDC_ILS_BIT4, 4),   Shown(IDC_ILS_BIT5, 5),   Bit(IDC_ILS_BIT6, 6),
    Bit(IDC_ILS_BIT7, 7),     Shown(IDC_ILS_BIT8, 8),   Shown(IDC_ILS_BIT9, 9),
    Shown(IDC_ILS_BIT10, 10), Shown(IDC_ILS_BIT11, 11), Shown(IDC_ILS_BIT12, 12),
    Bit(IDC_ILS_BIT13, 13),   Bit(IDC_ILS_BIT14, 14),   Bit(IDC_ILS_BIT15, 15),
    Bit(IDC_ILS_BIT16, 16),   Bit(IDC_ILS_BIT20, 20),   Bit(IDC_ILS_BIT21, 21),
    Shown(IDC_ILS_BIT24, 24), Shown(IDC_ILS_BIT25, 25), Shown(IDC_ILS_BIT26, 26),
    Shown(IDC_ILS_BIT27, 27), Shown(IDC_ILS_BIT28, 28), Shown(IDC_ILS_BIT29, 29),
    Shown(IDC_ILS_BIT30, 30), Shown(IDC_ILS_BIT31, 31),
};

// Covers bits 0-21 and 24-31. Bits 0 and 17-19 can be enabled here but have no row in the status
// table, so the two tables cannot share one list.
const BitField kLocalIntEnableFields[] = {
    Bit(IDC_ILE_BIT0, 0),   Bit(IDC_ILE_BIT1, 1),   Bit(IDC_ILE_BIT2, 2),   Bit(IDC_ILE_BIT3, 3),
    Bit(IDC_ILE_BIT4, 4),   Bit(IDC_ILE_BIT5, 5),   Bit(IDC_ILE_BIT6, 6),   Bit(IDC_ILE_BIT7, 7),
    Bit(IDC_ILE_BIT8, 8),   Bit(IDC_ILE_BIT9, 9),   Bit(IDC_ILE_BIT10, 10), Bit(IDC_ILE_BIT11, 11),
    Bit(IDC_ILE_BIT12, 12), Bit(IDC_ILE_BIT13, 13), Bit(IDC_ILE_BIT14, 14), Bit(IDC_ILE_BIT15, 15),
    Bit(IDC_ILE_BIT16, 16), Bit(IDC_ILE_BIT17, 17), Bit(IDC_ILE_BIT18, 18), Bit(IDC_ILE_BIT19, 19),
    Bit(IDC_ILE_BIT20, 20), Bit(IDC_ILE_BIT21, 21), Bit(IDC_ILE_BIT24, 24), Bit(IDC_ILE_BIT25, 25),
    Bit(IDC_ILE_BIT26, 26), Bit(IDC_ILE_BIT27, 27), Bit(IDC_ILE_BIT28, 28), Bit(IDC_ILE_BIT29, 29),
    Bit(IDC_ILE_BIT30, 30), Bit(IDC_ILE_BIT31, 31),
};

// These editors have no hex fields, so the hex test mode has nothing to act on; the deduced N
// keeps the count right when rows change.
template <int N> constexpr EditorDesc ValueOnlyEditor(const BitField (&fields)[N]) {
    return {fields, N, HexTest::Message, 0, nullptr, nullptr, false};
}
} // namespace

// The null and zero mean that no check box is tied to a register bit. Nothing follows the texts,
// so the remaining members take their defaults.
const ApplyDesc kIop730RunTime = {
    WT_IOP730_RUN_TIME,
    kRtBlocks,
    CountOf(kRtBlocks),
    kRtRegs,
    CountOf(kRtRegs),
    nullptr,
    0,
    "Vek Run Time Register Write Error!",
    "ERROR: Unable to write to Register Read Error!",
    "ERROR: Vek RTR Read Error!",
};

// In the order of the header: 1B0h and 1B4h for the PCI side, 1B8h and 1BCh for the local side.
const EditorDesc kIop730PciIntStatus = ValueOnlyEditor(kPciIntStatusFields);
const EditorDesc kIop730PciIntEnable = ValueOnlyEditor(kPciIntEnableFields);
const EditorDesc kIop730LocalIntStatus = ValueOnlyEditor(kLocalIntStatusFields);
const EditorDesc kIop730LocalIntEnable = ValueOnlyEditor(kLocalIntEnableFields);

} // namespace regwin
