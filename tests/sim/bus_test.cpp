/*
 * Checks how a simulated bus gets from text to working boards and back. ParseBusText turns text
 * into board descriptions or into an error with a line number, BuildBoard makes a powered-on board
 * from one description, and FormatBus turns descriptions into text again. LoadBusFile puts the
 * same parsing behind a file and falls back to the default bus when the file is missing or
 * malformed. EEPROM contents take a second path: a state folder is written from one board and read
 * when the next is built from the same description. Tests that write files do so inside a TempDir.
 */
#include "Bus.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

using namespace keltra::sim;
namespace fs = std::filesystem;

namespace {

// Owns one folder for the length of a test: the constructor creates it and the destructor removes
// it with everything in it. File only joins a name to the folder and creates nothing, so a test
// can also ask for a path that does not exist.
class TempDir {
public:
    TempDir() {
        // The random number keeps two runs of the same test apart, and the test name shows where a
        // leftover folder came from. GoogleTest returns null for the current test outside a
        // running test, so a TempDir has to be created inside a test body.
        path_ = fs::temp_directory_path() /
                ("keltra-sim-" + std::to_string(std::random_device{}()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // With an error code, remove_all reports failure instead of throwing, which matters
        // because an exception leaving a destructor ends the process.
        fs::remove_all(path_, ec);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

void WriteText(const std::string& path, const std::string& text) {
    // Binary mode writes the bytes just as given, so line ends reach the parser unchanged.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // ASSERT macros return from the function they stand in, so this helper has to return void. A
    // failed open marks the test as failed and leaves before the null file is used.
    ASSERT_NE(nullptr, f);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

} // namespace

TEST(SimBus, DefaultBusHasOneBoardOfEachKind) {
    auto bus = DefaultBus();
    ASSERT_EQ(4u, bus.size());
    // The order counts as well as the contents: the EEPROM state test takes entry 2 of the default
    // bus as its 7420.
    struct Want {
        ChipKind kind;
        uint32_t device;
        const char* location;
    } want[] = {{ChipKind::Iop730, 0x0730, "Iop730-0"},
                {ChipKind::Pci7440, 0x0B04, "Pci7440-0"},
                {ChipKind::Pci7420, 0x0B02, "Pci7420-0"},
                {ChipKind::Pci7460, 0x0B05, "Pci7460-0"}};
    for (size_t i = 0; i < bus.size(); ++i) {
        EXPECT_EQ(want[i].kind, bus[i].kind);
        EXPECT_EQ(want[i].device, bus[i].deviceId);
        EXPECT_EQ(0x1E6Bu, bus[i].vendorId);
        EXPECT_EQ(want[i].location, bus[i].location);
        // Compares each pair of boards once. Two boards may share a bus number or a slot number,
        // but not both.
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(bus[i].bus == bus[j].bus && bus[i].slot == bus[j].slot);
    }
}

TEST(SimBus, ParsesBoardsWithDefaultsAndEepromLines) {
    auto r =
        ParseBusText("# two boards\n"
                     "board 7440 device=0x0B09 bus=2 slot=0x1F location=Pci7440-3 eeprom=93cs66\n"
                     "eeprom 0 1234 abcd\r\n"
                     "eeprom32 0x0C 11223344\n"
                     "\n"
                     "  board iop730   # defaults\n"
                     "board none device=BEEF vendor=FFFE eeprom=none flash=none\n"
                     "board 7460 slot=9\n");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(4u, r.boards.size());
    const BoardDesc& a = r.boards[0];
    EXPECT_EQ(0x0B09u, a.deviceId);
    EXPECT_EQ(2u, a.bus);
    // 1Fh is 31, the highest slot accepted; the malformed cases show 32 being refused.
    EXPECT_EQ(31u, a.slot);
    EXPECT_EQ("Pci7440-3", a.location);
    EXPECT_EQ(kEeprom93CS66, a.eepromType);
    // Offsets count bytes, so consecutive 16-bit words lie two apart. An eeprom32 value is split
    // with its high half first: 11223344h at 0Ch becomes 1122h at 0Ch and 3344h at 0Eh.
    std::vector<std::pair<uint32_t, uint16_t>> words = {
        {0, 0x1234}, {2, 0xABCD}, {0x0C, 0x1122}, {0x0E, 0x3344}};
    EXPECT_EQ(words, a.eepromWords);
    // A board line with nothing but a kind gets its device ID, bus, slot, location and EEPROM type
    // from defaults.
    const BoardDesc& b = r.boards[1];
    EXPECT_EQ(0x0730u, b.deviceId);
    EXPECT_EQ(1u, b.bus);
    EXPECT_EQ(1u, b.slot);
    EXPECT_EQ("Iop730-0", b.location);
    EXPECT_EQ(kEeprom93CS66, b.eepromType);
    EXPECT_EQ(ChipKind::None, r.boards[2].kind);
    EXPECT_EQ(0xFFFEu, r.boards[2].vendorId);
    // All ones stands for "no FLASH"; it cannot be confused with base 0, which is an ordinary
    // address.
    EXPECT_EQ(~0u, r.boards[2].flashBase);
    EXPECT_EQ("Pci7460-0", r.boards[3].location);

    // A text without boards is a valid empty bus, not an error, so callers have to look at ok and
    // not at the number of boards.
    auto empty = ParseBusText("# no boards at all\n");
    ASSERT_TRUE(empty.ok);
    EXPECT_TRUE(empty.boards.empty());
}

TEST(SimBus, MalformedTextsNameTheLine) {
    struct Case {
        const char* text;
        int line;
        const char* words; // part of the message
    } cases[] = {
        {"boad 7420\n", 1, "unknown statement"},
        {"board\n", 1, "needs a kind"},
        {"board 7430\n", 1, "unknown board kind"},
        {"board 7420 device=12345\n", 1, "device"},
        {"board 7420 bus=256\n", 1, "bus"},
        {"board 7420 slot=32\n", 1, "slot"},
        {"board 7420 slot=-1\n", 1, "slot"},
        {"board 7420 location=ABCDEFGHIJKLMNOP\n", 1, "location"},
        {"board 7420 eeprom=93C99\n", 1, "EEPROM type"},
        {"board 7420 colour=red\n", 1, "unknown key"},
        {"board 7420 flashchip=am29f080\n", 1, "flashchip"},
        {"board 7420 flashbyteus=x\n", 1, "flashbyteus"},
        {"board 7420 device\n", 1, "key=value"},
        {"eeprom 0 1234\n", 1, "before any board"},
        {"board 7420\neeprom 80 1234\n", 2, "inside the EEPROM"}, // 93CS46: 128 bytes
        {"board 7420\neeprom 7E 1234 5678\n", 2, "past the end"},
        {"board 7420\neeprom 1 1234\n", 2, "even"},
        {"board 7420\neeprom 0 12345\n", 2, "bad word"},
        {"board 7420\neeprom 0\n", 2, "at least one value"},
        {"board 7420 eeprom=none\neeprom 0 1\n", 2, "no EEPROM"},
        {"board none\n", 1, "needs device"},
        {"board 7420 bus=1 slot=2\n\nboard 7440 bus=1 slot=2\n", 3, "taken"},
        {"board 7420\x01\n", 1, "control character"},
    };
    for (const Case& c : cases) {
        auto r = ParseBusText(c.text);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(c.line, r.line) << c.text;
        EXPECT_NE(std::string::npos, r.error.find(c.words)) << c.text << " -> " << r.error;
        EXPECT_TRUE(r.boards.empty());
    }
}

TEST(SimBus, BoardsCarryTheirJedecFlashChip) {
    // Defaults by device ID: 0B02h/0B03h Am29F040, the others AT49LV040; the 7440 TVB-860's
    // FLASH at FFF00000h.
    auto r = ParseBusText("board 7420 device=0B02\nboard 7440 device=0B04\nboard iop730\n"
                          "board 7420 flashchip=am29lv040b flashbyteus=3 flashsectorus=4 "
                          "flashchipus=5\nboard 7440 flashchip=ABSENT\nboard 7460\n");
    ASSERT_TRUE(r.ok) << r.error;
    // The ID holds the manufacturer byte high and the device byte low. FFFFh belongs to the board
    // whose chip is ABSENT: it still has a flash object and a region, but nothing answers the ID
    // command.
    struct Want {
        uint16_t id;
        uint32_t flashBase;
    } want[] = {{0x01A4, 0xFFF80000},
                {0x1F13, 0xFFF00000},
                {0x1F13, 0xFFF80000},
                {0x014F, 0xFFF80000},
                {0xFFFF, 0xFFF00000}};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        auto board = BuildBoard(r.boards[i]);
        ASSERT_TRUE(board->flash);
        EXPECT_EQ(want[i].id, FlashChipId(board->flash->Kind()));
        const LocalRegion* flash = board->chip->Local().ByName("flash");
        ASSERT_TRUE(flash);
        EXPECT_EQ(want[i].flashBase, flash->base);
        // Reads and writes of the region reach the chip's commands.
        const uint8_t unlock[][2] = {{0xAA, 0}, {0x55, 0}, {0x90, 0}};
        // The JEDEC sequence for reading the ID: AAh to 5555h, 55h to 2AAAh, then 90h to 5555h.
        // Afterwards offset 0 reads the manufacturer and offset 1 the device. One byte is written
        // each time, so the zeros in the table are not sent.
        const uint32_t at[] = {0x5555, 0x2AAA, 0x5555};
        for (int k = 0; k < 3; ++k)
            board->chip->Local().Write(flash->base + at[k], unlock[k], 1);
        uint8_t id[2] = {};
        board->chip->Local().Read(flash->base, id, 2);
        EXPECT_EQ(want[i].id, uint16_t(id[0] << 8 | id[1]));
    }
    EXPECT_EQ(3u, r.boards[3].flashTiming.byteUs);
    EXPECT_EQ(4u, r.boards[3].flashTiming.sectorUs);
    EXPECT_EQ(5u, r.boards[3].flashTiming.chipUs);
    EXPECT_FALSE(BuildBoard(r.boards[5])->flash) << "the 7460 has no FLASH";
}

TEST(SimBus, ParserSurvivesMutatedInput) {
    const std::string seed = "board 7440 device=0B04 bus=1 slot=2 location=Pci7440-0 eeprom=1\n"
                             "eeprom 0 0B04 1E6B 0680 000B\neeprom32 10 FFFFFFFF\nerase\n"
                             "board iop730 flash=FFF80000 flashsize=80000\n";
    // The fixed seed gives the same 5000 texts on each run, so a failing round can be repeated.
    std::mt19937 rng(12345);
    // The alphabet includes a zero byte, so its length comes from sizeof less the terminator;
    // strlen would stop early. The hyphen after \xff ends that escape, which would otherwise
    // swallow the hexadecimal digits that follow.
    const char alphabet[] = "board=0x7FfE9 \n#\r\t\x00\xff-eeprom32slot";
    for (int round = 0; round < 5000; ++round) {
        std::string text = seed;
        int edits = 1 + static_cast<int>(rng() % 8);
        for (int e = 0; e < edits; ++e) {
            // The position may be one past the end, which is valid for an insert but not for an
            // erase or a replacement, hence the checks below. Adding 1 also avoids a division by
            // zero on an empty text.
            size_t at = rng() % (text.size() + 1);
            switch (rng() % 3) {
            case 0: text.insert(at, 1, alphabet[rng() % (sizeof alphabet - 1)]); break;
            case 1:
                if (at < text.size()) text.erase(at, 1 + rng() % 6);
                break;
            default:
                if (at < text.size()) text[at] = alphabet[rng() % (sizeof alphabet - 1)];
            }
        }
        auto r = ParseBusText(text);
        // Mutated text may be accepted or refused. Accepted boards must respect the limits and be
        // buildable; a refusal must carry a message.
        if (r.ok) {
            for (const auto& b : r.boards) {
                EXPECT_LE(b.location.size(), 15u);
                EXPECT_LE(b.slot, 31u);
                // The offset is that of a word's first byte, so the second byte must be inside as
                // well: 7Eh fits in 128 bytes because 7Fh is below 80h.
                for (const auto& w : b.eepromWords)
                    EXPECT_LT(w.first + 1, EepromSizeBytes(b.eepromType));
                auto board = BuildBoard(b);
                ASSERT_NE(nullptr, board->chip);
            }
        } else {
            EXPECT_FALSE(r.error.empty());
        }
    }
}

TEST(SimBus, FormatParsesBack) {
    auto bus = DefaultBus();
    auto r = ParseBusText(FormatBus(bus));
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(bus.size(), r.boards.size());
    for (size_t i = 0; i < bus.size(); ++i) {
        EXPECT_EQ(bus[i].kind, r.boards[i].kind);
        EXPECT_EQ(bus[i].deviceId, r.boards[i].deviceId);
        EXPECT_EQ(bus[i].bus, r.boards[i].bus);
        EXPECT_EQ(bus[i].slot, r.boards[i].slot);
        EXPECT_EQ(bus[i].location, r.boards[i].location);
        EXPECT_EQ(bus[i].eepromType, r.boards[i].eepromType);
    }
}

TEST(SimBus, BoardEepromLinesConfigureTheRegistersAtPowerOn) {
    auto r = ParseBusText("board 7420\neeprom32 0C DEADBEEF\nboard 7440\nerase\n");
    ASSERT_TRUE(r.ok) << r.error;
    auto a = BuildBoard(r.boards[0]);
    // Offset 0Ch of the 7420's EEPROM holds mailbox 0, so the value shows up there without any
    // register write.
    EXPECT_EQ(0xDEADBEEFu, a->chip->ReadMailbox(0));
    EXPECT_EQ(0x0B02u, a->chip->ReadConfig(0) >> 16) << "rest of the image is the default";
    auto b = BuildBoard(r.boards[1]);
    // An erased EEPROM counts as not present, although the part is fitted.
    EXPECT_FALSE(b->chip->EepromPresent());
}

TEST(SimBus, LoadBusFileFallsBackToTheDefaultBus) {
    TempDir dir;
    // A missing file is a normal start and gives no error text; a malformed one also gives the
    // default bus but says why. An empty file is neither: it gives an empty bus.
    auto missing = LoadBusFile(dir.File("nothing.txt"));
    EXPECT_TRUE(missing.usedDefault);
    EXPECT_TRUE(missing.error.empty());
    EXPECT_EQ(4u, missing.boards.size());

    WriteText(dir.File("bad.txt"), "board 7420\nboard 9999\n");
    auto bad = LoadBusFile(dir.File("bad.txt"));
    EXPECT_TRUE(bad.usedDefault);
    EXPECT_NE(std::string::npos, bad.error.find("bad.txt: line 2"));
    EXPECT_EQ(4u, bad.boards.size());

    WriteText(dir.File("one.txt"), "board 7460 bus=5 slot=6\n");
    auto one = LoadBusFile(dir.File("one.txt"));
    EXPECT_FALSE(one.usedDefault);
    ASSERT_EQ(1u, one.boards.size());
    EXPECT_EQ(5u, one.boards[0].bus);

    WriteText(dir.File("empty.txt"), "");
    EXPECT_TRUE(LoadBusFile(dir.File("empty.txt")).boards.empty());
}

TEST(SimBus, SettingsPathComesFromTheEnvironment) {
    setenv("KELTRA_SIM_BUS", "/tmp/some/bus.txt", 1);
    EXPECT_EQ("/tmp/some/bus.txt", DefaultBusFilePath());
    // Removed before the next check, so that the second path can only come from XDG_CONFIG_HOME.
    // Environment changes last for the whole process.
    unsetenv("KELTRA_SIM_BUS");
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ("/tmp/cfg/Keltra/SimBus.txt", DefaultBusFilePath());
    EXPECT_EQ("/tmp/cfg/Keltra/SimBus.txt.state", StateFolderFor(DefaultBusFilePath()));
    unsetenv("XDG_CONFIG_HOME");
}

TEST(SimBus, EepromStateSurvivesARebuild) {
    TempDir dir;
    std::string state = dir.File("bus.txt.state");
    BoardDesc desc = DefaultBus()[2]; // the 7420
    auto first = BuildBoard(desc, HeapAllocator(), state);
    uint32_t value = 0x0BADCAFE;
    // The high half 0BADh goes to 0Ch and the low half CAFEh to 0Eh, each with its low byte first.
    uint8_t bytes[4] = {0xAD, 0x0B, 0xFE, 0xCA}; // EEPROM word order of the value
    first->chip->WriteEeprom(0x0C, bytes, 4);
    std::string error;
    ASSERT_TRUE(SaveEepromState(state, *first, &error)) << error;
    // No temporary file may be left beside the saved image after a successful save.
    EXPECT_FALSE(fs::exists(EepromStatePath(state, desc) + ".tmp"));

    auto second = BuildBoard(desc, HeapAllocator(), state);
    EXPECT_EQ(value, second->chip->ReadMailbox(0)) << "loaded at power-on";

    // A saved image of another size (the EEPROM type changed) is ignored.
    desc.eepromType = kEeprom93CS56;
    auto third = BuildBoard(desc, HeapAllocator(), state);
    EXPECT_EQ(0u, third->chip->ReadMailbox(0));
}

TEST(SimBus, AtomicWriteReplacesTheWholeFile) {
    TempDir dir;
    std::string path = dir.File("sub/folder/file.bin");
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(path, std::vector<uint8_t>(100, 1), &error)) << error;
    // The second content is shorter on purpose: writing over the old file without truncating it
    // would leave 90 bytes of the first.
    ASSERT_TRUE(WriteFileAtomic(path, std::vector<uint8_t>(10, 2), &error)) << error;
    std::vector<uint8_t> back;
    ASSERT_TRUE(ReadWholeFile(path, back, 1000));
    EXPECT_EQ(std::vector<uint8_t>(10, 2), back);

    // A folder that cannot be made: a clear failure, nothing half written.
    ASSERT_TRUE(WriteFileAtomic(dir.File("blocker"), {1}, &error));
    // Cleared so that the text found below must come from the failing call. That call fails
    // because "blocker" is a regular file and cannot serve as a folder.
    error.clear();
    EXPECT_FALSE(WriteFileAtomic(dir.File("blocker/inner.bin"), {1, 2}, &error));
    EXPECT_NE(std::string::npos, error.find("inner.bin"));
}
