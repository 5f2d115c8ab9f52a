// The monitor's serial protocol: command frames, hex text, the identification reply, the
// register offsets the monitor sees and the line settings of the COM port. No window code.
#pragma once

#include <cstdint>
#include <string>

#include "AppTypes.h"
#include "CString.h"
#include "WinTypes.h"

namespace serialproto {

constexpr char kSoh = 0x01;
constexpr char kEot = 0x04;
constexpr char kAck = 0x06;
constexpr char kCr = 0x0D;
constexpr char kNak = 0x15;
constexpr char kCan = 0x18;

// Chip IDs of the identification reply.
constexpr WORD kChipId7420 = 0x7420;
constexpr WORD kChipId7440 = 0x7440;
constexpr WORD kChipIdIop730 = 0x0730;

constexpr WORD CAP_LOCAL_EEPROM = 0x80;
constexpr WORD CAP_SERIAL_FLASH = 0x400;

// Reader modes.
constexpr BYTE READER_TERMINAL = 0;
constexpr BYTE READER_REPLY = 1;
constexpr BYTE READER_XMODEM = 2;

// "~p" + letter + parameters + CR.
std::string BuildFrame(char letter, const char* params);
// "%x" of the low part, or "%x%08x" (high, low) when the high part is not 0.
CString FormatAddress(DWORD low, DWORD high);
inline CString FormatAddress(uint64_t address) {
    return FormatAddress(DWORD(address), DWORD(address >> 32));
}
// The leading hex digits of the text as a number (spaces before them skipped); 0 without
// digits; beyond 32 bits the value saturates at FFFFFFFFh.
DWORD ParseHexValue(const char* text);
// TRUE when the text (after leading blanks) begins with a hex digit: a value, not the
// monitor's "@" or garbage.
bool HasHexValue(const char* text);

// The fifteen fields of the identification reply, in their order.
struct MonitorIdentity {
    DWORD dwProtocolVersion = 0;
    DWORD dwRegisterBase = 0;
    DWORD dwRegisterBaseHigh = 0;
    WORD wChipId = 0;
    WORD wCapabilities = 0;
    BYTE byEepromType = EepromUnsupported;
    BYTE byFlashDevice = FLASH_UNSUPPORTED;
    DWORD dwMonitorFlashBase = 0;
    DWORD dwIdValue9 = 0;
    DWORD dwEepromBuffer = 0;
    DWORD dwEepromBufferHigh = 0;
    DWORD dwIdValue12 = 0;
    DWORD dwFlashBuffer = 0;
    DWORD dwIdValue14 = 0;
    DWORD dwIdValue15 = 0;

    uint64_t RegisterBase() const { return uint64_t(dwRegisterBaseHigh) << 32 | dwRegisterBase; }
    uint64_t EepromBuffer() const { return uint64_t(dwEepromBufferHigh) << 32 | dwEepromBuffer; }
};

// Reads the reply text (without SOH and CR). Each field starts after the previous space; a
// missing field reads the last field's text again.
MonitorIdentity ParseIdentification(const char* text);
// Exact, case-sensitive keywords.
BYTE EepromTypeFromKeyword(const std::string& keyword);
BYTE FlashDeviceFromKeyword(const std::string& keyword);

// A protocol newer than 3.00 asks before going on.
inline bool VersionNeedsQuestion(DWORD version) {
    return version > 0x030000FFu;
}
CString VersionQuestionText(DWORD version);
// Bit 6 (64-bit addressing) or bit 7 (64-bit data) asks too.
inline bool VersionHas64BitFlags(DWORD version) {
    return (version & 0xC0u) != 0;
}
CString Capability64QuestionText(DWORD version);

inline bool IsBridgeChip(WORD chipId) {
    return chipId == kChipId7420 || chipId == kChipId7440;
}
// Where the monitor reaches a local register (PCI offset) and a configuration register.
uint64_t RegisterAddress(WORD chipId, uint64_t base, DWORD offset);
uint64_t PciConfigAddress(WORD chipId, uint64_t base, DWORD offset);

// The COM port's settings after the mapping of the serial settings.
constexpr BYTE kNoParity = 0;     // NOPARITY
constexpr BYTE kOddParity = 1;    // ODDPARITY
constexpr BYTE kEvenParity = 2;   // EVENPARITY
constexpr BYTE kOneStopBit = 0;   // ONESTOPBIT
constexpr BYTE kOne5StopBits = 1; // ONE5STOPBITS
constexpr BYTE kTwoStopBits = 2;  // TWOSTOPBITS

struct PortConfig {
    int nPort = 1; // 1..4
    DWORD dwBaudRate = 38400;
    BYTE byDataBits = 8; // always 8
    BYTE byParity = kNoParity;
    BYTE byStopBits = kOneStopBit;
    int nFlowControl = 2;        // 0 Xon/Xoff, 1 Hardware, other: the port's own
    DWORD dwWriteMultiplier = 0; // ms per byte of the write time-out
};
PortConfig MapPortSettings(int port, DWORD baudRate, int dataBits, int parity, float stopBits,
                           int flowControl);

} // namespace serialproto
