// S-record files written by srec_cat and objcopy from random binaries must convert and flatten
// to exactly the binaries those tools make of the same files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ImageConverters.h"
#include "ImageFixtures.h"

namespace fs = std::filesystem;

namespace {

// The tests share one scratch directory and fixed file names. A test writes its inputs, runs a
// tool that makes out.srec, then calls Check, which reads that file; each new out.srec replaces
// the last.
class SRecordOracle : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = fs::temp_directory_path() / "keltra_srec_oracle";
        // Clears what an interrupted run may have left, so that no old out.srec can stand in for
        // one a tool failed to write.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }

    // Returns void because ASSERT_EQ leaves the function with a plain return. That ends Run only,
    // not the test that called it. The tool's error output goes to a file so the failure message
    // can quote it.
    static void Run(const std::string& command) {
        std::string full = "cd '" + dir.string() + "' && " + command + " 2>tool.err";
        ASSERT_EQ(std::system(full.c_str()), 0) << command << "\n" << Read("tool.err");
    }
    static void Write(const std::string& name, const Bytes& b) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }
    // A file that cannot be opened gives an empty string, which is why Check first asserts that
    // out.srec has text.
    static std::string Read(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static Bytes ReadBytes(const std::string& name) {
        std::string s = Read(name);
        return Bytes(s.begin(), s.end());
    }

    // Converts out.srec with our code and compares with both tools' binaries: objcopy's from
    // the lowest address (non-ROM mode) and srec_cat's 512 KB block from 0 (ROM mode, which
    // the Download window uses for S-records).
    static void Check(const std::string& name, bool hasEntry, uint32_t entryExpected, bool romToo) {
        SCOPED_TRACE(name);
        const std::string text = Read("out.srec");
        ASSERT_FALSE(text.empty());
        Run("objcopy -I srec -O binary out.srec flat.bin");
        const Bytes flat = ReadBytes("flat.bin");
        Bytes rom;
        // The 512 KB block can be compared only when the data ends at or below 80000h, so the
        // caller decides this from the offset and size.
        if (romToo) {
            Run("srec_cat out.srec -fill 0x00 0 0x80000 -o rom.bin -binary");
            rom = ReadBytes("rom.bin");
        }
        for (bool be : {false, true}) {
            CompressedBinaryImage image;
            // A marker value: a file without a start record must leave entry untouched, and the
            // check below then expects to find the marker again.
            uint32_t entry = 0xDEADBEEF;
            ASSERT_TRUE(SRecordToBinary(text.data(), text.size(), image, entry, be));
            EXPECT_EQ(entry, hasEntry ? entryExpected : 0xDEADBEEF);

            Bytes ours;
            uint32_t size, base;
            // Data at address 0 stays out of the span and so outside a non-ROM block: refused.
            bool atZero = image.Size() > 8 && ReadImageWord(image.Data(), be) == 0;
            // Of the srec_cat rows, the one with offset 0 takes the refused path; its bytes are
            // still compared in ROM mode below.
            ASSERT_EQ(CompressedBinaryToFlat(image, ours, size, base, false), !atZero);
            if (!atZero) {
                ASSERT_EQ(size, flat.size());
                // The flat block is rounded up to a multiple of four, so 5555 bytes of data come
                // back as 5556. The padding has to go before the vectors can be equal.
                ours.resize(size);
                EXPECT_TRUE(ours == flat);
            }
            if (!romToo) continue;
            ASSERT_TRUE(CompressedBinaryToFlat(image, ours, size, base, true));
            EXPECT_EQ(base, 0u);
            ASSERT_EQ(size, rom.size());
            EXPECT_TRUE(ours == rom);
        }
    }

    static fs::path dir;
};

fs::path SRecordOracle::dir;

} // namespace

