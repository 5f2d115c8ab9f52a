/*
 * Checks how binary, S-record, COFF and IBM ELF input becomes one common form, the record image:
 * for each record an address word, a length word and data padded to four bytes, then eight zero
 * bytes as the end record. Inputs come mainly from the builders in ImageFixtures.h, so a case can
 * spoil a single field. Results are read back with the record walker, or compared as raw bytes
 * where byte order or padding matters. The tests go from single S-record lines to whole files and
 * then to ConvertProgramImage, which picks the converter by type and supplies the error text.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ImageConverters.h"
#include "ImageFixtures.h"

namespace {

// A malformed image fails the test here, but its records are still returned for the caller's
// comparison. The walk uses the image's own byte order and must end exactly at its size.
std::vector<Rec> Records(const CompressedBinaryImage& image) {
    bool ok = false;
    auto r = RecordsOf(image.Data(), image.Size(), image.BigEndian(), ok);
    EXPECT_TRUE(ok) << "malformed record image";
    return r;
}

bool ConvertText(const std::string& text, CompressedBinaryImage& image, uint32_t& entry,
                 bool bigEndian = false) {
    return SRecordToBinary(text.data(), text.size(), image, entry, bigEndian);
}

} // namespace

TEST(BinaryConverter, OneRecordPaddedWithEndRecordInBoardOrder) {
    const Bytes file = {1, 2, 3, 4, 5};
    for (bool be : {false, true}) {
        CompressedBinaryImage image;
        ASSERT_TRUE(BinaryToCompressedBinary(file.data(), file.size(), image, 0x00A00010, be));
        // The length word holds the true 5, not the padded 8. Three zeros fill the data up to a
        // multiple of four, and eight more form the end record: 8 + 8 + 8 = 24 bytes.
        Bytes expect = be ? Bytes{0x00, 0xA0, 0x00, 0x10, 0, 0, 0, 5}
                          : Bytes{0x10, 0x00, 0xA0, 0x00, 5, 0, 0, 0};
        expect.insert(expect.end(), {1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        EXPECT_EQ(image.Bytes(), expect) << "big-endian " << be;
        EXPECT_EQ(image.BigEndian(), be);
    }
    CompressedBinaryImage image;
    EXPECT_FALSE(BinaryToCompressedBinary(nullptr, 5, image, 0, false));
    EXPECT_FALSE(BinaryToCompressedBinary(file.data(), 0, image, 0, false));
}

// Result 0 means the line was taken and 99 that it was passed over without error, such as a
// header, a count line or an empty one. 10 to 15 tell which kind of line could not be read, and 16
// is a wrong checksum. The used value is the room taken in the image: two data bytes give 8 + 4 =
// 12, five give 8 + 8 = 16.
TEST(SRecordLine, ResultCodes) {
    struct Case {
        std::string line;
        int result;
        size_t used;
    } cases[] = {
        {SRecordLine(1, 0x1234, {0xAA, 0xBB}), 0, 12},
        {SRecordLine(2, 0x123456, {1, 2, 3, 4, 5}), 0, 16},
        {SRecordLine(3, 0x12345678, {9}), 0, 12},
        {SRecordLine(9, 0x1234, {}), 0, 0},
        {SRecordLine(0, 0, {'h', 'd', 'r'}), 99, 0},
        {SRecordLine(5, 3, {}), 99, 0},
        {"S6030001FB", 99, 0},
        {"S4", 99, 0},
        {"X", 99, 0},
        {"", 99, 0},
        {"T1040000AABB", 10, 0},   // no leading S
        {"S1", 10, 0},             // no byte count
        {"S1G4000000", 10, 0},     // byte count not hex
        {"S1020000FD", 10, 0},     // count below address bytes + 1
        {"S1FF0000", 10, 0},       // count beyond the line
        {"S2050000", 11, 0},       // truncated S2
        {"S30500000000ZZ", 12, 0}, // checksum characters not hex
        {"S7", 13, 0},
        {"S80400", 14, 0},
        {"S9030000", 15, 0},
        {SRecordLine(1, 0x1234, {0xAA}, false), 16, 0},
        {SRecordLine(7, 0x80001000, {}, false), 16, 0},
    };
    for (const Case& c : cases) {
        CompressedBinaryImage image;
        uint32_t entry = 0x55;
        // Starts at 99 to show that the parser sets it to 0 for a line that adds nothing, errors
        // included.
        size_t used = 99;
        EXPECT_EQ(ParseSRecordLine(c.line.data(), c.line.size(), image, entry, used), c.result)
            << c.line;
        EXPECT_EQ(used, c.used) << c.line;
        EXPECT_EQ(image.Size(), c.used) << c.line;
    }
}

TEST(SRecordLine, AddressesDataAndEntryPoints) {
    CompressedBinaryImage image(true);
    uint32_t entry = 0;
    size_t used;
    std::string lines[] = {SRecordLine(1, 0xBEEF, {1}), SRecordLine(2, 0xABCDEF, {2, 3}),
                           SRecordLine(3, 0xFEDCBA98, {4, 5, 6, 7, 8})};
    for (auto& l : lines)
        ASSERT_EQ(ParseSRecordLine(l.data(), l.size(), image, entry, used), 0) << l;
    // Parsing single lines adds data records only, so the end record that Records expects has to
    // be added by hand.
    image.AddEndRecord();
    EXPECT_EQ(Records(image),
              (std::vector<Rec>{{0xBEEF, {1}}, {0xABCDEF, {2, 3}}, {0xFEDCBA98, {4, 5, 6, 7, 8}}}));
    struct {
        int type;
        uint32_t address;
    } ends[] = {{7, 0x80001000}, {8, 0x123456}, {9, 0x4321}};
    for (auto& e : ends) {
        std::string l = SRecordLine(e.type, e.address, {});
        ASSERT_EQ(ParseSRecordLine(l.data(), l.size(), image, entry, used), 0);
        EXPECT_EQ(entry, e.address);
    }
    // Lower-case hex reads as well; characters after the checksum are ignored.
    std::string lower = "S1040000aa51  \x1a";
    // Count 04, address 0000, data aa: the sum is AE and its complement 51, so the checksum is
    // right. One data byte takes 8 + 4 = 12 bytes of image.
    CompressedBinaryImage small;
    EXPECT_EQ(ParseSRecordLine(lower.data(), lower.size(), small, entry, used), 0);
    EXPECT_EQ(used, 12u);
}

TEST(SRecordFile, WholeTextCases) {
    const std::string s1 = SRecordLine(1, 0x0100, {0x11, 0x22, 0x33});
    const std::string s1b = SRecordLine(1, 0x0200, {0x44});
    const std::string s9 = SRecordLine(9, 0x0100, {});
    const std::string hdr = SRecordLine(0, 0, {'x'});
    const std::string bad = SRecordLine(1, 0x0300, {0x55}, false);
    // An S1 line with address 0 and no data would become eight zero bytes, which is just what the
    // end record looks like. Such a line must add no record, or the walker would stop before the
    // one at 200h.
    struct Case {
        std::string name, text;
        bool ok;
        std::vector<Rec> records;
        uint32_t entry; // 0x77 when the text has none
    } cases[] = {
        {"lf",
         hdr + "\n" + s1 + "\n" + s1b + "\n" + s9 + "\n",
         true,
         {{0x100, {0x11, 0x22, 0x33}}, {0x200, {0x44}}},
         0x100},
        {"crlf runs, no final end",
         s1 + "\r\n\r\n" + s1b + "\r\r" + s9,
         true,
         {{0x100, {0x11, 0x22, 0x33}}, {0x200, {0x44}}},
         0x100},
        {"no entry keeps the caller's", s1 + "\n", true, {{0x100, {0x11, 0x22, 0x33}}}, 0x77},
        {"header and end only", hdr + "\n" + s9 + "\n", true, {}, 0x100},
        {"header only", hdr + "\n", false, {}, 0x77},
        {"leading line end", "\n" + s1 + "\n", false, {}, 0x77},
        {"leading cr", "\r" + s1, false, {}, 0x77},
        {"checksum error on the last line", s1 + "\n" + s1b + "\n" + bad + "\n", false, {}, 0x77},
        {"unreadable line", s1 + "\nS1FF0000\n", false, {}, 0x77},
        {"empty S1 at address 0 does not end the image",
         "S1030000FC\n" + s1b,
         true,
         {{0x200, {0x44}}},
         0x77},
        {"one byte of data needs more room than its text",
         "S10400001AE1\n",
         true,
         {{0, {0x1A}}},
         0x77},
    };
    for (const Case& c : cases) {
        CompressedBinaryImage image;
        uint32_t entry = 0x77;
        bool ok = ConvertText(c.text, image, entry);
        EXPECT_EQ(ok, c.ok) << c.name;
        // A failure on the last line must not leave behind the records of the good lines before
        // it, so the image has to be empty.
        if (!ok || !c.ok) {
            EXPECT_EQ(image.Size(), 0u) << c.name;
            continue;
        }
        EXPECT_EQ(Records(image), c.records) << c.name;
        EXPECT_EQ(entry, c.entry) << c.name;
    }
}

TEST(SRecordFile, HeaderOrderFollowsTheFlagAndSizeIsExact) {
    // These 13 characters of text need 8 + 4 + 8 = 20 bytes of image, so the text length is no
    // upper limit for the size.
    const std::string text = "S10400001AE1\n";
    for (bool be : {false, true}) {
        CompressedBinaryImage image;
        uint32_t entry = 0;
        ASSERT_TRUE(ConvertText(text, image, entry, be));
        Bytes expect = {0, 0, 0, 0, 0, 0, 0, 0, 0x1A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        // The address is 0, so the length 1 alone shows the byte order: its set byte ends the word
        // in big-endian order and starts it otherwise.
        expect[be ? 7 : 4] = 1;
        EXPECT_EQ(image.Bytes(), expect);
    }
    // Text not terminated and cut inside a line: the count is not trusted past the end.
    std::string line = SRecordLine(3, 0x10, Bytes(40, 0xEE));
    // The count byte 2D promises 45 bytes, 90 digits, but only 85 are left after the cut. The
    // vector holds no terminating zero, so the size is the only thing that ends the text.
    std::vector<char> cut(line.begin(), line.end() - 5);
    CompressedBinaryImage image;
    uint32_t entry = 0;
    EXPECT_FALSE(SRecordToBinary(cut.data(), cut.size(), image, entry, false));
}

TEST(CoffConverter, SectionsByFlagsInBothByteOrders) {
    const Bytes text = Pattern(5, 1), data = Pattern(8, 2), skipped = Pattern(4, 3);
    // Only the bits in E8h decide: 120h masks to 20h and counts as text, while 60h keeps two bits
    // and 01h none, so both are skipped.
    const std::vector<CoffSection> sections = {
        {0x1000, 5, 0x20, text},     // text: file bytes, odd size padded
        {0x2000, 8, 0x40, data},     // data
        {0x3000, 6, 0x80, {}},       // bss: zeros
        {0x4000, 3, 0x08, {}},       // zeros as well
        {0x5000, 4, 0x01, skipped},  // other flags: skipped
        {0x6000, 4, 0x60, skipped},  // text and data at once: skipped
        {0x7000, 0, 0x20, {}},       // empty: skipped
        {0x8000, 4, 0x120, skipped}, // bits outside E8h do not matter
    };
    for (bool be : {false, true}) {
        Bytes file = MakeCoff(be, sections, 0x1004);
        // The magic 0170h is stored in the file's own order, so its first byte is 01 or 70.
        // CoffToBinary is given no byte order and has to find it from the file.
        EXPECT_EQ(file[0], be ? 0x01 : 0x70);
        CompressedBinaryImage image;
        uint32_t entry = 0;
        ASSERT_TRUE(CoffToBinary(file.data(), file.size(), image, entry)) << be;
        EXPECT_EQ(image.BigEndian(), be);
        EXPECT_EQ(entry, 0x1004u);
        EXPECT_EQ(image.Size() % 4, 0u);
        EXPECT_EQ(Records(image), (std::vector<Rec>{{0x1000, text},
                                                    {0x2000, data},
                                                    {0x3000, Bytes(6, 0)},
                                                    {0x4000, Bytes(3, 0)},
                                                    {0x8000, skipped}}));
        // The first record is padded: the second header sits at 8 + 8.
        EXPECT_EQ(ReadImageWord(image.Data() + 16, be), 0x2000u);
    }
}

TEST(CoffConverter, RefusesWhatTheFileCannotBack) {
    const Bytes good = MakeCoff(false, {{0x1000, 8, 0x20, Pattern(8, 4)}}, 0x1000);
    // Each call damages one field in a fresh copy of the good file, so the cases do not affect
    // each other.
    auto with = [&](size_t at, uint32_t v, int width) {
        Bytes b = good;
        PutField(b, at, v, width, false);
        return b;
    };
    // The section header starts at 48 and takes 44 bytes, so its data lies at 92 and the file ends
    // at 100. A size of 9 instead of 8 runs one byte past the end.
    const size_t section = 20 + 28;
    // A bss section has no file bytes, so the file's size cannot bound it. kImageAllocationLimit
    // does instead, and a section of exactly that size is already refused.
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"wrong magic", with(0, 0x0171, 2)},
        {"too short for the file header", Bytes(good.begin(), good.begin() + 19)},
        {"more sections than the file holds", with(2, 2, 2)},
        {"huge section count", with(2, 0xFFFF, 2)},
        {"optional header past the file", with(16, 0xFFF0, 2)},
        {"data offset past the file", with(section + 20, 0xFFFFFFF0, 4)},
        {"data size past the file", with(section + 16, 9, 4)},
        {"bss above the allocation limit",
         MakeCoff(false, {{0, uint32_t(kImageAllocationLimit), 0x80, {}}}, 0)},
        {"bss of 4 GB", MakeCoff(false, {{0x100, 0xFFFFFFFF, 0x80, {}}}, 0)},
    };
    for (const Case& c : cases) {
        CompressedBinaryImage image;
        uint32_t entry = 0x99;
        EXPECT_FALSE(CoffToBinary(c.file.data(), c.file.size(), image, entry)) << c.name;
        EXPECT_EQ(image.Size(), 0u) << c.name;
    }
    // A large bss within the limit converts into a zero record.
    Bytes bss = MakeCoff(true, {{0x100000, 1u << 20, 0x80, {}}}, 0x100000);
    CompressedBinaryImage image;
    uint32_t entry = 0;
    ASSERT_TRUE(CoffToBinary(bss.data(), bss.size(), image, entry));
    EXPECT_EQ(image.Size(), 8 + (1u << 20) + 8u);
}

TEST(CoffConverter, EntryPointOnlyFromAnOptionalHeader) {
    const std::vector<CoffSection> one = {{0x400, 4, 0x20, {1, 2, 3, 4}}};
    // The entry point lies at offset 16 of the optional header and is four bytes long, so a header
    // of 16 bytes ends just before it. The conversion still succeeds and the caller's CAFE stays.
    for (uint16_t optional : {0, 16}) {
        Bytes file = MakeCoff(false, one, 0x1234, optional);
        CompressedBinaryImage image;
        uint32_t entry = 0xCAFE;
        ASSERT_TRUE(CoffToBinary(file.data(), file.size(), image, entry)) << optional;
        EXPECT_EQ(entry, 0xCAFEu) << optional;
        EXPECT_EQ(Records(image), (std::vector<Rec>{{0x400, {1, 2, 3, 4}}}));
    }
}

TEST(ElfConverter, BothMagicsReadTheHeaderInItsOwnOrder) {
    const Bytes data = Pattern(7, 9);
    for (bool be : {true, false}) {
        Bytes file = MakeElf(be, 0x00200000, 0x00200040, data);
        CompressedBinaryImage image;
        uint32_t entry = 0;
        ASSERT_TRUE(ElfToBinary(file.data(), file.size(), image, entry)) << be;
        EXPECT_EQ(entry, 0x00200040u);
        // The magic decides only how the file's header is read. The record image is little-endian
        // in both cases.
        EXPECT_FALSE(image.BigEndian());
        EXPECT_EQ(image.Size(), 16 + 8u);
        EXPECT_EQ(Records(image), (std::vector<Rec>{{0x00200000, data}}));
    }
}

TEST(ElfConverter, RefusesShortOrForeignFiles) {
    Bytes good = MakeElf(true, 0x100, 0x100, {1, 2, 3, 4});
    Bytes foreign = good;
    foreign[3] = 'X';
    Bytes elf = good;
    elf[0] = 0x7F;
    // The header takes 32 bytes, so 31 is the longest size that must fail; 32 is accepted below as
    // an image with no data.
    for (size_t n : {0, 4, 16, 31}) {
        CompressedBinaryImage image;
        uint32_t entry = 0;
        EXPECT_FALSE(ElfToBinary(good.data(), n, image, entry)) << n;
    }
    for (const Bytes* f : {&foreign, &elf}) {
        CompressedBinaryImage image;
        uint32_t entry = 0;
        EXPECT_FALSE(ElfToBinary(f->data(), f->size(), image, entry));
    }
    // Exactly the header: only the end record.
    CompressedBinaryImage image;
    uint32_t entry = 0;
    EXPECT_TRUE(ElfToBinary(good.data(), 32, image, entry));
    EXPECT_EQ(image.Bytes(), Bytes(8, 0));
    EXPECT_EQ(entry, 0x100u);
}

TEST(ConvertProgramImage, MessagesOfEachType) {
    const Bytes junk = {'j', 'u', 'n', 'k'};
    struct Case {
        int type;
        const uint8_t* data;
        size_t size;
        const char* message;
    } cases[] = {
        {kImageTypeCoff, junk.data(), junk.size(),
         "ERROR: COFF to Binary conversion failed  File is probably not a supported COFF format."},
        {kImageTypeElf, junk.data(), junk.size(),
         "ERROR: ELF to Binary conversion failed.  File may not be a supported ELF format."},
        {kImageTypeSRecord, junk.data(), junk.size(),
         "ERROR: S-Record to Binary conversion failed"},
        {kImageTypeBinary, nullptr, 4, "ERROR: Input buffer is empty"},
        {kImageTypeSRecord, junk.data(), 0, "ERROR: Input buffer is empty"},
        {kImageTypeBinary, junk.data(), junk.size(), nullptr},
    };
    for (const Case& c : cases) {
        CompressedBinaryImage image;
        uint32_t entry = 0;
        // Preset so that both outcomes show: a failure must store its text, and a success must
        // store null rather than leave the pointer as it was.
        const char* message = "untouched";
        bool ok = ConvertProgramImage(c.type, c.data, c.size, image, entry, 0x100, false, &message);
        EXPECT_EQ(ok, c.message == nullptr) << c.type;
        if (c.message)
            EXPECT_STREQ(message, c.message);
        else
            EXPECT_EQ(message, nullptr);
    }
    EXPECT_STREQ(kMsgPrepareSRecordFailed,
                 "ERROR: Unable to prepare SRecord File for FLASH download.");
    EXPECT_STREQ(kMsgUnableToConvert, "ERROR: Unable to convert input file to necessary format.");
    EXPECT_STREQ(kMsgBinaryConversionFailed,
                 "ERROR: Binary to Compressed Binary conversion failed");
}

// A record may end exactly at 4 GB but not beyond. FFFFFFE0h + 32 is 100000000h and converts,
// although that sum is 0 in 32 bits; FFFFFFF0h + 32 is 100000010h and is refused. The rule is the
// same for all four types, and each reports a refusal with its own message.
TEST(ConvertProgramImage, RecordsThatWrapPast4GBAreRefused) {
    auto text = [](const std::string& t) { return Bytes(t.begin(), t.end()); };
    const Bytes mb = Pattern(1u << 20, 6);
    struct Case {
        const char* name;
        int type;
        Bytes file;
        uint32_t loadAddress;
        const char* message; // nullptr: converts
    } cases[] = {
        {"S3 of 32 bytes at FFFFFFF0h", kImageTypeSRecord,
         text(SRecordLine(3, 0xFFFFFFF0, Pattern(32, 1)) + "\n" + SRecordLine(7, 0, {})), 0,
         kMsgSRecordConversionFailed},
        {"S3 ending at the top", kImageTypeSRecord,
         text(SRecordLine(3, 0xFFFFFFE0, Pattern(32, 1)) + "\n" + SRecordLine(7, 0, {})), 0,
         nullptr},
        {"ELF of 1 MB at FFFFFFF0h", kImageTypeElf, MakeElf(true, 0xFFFFFFF0, 0, mb), 0,
         kMsgElfConversionFailed},
        {"ELF ending at the top", kImageTypeElf, MakeElf(false, 0xFFF00000, 0, mb), 0, nullptr},
        {"COFF data section across the top", kImageTypeCoff,
         MakeCoff(false, {{0xFFFFFFFC, 8, 0x20, Pattern(8, 2)}}, 0), 0, kMsgCoffConversionFailed},
        {"COFF bss across the top", kImageTypeCoff,
         MakeCoff(true, {{0xFFFF0000, 0x10004, 0x80, {}}}, 0), 0, kMsgCoffConversionFailed},
        {"COFF ending at the top", kImageTypeCoff,
         MakeCoff(false, {{0xFFFFFFF8, 8, 0x20, Pattern(8, 2)}}, 0), 0, nullptr},
        {"binary loaded across the top", kImageTypeBinary, Pattern(32, 3), 0xFFFFFFF0,
         kMsgBinaryConversionFailed},
        {"binary ending at the top", kImageTypeBinary, Pattern(32, 3), 0xFFFFFFE0, nullptr},
    };
    for (const Case& c : cases) {
        CompressedBinaryImage image;
        uint32_t entry = 0;
        const char* message = "untouched";
        bool ok = ConvertProgramImage(c.type, c.file.data(), c.file.size(), image, entry,
                                      c.loadAddress, false, &message);
        EXPECT_EQ(ok, c.message == nullptr) << c.name;
        if (c.message) {
            EXPECT_STREQ(message, c.message) << c.name;
            EXPECT_EQ(image.Size(), 0u) << c.name;
        }
    }
    // The line parser calls such a line unreadable and appends nothing.
    CompressedBinaryImage image;
    uint32_t entry = 0;
    size_t used = 1;
    const std::string line = SRecordLine(3, 0xFFFFFFF0, Pattern(32, 1));
    // The codes for unreadable data lines count up with the line type from kSRecordBadS1, so S3 is
    // two further on: 12 in the table of result codes.
    EXPECT_EQ(ParseSRecordLine(line.data(), line.size(), image, entry, used), kSRecordBadS1 + 2);
    EXPECT_EQ(used, 0u);
    EXPECT_EQ(image.Size(), 0u);
}

TEST(ReverseBytes, InPlace) {
    Bytes b = {1, 2, 3, 4, 5};
    ReverseBytes(b.data(), b.size());
    EXPECT_EQ(b, (Bytes{5, 4, 3, 2, 1}));
}
