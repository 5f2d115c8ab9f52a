#include "ImageRecords.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace {

constexpr uint64_t Round4(uint64_t n) {
    return (n + 3) & ~uint64_t(3);
}

} // namespace

uint32_t ReadImageWord(const uint8_t* p, bool bigEndian) {
    if (bigEndian) return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

void WriteImageWord(uint8_t* p, uint32_t value, bool bigEndian) {
    for (int i = 0; i < 4; ++i) {
        uint8_t b = uint8_t(value >> (8 * i));
        p[bigEndian ? 3 - i : i] = b;
    }
}

void CompressedBinaryImage::Reset(bool bigEndian) {
    m_bytes.clear();
    m_bBigEndian = bigEndian;
}

bool CompressedBinaryImage::Reserve(size_t bytes) {
    if (bytes > kImageAllocationLimit) return false;
    try {
        m_bytes.reserve(bytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool CompressedBinaryImage::AddRecord(uint32_t address, const uint8_t* data, uint32_t length) {
    if (WrapsPast4GB(address, length)) return false;
    uint64_t grow = 8 + Round4(length);
    if (m_bytes.size() + grow > kImageAllocationLimit) return false;
    size_t at = m_bytes.size();
    try {
        if (m_bytes.capacity() < at + grow)
            m_bytes.reserve(std::max<size_t>(
                at + grow, std::min<size_t>(2 * m_bytes.capacity(), kImageAllocationLimit)));
        m_bytes.resize(at + grow, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    WriteImageWord(&m_bytes[at], address, m_bBigEndian);
    WriteImageWord(&m_bytes[at + 4], length, m_bBigEndian);
    if (data && length) std::memcpy(&m_bytes[at + 8], data, length);
    return true;
}

bool ImageRecordWalker::Next(ImageRecord& record) {
    if (m_done || m_failed) return false;
    if (m_size < 8 || m_offset > m_size - 8) {
        m_failed = true;
        return false;
    }
    uint32_t address = ReadImageWord(m_image + m_offset, m_bigEndian);
    uint32_t length = ReadImageWord(m_image + m_offset + 4, m_bigEndian);
    if (address == 0 && length == 0) {
        m_offset += 8;
        m_done = true;
        return false;
    }
    uint64_t next = uint64_t(m_offset) + 8 + Round4(length);
    if (next > m_size) {
        m_failed = true;
        return false;
    }
    record.address = address;
    record.length = length;
    record.data = m_image + m_offset + 8;
    record.offset = m_offset;
    m_offset = size_t(next);
    return true;
}

bool CompressedBinaryToFlat(const uint8_t* image, size_t imageSize, std::vector<uint8_t>& flat,
                            uint32_t& flatSize, uint32_t& base, bool bigEndian, bool romMode,
                            uint32_t spanLimit) {
    if (!image) return false;
    uint64_t lowest = 0xFFFFFFF0u, highest = 0;
    bool counted = false;
    ImageRecord rec;
    ImageRecordWalker walk(image, imageSize, bigEndian);
    while (walk.Next(rec)) {
        if (rec.address == 0 || rec.length == 0) continue;
        if (WrapsPast4GB(rec.address, rec.length)) return false;
        uint64_t end = uint64_t(rec.address) + rec.length;
        lowest = std::min<uint64_t>(lowest, rec.address);
        highest = std::max(highest, end);
        counted = true;
        if (highest > lowest && highest - lowest > spanLimit) return false;
    }
    if (walk.Failed()) return false;

    uint64_t size;
    if (romMode) {
        base = 0;
        size = kRomImageSize;
    } else {
        if (!counted) return false;
        base = uint32_t(lowest);
        size = highest - lowest;
    }
    try {
        flat.assign(size_t(Round4(size)), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    ImageRecordWalker copy(image, imageSize, bigEndian);
    while (copy.Next(rec)) {
        if (rec.length == 0) continue;
        if (rec.address < base || uint64_t(rec.address) - base + rec.length > size) {
            flat.clear();
            return false;
        }
        std::memcpy(&flat[rec.address - base], rec.data, rec.length);
    }
    flatSize = uint32_t(size);
    return true;
}

bool CompressedBinaryToFlat(const CompressedBinaryImage& image, std::vector<uint8_t>& flat,
                            uint32_t& flatSize, uint32_t& base, bool romMode) {
    return CompressedBinaryToFlat(image.Data(), image.Size(), flat, flatSize, base,
                                  image.BigEndian(), romMode);
}

bool PrepareSRecordForFlash(uint8_t* image, size_t imageSize, bool bigEndian, uint32_t flashSize) {
    if (!image || flashSize == 0 || (flashSize & (flashSize - 1)) != 0) return false;
    const uint32_t mask = flashSize - 1;
    // First pass: where each record lands; ends fit 32 bits as they stay within flashSize.
    std::vector<std::pair<uint32_t, uint32_t>> spans;
    ImageRecord rec;
    ImageRecordWalker walk(image, imageSize, bigEndian);
    try {
        while (walk.Next(rec)) {
            if (rec.length == 0) continue;
            uint32_t start = rec.address & mask;
            if (uint64_t(start) + rec.length > flashSize) return false;
            spans.emplace_back(start, start + rec.length);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (walk.Failed()) return false;
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); ++i)
        if (spans[i].first < spans[i - 1].second) return false;
    ImageRecordWalker write(image, imageSize, bigEndian);
    while (write.Next(rec))
        if (rec.length) WriteImageWord(image + rec.offset, rec.address & mask, bigEndian);
    return true;
}

bool PrepareSRecordForFlash(CompressedBinaryImage& image, uint32_t flashSize) {
    return PrepareSRecordForFlash(image.Data(), image.Size(), image.BigEndian(), flashSize);
}
