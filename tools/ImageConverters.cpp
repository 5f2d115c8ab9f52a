#include "ImageConverters.h"

#include <algorithm>

#include "HexText.h"

namespace {

constexpr uint64_t Round4(uint64_t n) {
    return (n + 3) & ~uint64_t(3);
}

// Hex digit values by character, -1 for any other character: a table for the S-record lines.
struct HexTable {
    int8_t value[256];
    constexpr HexTable() : value() {
        for (int c = 0; c < 256; ++c)
            value[c] = int8_t(keltra::HexDigitValue(char(c)));
    }
};
constexpr HexTable kHex;

// Two hex characters to a byte; -1 when either is not a hex digit.
int HexByte(const char* p) {
    int hi = kHex.value[uint8_t(p[0])], lo = kHex.value[uint8_t(p[1])];
    return (hi | lo) < 0 ? -1 : hi << 4 | lo;
}

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

uint16_t Get16(const uint8_t* p, bool bigEndian) {
    return bigEndian ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
}

} // namespace

bool BinaryToCompressedBinary(const uint8_t* file, size_t size, CompressedBinaryImage& image,
                              uint32_t loadAddress, bool bigEndian) {
    image.Reset(bigEndian);
    if (!file || size == 0 || size > kImageAllocationLimit) return false;
    if (!image.Reserve(16 + Round4(size)) || !image.AddRecord(loadAddress, file, uint32_t(size)) ||
        !image.AddEndRecord()) {
        image.Reset(bigEndian);
        return false;
    }
    return true;
}

int ParseSRecordLine(const char* line, size_t length, CompressedBinaryImage& image,
                     uint32_t& entryPoint, size_t& bytesUsed) {
    bytesUsed = 0;
    if (!line || length < 2) return kSRecordSkipped;
    int addressBytes, error;
    bool data = false;
    switch (line[1]) {
    case '1': addressBytes = 2, error = 10, data = true; break;
    case '2': addressBytes = 3, error = 11, data = true; break;
    case '3': addressBytes = 4, error = 12, data = true; break;
    case '7': addressBytes = 4, error = 13; break;
    case '8': addressBytes = 3, error = 14; break;
    case '9': addressBytes = 2, error = 15; break;
    default: return kSRecordSkipped;
    }
    if (line[0] != 'S' || length < 4) return error;
    int count = HexByte(line + 2);
    if (count < addressBytes + 1 || length < 4 + 2 * size_t(count)) return error;
    uint8_t bytes[255];
    unsigned sum = unsigned(count);
    for (int i = 0; i < count; ++i) {
        int b = HexByte(line + 4 + 2 * i);
        if (b < 0) return error;
        bytes[i] = uint8_t(b);
        sum += unsigned(b);
    }
    if ((sum & 0xFF) != 0xFF) return kSRecordChecksum;
    uint32_t address = 0;
    for (int i = 0; i < addressBytes; ++i)
        address = address << 8 | bytes[i];
    if (!data) {
        entryPoint = address;
        return kSRecordWritten;
    }
    uint32_t dataLength = uint32_t(count - addressBytes - 1);
    if (dataLength == 0) return kSRecordWritten;
    if (WrapsPast4GB(address, dataLength)) return error;
    size_t before = image.Size();
    if (!image.AddRecord(address, bytes + addressBytes, dataLength)) return kSRecordTooLarge;
    bytesUsed = image.Size() - before;
    return kSRecordWritten;
}

bool SRecordToBinary(const char* text, size_t size, CompressedBinaryImage& image,
                     uint32_t& entryPoint, bool bigEndian) {
    image.Reset(bigEndian);
    if (!text || size == 0 || IsLineEnd(text[0])) return false;
    // No data line gives more bytes than its own text; the end record comes on top.
    image.Reserve(std::min(size + 8, kImageAllocationLimit));
    uint32_t entry = entryPoint;
    bool any = false;
    size_t pos = 0;
    while (pos < size) {
        size_t end = pos;
        while (end < size && !IsLineEnd(text[end]))
            ++end;
        size_t used;
        int result = ParseSRecordLine(text + pos, end - pos, image, entry, used);
        if (result == kSRecordWritten) {
            any = true;
        } else if (result != kSRecordSkipped) {
            image.Reset(bigEndian);
            return false;
        }
        pos = end;
        while (pos < size && IsLineEnd(text[pos]))
            ++pos;
    }
    if (!any || !image.AddEndRecord()) {
        image.Reset(bigEndian);
        return false;
    }
    entryPoint = entry;
    return true;
}

