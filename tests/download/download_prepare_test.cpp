// The Download window's preparation by mode, image type and target; hex fields; the
// remembered files.
#include "DownloadPrepare.h"

#include "AppTypes.h"
#include "ImageFixtures.h"

#include <gtest/gtest.h>

#include <map>

using namespace iopproto;

namespace {

// The inputs are shared by the table and the single tests below. Each has a different second
// argument to Pattern, and the expected rows point at the source array itself, so no expected
// bytes are typed twice.
const Bytes kBinary = Pattern(10, 1);
const Bytes kCoffA = Pattern(16, 2), kCoffB = Pattern(16, 3);
// Two 16-byte sections leave a gap: flattened they run from 0x1000 to 0x110F, which is 0x110 bytes
// with kCoffB at offset 0x100. The entry point 0x1004 differs from the load address so that a test
// can tell the two apart.
const Bytes kCoff =
    MakeCoff(false, {{0x1000, 16, 0x20, kCoffA}, {0x1100, 16, 0x20, kCoffB}}, 0x1004);
const Bytes kSData = {0xDE, 0xAD, 0xBE, 0xEF};
// One S1 data record at 0x2000 and an S9 end record. Both carry 16-bit addresses.
const std::string kSRecord = SRecordLine(1, 0x2000, kSData) + "\r\n" + SRecordLine(9, 0x2000, {});

// Returns a reference that stays valid: two images are constants of this file, and the S-record
// text is turned into bytes once, in a static. A type other than binary or COFF gets the S-record.
const Bytes& FileOf(int type) {
    static const Bytes srec(kSRecord.begin(), kSRecord.end());
    return type == IMAGE_BINARY ? kBinary : type == IMAGE_COFF ? kCoff : srec;
}

// Every row runs with the same request values, so a difference in the expected result comes from
// mode, type and target alone. Size and address are checked first, then known bytes at a known
// offset, which would catch a block of the right length with its content shifted.
TEST(DownloadPrepare, TableOverModeTypeAndTarget) {
    struct Case {
        bool serial;
        int type, target;
        DWORD address;  // expected destination (PCI) or first record address (serial)
        size_t size;    // PCI: bytes sent; serial: first record's length
        size_t records; // serial: data records in the image
        DWORD dataAt;   // offset into the sent block (PCI) or record (serial) of known data
        const Bytes* data;
    } cases[] = {
        {false, IMAGE_BINARY, DOWNLOAD_RAM, 0x3000, 10, 0, 0, &kBinary},
        {false, IMAGE_BINARY, DOWNLOAD_FLASH, 0x10000, 10, 0, 0, &kBinary},
        {false, IMAGE_COFF, DOWNLOAD_RAM, 0x1000, 0x110, 0, 0x100, &kCoffB},
        {false, IMAGE_COFF, DOWNLOAD_FLASH, 0x10000, 0x110, 0, 0x100, &kCoffB},
        // RAM S-records flatten from their lowest address, not as a 512 KB block from 0.
        {false, IMAGE_SRECORD, DOWNLOAD_RAM, 0x2000, 4, 0, 0, &kSData},
        // FLASH S-records fill the board's FLASH (256 KB here).
        {false, IMAGE_SRECORD, DOWNLOAD_FLASH, 0x10000, 0x40000, 0, 0x2000, &kSData},
        {true, IMAGE_BINARY, DOWNLOAD_RAM, 0x3000, 10, 1, 0, &kBinary},
        {true, IMAGE_COFF, DOWNLOAD_RAM, 0x1000, 16, 2, 0, &kCoffA},
        // Serial FLASH gets one record: the sections flattened.
        {true, IMAGE_COFF, DOWNLOAD_FLASH, 0x1000, 0x110, 1, 0x100, &kCoffB},
        {true, IMAGE_SRECORD, DOWNLOAD_RAM, 0x2000, 4, 1, 0, &kSData},
        {true, IMAGE_SRECORD, DOWNLOAD_FLASH, 0, 0x40000, 1, 0x2000, &kSData},
    };
    for (const Case& c : cases) {
        PrepareRequest r;
        r.serial = c.serial;
        r.imageType = c.type;
        r.target = c.target;
        r.address = 0x3000;
        r.flashOffset = 0x10000;
        // The FLASH base is nonzero while the PCI FLASH rows expect 0x10000, not 0x13000: the
        // prepared address is the offset alone, without the base added.
        r.flashBase = 0x3000;
        r.flashSize = 0x40000;
        const Bytes& file = FileOf(c.type);
        PreparedImage out;
        std::vector<std::string> messages;
        // Names the row in each failure, since all rows share the same check lines.
        const std::string what = std::string(c.serial ? "serial " : "pci ") +
                                 std::to_string(c.type) + " " + std::to_string(c.target);
        ASSERT_TRUE(PrepareImage(r, file.data(), file.size(), out, messages)) << what;
        EXPECT_TRUE(messages.empty()) << what;
        const uint8_t* block = out.bytes.data();
        size_t length = out.bytes.size();
        Bytes first;
        // For PCI the prepared bytes are the block itself. For serial they are a list of records,
        // which has to be parsed in the byte order that the preparation reported.
        if (c.serial) {
            bool ok = false;
            std::vector<Rec> recs =
                RecordsOf(out.bytes.data(), out.bytes.size(), out.bigEndian, ok);
            ASSERT_TRUE(ok) << what;
            // Stops before recs[0] is read if the count is wrong. Every serial row expects at
            // least one record.
            ASSERT_EQ(c.records, recs.size()) << what;
            EXPECT_EQ(c.address, recs[0].address) << what;
            EXPECT_EQ(c.size, recs[0].data.size()) << what;
            // Copied because recs ends with this branch, while block is still read after it.
            first = recs[0].data;
            block = first.data();
            length = first.size();
        } else {
            EXPECT_EQ(c.address, out.address) << what;
            EXPECT_EQ(c.size, out.bytes.size()) << what;
        }
        // Keeps the comparison below inside the block. The flattened COFF just fits: 0x100 + 16 =
        // 0x110.
        ASSERT_GE(length, c.dataAt + c.data->size()) << what;
        EXPECT_TRUE(std::equal(c.data->begin(), c.data->end(), block + c.dataAt)) << what;
    }
}

// A COFF file brings its own entry point, a raw binary has none and takes the field's. The same
// output object serves both calls, so the second must replace 0x1004 with 0x3010.
TEST(DownloadPrepare, EntryPointsComeFromTheFileOrTheField) {
    PrepareRequest r;
    r.imageType = IMAGE_COFF;
    PreparedImage out;
    std::vector<std::string> m;
    ASSERT_TRUE(PrepareImage(r, kCoff.data(), kCoff.size(), out, m));
    EXPECT_EQ(0x1004u, out.entryPoint);
    r.imageType = IMAGE_BINARY;
    r.entryPoint = 0x3010;
    ASSERT_TRUE(PrepareImage(r, kBinary.data(), kBinary.size(), out, m));
    EXPECT_EQ(0x3010u, out.entryPoint);
}

TEST(DownloadPrepare, ConversionFailuresAddBothMessages) {
    PrepareRequest r;
    r.imageType = IMAGE_COFF;
    const Bytes junk = Pattern(64, 9);
    PreparedImage out;
    std::vector<std::string> m;
    EXPECT_FALSE(PrepareImage(r, junk.data(), junk.size(), out, m));
    // The count is fixed before m[0] and m[1] are read. The particular cause comes first, the
    // general message after it.
    ASSERT_EQ(2u, m.size());
    EXPECT_EQ("ERROR: COFF to Binary conversion failed  File is probably not a supported COFF "
              "format.",
              m[0]);
    EXPECT_EQ("ERROR: Unable to convert input file to necessary format.", m[1]);
    // FLASH S-record addresses are masked to the FLASH size.
    const std::string high = SRecordLine(2, 0x40000, kSData) + "\r\n";
    // The record's address equals the FLASH size, so 0x40000 & 0x3FFFF gives 0 and the data is
    // expected at the start of the block. It needs an S2 record, as 0x40000 does not fit in 16
    // bits.
    r.imageType = IMAGE_SRECORD;
    r.target = DOWNLOAD_FLASH;
    r.flashSize = 0x40000;
    m.clear();
    PreparedImage o2;
    ASSERT_TRUE(PrepareImage(r, reinterpret_cast<const BYTE*>(high.data()), high.size(), o2, m));
    EXPECT_EQ(0x40000u, o2.bytes.size());
    EXPECT_TRUE(std::equal(kSData.begin(), kSData.end(), o2.bytes.begin()));
}

// One to eight hex digits are accepted, which covers the whole 32-bit range. Nine digits, an empty
// text, a leading blank and a letter past F are refused.
TEST(HexField, AnyHexTextIsValid) {
    struct Case {
        const char* text;
        bool ok;
        DWORD value;
    } cases[] = {{"0", true, 0},         {"000", true, 0},        {"00000000", true, 0},
                 {"1f00", true, 0x1F00}, {"FFFFFFFF", true, ~0u}, {"", false, 0},
                 {"12g", false, 0},      {"100000000", false, 0}, {" 12", false, 0}};
    for (const Case& c : cases) {
        // No row expects this value, so a parse that reports success without storing a result
        // fails the comparison.
        DWORD v = 0xDEAD;
        EXPECT_EQ(c.ok, ParseHexField(c.text, v)) << c.text;
        if (c.ok) {
            EXPECT_EQ(c.value, v) << c.text;
        }
    }
}

// Keeps the profile in memory under "section\key", the form the tests use to look into it. A key
// that was never written reads as an empty string, just like a slot that was emptied.
class MapStore : public CProfileStore {
public:
    std::map<std::string, std::string> values;
    std::string GetString(const char* section, const char* key) override {
        auto it = values.find(std::string(section) + "\\" + key);
        return it == values.end() ? std::string() : it->second;
    }
    void WriteString(const char* section, const char* key, const std::string& v) override {
        values[std::string(section) + "\\" + key] = v;
    }
};

// Nine files are added, so f1 drops out and f2 is last. Adding f5 again gives f5, f9, f8, f7, f6,
// f4, f3, f2, still eight.
TEST(RecentFiles, KeepsTheLatestEightNewestFirst) {
    CRecentFiles files;
    for (int i = 1; i <= 9; ++i)
        files.Add("f" + std::to_string(i));
    ASSERT_EQ(8u, files.Entries().size());
    EXPECT_EQ("f9", files.Entries().front());
    EXPECT_EQ("f2", files.Entries().back());
    files.Add("f5"); // an equal entry moves to the top
    EXPECT_EQ("f5", files.Entries().front());
    EXPECT_EQ(8u, files.Entries().size());
    // Select swaps the chosen entry with the first: f5, f9, f8 becomes f8, f9, f5. Moving f8 to
    // the front instead would leave f9 at index 2.
    files.Select(2);
    EXPECT_EQ("f8", files.Entries()[0]);
    EXPECT_EQ("f5", files.Entries()[2]);
    EXPECT_EQ("f8", files.Current());
}

TEST(RecentFiles, SaveAndLoadRoundTripWithoutStaleSlots) {
    MapStore store;
    CRecentFiles many;
    for (int i = 1; i <= 8; ++i)
        many.Add("old" + std::to_string(i));
    // Fills all eight slots, so that the shorter list saved next has old entries to overwrite.
    many.Save(store);
    CRecentFiles few;
    few.Add("b.bin");
    few.Add("a.cof");
    few.Save(store);
    // Slots are written oldest first, the reverse of Entries(): b.bin was added first and goes to
    // File00. Load has to turn the order round again for a.cof to come back as the current file.
    EXPECT_EQ("b.bin", store.values["Remembered Files\\File00"]);
    EXPECT_EQ("a.cof", store.values["Remembered Files\\File01"]);
    EXPECT_EQ("", store.values["Remembered Files\\File07"]);
    CRecentFiles loaded;
    loaded.Load(store);
    EXPECT_EQ((std::vector<std::string>{"a.cof", "b.bin"}), loaded.Entries());
    EXPECT_EQ("a.cof", loaded.Current());
}

} // namespace
