#include "MonitorProtocol.h"

#include <cctype>

#include "HexText.h"

namespace serialproto {

std::string BuildFrame(char letter, const char* params) {
    std::string frame = "~p";
    frame += letter;
    if (params) frame += params;
    frame += kCr;
    return frame;
}

CString FormatAddress(DWORD low, DWORD high) {
    CString s;
    if (high != 0)
        s.Format("%x%08x", unsigned(high), unsigned(low));
    else
        s.Format("%x", unsigned(low));
    return s;
}

DWORD ParseHexValue(const char* text) {
    if (!text) return 0;
    while (*text == ' ' || *text == '\t')
        ++text;
    uint64_t v;
    keltra::ScanHexDigits(text, v);
    return keltra::SaturateTo32(v);
}

bool HasHexValue(const char* text) {
    if (!text) return false;
    while (*text == ' ' || *text == '\t')
        ++text;
    return keltra::HexDigitValue(*text) >= 0;
}

namespace {

// Walks the fields: each one starts after the previous space; without a further space the
// last field's text is read again.
class FieldReader {
public:
    explicit FieldReader(const char* text) : m_text(text ? text : ""), m_pos(0) {}
    const char* Next() {
        const char* field = m_text.c_str() + m_pos;
        size_t space = m_text.find(' ', m_pos);
        if (space != std::string::npos) m_pos = space + 1;
        return field;
    }

private:
    std::string m_text;
    size_t m_pos;
};

std::string Word(const char* s) {
    while (*s == ' ')
        ++s;
    std::string w;
    while (*s && !std::isspace(static_cast<unsigned char>(*s)))
        w += *s++;
    return w;
}

} // namespace

MonitorIdentity ParseIdentification(const char* text) {
    MonitorIdentity id;
    FieldReader f(text);
    id.dwProtocolVersion = ParseHexValue(f.Next());
    id.dwRegisterBase = ParseHexValue(f.Next());
    id.dwRegisterBaseHigh = ParseHexValue(f.Next());
    id.wChipId = WORD(ParseHexValue(f.Next()));
    id.wCapabilities = WORD(ParseHexValue(f.Next()));
    id.byEepromType = EepromTypeFromKeyword(Word(f.Next()));
    id.byFlashDevice = FlashDeviceFromKeyword(Word(f.Next()));
    id.dwMonitorFlashBase = ParseHexValue(f.Next());
    id.dwIdValue9 = ParseHexValue(f.Next());
    id.dwEepromBuffer = ParseHexValue(f.Next());
    id.dwEepromBufferHigh = ParseHexValue(f.Next());
    id.dwIdValue12 = ParseHexValue(f.Next());
    id.dwFlashBuffer = ParseHexValue(f.Next());
    id.dwIdValue14 = ParseHexValue(f.Next());
    id.dwIdValue15 = ParseHexValue(f.Next());
    return id;
}

BYTE EepromTypeFromKeyword(const std::string& keyword) {
    static const char* const names[] = {"Eeprom93CS46", "Eeprom93CS56", "Eeprom93CS66",
                                        "EepromX24012", "EepromX24022", "EepromX24042",
                                        "EepromX24162"};
    for (int i = 0; i < 7; ++i)
        if (keyword == names[i]) return BYTE(i);
    return EepromUnsupported;
}

BYTE FlashDeviceFromKeyword(const std::string& keyword) {
    if (keyword == "AM29F40") return FLASH_AM29F040;
    if (keyword == "AM29LV040B") return FLASH_AM29LV040B;
    if (keyword == "AT49LV040") return FLASH_AT49LV040;
    if (keyword == "MBM29LV160") return FLASH_MBM29LV160;
    return FLASH_UNSUPPORTED;
}

CString VersionQuestionText(DWORD version) {
    CString s;
    s.Format("WARNING:  This version of Keltra is compatible with serial\n"
             "protocol version 3.00.  The connected IOP is is reporting\n"
             "version %d.%d%d and continuing may cause erratic behavior.\n\n"
             "Are you sure you want to continue?",
             int(version >> 24 & 0xFF), int(version >> 16 & 0xFF), int(version >> 8 & 0xFF));
    return s;
}

CString Capability64QuestionText(DWORD version) {
    CString s = "WARNING:  This version of Keltra has not been tested with\n"
                "64-bit capable devices and may not work correctly. The connected\n"
                "IOP is is reporting the following:\n\n";
    s += (version & 0x40) ? "\t- 64-bit addressing capability\n"
                          : "\t- 32-bit addressing capability\n";
    s += (version & 0x80) ? "\t- 64-bit data capability\n" : "\t- 32-bit data capability\n";
    s += "\nAre you sure you want to continue?";
    return s;
}

uint64_t RegisterAddress(WORD chipId, uint64_t base, DWORD offset) {
    if (IsBridgeChip(chipId)) {
        if (offset == 0x78) return base + 0xC0;
        if (offset == 0x7C) return base + 0xC4;
        return base + offset + 0x80;
    }
    return base + offset;
}

uint64_t PciConfigAddress(WORD chipId, uint64_t base, DWORD offset) {
    if (chipId == kChipId7440 && offset >= 0x40 && offset <= 0x50) return base + offset + 0x140;
    if (chipId == kChipIdIop730 && offset < 0x300) return base + offset + 0x300;
    return base + offset;
}

PortConfig MapPortSettings(int port, DWORD baudRate, int /*dataBits*/, int parity, float stopBits,
                           int flowControl) {
    PortConfig c;
    c.nPort = (port >= 1 && port <= 4) ? port : 1;
    switch (baudRate) {
    case 9600:
    case 19200:
    case 57600:
    case 115200: c.dwBaudRate = baudRate; break;
    default: c.dwBaudRate = 38400;
    }
    c.byDataBits = 8;
    c.byParity = parity == 0 ? kEvenParity : parity == 1 ? kOddParity : kNoParity;
    switch (int(stopBits * 10)) {
    case 15: c.byStopBits = kOne5StopBits; break;
    case 20: c.byStopBits = kTwoStopBits; break;
    default: c.byStopBits = kOneStopBit;
    }
    c.nFlowControl = flowControl;
    c.dwWriteMultiplier = 19200 / c.dwBaudRate;
    return c;
}

} // namespace serialproto
