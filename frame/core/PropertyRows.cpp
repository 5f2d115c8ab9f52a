#include "PropertyRows.h"

#include <cstdlib>
#include <cstring>

namespace proprows {

namespace {

const RowValue kEeprom[] = {{"(None)", EepromUnsupported}, {"NM93CS46", Eeprom93CS46},
                            {"NM93CS56", Eeprom93CS56},    {"NM93CS66", Eeprom93CS66},
                            {"X24012", EepromX24012},      {"X24022", EepromX24022},
                            {"X24162", EepromX24162}};
const RowValue kFlash[] = {{"(None)", FLASH_NONE},
                           {"(Unsupported)", FLASH_UNSUPPORTED},
                           {"AMD AM29F040", FLASH_AM29F040},
                           {"AMD AM29LV040B", FLASH_AM29LV040B},
                           {"Atmel AT49LV040", FLASH_AT49LV040},
                           {"MBM29LV160", FLASH_MBM29LV160}};
const RowValue kAccess[] = {{"(None)", FLASH_ACCESS_NONE},
                            {"IOP (Uses Protocol)", FLASH_ACCESS_IOP},
                            {"Host (PCI Direct)", FLASH_ACCESS_HOST}};
const RowValue kImage[] = {{"(None)", IMAGE_NONE},
                           {"Binary", IMAGE_BINARY},
                           {"COFF", IMAGE_COFF},
                           {"ELF", IMAGE_ELF},
                           {"S-Record", IMAGE_SRECORD}};

const char* const kBoardTexts[kBoardRowCount] = {"(None)",
                                                 "Custom Design (OEM)",
                                                 "PCI 7460 TVB",
                                                 "Compact PCI 7460 TVB",
                                                 "PCI IOP730 TVB",
                                                 "PCI 7440 TVB-860",
                                                 "Compact PCI 7440 TVB-860",
                                                 "PCI 7440TVB LITE",
                                                 "PCI 7420 TVB-401B",
                                                 "PCI 7420 TVB-860",
                                                 "PCI 7420 TVB-SH3",
                                                 "PCI 7420 TVB-RC32364",
                                                 "PCI 7470 TVB"};
const int kBoardChips[kBoardRowCount] = {
    CHIP_UNKNOWN, CHIP_UNKNOWN, CHIP_7460, CHIP_7460, CHIP_IOP730, CHIP_7440,   CHIP_7440,
    CHIP_7440,    CHIP_7420,    CHIP_7420, CHIP_7420, CHIP_7420,   CHIP_UNKNOWN};

int StoredOrKept(const RowTable& t, int row, int stored) {
    return t.ValueOf(row, stored);
}

} // namespace

const RowTable kEepromRows{kEeprom, 7};
const RowTable kFlashRows{kFlash, 6};
const RowTable kFlashAccessRows{kAccess, 3};
const RowTable kImageRows{kImage, 5};

int RowTable::RowOf(int value) const {
    for (int i = 0; i < count; ++i)
        if (rows[i].value == value) return i;
    return -1;
}

int RowTable::ValueOf(int row, int fallback) const {
    return row >= 0 && row < count ? rows[row].value : fallback;
}

const char* BoardRowText(int row) {
    return row >= 0 && row < kBoardRowCount ? kBoardTexts[row] : "";
}

int BoardRowOf(int boardType) {
    return boardType >= 0 && boardType < kBoardRowCount ? boardType : -1;
}

int ChipOfBoardRow(int row) {
    return row >= 0 && row < kBoardRowCount ? kBoardChips[row] : CHIP_UNKNOWN;
}

DeviceRows RowsOfDevice(const DevicePropertiesData& d) {
    DeviceRows r;
    r.board = BoardRowOf(int(d.m_nBoardType));
    r.eeprom = kEepromRows.RowOf(int(d.m_nEepromType));
    r.flash = kFlashRows.RowOf(int(d.m_nFlashDevice));
    r.flashAccess = kFlashAccessRows.RowOf(int(d.m_nFlashAccess));
    r.ramFormat = kImageRows.RowOf(d.m_wRamImageFormat);
    r.romFormat = kImageRows.RowOf(d.m_wRomImageFormat);
    return r;
}

void StoreDeviceRows(const DeviceRows& r, DevicePropertiesData& d) {
    if (r.board >= 0 && r.board < kBoardRowCount) {
        d.m_nBoardType = uint32_t(r.board);
        d.m_nChipType = uint32_t(ChipOfBoardRow(r.board));
    }
    d.m_nEepromType = uint32_t(StoredOrKept(kEepromRows, r.eeprom, int(d.m_nEepromType)));
    d.m_nFlashDevice = uint32_t(StoredOrKept(kFlashRows, r.flash, int(d.m_nFlashDevice)));
    d.m_nFlashAccess =
        uint32_t(StoredOrKept(kFlashAccessRows, r.flashAccess, int(d.m_nFlashAccess)));
    d.m_wRamImageFormat = uint16_t(StoredOrKept(kImageRows, r.ramFormat, d.m_wRamImageFormat));
    d.m_wRomImageFormat = uint16_t(StoredOrKept(kImageRows, r.romFormat, d.m_wRomImageFormat));
}

CString DeviceRowText(DWORD vendorId, DWORD deviceId) {
    CString s;
    s.Format("%04X %04X", unsigned(vendorId), unsigned(deviceId));
    return s;
}

void ParseDeviceRow(const char* text, uint32_t* vendorId, uint32_t* deviceId) {
    while (*text == ' ' || *text == '\t')
        ++text;
    const size_t n = std::strlen(text);
    if (n < 4) return;
    char part[5] = {};
    DWORD value = 0;
    std::memcpy(part, text, 4);
    if (HexTextToValue(part, 16, &value)) *vendorId = uint32_t(value);
    std::memcpy(part, text + n - 4, 4);
    if (HexTextToValue(part, 16, &value)) *deviceId = uint32_t(value);
}

void SeedFromFound(const CDevicePropertiesList& found, CDevicePropertiesList& props) {
    if (!props.IsEmpty()) return;
    bool first = true;
    DWORD lastVendor = 0, lastDevice = 0;
    for (auto pos = found.GetHeadPosition(); pos;) {
        const CDeviceProperties& d = found.GetNext(pos);
        if (!first && d.m_dwVendorId == lastVendor && d.m_dwDeviceId == lastDevice) continue;
        props.AddTail(d);
        first = false;
        lastVendor = d.m_dwVendorId;
        lastDevice = d.m_dwDeviceId;
    }
}

int FindEntry(const CDevicePropertiesList& props, DWORD vendorId, DWORD deviceId) {
    int i = 0;
    for (auto pos = props.GetHeadPosition(); pos; ++i) {
        const CDeviceProperties& d = props.GetNext(pos);
        if (d.m_dwVendorId == vendorId && d.m_dwDeviceId == deviceId) return i;
    }
    return -1;
}

int EntryOfDevice(const CDevicePropertiesList& props, const DevicePropertiesData& device) {
    const int i = FindEntry(props, device.m_dwVendorId, device.m_dwDeviceId);
    return i < 0 ? 0 : i;
}

const char* const kSerialPortRows[4] = {"COM 1", "COM 2", "COM 3", "COM 4"};
const char* const kSerialBaudRows[5] = {"9600", "19200", "38400", "57600", "115200"};
const char* const kSerialDataBitsRows[5] = {"4", "5", "6", "7", "8"};
const char* const kSerialParityRows[3] = {"Even", "Odd", "None"};
const char* const kSerialStopBitsRows[3] = {"1", "1.5", "2"};
const char* const kSerialFlowRows[3] = {"Xon / Xoff", "Hardware", "None"};

namespace {
int AtMostTwo(int v) {
    return v < 0 || v > 2 ? 2 : v;
}
} // namespace

SerialRows SerialRowsOf(const SerialSettings& s) {
    SerialRows r;
    r.port = s.nComPort == 1 ? 0 : s.nComPort == 3 ? 2 : s.nComPort == 4 ? 3 : 1;
    switch (s.nBaudRate) {
    case 9600: r.baud = 0; break;
    case 19200: r.baud = 1; break;
    case 57600: r.baud = 3; break;
    case 115200: r.baud = 4; break;
    default: r.baud = 2;
    }
    r.dataBits = s.nDataBits < 4 ? -1 : s.nDataBits > 8 ? 4 : s.nDataBits - 4;
    r.parity = AtMostTwo(s.nParity);
    r.stopBits = s.fStopBits == 1.5f ? 1 : s.fStopBits == 2.0f ? 2 : 0;
    r.flow = AtMostTwo(s.nFlowControl);
    return r;
}

void StoreSerialRows(const SerialRows& r, SerialSettings& s) {
    const int baud = r.baud >= 0 && r.baud < 5 ? std::atoi(kSerialBaudRows[r.baud]) : 0;
    s.nBaudRate = baud ? baud : 38400;
    s.nComPort = r.port == 0 ? 1 : r.port == 2 ? 3 : r.port == 3 ? 4 : 2;
    if (r.dataBits >= 0 && r.dataBits <= 4) s.nDataBits = r.dataBits + 4;
    s.nParity = r.parity == 0 ? 0 : r.parity == 1 ? 1 : 2;
    s.fStopBits = r.stopBits == 1 ? 1.5f : r.stopBits == 2 ? 2.0f : 1.0f;
    s.nFlowControl = r.flow == 0 ? 0 : r.flow == 1 ? 1 : 2;
}

namespace {
// a * b / c rounded half away from zero; -1 when c is 0.
int MulDivRound(int a, int b, int c) {
    if (c == 0) return -1;
    const long long p = (long long)a * b;
    const long long ap = p < 0 ? -p : p, ac = c < 0 ? -(long long)c : c;
    const long long q = (ap + ac / 2) / ac;
    return int((p < 0) != (c < 0) ? -q : q);
}
} // namespace

int PointsOfHeight(int height, int dpi) {
    return MulDivRound(height < 0 ? -height : height, 72, dpi);
}

int HeightOfPoints(int points, int dpi) {
    return MulDivRound(points, dpi, 72);
}

const char* const kStyleRows[4] = {"Regular", "Bold", "Italic", "Bold Italic"};
const char* const kSizeRows[15] = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                                   "20", "22", "24", "26", "28", "36", "48"};

const char* StyleText(int weight, bool italic) {
    const bool bold = weight >= 700;
    return bold && italic ? "Bold Italic" : italic ? "Italic" : bold ? "Bold" : "Regular";
}

void StyleOfText(const char* text, int* weight, bool* italic) {
    *weight = std::strstr(text, "Bold") ? 700 : 400;
    *italic = std::strstr(text, "Italic") != nullptr;
}

void CopyFaceName(char (&face)[32], const char* text) {
    std::strncpy(face, text, sizeof face - 1);
    face[sizeof face - 1] = '\0';
}

} // namespace proprows
