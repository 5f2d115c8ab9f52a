// The program image of downloads ("Compressed Binary"): a sequence of records, each a load
// address, a byte count and the bytes padded with zeros to a multiple of 4, ended by a record
// of address 0 and length 0. The two header words of a record are big- or little-endian as a
// whole image says; the data bytes are kept as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Largest record image or buffer the converters and the flattening will allocate.
constexpr size_t kImageAllocationLimit = 64u << 20;
// Largest span of a flattened image (highest end - lowest address).
constexpr uint32_t kFlatSpanLimit = 0x100000;
// The flat block of ROM mode: 512 KB from address 0; also the FLASH size of S-record images.
constexpr uint32_t kRomImageSize = 0x80000;

uint32_t ReadImageWord(const uint8_t* p, bool bigEndian);
// A record of length bytes at address that passes the top of the 32-bit address space.
constexpr bool WrapsPast4GB(uint32_t address, uint64_t length) {
    return address + length > 0x100000000ull;
}
void WriteImageWord(uint8_t* p, uint32_t value, bool bigEndian);

// One record as found in an image: its header offset and its data inside the image.
struct ImageRecord {
    uint32_t address;
    uint32_t length;
    const uint8_t* data;
    size_t offset;
};

class CompressedBinaryImage {
public:
    explicit CompressedBinaryImage(bool bigEndian = false) : m_bBigEndian(bigEndian) {}

    // Byte order of the record headers.
    bool BigEndian() const { return m_bBigEndian; }
    // Empties the image and sets its header order.
    void Reset(bool bigEndian);

    // Append one record, data padded to 4 (null data gives a record of zeros), or the end
    // record. False, the image unchanged, when the record would wrap past 4 GB (address +
    // length above 100000000h), the image would grow past kImageAllocationLimit or memory runs
    // out.
    bool AddRecord(uint32_t address, const uint8_t* data, uint32_t length);
    bool AddZeroRecord(uint32_t address, uint32_t length) {
        return AddRecord(address, nullptr, length);
    }
    bool AddEndRecord() { return AddRecord(0, nullptr, 0); }

    // Room for this many bytes in all; false when above the limit or out of memory.
    bool Reserve(size_t bytes);

    const uint8_t* Data() const { return m_bytes.data(); }
    uint8_t* Data() { return m_bytes.data(); }
    size_t Size() const { return m_bytes.size(); }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    bool m_bBigEndian;
};

// Steps through the records of an image from its start, every step bounded by the image size.
class ImageRecordWalker {
public:
    ImageRecordWalker(const uint8_t* image, size_t size, bool bigEndian)
        : m_image(image), m_size(image ? size : 0), m_bigEndian(bigEndian) {}

    // The next record before the end record. False at the end record, and also when the image
    // stops without one or a record runs past the image (then Failed() is true).
    bool Next(ImageRecord& record);
    bool Failed() const { return m_failed; }
    // After the end record: the offset just past it.
    size_t EndOffset() const { return m_offset; }

private:
    const uint8_t* m_image;
    size_t m_size;
    bool m_bigEndian;
    size_t m_offset = 0;
    bool m_done = false;
    bool m_failed = false;
};

// Lays all records into one zero-filled block. ROM mode: base 0 and size 80000h, and a record
// reaching past that block fails. Otherwise the base is the lowest address and the size the
// span, over the records whose address and length are both non-zero; the span may not exceed
// spanLimit. A record (address 0 included) whose data does not lie inside the block fails the
// flattening, as does a malformed image or, outside ROM mode, an image with no such record.
// flat holds flatSize bytes rounded up to a multiple of 4 (the tail zero), so that 32-bit
// transfers of the last word stay inside it.
bool CompressedBinaryToFlat(const uint8_t* image, size_t imageSize, std::vector<uint8_t>& flat,
                            uint32_t& flatSize, uint32_t& base, bool bigEndian, bool romMode,
                            uint32_t spanLimit = kFlatSpanLimit);
bool CompressedBinaryToFlat(const CompressedBinaryImage& image, std::vector<uint8_t>& flat,
                            uint32_t& flatSize, uint32_t& base, bool romMode);

// Turns the record addresses into FLASH offsets: address AND (flashSize - 1), in the image's
// header order, for every record that carries data (records of length 0 keep their address, so
// none turns into an early end record). Fails for a missing or malformed image, a flashSize that
// is not a power of two, a record that then reaches past flashSize, and records that then
// overlap (they would overwrite each other in the FLASH); on failure the image is unchanged.
bool PrepareSRecordForFlash(uint8_t* image, size_t imageSize, bool bigEndian,
                            uint32_t flashSize = kRomImageSize);
bool PrepareSRecordForFlash(CompressedBinaryImage& image, uint32_t flashSize = kRomImageSize);
