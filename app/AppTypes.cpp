#include "AppTypes.h"

#include <cstring>

#include "HexText.h"

const char* BoardTypeText(int boardType) {
    static const char* const texts[BOARD_TYPE_COUNT] = {
        "(None)",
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
        "PCI 7470 TVB",
    };
    if (boardType < 0 || boardType >= BOARD_TYPE_COUNT) return "";
    return texts[boardType];
}

void SerialSettings::StoreTo(unsigned char* out) const {
    uint32_t stop;
    std::memcpy(&stop, &fStopBits, 4);
    StoreLE32(out + 0, uint32_t(nComPort));
    StoreLE32(out + 4, uint32_t(nBaudRate));
    StoreLE32(out + 8, uint32_t(nDataBits));
    StoreLE32(out + 12, uint32_t(nParity));
    StoreLE32(out + 16, stop);
    StoreLE32(out + 20, uint32_t(nFlowControl));
}

void SerialSettings::LoadFrom(const unsigned char* in) {
    nComPort = int32_t(LoadLE32(in + 0));
    nBaudRate = int32_t(LoadLE32(in + 4));
    nDataBits = int32_t(LoadLE32(in + 8));
    nParity = int32_t(LoadLE32(in + 12));
    uint32_t stop = LoadLE32(in + 16);
    std::memcpy(&fStopBits, &stop, 4);
    nFlowControl = int32_t(LoadLE32(in + 20));
}

namespace {
bool IsHexDigit(char c) {
    return keltra::HexDigitValue(c) >= 0;
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}
} // namespace

BOOL IsHexText(const char* text) {
    if (!text || !*text) return FALSE;
    for (const char* p = text; *p; ++p)
        if (!IsHexDigit(*p)) return FALSE;
    return TRUE;
}

BOOL HexTextToValue(const char* text, int radix, DWORD* result) {
    if (!text || !*text) return FALSE;
    // The hex test runs from the last character to the first, whatever the radix.
    for (size_t i = std::strlen(text); i-- > 0;)
        if (!IsHexDigit(text[i])) return FALSE;
    // Radix 0 chooses as the C library does: a leading 0 means octal, else decimal.
    if (radix == 0) radix = (text[0] == '0' && text[1]) ? 8 : 10;
    if (radix < 2 || radix > 36) return FALSE;
    uint64_t value = 0;
    for (const char* p = text; *p; ++p) {
        int d = DigitValue(*p);
        if (d >= radix) break; // the conversion stops at the first non-digit of the radix
        value = value * uint64_t(radix) + uint64_t(d);
        if (value > 0xFFFFFFFFull) value = 0xFFFFFFFFull + 1; // keep saturated, no wrap
    }
    *result = value > 0xFFFFFFFFull ? 0xFFFFFFFFu : DWORD(value);
    return TRUE;
}
