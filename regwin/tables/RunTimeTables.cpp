#include "RunTimeTables.h"

#include "WindowTypes.h"
#include "regwin_dma_runtime_ids.h"

namespace regwin {

namespace {

#define N(a) int(sizeof a / sizeof a[0])

const ReadBlock kRunTimeBlocks[] = {{0x78, 8}, {0x48, 48}};

// Offset labels follow the edits in this order, from the window's first label id.
#define RUN_TIME_REGS(L)                                                                           \
    {IDC_RT_R78, L + 0, 0x78, "(78h)", "(C0h)"}, {IDC_RT_R7C, L + 1, 0x7C, "(7Ch)", "(C4h)"},      \
        {IDC_RT_R48, L + 2, 0x48, "(48h)", "(C8h)"}, {IDC_RT_R4C, L + 3, 0x4C, "(4Ch)", "(CCh)"},  \
        {IDC_RT_R50, L + 4, 0x50, "(50h)", "(D0h)"}, {IDC_RT_R54, L + 5, 0x54, "(54h)", "(D4h)"},  \
        {IDC_RT_R58, L + 6, 0x58, "(58h)", "(D8h)"}, {IDC_RT_R5C, L + 7, 0x5C, "(5Ch)", "(DCh)"},  \
        {IDC_RT_R60, L + 8, 0x60, "(60h)", "(E0h)", 0, 32, RE_CLEARS_FROM_LOCAL},                  \
        {IDC_RT_R64, L + 9, 0x64, "(64h)", "(E4h)", 0, 32, RE_CLEARS_FROM_PCI},                    \
        {IDC_RT_R68, L + 10, 0x68, "(68h)", "(E8h)"},                                              \
        {IDC_RT_R6C, L + 11, 0x6C, "(6Ch)", "(ECh)"},                                              \
        {IDC_RT_R70, L + 12, 0x70, "(70h)", "(F0h)"}, {                                            \
        IDC_RT_R74, L + 13, 0x74, "(74h)", "(F4h)"                                                 \
    }

const RegEdit k7420RunTimeRegs[] = {RUN_TIME_REGS(IDC_RT_7420_O78)};
const RegEdit k7440RunTimeRegs[] = {RUN_TIME_REGS(IDC_RT_7440_O78)};

const UINT kRunTimeValidate[] = {IDC_RT_R78, IDC_RT_R7C, IDC_RT_R48, IDC_RT_R4C, IDC_RT_R50,
                                 IDC_RT_R54, IDC_RT_R58, IDC_RT_R5C, IDC_RT_R60, IDC_RT_R64,
                                 IDC_RT_R68, IDC_RT_R6C, IDC_RT_R70, IDC_RT_R74};

#define INT_CTRL_STATUS_FIELDS                                                                     \
    {IDC_IC_BIT0, FieldKind::Check, 0}, {IDC_IC_BIT1, FieldKind::Check, 1},                        \
        {IDC_IC_BIT2, FieldKind::Check, 2}, {IDC_IC_BIT3, FieldKind::Check, 3},                    \
        {IDC_IC_BIT8, FieldKind::Check, 8}, {IDC_IC_BIT9, FieldKind::Check, 9},                    \
        {IDC_IC_BIT10, FieldKind::Check, 10}, {IDC_IC_BIT11, FieldKind::Check, 11},                \
        {IDC_IC_BIT12, FieldKind::Check, 12}, {IDC_IC_BIT13, FieldKind::Indicator, 13},            \
        {IDC_IC_BIT14, FieldKind::Indicator, 14}, {IDC_IC_BIT15, FieldKind::Indicator, 15},        \
        {IDC_IC_BIT16, FieldKind::Check, 16}, {IDC_IC_BIT17, FieldKind::Check, 17},                \
        {IDC_IC_BIT18, FieldKind::Check, 18}, {IDC_IC_BIT19, FieldKind::Check, 19},                \
        {IDC_IC_BIT20, FieldKind::Indicator, 20}, {IDC_IC_BIT21, FieldKind::Indicator, 21},        \
        {IDC_IC_BIT22, FieldKind::Indicator, 22}, {IDC_IC_BIT23, FieldKind::Indicator, 23},        \
        {IDC_IC_BIT24, FieldKind::IndicatorInverted, 24},                                          \
        {IDC_IC_BIT25, FieldKind::IndicatorInverted, 25},                                          \
        {IDC_IC_BIT26, FieldKind::IndicatorInverted, 26},                                          \
        {IDC_IC_BIT27, FieldKind::IndicatorInverted, 27},                                          \
        {IDC_IC_BIT28, FieldKind::Indicator, 28}, {IDC_IC_BIT29, FieldKind::Indicator, 29},        \
        {IDC_IC_BIT30, FieldKind::Indicator, 30}, {                                                \
        IDC_IC_BIT31, FieldKind::Indicator, 31                                                     \
    }

const BitField k7420IcFields[] = {INT_CTRL_STATUS_FIELDS};
const BitField k7440IcFields[] = {
    INT_CTRL_STATUS_FIELDS,
    {IDC_IC_BIT4, FieldKind::Check, 4},
    {IDC_IC_BIT5, FieldKind::Check, 5},
    {IDC_IC_BIT6, FieldKind::Check, 6},
};

#define EEPROM_PCI_USER_IO_FIELDS                                                                  \
    HexField(IDC_EU_READ_CMD, 0, 4).WithLimit(8), HexField(IDC_EU_WRITE_CMD, 4, 4).WithLimit(8),   \
        HexField(IDC_EU_MEM_READ_CMD, 8, 4).WithLimit(8),                                          \
        HexField(IDC_EU_MEM_WRITE_CMD, 12, 4).WithLimit(8),                                        \
        {IDC_EU_GP_OUTPUT, FieldKind::Check, 16}, {IDC_EU_GP_INPUT, FieldKind::Indicator, 17},     \
        {IDC_EU_EE_CLOCK, FieldKind::Check, 24}, {IDC_EU_EE_CHIP_SELECT, FieldKind::Check, 25},    \
        {IDC_EU_EE_WRITE_BIT, FieldKind::Check, 26},                                               \
        {IDC_EU_EE_READ_BIT, FieldKind::Indicator, 27},                                            \
        {IDC_EU_EE_PRESENT, FieldKind::Indicator, 28}, {IDC_EU_RELOAD, FieldKind::Check, 29}, {    \
        IDC_EU_SOFTWARE_RESET, FieldKind::Check, 30, 1, 0, 0, FF_INDICATOR_SERIAL                  \
    }

const BitField k7420EuFields[] = {
    EEPROM_PCI_USER_IO_FIELDS,
    {IDC_EU_LOCAL_INIT, FieldKind::Check, 31},
};
const BitField k7440EuFields[] = {
    EEPROM_PCI_USER_IO_FIELDS,
    {IDC_EU_USERI, FieldKind::Radio, 18, 1, 1},
    {IDC_EU_LLOCKI, FieldKind::Radio, 18, 1, 0},
    {IDC_EU_USERO, FieldKind::Radio, 19, 1, 1},
    {IDC_EU_LLOCKO, FieldKind::Radio, 19, 1, 0},
};

const char* const kEditorWriteFail = "VekRegisterWrite () FAILED";
const char* const kReadError = "Register Read Error!";

} // namespace

const ImmediateDesc k7420RunTime = {
    WT_7420_RUN_TIME,
    kRunTimeBlocks,
    2,
    k7420RunTimeRegs,
    N(k7420RunTimeRegs),
    kRunTimeValidate,
    N(kRunTimeValidate),
    LabelRule::PciWhenModePci,
    false,
    "ERROR: Unable to writing to VEK Register: %08X",
    kReadError,
    true,
};

const ImmediateDesc k7440RunTime = {
    WT_7440_RUN_TIME,
    kRunTimeBlocks,
    2,
    k7440RunTimeRegs,
    N(k7440RunTimeRegs),
    kRunTimeValidate,
    N(kRunTimeValidate),
    LabelRule::SerialWhenModeSerial,
    false,
    "Writing to VEK Register failed",
    kReadError,
};

const EditorDesc k7420IntCtrlStatus = {
    k7420IcFields, N(k7420IcFields), HexTest::Silent, 0x68, kEditorWriteFail, nullptr, false,
};
const EditorDesc k7440IntCtrlStatus = {
    k7440IcFields, N(k7440IcFields), HexTest::Silent, 0x68, kEditorWriteFail, nullptr, false,
};
const EditorDesc k7420EepromPciUserIo = {
    k7420EuFields, N(k7420EuFields), HexTest::AllThenMessage, 0x6C, kEditorWriteFail, nullptr, true,
};
const EditorDesc k7440EepromPciUserIo = {
    k7440EuFields, N(k7440EuFields), HexTest::MessageUnlessEmpty, 0x6C, kEditorWriteFail, nullptr,
    true,
};

} // namespace regwin
