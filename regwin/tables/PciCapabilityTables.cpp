#include "PciCapabilityTables.h"

#include "regwin_pciconfig_ids.h"

namespace regwin {

const char* const kIncorrectValueMessage =
    "You've entered an incorrect value, please enter the value again!";

namespace {

const BitField kHotSwapFields[] = {
    {IDC_HS_ENUM_MASK, FieldKind::Check, 1},
    {IDC_HS_LED_ON, FieldKind::Check, 3},
    {IDC_HS_REMOVAL, FieldKind::Check, 6},
    {IDC_HS_INSERTION, FieldKind::Check, 7},
};

const BitField kPmCapabilitiesFields[] = {
    HexField(IDC_PMC_VERSION, 0, 3).WithDigits(1).WithLimit(1).WithTest(FieldTest::Octal),
    {IDC_PMC_PCI_CLOCK, FieldKind::Check, 3},
    {IDC_PMC_AUX_POWER, FieldKind::Indicator, 4},
    {IDC_PMC_SPECIAL_INIT, FieldKind::Check, 5},
    {IDC_PMC_D1, FieldKind::Check, 9},
    {IDC_PMC_D2, FieldKind::Check, 10},
    {IDC_PMC_PME_D0, FieldKind::Check, 11},
    {IDC_PMC_PME_D1, FieldKind::Check, 12},
    {IDC_PMC_PME_D2, FieldKind::Check, 13},
    {IDC_PMC_PME_D3, FieldKind::Check, 14},
};

constexpr uint8_t kOwnRow = FF_RADIO_OWN_GROUP;
constexpr uint8_t kSerialRow = FF_RADIO_OWN_GROUP | FF_INDICATOR_NOSERIAL;

const BitField kPmCtrlStatusFields[] = {
    {IDC_PMCS_D0, FieldKind::Radio, 0, 2, 0, 0, kOwnRow},
    {IDC_PMCS_D1, FieldKind::Radio, 0, 2, 1, 0, kOwnRow},
    {IDC_PMCS_D2, FieldKind::Radio, 0, 2, 2, 0, kOwnRow},
    {IDC_PMCS_D3HOT, FieldKind::Radio, 0, 2, 3, 0, kOwnRow},
    {IDC_PMCS_PME_ENABLE, FieldKind::Check, 8},
    HexField(IDC_PMCS_DATA_SELECT, 9, 4).WithDigits(1).WithLimit(1),
    {IDC_PMCS_SCALE0, FieldKind::Radio, 13, 2, 0, 0, kSerialRow},
    {IDC_PMCS_SCALE1, FieldKind::Radio, 13, 2, 1, 0, kSerialRow},
    {IDC_PMCS_SCALE2, FieldKind::Radio, 13, 2, 2, 0, kSerialRow},
    {IDC_PMCS_SCALE3, FieldKind::Radio, 13, 2, 3, 0, kSerialRow},
    {IDC_PMCS_PME_STATUS, FieldKind::Check, 15},
    HexField(IDC_PMCS_DATA, 24, 8).WithDigits(1).WithLimit(2),
};

template <size_t N> constexpr int Count(const BitField (&)[N]) {
    return int(N);
}

} // namespace

const EditorDesc kHotSwapEditor = {
    kHotSwapFields, Count(kHotSwapFields), HexTest::Silent, 0, nullptr, nullptr, false,
};

const EditorDesc kPmCapabilitiesEditor = {
    kPmCapabilitiesFields,
    Count(kPmCapabilitiesFields),
    HexTest::Message,
    0,
    nullptr,
    nullptr,
    false,
    kIncorrectValueMessage,
};

const EditorDesc kPmCtrlStatusEditor = {
    kPmCtrlStatusFields, Count(kPmCtrlStatusFields), HexTest::Message, 0, nullptr, nullptr, false,
};

} // namespace regwin
