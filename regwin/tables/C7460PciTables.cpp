#include "C7460PciTables.h"

#include "ConfigSpaceTables.h"
#include "WindowTypes.h"
#include "c7460_pci_ids.h"

namespace regwin {

namespace {

const ReadBlock kPciBlock[] = {{0x00, 0x54}};

using rows::Field;
using rows::Whole;

// Register order: the write pass takes each offset once, in the order it first appears.
const ApplyReg kPciRegs[] = {
    Field(IDC_P60_VENDOR_ID, 0x00, 0, 16, 4),
    Field(IDC_P60_DEVICE_ID, 0x00, 16, 16, 4),
    Field(IDC_P60_COMMAND, 0x04, 0, 16, 4),
    Field(IDC_P60_STATUS, 0x04, 16, 16, 4),
    Field(IDC_P60_REVISION, 0x08, 0, 8, 2),
    Field(IDC_P60_CLASS_CODE, 0x08, 8, 24, 6),
    Field(IDC_P60_CACHE_LINE, 0x0C, 0, 8, 2),
    Field(IDC_P60_LATENCY, 0x0C, 8, 8, 2, RE_READ_ONLY),
    Field(IDC_P60_HEADER_TYPE, 0x0C, 16, 8, 2, RE_READ_ONLY),
    Field(IDC_P60_BIST, 0x0C, 24, 8, 2, RE_READ_ONLY),
    Whole(IDC_P60_BAR0, 0x10),
    Whole(IDC_P60_BAR1, 0x14),
    Whole(IDC_P60_BAR2, 0x18),
    Whole(IDC_P60_BAR3, 0x1C),
    Whole(IDC_P60_BAR4, 0x20),
    Whole(IDC_P60_BAR5, 0x24),
    Whole(IDC_P60_CIS, 0x28, RE_READ_ONLY),
    Field(IDC_P60_SUB_VENDOR, 0x2C, 0, 16, 4),
    Field(IDC_P60_SUBSYSTEM, 0x2C, 16, 16, 4),
    Whole(IDC_P60_EXP_ROM, 0x30),
    Field(IDC_P60_CAP_PTR, 0x34, 0, 8, 2),
    Field(IDC_P60_INT_LINE, 0x3C, 0, 8, 2),
    Field(IDC_P60_INT_PIN, 0x3C, 8, 8, 2),
    Field(IDC_P60_MIN_GRANT, 0x3C, 16, 8, 2),
    Field(IDC_P60_MAX_LATENCY, 0x3C, 24, 8, 2),
    Field(IDC_P60_PM_CAP_ID, 0x40, 0, 8, 2),
    Field(IDC_P60_PM_NEXT, 0x40, 8, 8, 2),
    Field(IDC_P60_PM_CAPS, 0x40, 16, 16, 4),
    Whole(IDC_P60_PM_CSR, 0x44),
    Field(IDC_P60_HS_ID, 0x48, 0, 8, 2),
    Field(IDC_P60_HS_NEXT, 0x48, 8, 8, 2),
    // The whole upper half, two digits while bits 31-24 are 0.
    Field(IDC_P60_HS_CSR, 0x48, 16, 16, 2),
    Field(IDC_P60_VPD_ID, 0x4C, 0, 8, 2),
    Field(IDC_P60_VPD_NEXT, 0x4C, 8, 8, 2),
    Field(IDC_P60_VPD_ADDRESS, 0x4C, 16, 16, 4),
    Whole(IDC_P60_VPD_DATA, 0x50),
};

// Every field but the CardBus CIS pointer.
const UINT kPciValidate[] = {
    IDC_P60_VENDOR_ID,   IDC_P60_DEVICE_ID,   IDC_P60_COMMAND,    IDC_P60_STATUS,
    IDC_P60_REVISION,    IDC_P60_CLASS_CODE,  IDC_P60_CACHE_LINE, IDC_P60_LATENCY,
    IDC_P60_HEADER_TYPE, IDC_P60_BIST,        IDC_P60_BAR0,       IDC_P60_BAR1,
    IDC_P60_BAR2,        IDC_P60_BAR3,        IDC_P60_BAR4,       IDC_P60_BAR5,
    IDC_P60_SUB_VENDOR,  IDC_P60_SUBSYSTEM,   IDC_P60_EXP_ROM,    IDC_P60_CAP_PTR,
    IDC_P60_INT_LINE,    IDC_P60_INT_PIN,     IDC_P60_MIN_GRANT,  IDC_P60_MAX_LATENCY,
    IDC_P60_PM_CAP_ID,   IDC_P60_PM_NEXT,     IDC_P60_PM_CAPS,    IDC_P60_PM_CSR,
    IDC_P60_HS_ID,       IDC_P60_HS_NEXT,     IDC_P60_HS_CSR,     IDC_P60_VPD_ID,
    IDC_P60_VPD_NEXT,    IDC_P60_VPD_ADDRESS, IDC_P60_VPD_DATA,
};

// "I/O" only writes into its edit; "Address Decode Enable" also follows its edit.
const CheckPair kPciPairs[] = {{IDC_P60_IO, IDC_P60_BAR1, 0, true},
                               {IDC_P60_ADDR_DECODE, IDC_P60_EXP_ROM, 0}};

const WriteFirst kVpdDataFirst = {0x50, 0x4C};

ApplyDesc PciDesc() {
    ApplyDesc d = {WT_7460_PCI_CONFIG,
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
    d.space = RegSpace::Config;
    d.wire = k7460ConfigWire;
    d.writeFirst = &kVpdDataFirst;
    return d;
}

const ReadBlock kRuntimeBlocks[] = {{0x4C, 12}, {0x44, 4, BlockSource::ConfigDwords}};

// The hidden values are named by the offsets their labels show.
const ApplyReg kRuntimeRegs[] = {
    Whole(IDC_R60_R4C, 0x4C),
    Whole(IDC_R60_R50, 0x50),
    Whole(IDC_R60_R54, 0x54),
    Whole(IDC_R60_HIDDEN1, 0x70, AR_DERIVED),
    Whole(IDC_R60_HIDDEN2, 0x74, AR_DERIVED),
};

DWORD DeriveHidden(const ApplyWindow& w, const ApplyReg& row) {
    DWORD pmcsr = w.Value(0x44);
    return row.offset == 0x70 ? HiddenDataValue(pmcsr) : HiddenScaleValue(pmcsr);
}

ApplyDesc RuntimeDesc() {
    ApplyDesc d = {WT_7460_RUN_TIME,
                   kRuntimeBlocks,
                   CountOf(kRuntimeBlocks),
                   kRuntimeRegs,
                   CountOf(kRuntimeRegs),
                   nullptr,
                   0,
                   "RTR Register Write Error!",
                   "Vek Registers Write Error!",
                   "ERROR: Vek RTR Read Error!"};
    d.derive = DeriveHidden;
    return d;
}

// The byte (or bit pair) index of a data select; -1 for the others.
int HiddenSlot(DWORD pmcsr) {
    switch ((pmcsr >> 9) & 0xF) {
    case 0: return 0;
    case 3: return 1;
    case 4: return 2;
    case 7: return 3;
    default: return -1;
    }
}

} // namespace

const ApplyDesc k7460PciConfig = PciDesc();
const ApplyDesc k7460Runtime = RuntimeDesc();

DWORD HiddenDataValue(DWORD pmcsr) {
    int slot = HiddenSlot(pmcsr);
    return slot < 0 ? 0 : (pmcsr >> 24) << (8 * slot);
}

DWORD HiddenScaleValue(DWORD pmcsr) {
    int slot = HiddenSlot(pmcsr);
    return slot < 0 ? 0 : ((pmcsr >> 13) & 3) << (2 * slot);
}

} // namespace regwin
