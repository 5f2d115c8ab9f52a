// Enumerations and plain records of the connection state that every part of the program reads.
#pragma once

#include <cstdint>

#include "WinTypes.h"

enum ConnectionMode : int32_t { MODE_NONE = 0, MODE_PCI = 1, MODE_SERIAL = 2 };

enum ChipType : int32_t {
    CHIP_UNKNOWN = 0,
    CHIP_7420 = 1,
    CHIP_7440 = 2,
    CHIP_IOP730 = 3,
    CHIP_7460 = 4,
};

enum EepromType : int32_t {
    Eeprom93CS46 = 0,
    Eeprom93CS56 = 1,
    Eeprom93CS66 = 2,
    EepromX24012 = 3,
    EepromX24022 = 4,
    EepromX24042 = 5,
    EepromX24162 = 6,
    EepromUnsupported = 7,
};

enum FlashDevice : int32_t {
    FLASH_NONE = 0,
    FLASH_UNSUPPORTED = 1,
    FLASH_AM29F040 = 2,
    FLASH_AM29LV040B = 3,
    FLASH_AT49LV040 = 4,
    FLASH_MBM29LV160 = 5,
};

enum FlashAccess : int32_t {
    FLASH_ACCESS_NONE = 0,
    FLASH_ACCESS_IOP = 1,
    FLASH_ACCESS_HOST = 2,
};

enum ImageFormat : uint16_t {
    IMAGE_NONE = 0,
    IMAGE_COFF = 1,
    IMAGE_ELF = 2,
    IMAGE_BINARY = 3,
    IMAGE_SRECORD = 4,
};

enum BoardType : int32_t {
    BOARD_NONE = 0,
    BOARD_CUSTOM = 1,
    BOARD_7460_TVB = 2,
    BOARD_CPCI_7460_TVB = 3,
    BOARD_IOP730_TVB = 4,
    BOARD_7440_TVB_860 = 5,
    BOARD_CPCI_7440_TVB_860 = 6,
    BOARD_7440_TVB_LITE = 7,
    BOARD_7420_TVB_401B = 8,
    BOARD_7420_TVB_860 = 9,
    BOARD_7420_TVB_SH3 = 10,
    BOARD_7420_TVB_RC32364 = 11,
    BOARD_7470_TVB = 12,
};
constexpr int BOARD_TYPE_COUNT = 13;

enum StartupStatus : int {
    STARTUP_NONE = -1,
    STARTUP_MISSING_ENTRIES = 0,
    STARTUP_NO_DEVICE = 1,
    STARTUP_NO_PROPERTIES = 2,
};

enum PropertiesLoadResult : int {
    PROPS_OK = 0,
    PROPS_NO_MEMORY = 1,
    PROPS_UNREADABLE = 2,
    PROPS_BAD_VERSION = 3,
    PROPS_CORRUPT = 4,
    PROPS_MISSING_ENTRIES = 5,
};

// The maker's PCI vendor ID.
constexpr uint32_t VEK_VENDOR_ID = 0x1E6B;

// The list text of each board type (the Board Type list of the Device Configuration page).
const char* BoardTypeText(int boardType);

// Serial settings, stored as they are (24 bytes, little-endian) in the properties file.
struct SerialSettings {
    int32_t nComPort = 1;      // 1..4 = COM1..COM4
    int32_t nBaudRate = 38400; // 9600, 19200, 38400, 57600, 115200
    int32_t nDataBits = 8;     // 4..8
    int32_t nParity = 2;       // 0 Even, 1 Odd, 2 None
    float fStopBits = 1.0f;    // 1.0, 1.5, 2.0
    int32_t nFlowControl = 2;  // 0 Xon/Xoff, 1 Hardware, 2 None

    static constexpr int kStoredSize = 24;
    void StoreTo(unsigned char* out) const;
    void LoadFrom(const unsigned char* in);
};
static_assert(sizeof(float) == 4, "stop bits are a 32-bit float");

// Hex text of the register fields: TRUE when the text is not empty and all hex digits.
BOOL IsHexText(const char* text);
// The text as an unsigned number in the radix; FALSE (result untouched) for an empty or
// non-hex text. Values beyond 32 bits saturate at FFFFFFFFh.
BOOL HexTextToValue(const char* text, int radix, DWORD* result);

// Little-endian access to stored records.
inline uint32_t LoadLE32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint16_t LoadLE16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}
inline void StoreLE32(unsigned char* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
inline void StoreLE16(unsigned char* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
