#include "MemoryBlock.h"

#include <cstdio>

#include "HexText.h"

namespace memblock {

uint32_t SerialLimit(uint32_t deviceId) {
    switch (deviceId) {
    case 0x0730:
    case 0x0B04:
    case 0x0B09: return 0x1FFFEFFu;
    case 0x0B02:
    case 0x0B03: return 0xFFFEFFu;
    default: return 0xFFFFFFFFu;
    }
}

uint32_t CBlockImage::Get(uint32_t index, int width) const {
    const uint32_t n = static_cast<uint32_t>(width / 8);
    uint32_t v = 0;
    for (uint32_t i = 0; i < n; ++i)
        v |= uint32_t(bytes[(index * n + i) % kBlockBytes]) << (8 * i);
    return v;
}

void CBlockImage::Set(uint32_t index, int width, uint32_t value) {
    const uint32_t n = static_cast<uint32_t>(width / 8);
    for (uint32_t i = 0; i < n; ++i)
        bytes[(index * n + i) % kBlockBytes] = static_cast<uint8_t>(value >> (8 * i));
}

DumpResult DisplayBlock(CItemAccess& access, uint32_t address, int width, bool serial,
                        uint32_t limit, const RowSink& onRow) {
    DumpResult r;
    r.address = address;
    const uint32_t itemBytes = static_cast<uint32_t>(width / 8);
    const uint32_t perRow = 16 / itemBytes;
    const char* format = width == 8    ? (serial ? "%02x " : "%02X ")
                         : width == 16 ? (serial ? "%04x " : "%04X ")
                                       : (serial ? "%08x " : "%08X ");
    uint32_t a = address;
    for (int row = 0; row < kDumpRows; ++row) {
        char text[32];
        std::snprintf(text, sizeof text, "%08X:  ", a);
        std::string line = text;
        for (uint32_t item = 0; item < perRow; ++item, a += itemBytes) {
            uint32_t v = 0;
            const bool refused = serial && a > limit;
            if (refused || !access.Read(a, width, v)) {
                // Row 16 only previews the next block: its failure is no error.
                if (row < 16) {
                    r.failed = true;
                    if (refused) {
                        r.message = "Invalid address";
                    } else {
                        std::snprintf(text, sizeof text, "Invalid address: 0x%08X", a);
                        r.message = text;
                    }
                    if (!refused) {
                        r.lines.push_back(line);
                        if (onRow) onRow(r.lines);
                    }
                }
                return r;
            }
            if (row < 16) r.image.Set(static_cast<uint32_t>(row) * perRow + item, width, v);
            std::snprintf(text, sizeof text, format, v);
            line += text;
        }
        r.lines.push_back(line);
        if (onRow) onRow(r.lines);
        if (row == 15) r.blockValid = true;
    }
    return r;
}

bool CheckSpan(uint64_t base, uint64_t offset, uint64_t length, uint64_t windowSize,
               uint32_t serialLimit, std::string& message) {
    const uint64_t end = base + offset + length; // one past the last byte
    if (windowSize != 0 && offset + length > windowSize) {
        message = "The range passes the end of the memory window";
        return false;
    }
    if (length != 0 && end - 1 > serialLimit) {
        message = "Invalid address";
        return false;
    }
    return true;
}

bool WriteBlock(CItemAccess& access, const DumpResult& block, int width) {
    if (!block.blockValid) return false;
    const uint32_t itemBytes = static_cast<uint32_t>(width / 8);
    const uint32_t perRow = 16 / itemBytes;
    bool ok = true;
    for (uint32_t row = 0; row < 16; ++row) {
        for (uint32_t item = 0; item < perRow; ++item) {
            const uint32_t index = row * perRow + item;
            if (!access.Write(block.address + index * itemBytes, width,
                              block.image.Get(index, width))) {
                ok = false;
                break; // the rest of the row is skipped
            }
        }
    }
    return ok;
}

uint32_t CFillValues::Next() {
    switch (m_req.kind) {
    case FILL_SEQUENTIAL: m_value += m_req.increment; return m_value;
    case FILL_PATTERN: {
        const uint32_t v =
            m_req.pattern.empty() ? 0 : m_req.pattern[m_index % m_req.pattern.size()];
        ++m_index;
        return v;
    }
    default: return static_cast<uint32_t>(m_rng());
    }
}

bool Fill(CItemAccess& access, uint32_t address, int width, const FillRequest& request,
          uint32_t seed) {
    CFillValues values(request, seed);
    const uint32_t itemBytes = static_cast<uint32_t>(width / 8);
    const uint32_t mask = width == 32 ? 0xFFFFFFFFu : ((1u << width) - 1);
    const uint32_t count = request.size / itemBytes;
    for (uint32_t i = 0; i < count; ++i)
        if (!access.Write(address + i * itemBytes, width, values.Next() & mask)) return false;
    return true;
}

bool SplitPattern(const std::string& text, std::vector<uint32_t>& words, std::string& badWord) {
    words.clear();
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        if (pos >= text.size()) break;
        size_t end = text.find(' ', pos);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(pos, end - pos);
        uint64_t v = 0;
        if (!keltra::ParseHexDigits(word, 8, v)) {
            badWord = word;
            return false;
        }
        if (words.size() < 32) words.push_back(static_cast<uint32_t>(v));
        pos = end;
    }
    if (words.empty()) words.push_back(0);
    return true;
}

} // namespace memblock