bool CoffToBinary(const uint8_t* file, size_t size, CompressedBinaryImage& image,
                  uint32_t& entryPoint) {
    image.Reset(false);
    if (!file || size < 20) return false;
    uint16_t magic = Get16(file, false);
    if (magic != 0x0170 && magic != 0x7001) return false;
    const bool be = magic == 0x7001;
    const uint64_t sections = Get16(file + 2, be);
    const uint64_t optional = Get16(file + 16, be);
    const uint64_t first = 20 + optional;
    if (first + sections * 44 > size) return false;

    enum { Skip, Zeros, Bytes };
    auto kindOf = [&](const uint8_t* h) {
        if (ReadImageWord(h + 16, be) == 0) return Skip;
        switch (ReadImageWord(h + 40, be) & 0xE8) {
        case 0x08:
        case 0x80: return Zeros;
        case 0x20:
        case 0x40: return Bytes;
        default: return Skip;
        }
    };
    // First pass: every section checked against the file and the image's size known.
    uint64_t total = 8;
    for (uint64_t i = 0; i < sections; ++i) {
        const uint8_t* h = file + first + i * 44;
        int kind = kindOf(h);
        if (kind == Skip) continue;
        uint64_t length = ReadImageWord(h + 16, be);
        if (kind == Bytes && uint64_t(ReadImageWord(h + 20, be)) + length > size) return false;
        total += 8 + Round4(length);
        if (total > kImageAllocationLimit) return false;
    }
    image.Reset(be);
    if (!image.Reserve(size_t(total))) return false;
    for (uint64_t i = 0; i < sections; ++i) {
        const uint8_t* h = file + first + i * 44;
        int kind = kindOf(h);
        if (kind == Skip) continue;
        uint32_t address = ReadImageWord(h + 8, be);
        uint32_t length = ReadImageWord(h + 16, be);
        const uint8_t* data = kind == Bytes ? file + ReadImageWord(h + 20, be) : nullptr;
        if (!image.AddRecord(address, data, length)) {
            image.Reset(be);
            return false;
        }
    }
    if (!image.AddEndRecord()) {
        image.Reset(be);
        return false;
    }
    if (optional >= 20 && size >= 40) entryPoint = ReadImageWord(file + 36, be);
    return true;
}

bool ElfToBinary(const uint8_t* file, size_t size, CompressedBinaryImage& image,
                 uint32_t& entryPoint) {
    image.Reset(false);
    if (!file || size < 32) return false;
    bool be;
    if (file[0] == 0x4F && file[1] == 0x50 && file[2] == 0x52 && file[3] == 0x00)
        be = true;
    else if (file[0] == 0x00 && file[1] == 0x52 && file[2] == 0x50 && file[3] == 0x4F)
        be = false;
    else
        return false;
    const size_t length = size - 32;
    if (length > kImageAllocationLimit - 16) return false;
    // A header without data gives just the end record: an empty record at address 0 would
    // read as the end record itself.
    if (!image.Reserve(16 + Round4(length)) ||
        (length && !image.AddRecord(ReadImageWord(file + 4, be), file + 32, uint32_t(length))) ||
        !image.AddEndRecord()) {
        image.Reset(false);
        return false;
    }
    entryPoint = ReadImageWord(file + 16, be);
    return true;
}

void ReverseBytes(uint8_t* bytes, size_t count) {
    if (bytes) std::reverse(bytes, bytes + count);
}

bool ConvertProgramImage(int imageType, const uint8_t* file, size_t size,
                         CompressedBinaryImage& image, uint32_t& entryPoint, uint32_t loadAddress,
                         bool bigEndian, const char** message) {
    const char* text = nullptr;
    bool ok = false;
    if (!file || size == 0) {
        image.Reset(bigEndian);
        text = kMsgInputBufferEmpty;
    } else {
        switch (imageType) {
        case kImageTypeCoff:
            ok = CoffToBinary(file, size, image, entryPoint);
            text = kMsgCoffConversionFailed;
            break;
        case kImageTypeElf:
            ok = ElfToBinary(file, size, image, entryPoint);
            text = kMsgElfConversionFailed;
            break;
        case kImageTypeBinary:
            ok = BinaryToCompressedBinary(file, size, image, loadAddress, bigEndian);
            text = kMsgBinaryConversionFailed;
            break;
        case kImageTypeSRecord:
            ok = SRecordToBinary(reinterpret_cast<const char*>(file), size, image, entryPoint,
                                 bigEndian);
            text = kMsgSRecordConversionFailed;
            break;
        default: image.Reset(bigEndian); text = kMsgUnableToConvert;
        }
    }
    if (message) *message = ok ? nullptr : text;
    return ok;
}