TEST_F(SRecordOracle, SrecCatFiles) {
    // The byte count of a record covers address, data and checksum. The largest block sizes fill
    // it exactly: 2 + 252 + 1, 3 + 251 + 1 and 4 + 250 + 1 are each 255.
    struct Case {
        int addressLength; // 2, 3, 4: S1, S2, S3 data and S9, S8, S7 starts
        int blockSize;     // data bytes per record
        size_t bytes;
        uint32_t offset;
        bool header, count, start;
    } cases[] = {
        {2, 1, 300, 0x1234, true, true, true},
        {2, 252, 5000, 0x0100, false, false, true}, // byte count 255
        {2, 16, 40000, 0x0000, true, false, false},
        {3, 1, 200, 0x12345, false, true, true},
        {3, 251, 9000, 0x070000, true, true, false}, // byte count 255
        {3, 32, 20000, 0x40000, true, false, true},
        {4, 1, 70000, 0x10000, false, true, true},    // more than 65535 records: S6 count
        {4, 250, 30000, 0x60000, true, true, true},   // byte count 255
        {4, 7, 5555, 0x00A00000, false, false, true}, // beyond ROM: non-ROM only
    };
    int n = 0;
    for (const Case& c : cases) {
        Write("in.bin", Pattern(c.bytes, uint8_t(++n)));
        // Depends on the row, so an entry kept from another file would not match: the first row
        // gives 1234h + 40h + 1 = 1275h.
        const uint32_t start = c.offset + 0x40 + uint32_t(n);
        char cmd[512];
        std::snprintf(cmd, sizeof cmd,
                      "srec_cat in.bin -binary -offset 0x%X -o out.srec -motorola "
                      "-address-length=%d -output-block-size=%d %s %s %s",
                      c.offset, c.addressLength, c.blockSize,
                      c.header ? "-enable=header" : "-disable=header",
                      c.count ? "-enable=data-count" : "-disable=data-count",
                      c.start ? "" : "-disable=exec-start-address");
        std::string command = cmd;
        if (c.start) {
            std::snprintf(cmd, sizeof cmd, " -execution-start-address=0x%X", start);
            command += cmd;
        }
        Run(command);
        // The added newline lets a search for a newline and S match a record on the first line
        // too.
        const std::string text = "\n" + Read("out.srec");
        // Address length 2 gives S1 and S9, 3 gives S2 and S8, 4 gives S3 and S7. Checking for
        // them proves the tool wrote the record types this row is meant to cover.
        const char data = char('0' + c.addressLength - 1), end = char('0' + 11 - c.addressLength);
        ASSERT_NE(text.find(std::string("\nS") + data), std::string::npos) << command;
        EXPECT_EQ(text.find(std::string("\nS") + end) != std::string::npos, c.start) << command;
        // rfind with position 0 looks at the very start of the text only, so a header counts only
        // as the first record.
        EXPECT_EQ(text.rfind("\nS0", 0) == 0, c.header) << command;
        Check(command, c.start, start, c.offset + c.bytes <= 0x80000);
    }
}

TEST_F(SRecordOracle, SrecCatFileWithGaps) {
    // The pieces cover 2000h-22BBh, 9001h-914Dh and the single byte 30000h. The span is 2E001h
    // bytes, one piece starts at an odd address, and both gaps must match the tools' zero fill.
    Write("a.bin", Pattern(700, 50));
    Write("b.bin", Pattern(333, 51));
    Write("c.bin", Pattern(1, 52));
    Run("srec_cat a.bin -binary -offset 0x2000 b.bin -binary -offset 0x9001 c.bin -binary "
        "-offset 0x30000 -o out.srec -motorola -address-length=3 -execution-start-address=0x2000");
    Check("gaps", true, 0x2000, true);
}

TEST_F(SRecordOracle, ObjcopyFiles) {
    struct Case {
        const char* options;
        size_t bytes;
        uint32_t change, start;
    } cases[] = {
        {"--srec-len=1", 100, 0x4000, 0x10},
        {"--srec-len=64", 3000, 0x12345, 0},
        {"--srec-len=16 --srec-forceS3", 4000, 0x20000, 0x100},
        {"--srec-len=32 --srec-forceS3", 2000, 0x80100000, 0x4},
    };
    // Seeds start above those of the other tests, so each input has its own pattern.
    int n = 60;
    for (const Case& c : cases) {
        Write("in.bin", Pattern(c.bytes, uint8_t(++n)));
        char cmd[256];
        std::snprintf(cmd, sizeof cmd,
                      "objcopy -I binary -O srec %s --change-addresses=0x%X --set-start=0x%X "
                      "in.bin out.srec",
                      c.options, c.change, c.start);
        Run(cmd);
        // --change-addresses moves the start address along with the data, so the first row expects
        // 4000h + 10h = 4010h. The last row lies far above 80000h and skips the ROM comparison.
        Check(cmd, true, c.change + c.start, c.change + c.bytes <= 0x80000);
    }
}
