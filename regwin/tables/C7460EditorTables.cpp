#include "C7460EditorTables.h"

#include "c7460_local_ids.h"

namespace regwin {

namespace {
// A numeric field shown in lower case without leading zeros, taking as many characters as
// its bits need.
constexpr BitField Plain(UINT id, uint8_t lsb, uint8_t width) {
    return HexEdit(id, lsb, width).WithFlags(FF_PLAIN_HEX);
}

// Numeric fields in the order OK tests them.
const BitField kBusRegionFields[] = {
    RadioCode(IDC_BR6_PREFETCH0, 3, 2, 0),
    RadioCode(IDC_BR6_PREFETCH4, 3, 2, 1),
    RadioCode(IDC_BR6_PREFETCH8, 3, 2, 2),
    RadioCode(IDC_BR6_PREFETCH16, 3, 2, 3),
    RadioCode(IDC_BR6_WIDTH8, 22, 2, 0),
    RadioCode(IDC_BR6_WIDTH16, 22, 2, 1),
    RadioCode(IDC_BR6_WIDTH32, 22, 2, 2),
    CheckBit(IDC_BR6_BURST, 0),
    CheckBit(IDC_BR6_READY, 1),
    CheckBit(IDC_BR6_BTERM, 2),
    CheckBit(IDC_BR6_PREFETCH_EN, 5),
    CheckBit(IDC_BR6_BYTE_ORDER, 24),
    CheckBit(IDC_BR6_BIG_ENDIAN, 25),
    Plain(IDC_BR6_NRAD, 6, 5),
    Plain(IDC_BR6_NRDD, 11, 2),
    Plain(IDC_BR6_NXDA, 13, 2),
    Plain(IDC_BR6_NWAD, 15, 5),
    Plain(IDC_BR6_NWDD, 20, 2),
    Plain(IDC_BR6_READ_STROBE, 26, 2),
    Plain(IDC_BR6_WRITE_STROBE, 28, 2),
    Plain(IDC_BR6_WRITE_HOLD, 30, 2),
};

// Any other kind: an empty title.
const EditorTitle kBusRegionTitles[] = {
    {0, "Local Space 0 Bus Region Descriptor", nullptr},
    {1, "Local Space 1 Bus Region Descriptor", nullptr},
    {2, "Local Space 2 Bus Region Descriptor", nullptr},
    {3, "Local Space 3 Bus Region Descriptor", nullptr},
    {4, "Expansion ROM Bus Region Descriptor", nullptr},
};

const BitField kIntCtrlStatusFields[] = {
    CheckBit(IDC_IC6_LINT1_ENABLE, 0),   CheckBit(IDC_IC6_LINT1_POLARITY, 1),
    CheckBit(IDC_IC6_LINT1_STATUS, 2),   CheckBit(IDC_IC6_LINT2_ENABLE, 3),
    CheckBit(IDC_IC6_LINT2_POLARITY, 4), CheckBit(IDC_IC6_LINT2_STATUS, 5),
    CheckBit(IDC_IC6_PCI_INT_ENABLE, 6), CheckBit(IDC_IC6_SOFTWARE_INT, 7),
    CheckBit(IDC_IC6_LINT1_SELECT, 8),   CheckBit(IDC_IC6_LINT2_SELECT, 9),
    CheckBit(IDC_IC6_LINT1_CLEAR, 10),   CheckBit(IDC_IC6_LINT2_CLEAR, 11),
    Plain(IDC_IC6_BOUNDARY, 16, 7),
};

constexpr BitField BarRadio(UINT id, DWORD code, DWORD alt = 0) {
    return RadioCode(id, 12, 2, code, alt).WithFlags(FF_RADIO_KEEP);
}

const BitField kTargetResponseFields[] = {
    CheckBit(IDC_TR6_FIFO_FULL, 6),      CheckBit(IDC_TR6_LGNT_SELECT, 7),
    CheckBit(IDC_TR6_READY_TIMEOUT, 8),  CheckBit(IDC_TR6_TIMEOUT_SELECT, 9),
    RadioCode(IDC_TR6_DELAY0, 10, 2, 0), RadioCode(IDC_TR6_DELAY4, 10, 2, 1),
    RadioCode(IDC_TR6_DELAY8, 10, 2, 2), RadioCode(IDC_TR6_DELAY16, 10, 2, 3),
    BarRadio(IDC_TR6_BAR_BOTH, 0, 3),    BarRadio(IDC_TR6_BAR_MEMORY, 1),
    BarRadio(IDC_TR6_BAR_IO, 2),         CheckBit(IDC_TR6_DELAYED_READ, 14),
    CheckBit(IDC_TR6_READ_FLUSH, 15),    CheckBit(IDC_TR6_READ_NO_FLUSH, 16),
    CheckBit(IDC_TR6_READ_NO_WRITE, 17), CheckBit(IDC_TR6_PCI_WRITE, 18),
    Plain(IDC_TR6_RETRY_DELAY, 19, 4),   CheckBit(IDC_TR6_LOCK_ENABLE, 23),
    CheckBit(IDC_TR6_EE_CLOCK, 24),      CheckBit(IDC_TR6_EE_SELECT, 25),
    CheckBit(IDC_TR6_EE_WRITE, 26),      CheckBit(IDC_TR6_EE_READ, 27),
    CheckBit(IDC_TR6_EE_VALID, 28),      CheckBit(IDC_TR6_RELOAD, 29),
    CheckBit(IDC_TR6_RESET, 30),         CheckBit(IDC_TR6_DISCONNECT, 31),
};

// Pin n: select bit 3n, direction 3n+1, data 3n+2; GPIO8 direction 25 and data 26.
const BitField kGpioCtrlFields[] = {
    CheckBit(IDC_GP6_SELECT0, 0),  CheckBit(IDC_GP6_DIR0, 1),   CheckBit(IDC_GP6_DATA0, 2),
    CheckBit(IDC_GP6_SELECT1, 3),  CheckBit(IDC_GP6_DIR1, 4),   CheckBit(IDC_GP6_DATA1, 5),
    CheckBit(IDC_GP6_SELECT2, 6),  CheckBit(IDC_GP6_DIR2, 7),   CheckBit(IDC_GP6_DATA2, 8),
    CheckBit(IDC_GP6_SELECT3, 9),  CheckBit(IDC_GP6_DIR3, 10),  CheckBit(IDC_GP6_DATA3, 11),
    CheckBit(IDC_GP6_SELECT4, 12), CheckBit(IDC_GP6_DIR4, 13),  CheckBit(IDC_GP6_DATA4, 14),
    CheckBit(IDC_GP6_SELECT5, 15), CheckBit(IDC_GP6_DIR5, 16),  CheckBit(IDC_GP6_DATA5, 17),
    CheckBit(IDC_GP6_SELECT6, 18), CheckBit(IDC_GP6_DIR6, 19),  CheckBit(IDC_GP6_DATA6, 20),
    CheckBit(IDC_GP6_SELECT7, 21), CheckBit(IDC_GP6_DIR7, 22),  CheckBit(IDC_GP6_DATA7, 23),
    CheckBit(IDC_GP6_DIR8, 25),    CheckBit(IDC_GP6_DATA8, 26),
};

const BitField kHiddenReg1Fields[] = {
    Plain(IDC_HR6_D0_CONSUMED, 0, 8),
    Plain(IDC_HR6_D3_CONSUMED, 8, 8),
    Plain(IDC_HR6_D0_DISSIPATED, 16, 8),
    Plain(IDC_HR6_D3_DISSIPATED, 24, 8),
};

const BitField kHiddenReg2Fields[] = {
    Plain(IDC_HR6_SCALE0, 0, 2),
    Plain(IDC_HR6_SCALE3, 2, 2),
    Plain(IDC_HR6_SCALE4, 4, 2),
    Plain(IDC_HR6_SCALE7, 6, 2),
};

// Value-only: OK tests the numeric fields (a message for a non-hex text, an empty one stops
// silently) and composes; nothing is written.
template <int N> constexpr EditorDesc ValueEditor(const BitField (&fields)[N]) {
    return {fields, N, HexTest::MessageUnlessEmpty, 0, nullptr, nullptr, false};
}

template <int N> constexpr EditorDesc DisplayOnly(const BitField (&fields)[N]) {
    EditorDesc d = ValueEditor(fields);
    d.displayOnly = true;
    return d;
}
} // namespace

const EditorDesc k7460BusRegion = {
    kBusRegionFields,
    CountOf(kBusRegionFields),
    HexTest::MessageUnlessEmpty,
    0,
    nullptr,
    nullptr,
    false,
    kBusRegionTitles,
    CountOf(kBusRegionTitles),
};

const EditorDesc k7460IntCtrlStatus = ValueEditor(kIntCtrlStatusFields);
const EditorDesc k7460TargetResponse = ValueEditor(kTargetResponseFields);
const EditorDesc k7460GpioCtrl = ValueEditor(kGpioCtrlFields);
const EditorDesc k7460HiddenReg1 = DisplayOnly(kHiddenReg1Fields);
const EditorDesc k7460HiddenReg2 = DisplayOnly(kHiddenReg2Fields);

} // namespace regwin
