/*
 * Exercises the record images these tests pass around as byte vectors: an address word, a length
 * word, then data, closed by an end record. The tests build images record by record and compare
 * them with MakeImage, walk them back, lay them into one flat block, and mask their addresses for
 * FLASH. Byte order is a parameter throughout, so several tests run once per order. Refusals
 * matter as much as results: a failed add or a refused masking must leave the image as it was.
 */
#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "ImageRecords.h"

namespace {

struct Flat {
    bool ok;
    Bytes bytes;
    uint32_t size = 0, base = 0;
};

Flat Flatten(const Bytes& image, bool bigEndian, bool rom) {
    Flat f;
    f.ok =
        CompressedBinaryToFlat(image.data(), image.size(), f.bytes, f.size, f.base, bigEndian, rom);
    return f;
}

} // namespace

TEST(CompressedBinaryImage, RecordsArePaddedAndWalked) {
    for (bool be : {false, true}) {
        CompressedBinaryImage image(be);
        // One length that is not a multiple of four and one that is, so both kinds of record are
        // compared with MakeImage.
        const Bytes a = Pattern(5, 1), b = Pattern(4, 2);
        ASSERT_TRUE(image.AddRecord(0x10, a.data(), 5));
        ASSERT_TRUE(image.AddZeroRecord(0x20, 2));
        ASSERT_TRUE(image.AddRecord(0x30, b.data(), 4));
        ASSERT_TRUE(image.AddEndRecord());
        EXPECT_EQ(image.Bytes(), MakeImage({{0x10, a}, {0x20, {0, 0}}, {0x30, b}}, be));
    }
    CompressedBinaryImage big;
    // Data as large as the whole allocation limit is refused, and so is a reserve one byte above
    // it. Neither call may leave anything behind, hence the size of 0 below.
    EXPECT_FALSE(big.AddZeroRecord(0, uint32_t(kImageAllocationLimit)));
    EXPECT_FALSE(big.Reserve(kImageAllocationLimit + 1));
    EXPECT_EQ(big.Size(), 0u);
}

TEST(CompressedBinaryImage, RefusesRecordsThatWrapPast4GB) {
    const Bytes data = Pattern(32, 5);
    CompressedBinaryImage image;
    ASSERT_TRUE(image.AddRecord(0x100, data.data(), 4));
    const Bytes before = image.Bytes();
    // FFFFFFF0h + 20h ends at 1_00000010h, and FFFF0000h + 10001h ends one byte past 4 GB.
    // Computed in 32 bits, both ends would look like small valid addresses.
    EXPECT_FALSE(image.AddRecord(0xFFFFFFF0, data.data(), 32));
    EXPECT_FALSE(image.AddZeroRecord(0xFFFF0000, 0x10001));
    EXPECT_EQ(image.Bytes(), before);
    // Ending exactly at the top is no wrap.
    EXPECT_TRUE(image.AddRecord(0xFFFFFFE0, data.data(), 32));
}

TEST(ImageRecordWalker, StopsAtTheImageEnd) {
    const Bytes good = MakeImage({{0x100, Pattern(6, 3)}, {0x200, Pattern(4, 4)}}, false);
    bool ok = false;
    EXPECT_EQ(RecordsOf(good.data(), good.size(), false, ok).size(), 2u);
    EXPECT_TRUE(ok);
    struct Case {
        const char* name;
        Bytes image;
    } cases[] = {
        {"no end record", MakeImage({{0x100, Pattern(6, 3)}}, false, false)},
        {"cut inside the end record", Bytes(good.begin(), good.end() - 1)},
        {"cut inside data", Bytes(good.begin(), good.begin() + 12)},
        {"length past the image", MakeImage({{0x100, Bytes(4)}}, false)},
        {"empty", {}},
    };
    // The index ties this line to the order of the table. Byte 4 is the low byte of the
    // little-endian length word, so the length goes from 4 to F0h while only 4 data bytes and the
    // 8-byte end record follow.
    cases[3].image[4] = 0xF0; // length F0h with 12 bytes left
    for (const Case& c : cases) {
        ImageRecordWalker w(c.image.data(), c.image.size(), false);
        ImageRecord r;
        // Next returns false at a proper end as well as on a broken image, so the loop proves
        // nothing by itself; only Failed tells the two apart.
        while (w.Next(r))
            ;
        EXPECT_TRUE(w.Failed()) << c.name;
    }
    ImageRecordWalker none(nullptr, 100, false);
    ImageRecord r;
    EXPECT_FALSE(none.Next(r));
    EXPECT_TRUE(none.Failed());
}

TEST(CompressedBinaryToFlat, LaysRecordsFromTheLowestAddress) {
    const Bytes a = Pattern(16, 5), b = Pattern(7, 6);
    for (bool be : {false, true}) {
        // Two records 2000h apart, out of order, with a record of length 0 between them.
        Bytes image = MakeImage({{0x3000, b}, {0x5000, {}}, {0x1000, a}}, be);
        Flat f = Flatten(image, be, false);
        ASSERT_TRUE(f.ok);
        EXPECT_EQ(f.base, 0x1000u);
        // The span runs from the lowest address to the highest data end: 3000h + 7 - 1000h =
        // 2007h. The empty record at 5000h does not stretch it.
        EXPECT_EQ(f.size, 0x2007u);
        ASSERT_EQ(f.bytes.size(), 0x2008u); // rounded up for 32-bit transfers
        // The gap between the two records must read as zeros, so the expected block starts out
        // zeroed.
        Bytes expect(0x2008, 0);
        std::copy(a.begin(), a.end(), expect.begin());
        std::copy(b.begin(), b.end(), expect.begin() + 0x2000);
        EXPECT_EQ(f.bytes, expect);
    }
}

