#include "PciConfigTables.h"

#include "ConfigSpaceTables.h"
#include "WindowTypes.h"
#include "regwin_pciconfig_ids.h"

namespace regwin {

namespace {

const ReadBlock kConfigBlock[] = {{0x00, 4 * kConfigDwords}};

// A split field of a configuration dword, with a fixed (template) offset label.
constexpr RegEdit Field(UINT edit, uint16_t offset, uint8_t lsb, uint8_t width, uint8_t flags = 0) {
    return {edit, 0, offset, nullptr, nullptr, lsb, width, flags};
}
// A capability field with its offset labels over PCI and over the serial link.
constexpr RegEdit Cap(UINT edit, UINT label, uint16_t offset, const char* pci, const char* serial,
                      uint8_t lsb, uint8_t width) {
    return {edit, label, offset, pci, serial, lsb, width};
}
constexpr uint8_t kShownOnly = RE_READ_ONLY | RE_NO_LIMIT;

#define PCI_HEADER_FIELDS(intLineFlags)                                                            \
    Field(IDC_PCI_VENDOR_ID, 0x00, 0, 16), Field(IDC_PCI_DEVICE_ID, 0x00, 16, 16),                 \
        Field(IDC_PCI_COMMAND, 0x04, 0, 16), Field(IDC_PCI_STATUS, 0x04, 16, 16),                  \
        Field(IDC_PCI_REVISION, 0x08, 0, 8), Field(IDC_PCI_CLASS_CODE, 0x08, 8, 24),               \
        Field(IDC_PCI_CACHE_LINE, 0x0C, 0, 8), Field(IDC_PCI_LATENCY, 0x0C, 8, 8),                 \
        Field(IDC_PCI_HEADER_TYPE, 0x0C, 16, 8), Field(IDC_PCI_BIST_BYTE, 0x0C, 24, 8),            \
        Field(IDC_PCI_BAR0, 0x10, 0, 32), Field(IDC_PCI_BAR1, 0x14, 0, 32),                        \
        Field(IDC_PCI_BAR2, 0x18, 0, 32), Field(IDC_PCI_BAR3, 0x1C, 0, 32),                        \
        Field(IDC_PCI_BAR4, 0x20, 0, 32, kShownOnly),                                              \
        Field(IDC_PCI_BAR5, 0x24, 0, 32, kShownOnly), Field(IDC_PCI_CIS, 0x28, 0, 32, kShownOnly), \
        Field(IDC_PCI_SUB_VENDOR, 0x2C, 0, 16), Field(IDC_PCI_SUBSYSTEM, 0x2C, 16, 16),            \
        Field(IDC_PCI_EXP_ROM, 0x30, 0, 32), Field(IDC_PCI_INT_LINE, 0x3C, 0, 8, intLineFlags),    \
        Field(IDC_PCI_INT_PIN, 0x3C, 8, 8), Field(IDC_PCI_MIN_GRANT, 0x3C, 16, 8),                 \
        Field(IDC_PCI_MAX_LATENCY, 0x3C, 24, 8)

// The 7420's "Interrupt Line" writes also when the focus has left the program.
const RegEdit k7420Fields[] = {PCI_HEADER_FIELDS(RE_WRITE_WHEN_OUTSIDE)};

constexpr RegEdit WholeShown(RegEdit r, uint8_t digits, uint8_t limit) {
    r.showWidth = 32;
    r.showDigits = digits;
    r.limit = limit;
    return r;
}

const RegEdit k7440Fields[] = {
    PCI_HEADER_FIELDS(0),
    // 34h: the whole dword shown, its low byte written.
    WholeShown(Field(IDC_PCI_CAP_PTR, 0x34, 0, 8), 8, 8),
    Cap(IDC_PCI_PM_CAP_ID, IDC_PCI_O40, 0x40, "(40h)", "(180h)", 0, 8),
    Cap(IDC_PCI_PM_NEXT, IDC_PCI_O41, 0x40, "(41h)", "(181h)", 8, 8),
    Cap(IDC_PCI_PM_CAPS, IDC_PCI_O42, 0x40, "(42h)", "(182h)", 16, 16),
    // 44h: the whole dword shown "%04lX" in eight characters, bits 15:0 written.
    WholeShown(Cap(IDC_PCI_PM_CSR, IDC_PCI_O44, 0x44, "(44h)", "(184h)", 0, 16), 4, 8),
    Cap(IDC_PCI_HS_ID, IDC_PCI_O48, 0x48, "(48h)", "(188h)", 0, 8),
    Cap(IDC_PCI_HS_NEXT, IDC_PCI_O49, 0x48, "(49h)", "(189h)", 8, 8),
    Cap(IDC_PCI_HS_CSR, IDC_PCI_O4A, 0x48, "(4Ah)", "(18Ah)", 16, 8),
    Cap(IDC_PCI_VPD_ID, IDC_PCI_O4C, 0x4C, "(4Ch)", "(18Ch)", 0, 8),
    Cap(IDC_PCI_VPD_NEXT, IDC_PCI_O4D, 0x4C, "(4Dh)", "(18Dh)", 8, 8),
    Cap(IDC_PCI_VPD_ADDRESS, IDC_PCI_O4E, 0x4C, "(4Eh)", "(18Eh)", 16, 15),
    Cap(IDC_PCI_VPD_DATA, IDC_PCI_O50, 0x50, "(50h)", "(190h)", 0, 32),
};

#undef PCI_HEADER_FIELDS

// Every edit is validated, in table order.
template <size_t N> struct EditIds {
    UINT ids[N];
    explicit EditIds(const RegEdit (&fields)[N]) : ids() {
        for (size_t i = 0; i < N; ++i)
            ids[i] = fields[i].edit;
    }
};
const EditIds<sizeof k7420Fields / sizeof k7420Fields[0]> k7420Validate(k7420Fields);
const EditIds<sizeof k7440Fields / sizeof k7440Fields[0]> k7440Validate(k7440Fields);

const BarMarkIds kBarMarks[] = {
    {IDC_PCI_BAR0_IO, IDC_PCI_BAR0_32, IDC_PCI_BAR0_1MB, IDC_PCI_BAR0_64, IDC_PCI_BAR0_PF},
    {IDC_PCI_BAR1_IO, IDC_PCI_BAR1_32, IDC_PCI_BAR1_1MB, IDC_PCI_BAR1_64, IDC_PCI_BAR1_PF},
    {IDC_PCI_BAR2_IO, IDC_PCI_BAR2_32, IDC_PCI_BAR2_1MB, IDC_PCI_BAR2_64, IDC_PCI_BAR2_PF},
    {IDC_PCI_BAR3_IO, IDC_PCI_BAR3_32, IDC_PCI_BAR3_1MB, IDC_PCI_BAR3_64, IDC_PCI_BAR3_PF},
    {IDC_PCI_BAR4_IO, IDC_PCI_BAR4_32, IDC_PCI_BAR4_1MB, IDC_PCI_BAR4_64, IDC_PCI_BAR4_PF},
    {IDC_PCI_BAR5_IO, IDC_PCI_BAR5_32, IDC_PCI_BAR5_1MB, IDC_PCI_BAR5_64, IDC_PCI_BAR5_PF},
};

template <class T, size_t N> constexpr int Count(const T (&)[N]) {
    return int(N);
}

ImmediateDesc ConfigDesc(int type, const RegEdit* fields, int count, const UINT* validate,
                         const char* writeFail, const char* okReadFail, const WireRules& wire) {
    ImmediateDesc d = {type,  kConfigBlock, 1,         fields,
                       count, validate,     count,     LabelRule::SerialWhenModeSerial,
                       false, writeFail,    okReadFail};
    d.configSpace = true;
    d.wire = wire;
    d.wholeHexWrites = true;
    d.restoreOnFail = false;
    return d;
}

} // namespace

const PciConfigDesc k7420PciConfig = {
    ConfigDesc(WT_7420_PCI_CONFIG, k7420Fields, Count(k7420Fields), k7420Validate.ids,
               "ERROR: Unable to write to PCI register", "Register Read Error!", k7420ConfigWire),
    kBarMarks,
    6,
    IDC_PCI_BIST,
    IDC_PCI_BIST_BYTE,
    false,
    IDC_PCI_ADDR_DECODE,
    IDC_PCI_EXP_ROM,
    2,
};

const PciConfigDesc k7440PciConfig = {
    ConfigDesc(WT_7440_PCI_CONFIG, k7440Fields, Count(k7440Fields), k7440Validate.ids,
               "ERROR: Unable to write to register.", "Register Read Error", k7440ConfigWire),
    kBarMarks,
    6,
    IDC_PCI_BIST,
    IDC_PCI_BIST_BYTE,
    true,
    IDC_PCI_ADDR_DECODE,
    IDC_PCI_EXP_ROM,
    1,
};

} // namespace regwin
