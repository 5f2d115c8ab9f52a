#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "EepromImage.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

const int kChips[] = {kEepromChip7420, kEepromChip7440, kEepromChip7460, kEepromChipIop730};
const int kModes[] = {kEepromModeNone, kEepromModePci, kEepromModeSerial};

bool WorksInValues(int chip) {
    return chip == kEepromChip7460 || chip == kEepromChipIop730;
}

Bytes Exchanged(Bytes b) {
    ExchangeEepromWords(b.data(), b.size());
    return b;
}

// What the editor shows of a physical EEPROM (word order): 16-bit words for the 7420 and 7440,
// 32-bit values (high half from the lower word) for the 7460 and IOP730.
std::vector<uint32_t> Shown(int chip, const Bytes& wordOrder) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i + 1 < wordOrder.size(); i += 2)
        out.push_back(uint32_t(wordOrder[i] | wordOrder[i + 1] << 8));
    if (!WorksInValues(chip)) return out;
    std::vector<uint32_t> values;
    for (size_t i = 0; i + 1 < out.size(); i += 2)
        values.push_back(out[i] << 16 | out[i + 1]);
    return values;
}

// What the editor's working image holds when it shows those values (before any collect step).
std::vector<uint32_t> ShownFromWorking(int chip, const Bytes& working) {
    std::vector<uint32_t> out;
    if (WorksInValues(chip)) {
        out.resize(working.size() / 4);
        EepromBytesToValues(working.data(), out.data(), out.size());
    } else {
        for (size_t i = 0; i + 1 < working.size(); i += 2)
            out.push_back(uint32_t(working[i] | working[i + 1] << 8));
    }
    return out;
}

// A device in each mode: PCI carries word order, the monitor serial order.
struct FakeDevice {
    Bytes eeprom; // physical contents, word order
    int mode;
    Bytes Read() const { return mode == kEepromModeSerial ? Exchanged(eeprom) : eeprom; }
    void Write(const Bytes& b) { eeprom = mode == kEepromModeSerial ? Exchanged(b) : b; }
};

Bytes Random(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& v : b)
        v = uint8_t(rng());
    return b;
}

class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / "keltra_eeprom_image";
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Put(const char* name, const Bytes& b) {
        std::string p = (dir / name).string();
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
        return p;
    }
    fs::path dir;
};

} // namespace

TEST(EepromImage, SizesAndOrders) {
    EXPECT_EQ(EepromImageSize(kEepromChip7420), 88u);
    EXPECT_EQ(EepromImageSize(kEepromChip7440), 88u);
    EXPECT_EQ(EepromImageSize(kEepromChip7460), 136u);
    EXPECT_EQ(EepromImageSize(kEepromChipIop730), 260u);
    EXPECT_EQ(EepromImageSize(0), 0u);
    EXPECT_EQ(EepromImageSize(5), 0u);

    // The value b3 b2 b1 b0 = 12 34 56 78: serial order 78 56 34 12, word order 34 12 78 56.
    const uint32_t value = 0x12345678;
    uint8_t serial[4];
    EepromValuesToBytes(&value, serial, 1);
    EXPECT_EQ(Bytes(serial, serial + 4), (Bytes{0x78, 0x56, 0x34, 0x12}));
    ExchangeEepromWords(serial, 4);
    EXPECT_EQ(Bytes(serial, serial + 4), (Bytes{0x34, 0x12, 0x78, 0x56}));
    uint32_t rotated = RotateEepromValue(value), back;
    EepromBytesToValues(serial, &back, 1);
    EXPECT_EQ(back, rotated);
    EXPECT_EQ(RotateEepromValue(rotated), value);

    // The same exchange on an array of values rotates each of them.
    uint32_t values[3] = {0x11223344, 0xAABBCCDD, 0x0000FFFF};
    ExchangeEepromWords(values, sizeof values);
    EXPECT_EQ(values[0], 0x33441122u);
    EXPECT_EQ(values[2], 0xFFFF0000u);
}

// Every editor in every mode: what a device read shows equals the physical contents, saving the
// shown contents writes the word-order file, and writing them back restores the EEPROM; so
// files from PCI mode, serial mode and the file utility are byte-for-byte equal.
TEST(EepromImage, EveryEditorAndModeRoundTrips) {
    for (int chip : kChips) {
        const uint32_t size = EepromImageSize(chip);
        for (unsigned seed = 1; seed <= 20; ++seed) {
            const Bytes contents = Random(size, seed * 31 + unsigned(chip));
            const auto shown = Shown(chip, contents);
            for (int mode : kModes) {
                SCOPED_TRACE("chip " + std::to_string(chip) + " mode " + std::to_string(mode));
                // Load File of the word-order file shows the contents.
                Bytes device(size), working(size);
                EepromFileToBuffers(chip, mode, contents.data(), device.data(), working.data());
                ASSERT_EQ(ShownFromWorking(chip, working), shown);

                // Collect rebuilds the working image from the shown values.
                Bytes collected = working;
                ApplyEepromStep(chip, mode, EepromStep::Collect, collected.data(), size);
                Bytes file = collected;
                ApplyEepromStep(chip, mode, EepromStep::SaveAs, file.data(), size);
                ASSERT_EQ(file, contents);
                if (mode == kEepromModeNone) continue;

                // A device read shows the same values; the write of the collected image
                // restores the EEPROM it came from.
                FakeDevice dev{contents, mode};
                Bytes read = dev.Read();
                ApplyEepromStep(chip, mode, EepromStep::AfterDeviceRead, read.data(), size);
                ASSERT_EQ(ShownFromWorking(chip, read), shown);
                Bytes out = collected;
                ApplyEepromStep(chip, mode, EepromStep::BeforeDeviceWrite, out.data(), size);
                dev.eeprom.assign(size, 0);
                dev.Write(out);
                ASSERT_EQ(dev.eeprom, contents);
            }
        }
    }
}

