/*
 * Keeps the EEPROM contents as a vector of 16-bit words whose length the constructor fixes from
 * the type. Range checks compare against that length, so a type of size 0 reads as FFh and drops
 * writes. Bytes run low byte first within a word while 32-bit values store their high half first:
 * SetValue(0, 0x11223344) makes Bytes() begin 22 11 44 33.
 */
#include "Eeprom.h"

#include <algorithm>

namespace keltra::sim {

uint32_t EepromSizeBytes(uint32_t type) {
    switch (type) {
    case kEeprom93CS46: return 128;
    case kEeprom93CS56: return 256;
    case kEeprom93CS66: return 512;
    case kEepromX24012: return 128;
    case kEepromX24022: return 256;
    case kEepromX24042: return 512;
    case kEepromX24162: return 2048;
    default: return 0;
    }
}

const char* EepromTypeName(uint32_t type) {
    // Indexed by type number, so the order must match the enum in Eeprom.h.
    static const char* const names[] = {"93CS46", "93CS56", "93CS66", "X24012",
                                        "X24022", "X24042", "X24162", "none"};
    return type < 8 ? names[type] : nullptr;
}

Eeprom::Eeprom(uint32_t type) : type_(type), words_(EepromSizeBytes(type) / 2, 0xFFFF) {}

// An empty vector also counts as blank, which is why Present() tests Fitted() as well.
bool Eeprom::Blank() const {
    return std::all_of(words_.begin(), words_.end(), [](uint16_t w) { return w == 0xFFFF; });
}

uint16_t Eeprom::Word(uint32_t index) const {
    return index < words_.size() ? words_[index] : 0xFFFF;
}

void Eeprom::SetWord(uint32_t index, uint16_t value) {
    if (index < words_.size()) words_[index] = value;
}

// Byte offset 4 gives words 2 and 3; a half beyond the end reads FFFFh.
uint32_t Eeprom::Value(uint32_t byteOffset) const {
    uint32_t w = byteOffset / 2;
    return (static_cast<uint32_t>(Word(w)) << 16) | Word(w + 1);
}

void Eeprom::SetValue(uint32_t byteOffset, uint32_t value) {
    uint32_t w = byteOffset / 2;
    SetWord(w, static_cast<uint16_t>(value >> 16));
    SetWord(w + 1, static_cast<uint16_t>(value));
}

void Eeprom::ReadBytes(uint32_t offset, void* buffer, size_t count) const {
    auto* out = static_cast<uint8_t*>(buffer);
    for (size_t i = 0; i < count; ++i) {
        // 64-bit arithmetic keeps an offset near FFFFFFFFh from wrapping round to word 0.
        uint64_t b = static_cast<uint64_t>(offset) + i;
        uint16_t w = b / 2 < words_.size() ? words_[b / 2] : 0xFFFF;
        out[i] = static_cast<uint8_t>((b & 1) ? w >> 8 : w);
    }
}

void Eeprom::WriteBytes(uint32_t offset, const void* buffer, size_t count) {
    auto* in = static_cast<const uint8_t*>(buffer);
    for (size_t i = 0; i < count; ++i) {
        uint64_t b = static_cast<uint64_t>(offset) + i;
        // Positions only rise, so the remaining bytes are out of range too.
        if (b / 2 >= words_.size()) break;
        uint16_t& w = words_[b / 2];
        // Replaces one half of the word and keeps the other, so a write may start or end in
        // mid-word.
        w = (b & 1) ? static_cast<uint16_t>((w & 0x00FF) | (in[i] << 8))
                    : static_cast<uint16_t>((w & 0xFF00) | in[i]);
    }
}

std::vector<uint8_t> Eeprom::Bytes() const {
    std::vector<uint8_t> bytes(SizeBytes());
    ReadBytes(0, bytes.data(), bytes.size());
    return bytes;
}

void Eeprom::SetBytes(const std::vector<uint8_t>& bytes) {
    WriteBytes(0, bytes.data(), std::min<size_t>(bytes.size(), SizeBytes()));
}

void Eeprom::Erase() {
    std::fill(words_.begin(), words_.end(), 0xFFFF);
}

} // namespace keltra::sim