TEST(CompressedBinaryToFlat, SpanRomModeAndUnsafeRecords) {
    struct Case {
        const char* name;
        std::vector<Rec> records;
        bool rom, ok;
        uint32_t base, size;
    } cases[] = {
        {"span exactly 1 MB", {{0x100000, {1}}, {0x1FFFFF, {2}}}, false, true, 0x100000, 0x100000},
        {"span 1 MB + 1", {{0x100000, {1}}, {0x200000, {2}}}, false, false, 0, 0},
        {"ROM: 16 bytes ending at 80000h", {{0x7FFF0, Bytes(16, 9)}}, true, true, 0, 0x80000},
        {"ROM: past 80000h", {{0x7FFF0, Bytes(17, 9)}}, true, false, 0, 0},
        {"ROM: address 0 data kept", {{0, {7, 7}}, {0x100, {8}}}, true, true, 0, 0x80000},
        {"address 0 data below the base", {{0, {7, 7}}, {0x100, {8}}}, false, false, 0, 0},
        {"end wraps past 4 GB", {{0xFFFFFF00, Bytes(0x200, 1)}}, false, false, 0, 0},
        {"ends exactly at 4 GB", {{0xFFFFFF00, Bytes(0x100, 1)}}, false, true, 0xFFFFFF00, 0x100},
        {"nothing to lay out", {{0x200, {}}}, false, false, 0, 0},
        {"ROM: only the end record", {}, true, true, 0, 0x80000},
    };
    for (const Case& c : cases) {
        Flat f = Flatten(MakeImage(c.records, false), false, c.rom);
        EXPECT_EQ(f.ok, c.ok) << c.name;
        // Base and size in the table mean something only for rows that succeed, and the byte check
        // below would index a block that was not made.
        if (!f.ok || !c.ok) continue;
        EXPECT_EQ(f.base, c.base) << c.name;
        EXPECT_EQ(f.size, c.size) << c.name;
        for (const Rec& r : c.records)
            for (size_t i = 0; i < r.data.size(); ++i)
                ASSERT_EQ(f.bytes[r.address - c.base + i], r.data[i]) << c.name;
    }
    // Seven bytes are one short of an 8-byte record header. ROM mode accepts an image holding just
    // the end record, but must still refuse this one.
    Flat bad = Flatten(Bytes(7, 0), false, true);
    EXPECT_FALSE(bad.ok);
    Bytes out;
    uint32_t size, base;
    EXPECT_FALSE(CompressedBinaryToFlat(nullptr, 16, out, size, base, false, true));
}

TEST(PrepareSRecordForFlash, MasksAddressesInTheImageOrder) {
    for (bool be : {false, true}) {
        // With a 512 KB FLASH the mask is 7FFFFh, so FFF80010h becomes 10h and FFF80400h becomes
        // 400h.
        Bytes image = MakeImage({{0xFFF80010, {1, 2, 3}}, {0xFFF80400, {4}}, {0x80000, {}}}, be);
        ASSERT_TRUE(PrepareSRecordForFlash(image.data(), image.size(), be));
        bool ok = false;
        auto recs = RecordsOf(image.data(), image.size(), be, ok);
        EXPECT_TRUE(ok);
        // The empty record keeps its address: masked it would become an early end record.
        EXPECT_EQ(recs, (std::vector<Rec>{{0x10, {1, 2, 3}}, {0x400, {4}}, {0x80000, {}}}));
    }
    // A 256 KB part masks with 3FFFFh and gives 10h; the 7FFFFh mask would leave 40010h, so this
    // shows that the size argument is used.
    Bytes small = MakeImage({{0xFFFC0010, {1}}}, false);
    ASSERT_TRUE(PrepareSRecordForFlash(small.data(), small.size(), false, 0x40000));
    EXPECT_EQ(ReadImageWord(small.data(), false), 0x10u);
}

// In the first row 81001h masks to 1001h, the second byte of the record at 1000h. In the second,
// FFFFFFF0h masks to 7FFF0h and its 32 bytes would end at 80010h.
TEST(PrepareSRecordForFlash, RefusesAliasingAndBadImages) {
    struct Case {
        const char* name;
        Bytes image;
        uint32_t flashSize;
    } cases[] = {
        {"records 512 KB apart alias", MakeImage({{0x1000, {1, 2}}, {0x81001, {3}}}, false),
         0x80000},
        {"reaches past the FLASH", MakeImage({{0xFFFFFFF0, Bytes(32)}}, false), 0x80000},
        {"flash size not a power of two", MakeImage({{0x10, {1}}}, false), 0x60000},
        {"no end record", MakeImage({{0x10, {1}}}, false, false), 0x80000},
    };
    for (const Case& c : cases) {
        // The function edits the image in place, so it gets a copy; comparing that with the
        // original shows a refusal changed nothing, even when an earlier record could have been
        // masked.
        Bytes copy = c.image;
        EXPECT_FALSE(PrepareSRecordForFlash(copy.data(), copy.size(), false, c.flashSize))
            << c.name;
        EXPECT_EQ(copy, c.image) << c.name;
    }
    EXPECT_FALSE(PrepareSRecordForFlash(nullptr, 8, false));
}
