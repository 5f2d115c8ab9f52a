/*
 * Holds the constant tables for a PCI configuration window and its three power-management editors,
 * and the routine that labels the window's fields with their addresses. One register may be shown
 * in several edits, each with its own bit position and digit count. PciDesc assembles the window
 * descriptor and places it in configuration space. ShowIop730PciOffsets rewrites the address
 * labels to suit the access path, and the editors split a register value into equal fields.
 */
#include "Iop730PciConfigTables.h"

#include "ConfigSpaceTables.h"
#include "WindowTypes.h"
#include "regwin_iop_pci_ids.h"

namespace regwin {

namespace {
// 60h bytes are the 24 registers 00h to 5Ch. 38h is read with the rest, although no edit shows it.
const ReadBlock kPciBlock[] = {{0x00, 0x60}};

using rows::Field;
using rows::Whole;

// In offset order, the order of writing; 38h has no field.
const ApplyReg kPciRegs[] = {
    Field(IDC_IPC_E00, 0x00, 0, 16, 4),
    Field(IDC_IPC_E02, 0x00, 16, 16, 4),
    Field(IDC_IPC_E04, 0x04, 0, 16, 4),
    Field(IDC_IPC_E06, 0x04, 16, 16, 4),
    Field(IDC_IPC_E08, 0x08, 0, 8, 2),
    Field(IDC_IPC_E09, 0x08, 8, 24, 6),
    Field(IDC_IPC_E0C, 0x0C, 0, 8, 2),
    Field(IDC_IPC_E0D, 0x0C, 8, 8, 2),
    Field(IDC_IPC_E0E, 0x0C, 16, 8, 2),
    Field(IDC_IPC_E0F, 0x0C, 24, 8, 2, RE_READ_ONLY),
    Whole(IDC_IPC_E10, 0x10),
    Whole(IDC_IPC_E14, 0x14),
    Whole(IDC_IPC_E18, 0x18),
    Whole(IDC_IPC_E1C, 0x1C, RE_READ_ONLY),
    Whole(IDC_IPC_E20, 0x20, RE_READ_ONLY),
    Whole(IDC_IPC_E24, 0x24, RE_READ_ONLY),
    Whole(IDC_IPC_E28, 0x28, RE_READ_ONLY),
    Field(IDC_IPC_E2C, 0x2C, 0, 16, 4),
    Field(IDC_IPC_E2E, 0x2C, 16, 16, 4),
    Whole(IDC_IPC_E30, 0x30),
    Whole(IDC_IPC_E34, 0x34),
    Field(IDC_IPC_E3C, 0x3C, 0, 8, 2),
    Field(IDC_IPC_E3D, 0x3C, 8, 8, 2),
    Field(IDC_IPC_E3E, 0x3C, 16, 8, 2),
    Field(IDC_IPC_E3F, 0x3C, 24, 8, 2),
    Field(IDC_IPC_E40, 0x40, 0, 8, 2),
    Field(IDC_IPC_E41, 0x40, 8, 8, 2),
    Field(IDC_IPC_E42, 0x40, 16, 16, 4),
    Whole(IDC_IPC_E44, 0x44),
    Whole(IDC_IPC_E48, 0x48),
    Whole(IDC_IPC_E4C, 0x4C),
    Whole(IDC_IPC_E50, 0x50),
    Field(IDC_IPC_E54, 0x54, 0, 8, 2),
    Field(IDC_IPC_E55, 0x54, 8, 8, 2),
    // The whole upper half, two digits while bits 31-24 are 0.
    Field(IDC_IPC_E56, 0x54, 16, 16, 2),
    Field(IDC_IPC_E58, 0x58, 0, 8, 2),
    Field(IDC_IPC_E59, 0x58, 8, 8, 2),
    Field(IDC_IPC_E5A, 0x58, 16, 16, 4),
    Whole(IDC_IPC_E5C, 0x5C),
};

// Every editable field and "Build-In ST", in offset order.
const UINT kPciValidate[] = {
    IDC_IPC_E00, IDC_IPC_E02, IDC_IPC_E04, IDC_IPC_E06, IDC_IPC_E08, IDC_IPC_E09, IDC_IPC_E0C,
    IDC_IPC_E0D, IDC_IPC_E0E, IDC_IPC_E0F, IDC_IPC_E10, IDC_IPC_E14, IDC_IPC_E18, IDC_IPC_E2C,
    IDC_IPC_E2E, IDC_IPC_E30, IDC_IPC_E34, IDC_IPC_E3C, IDC_IPC_E3D, IDC_IPC_E3E, IDC_IPC_E3F,
    IDC_IPC_E40, IDC_IPC_E41, IDC_IPC_E42, IDC_IPC_E44, IDC_IPC_E48, IDC_IPC_E4C, IDC_IPC_E50,
    IDC_IPC_E54, IDC_IPC_E55, IDC_IPC_E56, IDC_IPC_E58, IDC_IPC_E59, IDC_IPC_E5A, IDC_IPC_E5C,
};

// The decode box mirrors bit 0 of the 30h edit.
const CheckPair kPciPairs[] = {{IDC_IPC_ADDR_DECODE, IDC_IPC_E30, 0}};

// A function, because two members are set by name after the positional part. Spelling them in the
// initializer would mean filling each member that lies before them too.
ApplyDesc PciDesc() {
    ApplyDesc d = {WT_IOP730_PCI_CONFIG,
                   kPciBlock,
                   CountOf(kPciBlock),
                   kPciRegs,
                   CountOf(kPciRegs),
                   kPciPairs,
                   CountOf(kPciPairs),
                   "Vek Register Write Error!",
                   "Vek Register Write Error!",
                   "ERROR: Vek PCR Read Error!",
                   kPciValidate,
                   CountOf(kPciValidate)};
    // Makes the offsets in kPciRegs and kPciBlock count within configuration space and not within
    // the local registers.
    d.space = RegSpace::Config;
    d.wire = kIop730ConfigWire;
    return d;
}

// Each offset static and the offset it shows over PCI.
struct OffsetLabel {
    UINT id;
    // The byte address of the field itself. The label for 2Eh holds 2Eh, while its edit is
    // described as register 2Ch with lsb 16.
    uint8_t offset;
};
// One label for each of the 39 edits in kPciRegs. The two tables are not linked, so a new edit
// needs a row in both.
const OffsetLabel kOffsetLabels[] = {
    {IDC_IPC_L00, 0x00}, {IDC_IPC_L02, 0x02}, {IDC_IPC_L04, 0x04}, {IDC_IPC_L06, 0x06},
    {IDC_IPC_L08, 0x08}, {IDC_IPC_L09, 0x09}, {IDC_IPC_L0C, 0x0C}, {IDC_IPC_L0D, 0x0D},
    {IDC_IPC_L0E, 0x0E}, {IDC_IPC_L0F, 0x0F}, {IDC_IPC_L10, 0x10}, {IDC_IPC_L14, 0x14},
    {IDC_IPC_L18, 0x18}, {IDC_IPC_L1C, 0x1C}, {IDC_IPC_L20, 0x20}, {IDC_IPC_L24, 0x24},
    {IDC_IPC_L28, 0x28}, {IDC_IPC_L2C, 0x2C}, {IDC_IPC_L2E, 0x2E}, {IDC_IPC_L30, 0x30},
    {IDC_IPC_L34, 0x34}, {IDC_IPC_L3C, 0x3C}, {IDC_IPC_L3D, 0x3D}, {IDC_IPC_L3E, 0x3E},
    {IDC_IPC_L3F, 0x3F}, {IDC_IPC_L40, 0x40}, {IDC_IPC_L41, 0x41}, {IDC_IPC_L42, 0x42},
    {IDC_IPC_L44, 0x44}, {IDC_IPC_L48, 0x48}, {IDC_IPC_L4C, 0x4C}, {IDC_IPC_L50, 0x50},
    {IDC_IPC_L54, 0x54}, {IDC_IPC_L55, 0x55}, {IDC_IPC_L56, 0x56}, {IDC_IPC_L58, 0x58},
    {IDC_IPC_L59, 0x59}, {IDC_IPC_L5A, 0x5A}, {IDC_IPC_L5C, 0x5C},
};
constexpr DWORD kSerialConfigBase = 0x300; // the registers' place in local space over serial
// One digit per two-bit scale, masked to its bits: a digit above 3 leaves the neighbours alone.
const BitField kDataScaleFields[] = {
    HexEdit(IDC_IDS_SCALE0, 0, 2),  HexEdit(IDC_IDS_SCALE1, 2, 2),  HexEdit(IDC_IDS_SCALE2, 4, 2),
    HexEdit(IDC_IDS_SCALE3, 6, 2),  HexEdit(IDC_IDS_SCALE4, 8, 2),  HexEdit(IDC_IDS_SCALE5, 10, 2),
    HexEdit(IDC_IDS_SCALE6, 12, 2), HexEdit(IDC_IDS_SCALE7, 14, 2),
};

// D0 to D3, lowest byte first.
const BitField kPowerConsumedFields[] = {
    HexEdit(IDC_IPW_CONSUMED0, 0, 8),
    HexEdit(IDC_IPW_CONSUMED1, 8, 8),
    HexEdit(IDC_IPW_CONSUMED2, 16, 8),
    HexEdit(IDC_IPW_CONSUMED3, 24, 8),
};
// Same layout as kPowerConsumedFields, with D0 in the low byte: 04030201h shows 01, 02, 03 and 04
// for D0 to D3. The four bytes fill the register.
const BitField kPowerDissipatedFields[] = {
    HexEdit(IDC_IPW_DISSIPATED0, 0, 8),
    HexEdit(IDC_IPW_DISSIPATED1, 8, 8),
    HexEdit(IDC_IPW_DISSIPATED2, 16, 8),
    HexEdit(IDC_IPW_DISSIPATED3, 24, 8),
};

template <int N> constexpr EditorDesc ValueOnlyEditor(const BitField (&fields)[N]) {
    return {fields, N, HexTest::Message, 0, nullptr, nullptr, false};
}
} // namespace

// PciDesc is not constexpr, so this object may be filled during start-up. Static initializers in
// other units must not rely on it.
const ApplyDesc kIop730PciConfig = PciDesc();

// Sets the text of each label on each call and keeps no state, so it can be called again whenever
// the access path changes.
void ShowIop730PciOffsets(DialogPort& port, bool serial) {
    for (const OffsetLabel& l : kOffsetLabels) {
        // The sum is a DWORD, so it does not wrap at the 8 bits of the stored offset: 2Ch becomes
        // 32Ch.
        const DWORD at = serial ? kSerialConfigBase + l.offset : l.offset;
        CString text;
        // Serial addresses run from 300h to 35Ch and need three digits; PCI offsets are padded to
        // two. Thus 04h gives "(304h)" or "(04h)". The cast matches the l in the format, which a
        // variadic call does not check.
        text.Format(serial ? "(%03lXh)" : "(%02lXh)", (unsigned long)at);
        port.SetText(l.id, text);
    }
}

// The eight scales fill bits 0-15; the upper half has no row. A low byte of E4h reads as scales 0,
// 1, 2 and 3, from SCALE0 up.
const EditorDesc kIop730PmDataScale = ValueOnlyEditor(kDataScaleFields);
const EditorDesc kIop730PowerConsumed = ValueOnlyEditor(kPowerConsumedFields);
const EditorDesc kIop730PowerDissipated = ValueOnlyEditor(kPowerDissipatedFields);

} // namespace regwin
