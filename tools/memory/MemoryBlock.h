// The Memory Display window's logic without the window: the 17-row dump of a 256-byte block
// (the block and, as a preview, the next block's first row), the block image shared by the
// three widths, the serial address limits, the bounds of a write or fill, the fill values and
// the Fill dialog's pattern words.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace memblock {

constexpr uint32_t kBlockBytes = 256;
constexpr int kDumpRows = 17;

// Item reads and writes of 8, 16 or 32 bits; false when the address faults or is refused.
class CItemAccess {
public:
    virtual ~CItemAccess() = default;
    virtual bool Read(uint32_t address, int width, uint32_t& value) = 0;
    virtual bool Write(uint32_t address, int width, uint32_t value) = 0;
};

// Highest serial address by device ID (0730h, 0B04h, 0B09h: 1FFFEFFh; 0B02h, 0B03h: FFFEFFh),
// 0xFFFFFFFF for no limit.
uint32_t SerialLimit(uint32_t deviceId);

// The block as 256 little-endian bytes, read and written as items of any width.
class CBlockImage {
public:
    uint32_t Get(uint32_t index, int width) const;
    void Set(uint32_t index, int width, uint32_t value);
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kBlockBytes, 0);
};

struct DumpResult {
    std::vector<std::string> lines; // cleared per display
    bool blockValid = false;        // all 16 rows of the block were read
    bool failed = false;            // an address of the block failed (the message below)
    std::string message;            // "Invalid address: 0x%08X" or "Invalid address"
    CBlockImage image;
    uint32_t address = 0; // where the block was read from
};

// serial: lower-case items and the serial limit (limit: SerialLimit's value). onRow, when
// given, sees the lines after each row is stored (a window repaints them as they come).
using RowSink = std::function<void(const std::vector<std::string>& lines)>;
DumpResult DisplayBlock(CItemAccess& access, uint32_t address, int width, bool serial,
                        uint32_t limit, const RowSink& onRow = nullptr);

// A write or fill of `length` bytes at base + offset: inside a window of windowSize bytes
// (PCI; 0 = serial) and at most up to the serial limit. False with the message.
bool CheckSpan(uint64_t base, uint64_t offset, uint64_t length, uint64_t windowSize,
               uint32_t serialLimit, std::string& message);

// Writes the block image back at the address it was read from; false at the first failed row
// (the other rows are still written).
bool WriteBlock(CItemAccess& access, const DumpResult& block, int width);

enum FillKind { FILL_RANDOM = 0, FILL_SEQUENTIAL = 1, FILL_PATTERN = 2 };

struct FillRequest {
    int kind = FILL_RANDOM;
    uint32_t size = 0; // bytes
    uint32_t start = 0, increment = 0;
    std::vector<uint32_t> pattern{0};
};

// The values of the fill's items, at most `count` of them, in item order (low W bits used).
class CFillValues {
public:
    CFillValues(const FillRequest& request, uint32_t seed) : m_req(request), m_rng(seed) {
        m_value = request.start;
    }
    uint32_t Next();

private:
    FillRequest m_req;
    std::mt19937 m_rng;
    uint32_t m_value;
    size_t m_index = 0;
};

// Fills items from address; false at the first failed item.
bool Fill(CItemAccess& access, uint32_t address, int width, const FillRequest& request,
          uint32_t seed);

// The Fill dialog's pattern text: blank-separated hex words, at most 32 kept; an empty text
// gives one word 0. A word that is not hex fails (badWord = its text).
bool SplitPattern(const std::string& text, std::vector<uint32_t>& words, std::string& badWord);

} // namespace memblock
