#include "HexText.h"

namespace keltra {

size_t ScanHexDigits(std::string_view text, uint64_t& value) {
    uint64_t v = 0;
    size_t n = 0;
    for (int d; n < text.size() && (d = HexDigitValue(text[n])) >= 0; ++n)
        v = v > (UINT64_MAX >> 4) ? UINT64_MAX : v << 4 | static_cast<uint64_t>(d);
    value = v;
    return n;
}

bool ParseHexDigits(std::string_view text, size_t maxDigits, uint64_t& value) {
    if (text.empty() || text.size() > maxDigits) return false;
    uint64_t v;
    if (ScanHexDigits(text, v) != text.size()) return false;
    value = v;
    return true;
}

} // namespace keltra
