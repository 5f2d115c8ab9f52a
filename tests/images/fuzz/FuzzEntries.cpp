/*
 * Feeds arbitrary bytes to the image parsers and aborts when a result breaks a rule. A refused
 * input is a normal outcome, but where a converter or flash preparation refuses, its image must be
 * empty or unchanged. Accepted converter images pass through CheckImage, and whole files also
 * through flattening in both modes. The flatten and flash entries take record images directly,
 * with a leading control byte for their options. Targets and seeds are matched by name, so a new
 * target needs adding to both lists.
 */
#include "FuzzEntries.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ImageConverters.h"
#include "ImageFixtures.h"

// Unlike assert, this stays active under NDEBUG. The do/while makes it one statement, so it can
// stand unbraced between if and else.
#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", #cond, __FILE__, __LINE__);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace {

// A converter's image must be a whole record image: every record inside, none wrapping past
// 4 GB, ended by the end record exactly at its size, a multiple of 4 and within the allocation
// limit.
void CheckImage(const CompressedBinaryImage& image) {
    FUZZ_CHECK(image.Size() % 4 == 0);
    FUZZ_CHECK(image.Size() <= kImageAllocationLimit);
    ImageRecordWalker w(image.Data(), image.Size(), image.BigEndian());
    ImageRecord r;
    // The sum is taken in 64 bits: 0xFFFFFFF0 plus 16 is exactly 4 GB and passes, while plus 32
    // fails; in 32 bits that would wrap to 0x10 and look valid. Next also returns false on a
    // malformed record, hence the Failed check after the loop.
    while (w.Next(r))
        FUZZ_CHECK(uint64_t(r.address) + r.length <= 0x100000000ull); // no record wraps
    FUZZ_CHECK(!w.Failed());
    FUZZ_CHECK(w.EndOffset() == image.Size()); // no early end record
}

void CheckFlatten(const uint8_t* image, size_t size, bool bigEndian, bool rom) {
    std::vector<uint8_t> flat;
    uint32_t flatSize = 0, base = 0;
    if (!CompressedBinaryToFlat(image, size, flat, flatSize, base, bigEndian, rom)) return;
    // The buffer is padded to a multiple of 4 while flatSize keeps the true length: a flatSize of
    // 5 needs 8 bytes.
    FUZZ_CHECK(flat.size() == ((uint64_t(flatSize) + 3) & ~uint64_t(3)));
    // The conditional binds last: ROM mode demands both base 0 and the fixed size, and the other
    // mode only the span limit.
    FUZZ_CHECK(rom ? base == 0 && flatSize == kRomImageSize : flatSize <= kFlatSpanLimit);
    FUZZ_CHECK(uint64_t(base) + flatSize <= 0x100000000ull);
}

// After the converter: what the Download window does next with the image.
void FollowUp(const CompressedBinaryImage& image) {
    CheckImage(image);
    CheckFlatten(image.Data(), image.Size(), image.BigEndian(), false);
    CheckFlatten(image.Data(), image.Size(), image.BigEndian(), true);
}

} // namespace

int FuzzSRecordLine(const uint8_t* data, size_t size) {
    // The flag comes from the input's length, so every input byte stays part of the line.
    CompressedBinaryImage image(size & 1);
    uint32_t entry = 0;
    // Starts at a wrong value, so a return that forgets to set it is caught when the image is
    // empty.
    size_t used = 1;
    int r = ParseSRecordLine(reinterpret_cast<const char*>(data), size, image, entry, used);
    FUZZ_CHECK(r == 0 || r == 99 || (r >= 10 && r <= 17));
    FUZZ_CHECK(used == image.Size());
    FUZZ_CHECK(r == 0 || used == 0);
    // A record's count byte is at most 255; less 2 address bytes and 1 checksum byte, that leaves
    // 252 of data. The rest is the 8-byte record header and up to 3 bytes of padding.
    FUZZ_CHECK(used <= 8 + 252 + 3);
    if (used) {
        // A single line brings no end record, and CheckImage requires one.
        image.AddEndRecord();
        CheckImage(image);
    }
    return 0;
}

int FuzzSRecordFile(const uint8_t* data, size_t size) {
    CompressedBinaryImage image;
    uint32_t entry = 0;
    if (SRecordToBinary(reinterpret_cast<const char*>(data), size, image, entry, size & 1)) {
        FollowUp(image);
        // Copied before the call because flash preparation edits the image in place and must leave
        // it as it was when it refuses.
        std::vector<uint8_t> copy = image.Bytes();
        if (PrepareSRecordForFlash(image))
            CheckImage(image);
        else
            FUZZ_CHECK(copy == image.Bytes());
    } else {
        FUZZ_CHECK(image.Size() == 0);
    }
    return 0;
}

int FuzzCoff(const uint8_t* data, size_t size) {
    CompressedBinaryImage image;
    uint32_t entry = 0;
    if (CoffToBinary(data, size, image, entry))
        FollowUp(image);
    else
        FUZZ_CHECK(image.Size() == 0);
    return 0;
}

int FuzzElf(const uint8_t* data, size_t size) {
    CompressedBinaryImage image;
    uint32_t entry = 0;
    if (ElfToBinary(data, size, image, entry)) {
        FollowUp(image);
        // All bytes after the first 32 become one padded record, plus 16 bytes for its header and
        // the end record. An input of 69 bytes carries 37, padded to 40, so the image is 56 bytes;
        // with nothing to carry, only the 8-byte end record remains.
        FUZZ_CHECK(image.Size() == (size == 32 ? 8 : 16 + ((size - 32 + 3) & ~size_t(3))));
    } else {
        FUZZ_CHECK(image.Size() == 0);
    }
    return 0;
}

