// Hex text to numbers, one set of rules for every reader of hex: the bus files, the monitor's
// frames, its replies on the host side, the register fields and the image converters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace keltra {

// Value of a hex digit of either case; -1 for any other character.
constexpr int HexDigitValue(char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
}

// The hex digits at the start of text: how many there are, and their number in value, which
// stays at FFFFFFFFFFFFFFFFh once it passes 64 bits.
size_t ScanHexDigits(std::string_view text, uint64_t& value);

// The whole text as 1 to maxDigits hex digits and nothing else; value untouched otherwise.
bool ParseHexDigits(std::string_view text, size_t maxDigits, uint64_t& value);

// A value past 32 bits as FFFFFFFFh.
constexpr uint32_t SaturateTo32(uint64_t value) {
    return value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
}

} // namespace keltra
