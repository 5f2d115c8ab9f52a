// The 7440's endian byte, local miscellaneous control and serial EEPROM write-protected address
// boundary (local register 0Ch as its EEPROM holds it at 20h), edited as a value only.
#pragma once

#include <cstdint>
#include <string>

#include "RegCore.h"

namespace eeprom {

struct EndianMiscCheck {
    UINT id;
    uint8_t bit;
};
constexpr int kEndianMiscCheckCount = 14;
extern const EndianMiscCheck kEndianMiscChecks[kEndianMiscCheckCount];

inline constexpr char kBoundaryMessage[] =
    "Invalid Serial Eeprom Write\nProtected Address Boundary";

// The boundary byte as the edit shows it: lowercase hex without leading zeros.
std::string BoundaryText(uint32_t value);
// One or two hex digits (either case); anything else is refused.
bool ParseBoundary(const char* text, uint8_t* boundary);

class EndianMiscEditor {
public:
    // Keeps bits 0-23 of the value and decodes the checks and bit 15.
    void Decode(DWORD value);
    // The checks and the boundary text into the controls.
    void Show(regwin::DialogPort& port) const;
    void Click(regwin::DialogPort& port, UINT id);
    // OK: false with the boundary message (the editor stays open); else m_dwValue holds the
    // composed value: the checks, bit 15 as given, the boundary in bits 16-23, bits 11 and
    // 24-31 zero.
    bool Ok(regwin::DialogPort& port);

    DWORD m_dwValue = 0;
    BOOL m_bChecks[kEndianMiscCheckCount] = {};
    BOOL m_bBit15 = FALSE;
    std::string m_strBoundary;
};

} // namespace eeprom