// First byte: bit 0 big-endian headers, bit 1 ROM mode; the rest is the record image.
int FuzzFlatten(const uint8_t* data, size_t size) {
    // The control byte must exist before it is read; the replay test calls every entry with a null
    // pointer and size 0.
    if (size == 0) return 0;
    CheckFlatten(data + 1, size - 1, data[0] & 1, data[0] & 2);
    return 0;
}

// First byte: bit 0 big-endian headers, bits 1-5 the FLASH size as a power of two.
int FuzzPrepareFlash(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool be = data[0] & 1;
    // The mask keeps the shift within 0 to 31, as shifting a 32-bit value further is undefined. A
    // control byte of 38 gives a shift of 19, so 0x80000 bytes.
    const uint32_t flashSize = 1u << ((data[0] >> 1) & 31);
    std::vector<uint8_t> image(data + 1, data + size);
    const std::vector<uint8_t> before = image;
    if (!PrepareSRecordForFlash(image.data(), image.size(), be, flashSize)) {
        FUZZ_CHECK(image == before);
        return 0;
    }
    ImageRecordWalker w(image.data(), image.size(), be);
    ImageRecord r;
    // Empty records occupy no flash, so their addresses are exempt from the size check.
    while (w.Next(r))
        if (r.length) FUZZ_CHECK(uint64_t(r.address) + r.length <= flashSize);
    FUZZ_CHECK(!w.Failed());
    return 0;
}

const std::vector<FuzzTarget>& ImageFuzzTargets() {
    static const std::vector<FuzzTarget> targets = {
        {"srecord_line", FuzzSRecordLine},
        {"srecord_file", FuzzSRecordFile},
        {"coff", FuzzCoff},
        {"elf", FuzzElf},
        {"flatten", FuzzFlatten},
        {"prepare_flash", FuzzPrepareFlash},
    };
    return targets;
}

std::vector<std::vector<uint8_t>> ImageFuzzSeeds(const std::string& target) {
    auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    const std::string s1 = SRecordLine(1, 0x1234, Pattern(16, 1));
    const std::string s2 = SRecordLine(2, 0x7FFF0, Pattern(16, 2));
    const std::string s3 = SRecordLine(3, 0xFFF80000, Pattern(32, 3));
    const std::string s0 = SRecordLine(0, 0, text("hdr"));
    const std::string s5 = SRecordLine(5, 3, {});
    const std::string s7 = SRecordLine(7, 0xFFF80000, {}), s9 = SRecordLine(9, 0x1234, {});
    if (target == "srecord_line")
        return {text(s1), text(s2), text(s3), text(s0), text(s7), text(s9), text(s5)};
    // Together these cover both line endings, 16-, 24- and 32-bit address records, and a file
    // without a closing S7 or S9 record.
    if (target == "srecord_file")
        return {text(s0 + "\n" + s1 + "\n" + s2 + "\n" + s5 + "\n" + s9 + "\n"),
                text(s3 + "\r\n" + SRecordLine(3, 0xFFF80020, Pattern(5, 4)) + "\r\n" + s7),
                text(s1 + "\n"),
                text(SRecordLine(3, 0xFFFFFFF0, Pattern(32, 15)) + "\n" + s7)}; // wraps
    if (target == "coff")
        return {
            MakeCoff(false,
                     {{0x1000, 5, 0x20, Pattern(5, 5)},
                      {0x2000, 8, 0x40, Pattern(8, 6)},
                      {0x3000, 64, 0x80, {}},
                      {0x4000, 4, 0x01, Pattern(4, 7)}},
                     0x1000),
            MakeCoff(true, {{0x10000, 12, 0x20, Pattern(12, 8)}, {0x20000, 9, 0x08, {}}}, 0x10000),
            MakeCoff(false, {{0x400, 4, 0x20, Pattern(4, 9)}}, 0, 0),
            MakeCoff(false, {{0xFFFFFFFC, 8, 0x20, Pattern(8, 16)}}, 0)}; // wraps
    if (target == "elf")
        return {MakeElf(true, 0x00200000, 0x00200040, Pattern(37, 10)),
                MakeElf(false, 0x1000, 0x1000, Pattern(64, 11)), MakeElf(true, 0, 0, {}),
                MakeElf(true, 0xFFFFFFF0, 0, Pattern(64, 17))}; // wraps
    Bytes image =
        MakeImage({{0x1000, Pattern(5, 12)}, {0x3000, Pattern(16, 13)}, {0, {1, 2}}}, false);
    Bytes imageBe = MakeImage({{0xFFF80010, Pattern(7, 14)}, {0x80000, {}}}, true);
    if (target == "flatten" || target == "prepare_flash") {
        // For flattening, the control bytes are 0, 1 and 2: little-endian, big-endian, then ROM
        // mode. For flash preparation, they are 38, 39 and 36, giving sizes of 0x80000 twice and
        // then 0x40000, with only 39 big-endian.
        const uint8_t le = target == "flatten" ? 0 : 19 << 1, be = le | 1;
        Bytes a = {le}, b = {be}, c = {uint8_t(target == "flatten" ? 2 : 18 << 1)};
        a.insert(a.end(), image.begin(), image.end());
        b.insert(b.end(), imageBe.begin(), imageBe.end());
        c.insert(c.end(), image.begin(), image.end());
        return {a, b, c};
    }
    // An unknown name yields no seeds, which the replay test treats as a failure.
    return {};
}
