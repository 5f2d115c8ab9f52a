// The 7420 and 7440 editors: one 88-byte layout in EEPROM word order, two sets of labels.
#include <array>

#include "EepromTables.h"
#include "WindowTypes.h"
#include "eeprom_ids.h"

namespace eeprom {

namespace {

using P = FieldPart;
constexpr int kBridgeFieldCount = 28;

// The 7440 labels edit 1026 (the high byte of word 4) "Max Latency", the 7420 "Min Grant ", and
// the offset statics follow the labels. The field at 54h differs by chip.
constexpr std::array<EepromField, kBridgeFieldCount> BridgeFields(bool is7440) {
    const char* hiByteAt = is7440 ? "(08h)" : "(09h)";
    const char* hiByteMap = is7440 ? "(3Fh)" : "(3Eh)";
    const char* loByteAt = is7440 ? "(09h)" : "(08h)";
    const char* loByteMap = is7440 ? "(3Eh)" : "(3Fh)";
    return {{
        {IDC_EBR_DEVICE_ID, IDC_EBR_DEVICE_ID_AT, 0x00, P::Word, 4, "(00h)", "(02h)"},
        {IDC_EBR_VENDOR_ID, IDC_EBR_VENDOR_ID_AT, 0x02, P::Word, 4, "(02h)", "(00h)"},
        {IDC_EBR_CLASS, IDC_EBR_CLASS_AT, 0x04, P::ClassCode, 6, "(04h)", "(09h)"},
        {IDC_EBR_REVISION, IDC_EBR_REVISION_AT, 0x06, P::WordLo, 2, "(07h)", "(08h)"},
        {IDC_EBR_WORD4_HI, IDC_EBR_WORD4_HI_AT, 0x08, P::WordHi, 2, hiByteAt, hiByteMap},
        {IDC_EBR_WORD4_LO, IDC_EBR_WORD4_LO_AT, 0x08, P::WordLo, 2, loByteAt, loByteMap},
        {IDC_EBR_INT_LINE, IDC_EBR_INT_LINE_AT, 0x0A, P::WordLo, 2, "(0Bh)", "(3Ch)"},
        {IDC_EBR_INT_PIN, IDC_EBR_INT_PIN_AT, 0x0A, P::WordHi, 2, "(0Ah)", "(3Dh)"},
        {IDC_EBR_MAILBOX0, IDC_EBR_MAILBOX0_AT, 0x0C, P::Value, 8, "(0Ch)", "(78h)"},
        {IDC_EBR_MAILBOX1, IDC_EBR_MAILBOX1_AT, 0x10, P::Value, 8, "(10h)", "(7Ch)"},
        {IDC_EBR_RANGE_S0, IDC_EBR_RANGE_S0_AT, 0x14, P::Value, 8, "(14h)", "(00h)"},
        {IDC_EBR_REMAP_S0, IDC_EBR_REMAP_S0_AT, 0x18, P::Value, 8, "(18h)", "(04h)"},
        {IDC_EBR_ARB, IDC_EBR_ARB_AT, 0x1C, P::Value, 8, "(1Ch)", "(08h)"},
        {IDC_EBR_ENDIAN, IDC_EBR_ENDIAN_AT, 0x20, P::Value, 8, "(20h)", "(0Ch)"},
        {IDC_EBR_RANGE_ROM, IDC_EBR_RANGE_ROM_AT, 0x24, P::Value, 8, "(24h)", "(10h)"},
        {IDC_EBR_REMAP_ROM, IDC_EBR_REMAP_ROM_AT, 0x28, P::Value, 8, "(28h)", "(14h)"},
        {IDC_EBR_DESC_S0, IDC_EBR_DESC_S0_AT, 0x2C, P::Value, 8, "(2Ch)", "(18h)"},
        {IDC_EBR_DM_RANGE, IDC_EBR_DM_RANGE_AT, 0x30, P::Value, 8, "(30h)", "(1Ch)"},
        {IDC_EBR_DM_MEM_BASE, IDC_EBR_DM_MEM_BASE_AT, 0x34, P::Value, 8, "(34h)", "(20h)"},
        {IDC_EBR_DM_IO_BASE, IDC_EBR_DM_IO_BASE_AT, 0x38, P::Value, 8, "(38h)", "(24h)"},
        {IDC_EBR_DM_REMAP, IDC_EBR_DM_REMAP_AT, 0x3C, P::Value, 8, "(3Ch)", "(28h)"},
        {IDC_EBR_DM_CONFIG, IDC_EBR_DM_CONFIG_AT, 0x40, P::Value, 8, "(40h)", "(2Ch)"},
        {IDC_EBR_SUB_DEVICE, IDC_EBR_SUB_DEVICE_AT, 0x44, P::Word, 4, "(44h)", "(2Eh)"},
        {IDC_EBR_SUB_VENDOR, IDC_EBR_SUB_VENDOR_AT, 0x46, P::Word, 4, "(46h)", "(2Ch)"},
        {IDC_EBR_RANGE_S1, IDC_EBR_RANGE_S1_AT, 0x48, P::Value, 8, "(48h)", "(F0h)"},
        {IDC_EBR_REMAP_S1, IDC_EBR_REMAP_S1_AT, 0x4C, P::Value, 8, "(4Ch)", "(F4h)"},
        {IDC_EBR_DESC_S1, IDC_EBR_DESC_S1_AT, 0x50, P::Value, 8, "(50h)", "(F8h)"},
        is7440 ? EepromField{IDC_E7440_HOT_SWAP, IDC_E7440_HOT_SWAP_AT, 0x54, P::Value, 8, "(54h)",
                             "(48h)"}
               : EepromField{IDC_E7420_ROM_BASE, IDC_E7420_ROM_BASE_AT, 0x54, P::Value, 8, "(54h)",
                             "(30h)"},
    }};
}

constexpr std::array<UINT, kBridgeFieldCount> BridgeOrder(UINT last) {
    return {{IDC_EBR_DEVICE_ID, IDC_EBR_VENDOR_ID, IDC_EBR_CLASS,       IDC_EBR_REVISION,
             IDC_EBR_WORD4_HI,  IDC_EBR_WORD4_LO,  IDC_EBR_INT_LINE,    IDC_EBR_INT_PIN,
             IDC_EBR_MAILBOX0,  IDC_EBR_MAILBOX1,  IDC_EBR_RANGE_S0,    IDC_EBR_REMAP_S0,
             IDC_EBR_ARB,       IDC_EBR_ENDIAN,    IDC_EBR_RANGE_ROM,   IDC_EBR_REMAP_ROM,
             IDC_EBR_DESC_S0,   IDC_EBR_DM_RANGE,  IDC_EBR_DM_MEM_BASE, IDC_EBR_DM_IO_BASE,
             IDC_EBR_DM_REMAP,  IDC_EBR_DM_CONFIG, IDC_EBR_SUB_DEVICE,  IDC_EBR_SUB_VENDOR,
             IDC_EBR_RANGE_S1,  IDC_EBR_REMAP_S1,  IDC_EBR_DESC_S1,     last}};
}

constexpr auto k7420Fields = BridgeFields(false);
constexpr auto k7440Fields = BridgeFields(true);
constexpr auto k7420Order = BridgeOrder(IDC_E7420_ROM_BASE);
constexpr auto k7440Order = BridgeOrder(IDC_E7440_HOT_SWAP);

using S = SubEditor;

const EepromSubEditorRow k7420SubEditors[] = {
    {IDC_E7420_TO_ARB, IDC_EBR_ARB, S::ModeArb7420},
    {IDC_E7420_TO_ENDIAN, IDC_EBR_ENDIAN, S::EndianDesc},
    {IDC_E7420_TO_DESC_S0, IDC_EBR_DESC_S0, S::Region0Desc},
    {IDC_E7420_TO_DM_REMAP, IDC_EBR_DM_REMAP, S::DmRemap},
    {IDC_E7420_TO_DM_CONFIG, IDC_EBR_DM_CONFIG, S::DmConfig},
    {IDC_E7420_TO_DESC_S1, IDC_EBR_DESC_S1, S::Region1Desc},
};

const EepromSubEditorRow k7440SubEditors[] = {
    {IDC_E7440_TO_ARB, IDC_EBR_ARB, S::ModeArb7440},
    {IDC_E7440_TO_ENDIAN, IDC_EBR_ENDIAN, S::EndianMisc7440},
    {IDC_E7440_TO_DESC_S0, IDC_EBR_DESC_S0, S::Region0Desc},
    {IDC_E7440_TO_DM_REMAP, IDC_EBR_DM_REMAP, S::DmRemap},
    {IDC_E7440_TO_DM_CONFIG, IDC_EBR_DM_CONFIG, S::DmConfig},
    {IDC_E7440_TO_DESC_S1, IDC_EBR_DESC_S1, S::Region1Desc},
};

} // namespace

const EepromEditorDesc k7420Eeprom = {
    kEepromChip7420,
    WT_7420_EEPROM,
    "EEPROM File Utility - 7420",
    k7420Fields.data(),
    kBridgeFieldCount,
    k7420Order.data(),
    kBridgeFieldCount,
    IDC_EBR_SHOW_EEPROM,
    IDC_EBR_SHOW_MAPPING,
    true,
    IDC_EBR_TYPE,
    {IDC_EBR_WRITE, IDC_EBR_REFRESH},
    0,
    IDC_EBR_CLOSE,
    IDC_EBR_WRITE,
    IDC_E7420_LOAD,
    IDC_E7420_SAVE,
    true,
    0,
    0,
    0,
    IDC_EBR_REFRESH,
    k7420SubEditors,
    regwin::CountOf(k7420SubEditors),
    ReadFailure::Plain,
};

const EepromEditorDesc k7440Eeprom = {
    kEepromChip7440,
    WT_7440_EEPROM,
    "EEPROM File Utility - 7440",
    k7440Fields.data(),
    kBridgeFieldCount,
    k7440Order.data(),
    kBridgeFieldCount,
    IDC_EBR_SHOW_EEPROM,
    IDC_EBR_SHOW_MAPPING,
    true,
    IDC_EBR_TYPE,
    {IDC_EBR_WRITE, IDC_EBR_REFRESH},
    0,
    IDC_EBR_CLOSE,
    IDC_EBR_WRITE,
    IDC_E7440_LOAD,
    IDC_E7440_SAVE,
    true,
    0,
    0,
    0,
    IDC_EBR_REFRESH,
    k7440SubEditors,
    regwin::CountOf(k7440SubEditors),
    ReadFailure::ByRevision7440,
};

} // namespace eeprom
