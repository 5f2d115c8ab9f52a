// Serial EEPROM of a simulated chip.
//
// Contents are 16-bit words in EEPROM address order. Byte buffers (the VekApi buffer and the
// state files) use EEPROM word order: byte 2n holds word n, low byte first. A 32-bit value at
// byte offset 4k occupies words 2k (bits 31-16) and 2k+1 (bits 15-0).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace keltra::sim {

// EEPROM type numbers (the program's EepromType).
enum : uint32_t {
    kEeprom93CS46 = 0,
    kEeprom93CS56 = 1,
    kEeprom93CS66 = 2,
    kEepromX24012 = 3,
    kEepromX24022 = 4,
    kEepromX24042 = 5,
    kEepromX24162 = 6,
    kEepromNone = 7
};

// Size in bytes of an EEPROM type; 0 for kEepromNone and unknown numbers.
uint32_t EepromSizeBytes(uint32_t type);
// Name used in bus files ("93CS46" ... "X24162", "none"); nullptr for unknown numbers.
const char* EepromTypeName(uint32_t type);

class Eeprom {
public:
    explicit Eeprom(uint32_t type = kEepromNone);

    uint32_t Type() const { return type_; }
    uint32_t SizeBytes() const { return static_cast<uint32_t>(words_.size() * 2); }
    bool Fitted() const { return !words_.empty(); }
    // All words FFFFh (an erased part).
    bool Blank() const;
    // Fitted and not blank: what the chip's "EEPROM present" bit reports.
    bool Present() const { return Fitted() && !Blank(); }

    uint16_t Word(uint32_t index) const;
    void SetWord(uint32_t index, uint16_t value);
    // 32-bit value at a byte offset (multiple of 4): high half first.
    uint32_t Value(uint32_t byteOffset) const;
    void SetValue(uint32_t byteOffset, uint32_t value);

    // Bytes in EEPROM word order. Out-of-range parts read FFh / are ignored.
    void ReadBytes(uint32_t offset, void* buffer, size_t count) const;
    void WriteBytes(uint32_t offset, const void* buffer, size_t count);
    std::vector<uint8_t> Bytes() const;
    // Replaces the contents; a shorter buffer leaves the rest, a longer one is cut.
    void SetBytes(const std::vector<uint8_t>& bytes);
    void Erase();

private:
    uint32_t type_;
    std::vector<uint16_t> words_;
};

} // namespace keltra::sim
