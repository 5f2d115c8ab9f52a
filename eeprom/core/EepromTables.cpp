#include "EepromTables.h"

#include "WindowTypes.h"
#include "eeprom_ids.h"

namespace eeprom {

namespace {

using P = FieldPart;

// 34 values; the words at 06h and 10h are not shown and are written as 0.
const EepromField k7460Fields[] = {
    {IDC_E7460_DEVICE_ID, IDC_E7460_DEVICE_ID_AT, 0x00, P::HiHalf, 4, "(00h)", "(02h)"},
    {IDC_E7460_VENDOR_ID, IDC_E7460_VENDOR_ID_AT, 0x00, P::LoHalf, 4, "(02h)", "(00h)"},
    {IDC_E7460_STATUS, IDC_E7460_STATUS_AT, 0x04, P::HiHalf, 4, "(04h)", "(06h)"},
    {IDC_E7460_CLASS, IDC_E7460_CLASS_AT, 0x08, P::Value, 8, "(08h)", "(08h)"},
    {IDC_E7460_SUBSYS_ID, IDC_E7460_SUBSYS_ID_AT, 0x0C, P::HiHalf, 4, "(0Ch)", "(2Eh)"},
    {IDC_E7460_SUBSYS_VEN, IDC_E7460_SUBSYS_VEN_AT, 0x0C, P::LoHalf, 4, "(0Eh)", "(2Ch)"},
    {IDC_E7460_CAP_PTR, IDC_E7460_CAP_PTR_AT, 0x10, P::LoHalf, 4, "(12h)", "(34h)"},
    {IDC_E7460_INT_LINE, IDC_E7460_INT_LINE_AT, 0x14, P::Value, 8, "(14h)", "(3Ch)"},
    {IDC_E7460_PM_CAP, IDC_E7460_PM_CAP_AT, 0x18, P::Value, 8, "(18h)", "(40h)"},
    {IDC_E7460_PM_CS, IDC_E7460_PM_CS_AT, 0x1C, P::Value, 8, "(1Ch)", "(44h)"},
    {IDC_E7460_HOT_SWAP, IDC_E7460_HOT_SWAP_AT, 0x20, P::Value, 8, "(20h)", "(48h)"},
    {IDC_E7460_VPD, IDC_E7460_VPD_AT, 0x24, P::Value, 8, "(24h)", "(4Ch)"},
    {IDC_E7460_RANGE_S0, IDC_E7460_RANGE_S0_AT, 0x28, P::Value, 8, "(28h)", "(00h)"},
    {IDC_E7460_RANGE_S1, IDC_E7460_RANGE_S1_AT, 0x2C, P::Value, 8, "(2Ch)", "(04h)"},
    {IDC_E7460_RANGE_S2, IDC_E7460_RANGE_S2_AT, 0x30, P::Value, 8, "(30h)", "(08h)"},
    {IDC_E7460_RANGE_S3, IDC_E7460_RANGE_S3_AT, 0x34, P::Value, 8, "(34h)", "(0Ch)"},
    {IDC_E7460_RANGE_ROM, IDC_E7460_RANGE_ROM_AT, 0x38, P::Value, 8, "(38h)", "(10h)"},
    {IDC_E7460_REMAP_S0, IDC_E7460_REMAP_S0_AT, 0x3C, P::Value, 8, "(3Ch)", "(14h)"},
    {IDC_E7460_REMAP_S1, IDC_E7460_REMAP_S1_AT, 0x40, P::Value, 8, "(40h)", "(18h)"},
    {IDC_E7460_REMAP_S2, IDC_E7460_REMAP_S2_AT, 0x44, P::Value, 8, "(44h)", "(1Ch)"},
    {IDC_E7460_REMAP_S3, IDC_E7460_REMAP_S3_AT, 0x48, P::Value, 8, "(48h)", "(20h)"},
    {IDC_E7460_REMAP_ROM, IDC_E7460_REMAP_ROM_AT, 0x4C, P::Value, 8, "(4Ch)", "(24h)"},
    {IDC_E7460_DESC_S0, IDC_E7460_DESC_S0_AT, 0x50, P::Value, 8, "(50h)", "(28h)"},
    {IDC_E7460_DESC_S1, IDC_E7460_DESC_S1_AT, 0x54, P::Value, 8, "(54h)", "(2Ch)"},
    {IDC_E7460_DESC_S2, IDC_E7460_DESC_S2_AT, 0x58, P::Value, 8, "(58h)", "(30h)"},
    {IDC_E7460_DESC_S3, IDC_E7460_DESC_S3_AT, 0x5C, P::Value, 8, "(5Ch)", "(34h)"},
    {IDC_E7460_DESC_ROM, IDC_E7460_DESC_ROM_AT, 0x60, P::Value, 8, "(60h)", "(38h)"},
    {IDC_E7460_CS_0, IDC_E7460_CS_0_AT, 0x64, P::Value, 8, "(64h)", "(3Ch)"},
    {IDC_E7460_CS_1, IDC_E7460_CS_1_AT, 0x68, P::Value, 8, "(68h)", "(40h)"},
    {IDC_E7460_CS_2, IDC_E7460_CS_2_AT, 0x6C, P::Value, 8, "(6Ch)", "(44h)"},
    {IDC_E7460_CS_3, IDC_E7460_CS_3_AT, 0x70, P::Value, 8, "(70h)", "(48h)"},
    {IDC_E7460_CS_INTR, IDC_E7460_CS_INTR_AT, 0x74, P::Value, 8, "(74h)", "(4Ch)"},
    {IDC_E7460_INIT_CTRL, IDC_E7460_INIT_CTRL_AT, 0x78, P::Value, 8, "(78h)", "(50h)"},
    {IDC_E7460_IO, IDC_E7460_IO_AT, 0x7C, P::Value, 8, "(7Ch)", "(54h)"},
    {IDC_E7460_HIDDEN1, IDC_E7460_HIDDEN1_AT, 0x80, P::Value, 8, "(80h)", "(70h)"},
    {IDC_E7460_HIDDEN2, IDC_E7460_HIDDEN2_AT, 0x84, P::Value, 8, "(84h)", "(74h)"},
};

const UINT k7460Order[] = {
    IDC_E7460_DEVICE_ID, IDC_E7460_VENDOR_ID,  IDC_E7460_STATUS,   IDC_E7460_CLASS,
    IDC_E7460_SUBSYS_ID, IDC_E7460_SUBSYS_VEN, IDC_E7460_CAP_PTR,  IDC_E7460_INT_LINE,
    IDC_E7460_PM_CAP,    IDC_E7460_PM_CS,      IDC_E7460_HOT_SWAP, IDC_E7460_VPD,
    IDC_E7460_RANGE_S0,  IDC_E7460_RANGE_S1,   IDC_E7460_RANGE_S2, IDC_E7460_RANGE_S3,
    IDC_E7460_RANGE_ROM, IDC_E7460_REMAP_S0,   IDC_E7460_REMAP_S1, IDC_E7460_REMAP_S2,
    IDC_E7460_REMAP_S3,  IDC_E7460_REMAP_ROM,  IDC_E7460_DESC_S0,  IDC_E7460_DESC_S1,
    IDC_E7460_DESC_S2,   IDC_E7460_DESC_S3,    IDC_E7460_DESC_ROM, IDC_E7460_CS_0,
    IDC_E7460_CS_1,      IDC_E7460_CS_2,       IDC_E7460_CS_3,     IDC_E7460_CS_INTR,
    IDC_E7460_INIT_CTRL, IDC_E7460_IO,         IDC_E7460_HIDDEN1,  IDC_E7460_HIDDEN2,
};

} // namespace

const EepromEditorDesc k7460Eeprom = {
    kEepromChip7460,
    WT_7460_EEPROM,
    "EEPROM File Utility - 7460",
    k7460Fields,
    int(sizeof k7460Fields / sizeof *k7460Fields),
    k7460Order,
    int(sizeof k7460Order / sizeof *k7460Order),
    IDC_E7460_SHOW_EEPROM,
    IDC_E7460_SHOW_MAPPING,
    false,
    IDC_E7460_TYPE,
    {IDC_E7460_WRITE, IDC_E7460_OK},
    IDC_E7460_OK,
    IDC_E7460_CANCEL,
    IDC_E7460_WRITE,
    IDC_E7460_LOAD,
    IDC_E7460_SAVE,
    false,
};

} // namespace eeprom
