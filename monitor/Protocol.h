// The monitor's command frames ("~p" + letter + parameters + CR), its replies (SOH + text +
// CR) and the identification reply.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "monitor/BoardModel.h"

namespace keltra::monitor {

constexpr char kSoh = 0x01;
constexpr char kEot = 0x04;
constexpr char kAck = 0x06;
constexpr char kNak = 0x15;
constexpr char kCan = 0x18;
constexpr char kCr = 0x0D;

constexpr uint16_t CAP_LOCAL_EEPROM = 0x80;
constexpr uint16_t CAP_SERIAL_FLASH = 0x400;

// Mailbox 6 words that make the next reset receive an image by XModem.
constexpr uint32_t IOPW_SERIAL_RAM = 0xAAAABCDE;
constexpr uint32_t IOPW_SERIAL_FLASH = 0xAAAAFAFA;

struct Frame {
    char letter = 0;
    std::string params;
};

// Splits the incoming byte stream into frames and terminal bytes. A frame starts at "~p" and
// ends at CR; one holding a control byte is dropped, and a '~' inside a frame starts over. A
// frame longer than kMaxFrame is dropped with the rest of its line: everything up to its CR
// is swallowed, '~' included.
class FrameParser {
public:
    static constexpr size_t kMaxFrame = 64;
    enum class Kind { None, Frame, Terminal, Dropped };
    struct Event {
        Kind kind = Kind::None;
        Frame frame;
        std::string text; // terminal bytes, or the dropped frame's text
    };

    Event Feed(uint8_t byte);
    bool InsideFrame() const { return state_ != State::Idle; }

private:
    enum class State { Idle, Tilde, Frame, Overlong };
    State state_ = State::Idle;
    std::string buf_;
};

// Hex text of 1 to 16 digits and nothing else.
bool ParseHex(std::string_view text, uint64_t& value);
// "<hex> <hex>" (one or more spaces between).
bool ParseHexPair(std::string_view text, uint64_t& first, uint64_t& second);

struct Identity {
    uint32_t version = 0x03000000;
    uint32_t registerBase = 0;
    uint32_t registerBaseHigh = 0;
    uint16_t chipId = 0;
    uint16_t capabilities = CAP_LOCAL_EEPROM | CAP_SERIAL_FLASH;
    std::string eepromKeyword;
    std::string flashKeyword;
    uint32_t flashBase = 0;
    uint32_t value9 = 0;
    uint32_t eepromBuffer = 0;
    uint32_t eepromBufferHigh = 0;
    uint32_t value12 = 0;
    uint32_t flashBuffer = 0;
    uint32_t value14 = 0;
    uint32_t value15 = 0;

    // The fifteen fields, hex, separated by single spaces (the version with eight digits).
    std::string Format() const;
    uint64_t RegisterBase() const { return (uint64_t(registerBaseHigh) << 32) | registerBase; }
    uint64_t EepromBuffer() const { return (uint64_t(eepromBufferHigh) << 32) | eepromBuffer; }
};

Identity DefaultIdentity(BoardKind kind);
// EEPROM type number (0-6) a keyword names, in the host's order; -1 when unknown.
int EepromTypeForKeyword(const std::string& keyword);
// Bytes of the FLASH device a keyword names (512 KB when unknown).
uint32_t FlashKeywordSize(const std::string& keyword);
// The board an identification describes: register base, FLASH, EEPROM type (the board's own
// when the keyword is unknown).
BoardLayout LayoutFor(BoardKind kind, const Identity& id, bool bigEndian);

} // namespace keltra::monitor