TEST(EepromImage, DeviceAndVendorIdOfTheFirstBytesInEveryMode) {
    Bytes file(136, 0);
    const uint8_t first[4] = {0x12, 0x34, 0x56, 0x78};
    std::memcpy(file.data(), first, 4);
    for (int mode : kModes) {
        Bytes device(136), working(136);
        EepromFileToBuffers(kEepromChip7460, mode, file.data(), device.data(), working.data());
        uint32_t v0;
        EepromBytesToValues(working.data(), &v0, 1);
        EXPECT_EQ(v0 >> 16, 0x3412u) << mode;
        EXPECT_EQ(v0 & 0xFFFF, 0x7856u) << mode;
    }
}

TEST_F(TempDir, LoadFileBySize) {
    struct Case {
        int chip;
        size_t fileSize;
        EepromLoadResult result;
    } cases[] = {
        {kEepromChip7420, 88, EepromLoadResult::Ok},
        {kEepromChip7420, 87, EepromLoadResult::Failed},
        {kEepromChip7440, 300, EepromLoadResult::Ok},
        {kEepromChip7460, 136, EepromLoadResult::Ok},
        {kEepromChip7460, 135, EepromLoadResult::Failed},
        {kEepromChip7460, 256, EepromLoadResult::Ok},
        {kEepromChipIop730, 260, EepromLoadResult::Ok},
        {kEepromChipIop730, 1000, EepromLoadResult::Ok},
        {kEepromChipIop730, 256, EepromLoadResult::OkWithoutClock},
        {kEepromChipIop730, 257, EepromLoadResult::Failed},
        {kEepromChipIop730, 255, EepromLoadResult::Failed},
        {kEepromChipIop730, 0, EepromLoadResult::Failed},
        {0, 88, EepromLoadResult::Failed},
    };
    for (const Case& c : cases) {
        const Bytes content = Random(c.fileSize, unsigned(c.fileSize));
        const std::string path = Put("in.eep", content);
        Bytes image(kEepromMaxSize + 4, 0xEE);
        EXPECT_EQ(LoadEepromFile(path.c_str(), c.chip, image.data()), c.result)
            << c.chip << " " << c.fileSize;
        const uint32_t size = EepromImageSize(c.chip);
        if (c.result == EepromLoadResult::Failed) {
            EXPECT_EQ(image, Bytes(kEepromMaxSize + 4, 0xEE)) << "unchanged on failure";
            continue;
        }
        const size_t used = c.result == EepromLoadResult::Ok ? size : 256;
        EXPECT_TRUE(std::equal(content.begin(), content.begin() + used, image.begin()));
        if (c.result == EepromLoadResult::OkWithoutClock) {
            EXPECT_EQ(Bytes(image.begin() + 256, image.begin() + 260),
                      (Bytes{0x06, 0x00, 0x66, 0x66}));
        }
        EXPECT_EQ(image[size], 0xEE) << "nothing beyond the image";
    }
    Bytes image(kEepromMaxSize);
    EXPECT_EQ(LoadEepromFile((dir / "missing.eep").string().c_str(), kEepromChip7420, image.data()),
              EepromLoadResult::Failed);
}

TEST_F(TempDir, SaveWritesTheWholeImage) {
    const Bytes image = Random(260, 7);
    const std::string path = (dir / "out.eep").string();
    ASSERT_TRUE(SaveEepromFile(path.c_str(), image.data(), 260));
    Bytes back(kEepromMaxSize);
    ASSERT_EQ(LoadEepromFile(path.c_str(), kEepromChipIop730, back.data()), EepromLoadResult::Ok);
    EXPECT_EQ(back, image);
    EXPECT_FALSE(SaveEepromFile((dir / "none" / "x.eep").string().c_str(), image.data(), 260));
}

TEST(EepromImage, SavePathsAndTexts) {
    struct Case {
        const char* chosen;
        int filter;
        const char* path;
    } cases[] = {
        {"image", 2, "image.bin"},
        {"image", 1, "image.eep"},
        {"image", 3, "image.eep"},
        {"image.dat", 2, "image.dat"},
        {"C:\\v1.2\\image", 1, "C:\\v1.2\\image"}, // any dot in the path counts
        {"C:\\data\\image", 2, "C:\\data\\image.bin"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EepromSavePath(c.chosen, c.filter), c.path) << c.chosen;

    EXPECT_EQ(EepromReadError("C:\\x%s%n.eep"),
              "ERROR: Unable to read file C:\\x%s%n.eep.\n       The file does not contain all "
              "the EEPROM values");
    EXPECT_STREQ(kEepromSaveError, "ERROR: Unable to save EEPROM values.");
    const char expectFilter[] = "Binary EEPROM Files (*.eep)\0*.eep\0Binary Files (*.bin)\0*.bin\0"
                                "All Files (*.*)\0*.*\0";
    ASSERT_EQ(sizeof kEepromFileFilter, sizeof expectFilter);
    EXPECT_EQ(std::memcmp(kEepromFileFilter, expectFilter, sizeof expectFilter), 0);
    EXPECT_EQ(kEepromFileFilter[sizeof kEepromFileFilter - 2], '\0'); // ended by an empty string
    EXPECT_EQ(kEepromFileDialogFlags, 6u);
}
