// The EEPROM editor engine on its tables, against a fake EEPROM in each connection mode.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

#include "EepromTables.h"
#include "EepromFixture.h"
#include "eeprom_ids.h"

using eepromtest::Editor;
using eepromtest::ReadAll;
using eepromtest::WriteAll;

namespace {

// A 7460 image whose words at 06h and 10h are 0, as the editor writes them.
std::vector<uint8_t> Random7460Image(unsigned seed) {
    // mt19937 yields the same sequence for a given seed with every standard library, so the seed
    // printed by a failing check is enough to rebuild its image.
    std::mt19937 rng(seed);
    std::vector<uint8_t> image(kEepromSize7460);
    for (auto& b : image)
        b = uint8_t(rng());
    // Random bytes here would break the round-trip checks: CollectValues gives 0 for the low half
    // of the value at 04h and for the high half of the value at 10h, so the image has to hold
    // zeros there to come back equal.
    image[6] = image[7] = image[0x10] = image[0x11] = 0;
    return image;
}

// The parameter is the connection mode: none, PCI or serial.
class Eeprom7460 : public ::testing::TestWithParam<int> {};

TEST_P(Eeprom7460, UnchangedEditsWriteTheImageBackAndSaveTheSameFile) {
    const std::string file = ::testing::TempDir() + "e7460_" + std::to_string(GetParam()) + ".eep";
    for (unsigned seed = 1; seed <= 20; ++seed) {
        // A new editor with its own fake EEPROM for each seed keeps the read and write counts
        // below at one.
        Editor e(eeprom::k7460Eeprom, GetParam());
        const auto image = Random7460Image(seed);
        e.Show(image, file);
        // Without a connection WriteEeprom returns false, so that mode is held to the file check
        // alone.
        if (GetParam() != kEepromModeNone) {
            ASSERT_TRUE(e.editor.WriteEeprom());
            EXPECT_EQ(e.eeprom.chip, image) << "seed " << seed;
            // A count of one means that WriteEeprom does not read the chip again before or after
            // it writes.
            EXPECT_EQ(e.eeprom.reads, 1);
            EXPECT_EQ(e.eeprom.writes, 1);
        }
        // The file is in word order in every mode.
        ASSERT_TRUE(e.editor.SaveAs(file, 1));
        // In serial mode the working image is kept in serial order, so this comparison also covers
        // the conversion back to word order on saving.
        EXPECT_EQ(ReadAll(file), image) << "seed " << seed;
    }
}

TEST_P(Eeprom7460, FirstBytesShowAsDeviceAndVendorId) {
    Editor e(eeprom::k7460Eeprom, GetParam());
    const std::string file = ::testing::TempDir() + "e7460_first.eep";
    std::vector<uint8_t> image(kEepromSize7460, 0);
    // Each 16-bit word is stored low byte first, and the high half of a value comes first: 12 34
    // reads as 3412h for the device ID, 56 78 as 7856h for the vendor ID.
    image[0] = 0x12, image[1] = 0x34, image[2] = 0x56, image[3] = 0x78;
    e.Show(image, file);
    EXPECT_EQ(e.port.texts[IDC_E7460_DEVICE_ID], "3412");
    EXPECT_EQ(e.port.texts[IDC_E7460_VENDOR_ID], "7856");
    EXPECT_EQ(e.port.texts[IDC_E7460_CLASS], "00000000");
}

INSTANTIATE_TEST_SUITE_P(Modes, Eeprom7460,
                         ::testing::Values(kEepromModeNone, kEepromModePci, kEepromModeSerial));

// The value each edit text gives in the image written (word order, high half first).
TEST(Eeprom7460Collect, ValuesFromTheirEdits) {
    struct Case {
        UINT edit;
        const char* text;
        int offset;
        uint32_t value;
    } cases[] = {
        {IDC_E7460_VENDOR_ID, "56", 0x00, 0x12340056}, // a short half keeps its place
        {IDC_E7460_DEVICE_ID, "", 0x00, 0x00005678},   // (Save As checks first; collect only)
        {IDC_E7460_STATUS, "0290", 0x04, 0x02900000},  // the word at 06h is 0
        {IDC_E7460_CAP_PTR, "40", 0x10, 0x00000040},   // the word at 10h is 0
        {IDC_E7460_SUBSYS_VEN, "10B5", 0x0C, 0x906010B5},
        {IDC_E7460_HIDDEN2, "A5A5C3C3", 0x84, 0xA5A5C3C3},
    };
    for (const Case& c : cases) {
        Editor e(eeprom::k7460Eeprom, kEepromModePci);
        // With every bit set on the chip, the zeros found at 06h after collecting must come from
        // CollectValues and cannot be carried over from the image read.
        e.eeprom.chip = std::vector<uint8_t>(kEepromSize7460, 0xFF);
        e.Open();
        // The neighbouring halves get known texts first and the case's own text goes in last.
        // Vendor ID "56" thus replaces "5678" and yields 12340056h beside device ID "1234"; in the
        // other order these base texts would overwrite the case.
        e.port.texts[IDC_E7460_DEVICE_ID] = "1234";
        e.port.texts[IDC_E7460_VENDOR_ID] = "5678";
        e.port.texts[IDC_E7460_SUBSYS_ID] = "9060";
        e.port.texts[c.edit] = c.text;
        e.editor.CollectValues();
        const uint8_t* w = e.editor.Working() + c.offset; // mode 1: word order
        // Undoes the word order: 12340056h lies in memory as 34 12 56 00, so w[1] and w[0] form
        // the high half and w[3] and w[2] the low half.
        uint32_t v = uint32_t(w[1]) << 24 | uint32_t(w[0]) << 16 | uint32_t(w[3]) << 8 | w[2];
        EXPECT_EQ(v, c.value) << c.edit << " \"" << c.text << "\"";
        // Checked for every case, not just the one that edits the status: the word at 06h is
        // cleared whichever edit changed.
        EXPECT_EQ(e.editor.Working()[6] | e.editor.Working()[7], 0);
    }
}

TEST(Eeprom7460Checks, NonHexEditStopsTheWriteAtTheFirstInOrder) {
    for (const char* bad : {"", "12G4", "-1", " 12"}) {
        Editor e(eeprom::k7460Eeprom, kEepromModePci);
        e.Open();
        // A second bad edit, later in the check order than PM_CS. The single message asserted
        // below shows that checking stops at the first bad edit and does not report both.
        e.port.texts[IDC_E7460_HIDDEN2] = "XYZ";
        e.port.texts[IDC_E7460_PM_CS] = bad;
        EXPECT_FALSE(e.editor.WriteEeprom()) << bad;
        EXPECT_EQ(e.eeprom.writes, 0);
        ASSERT_EQ(e.port.messages.size(), 1u);
        EXPECT_EQ(e.port.messages[0], regwin::kNonHexMessage);
        if (*bad) EXPECT_EQ(e.port.focus, UINT(IDC_E7460_PM_CS)) << bad;
        // Save As checks the same way and leaves no file.
        const std::string file = ::testing::TempDir() + "e7460_bad.eep";
        // A file left by an earlier round or run would look like one created by SaveAs, so it is
        // removed first.
        std::remove(file.c_str());
        EXPECT_FALSE(e.editor.SaveAs(file, 1));
        EXPECT_TRUE(ReadAll(file).empty());
    }
}

TEST(Eeprom7460Device, FailedWriteKeepsTheDeviceBufferAndOfflineWritesNothing) {
    Editor e(eeprom::k7460Eeprom, kEepromModeSerial);
    e.eeprom.chip = Random7460Image(7);
    e.Open();
    // A copy is needed because DeviceBuffer points at the editor's own bytes; comparing those with
    // themselves after the write would prove nothing.
    const std::vector<uint8_t> before(e.editor.DeviceBuffer(),
                                      e.editor.DeviceBuffer() + kEepromSize7460);
    e.port.texts[IDC_E7460_CLASS] = "0680000A";
    // The fake records the outgoing bytes in lastWrite even when the write fails, so their order
    // can be checked too: 0680000Ah leaves as 0A 00 80 06 in serial mode, where word order would
    // give 80 06 0A 00.
    e.eeprom.failWrite = true;
    EXPECT_FALSE(e.editor.WriteEeprom());
    EXPECT_EQ(
        std::vector<uint8_t>(e.editor.DeviceBuffer(), e.editor.DeviceBuffer() + kEepromSize7460),
        before);
    // Serial order goes out: the value 0680000Ah little-endian at 08h.
    EXPECT_EQ(std::vector<uint8_t>(e.eeprom.lastWrite.begin() + 8, e.eeprom.lastWrite.begin() + 12),
              (std::vector<uint8_t>{0x0A, 0x00, 0x80, 0x06}));

    // Opening works without a device and shows an image of zeros, while the write is refused.
    Editor offline(eeprom::k7460Eeprom, kEepromModeNone);
    offline.Open();
    EXPECT_FALSE(offline.editor.WriteEeprom());
    EXPECT_EQ(offline.port.texts[IDC_E7460_HIDDEN1], "00000000");
}

TEST(Eeprom7460Labels, RadioPairSwitchesOffsetStaticsOnly) {
    Editor e(eeprom::k7460Eeprom, kEepromModePci);
    e.eeprom.chip = Random7460Image(3);
    e.Open();
    // Copied before either switch, so the loop at the end catches any text that does not return to
    // what it was at opening.
    const auto values = e.port.texts;
    // false selects the mapped offsets and true the offsets in the EEPROM. CS_INTR, for instance,
    // reads 4Ch in the first and 74h in the second.
    e.editor.ShowOffsetLabels(false);
    EXPECT_EQ(e.port.texts[IDC_E7460_DEVICE_ID_AT], "(02h)");
    EXPECT_EQ(e.port.texts[IDC_E7460_SUBSYS_ID_AT], "(2Eh)");
    EXPECT_EQ(e.port.texts[IDC_E7460_CS_INTR_AT], "(4Ch)");
    EXPECT_EQ(e.port.texts[IDC_E7460_HIDDEN2_AT], "(74h)");
    e.editor.ShowOffsetLabels(true);
    EXPECT_EQ(e.port.texts[IDC_E7460_DEVICE_ID_AT], "(00h)");
    EXPECT_EQ(e.port.texts[IDC_E7460_CS_INTR_AT], "(74h)");
    for (const auto& [id, text] : values)
        EXPECT_EQ(e.port.texts[id], text) << id;
}

TEST(Eeprom7460Table, EveryEditIsCheckedOnceWithItsWidth) {
    const auto& d = eeprom::k7460Eeprom;
    EXPECT_EQ(d.fieldCount, 36);
    ASSERT_EQ(d.orderCount, 36);
    // A set drops duplicates, which is why the two counts of 36 matter: when the fields have 36
    // distinct edits, 36 order entries can contain them all only if none repeats.
    std::set<UINT> checked(d.order, d.order + d.orderCount);
    for (int i = 0; i < d.fieldCount; ++i) {
        EXPECT_EQ(checked.count(d.fields[i].edit), 1u) << d.fields[i].edit;
        // A whole 32-bit value takes eight hex digits and a 16-bit half takes four. LimitEdits
        // hands the same widths to the edit controls, as the last two checks show.
        EXPECT_EQ(d.fields[i].width, d.fields[i].part == eeprom::FieldPart::Value ? 8 : 4);
    }
    Editor e(d, kEepromModePci);
    e.editor.LimitEdits();
    EXPECT_EQ(e.port.limits[IDC_E7460_DEVICE_ID], 4);
    EXPECT_EQ(e.port.limits[IDC_E7460_VPD], 8);
}

TEST(EepromFiles, ShortFileKeepsTheEditsLongFileUsesItsStart) {
    const std::string dir = ::testing::TempDir();
    Editor e(eeprom::k7460Eeprom, kEepromModePci);
    e.eeprom.chip = Random7460Image(5);
    e.Open();
    const auto shown = e.port.texts;
    // One byte under the device size is enough for a refusal. Comparing the whole text map
    // afterwards shows that the load failed before it changed any edit.
    WriteAll(dir + "short.eep", std::vector<uint8_t>(kEepromSize7460 - 1, 0x11));
    EXPECT_FALSE(e.editor.LoadFile(dir + "short.eep"));
    ASSERT_EQ(e.port.messages.size(), 1u);
    EXPECT_EQ(e.port.messages[0], EepromReadError(dir + "short.eep"));
    EXPECT_EQ(e.port.texts, shown);

    std::vector<uint8_t> longer = Random7460Image(9);
    longer.resize(300, 0xEE);
    WriteAll(dir + "long.eep", longer);
    ASSERT_TRUE(e.editor.LoadFile(dir + "long.eep"));
    EXPECT_EQ(e.eeprom.writes, 0); // loading never writes the device
    // The path has no extension; with the binary filter index SaveAs adds ".bin", the name read
    // back below. The EEh bytes past the device size must not reach that file, so the expected
    // image is cut to size first.
    ASSERT_TRUE(e.editor.SaveAs(dir + "again", kEepromFilterBin));
    longer.resize(kEepromSize7460);
    EXPECT_EQ(ReadAll(dir + "again.bin"), longer);
}

TEST(EepromTypes, TypeStaticTexts) {
    // The same type number can be valid for one chip and not for another: 0 is supported on the
    // 7420 but not on the 7460, so the lookup needs both.
    EXPECT_STREQ(eeprom::EepromTypeText(kEepromChip7420, 0), "NS93CS46");
    EXPECT_STREQ(eeprom::EepromTypeText(kEepromChip7420, 2), "<Unsupported>");
    EXPECT_STREQ(eeprom::EepromTypeText(kEepromChip7460, 0), "<Unsupported>");
    EXPECT_STREQ(eeprom::EepromTypeText(kEepromChip7460, 1), "NS93CS56");
    EXPECT_STREQ(eeprom::EepromTypeText(kEepromChip7440, 2), "NS93CS66");
    EXPECT_STREQ(eeprom::EepromTypeText(kEepromChip7440, 7), "<Unsupported>");
}

} // namespace

namespace {

using eeprom::ClockText;

// An IOP730 image with a valid clock (BCD kilohertz) and the refresh interval it calls for.
std::vector<uint8_t> RandomIopImage(unsigned seed, uint32_t clockBcd) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> image(kEepromSizeIop730);
    for (auto& b : image)
        b = uint8_t(rng());
    // BcdToDecimal returns 0 for a nibble above 9, so an image built with a bad clock such as
    // 0006666Ah gets a refresh count of 0.
    uint32_t kHz = eeprom::BcdToDecimal(clockBcd);
    // Clears the 11-bit refresh count in bits 12 to 22 and leaves the other bits random.
    uint32_t refresh = uint32_t(rng()) & ~(0x7FFu << 12);
    // The count is 15.625 microseconds in clocks: 66666 * 15625 / 1000000 = 1041. At 99999 kHz the
    // product is 1562484375, which fits in 32 bits, and the count 1562 still fits in 11.
    refresh |= (kHz * 15625 / 1000000) << 12;
    // word order: high half first
    auto put = [&](int off, uint32_t v) {
        // 00066666h becomes the bytes 06 00 66 66.
        image[off] = uint8_t(v >> 16), image[off + 1] = uint8_t(v >> 24);
        image[off + 2] = uint8_t(v), image[off + 3] = uint8_t(v >> 8);
    };
    put(0x100, clockBcd);
    put(0xB4, refresh);
    return image;
}

TEST(Iop730Clock, EveryThreeDecimalTextStoresItsExactBcd) {
    // Runs through the whole accepted range, as 0 and 100000 are out of range. ClockTextOf and
    // ParseClockText must be exact inverses; a parser that lost a single kilohertz to rounding
    // would fail at that value.
    for (uint32_t k = 1; k < 100000; ++k) {
        const std::string text = eeprom::ClockTextOf(k);
        uint32_t parsed = 0;
        ASSERT_EQ(eeprom::ParseClockText(text.c_str(), &parsed), ClockText::Ok) << text;
        ASSERT_EQ(parsed, k) << text;
        ASSERT_EQ(eeprom::BcdToDecimal(eeprom::DecimalToBcd(k)), k);
    }
    EXPECT_EQ(eeprom::DecimalToBcd(66666), 0x00066666u);
    EXPECT_EQ(eeprom::BcdToDecimal(0x0006666A), 0u);
}

TEST(Iop730Clock, TextsAndTheirMessages) {
    struct Case {
        const char* text;
        ClockText result;
        uint32_t kHz;
    } cases[] = {
        {"66.666", ClockText::Ok, 66666},     {"1.001", ClockText::Ok, 1001},
        {"60", ClockText::Ok, 60000},         {"40.03", ClockText::Ok, 40030},
        {".5", ClockText::Ok, 500},           {"100", ClockText::OutOfRange, 100000},
        {"0.0005", ClockText::OutOfRange, 0}, {"0", ClockText::OutOfRange, 0},
        {"66,666", ClockText::Invalid, 0},    {"", ClockText::Invalid, 0},
        {"1.2.3", ClockText::Invalid, 0},     {"-1", ClockText::Invalid, 0},
        {"1e3", ClockText::Invalid, 0},
    };
    for (const Case& c : cases) {
        // Prefilled so that the 0 expected for "0.0005" must have been stored by the parser. An
        // out-of-range text still stores its value, here with the half kilohertz dropped; after an
        // invalid text k is not checked.
        uint32_t k = 12345;
        EXPECT_EQ(eeprom::ParseClockText(c.text, &k), c.result) << c.text;
        if (c.result != ClockText::Invalid) EXPECT_EQ(k, c.kHz) << c.text;
    }
    // Through the editor: the message that blocks the write, and the focus on the clock.
    for (const Case& c : cases) {
        Editor e(eeprom::kIop730Eeprom, kEepromModePci);
        e.eeprom.chip = RandomIopImage(1, 0x00066666);
        e.Open();
        e.port.texts[IDC_EIOP_CLOCK] = c.text;
        // Drops anything reported on opening, so that messages[0] belongs to the write.
        e.port.messages.clear();
        const bool ok = e.editor.WriteEeprom();
        EXPECT_EQ(ok, c.result == ClockText::Ok) << c.text;
        if (c.result == ClockText::Ok) continue;
        ASSERT_FALSE(e.port.messages.empty()) << c.text;
        EXPECT_EQ(e.port.messages[0], c.result == ClockText::Invalid ? eeprom::kClockInvalidText
                                                                     : eeprom::kClockRangeText);
        EXPECT_EQ(e.port.focus, UINT(IDC_EIOP_CLOCK));
        EXPECT_EQ(e.eeprom.writes, 0);
    }
}

TEST(Iop730Clock, RefreshNoteThresholds) {
    struct Case {
        uint32_t kHz, m;
        bool note;
    } cases[] = {
        {66666, 1041, false}, {66666, 1070, false}, {66666, 1071, true}, {66666, 942, false},
        {66666, 941, true},   {5000, 107, false},   {5000, 108, true},   {5000, 0, false},
    };
    // The tolerated span is lopsided. At 66666 kHz the exact count is 1041, and 942 to 1070 pass:
    // 99 below and 29 above. At 5000 kHz it is 78, so 107 passes, 108 does not, and 0 is still
    // within the 99 below.
    for (const Case& c : cases) {
        // The note proposes this value with only the count replaced: 1041 is 411h, so the result
        // A0411ABCh keeps the bits on both sides.
        const uint32_t value = 0xA0000ABC | (c.m << 12);
        const std::string note = eeprom::RefreshNote(c.kHz, value);
        EXPECT_EQ(!note.empty(), c.note) << c.kHz << " " << c.m;
        if (c.note && c.kHz == 66666) {
            EXPECT_NE(note.find("1041 = 15.625 us * 66.666 MHz"), std::string::npos) << note;
            EXPECT_NE(note.find("0xA0411ABC"), std::string::npos) << note;
        }
    }
}

TEST(Iop730Show, ClockShownAndInvalidClockReported) {
    Editor e(eeprom::kIop730Eeprom, kEepromModeSerial);
    e.eeprom.chip = RandomIopImage(2, 0x00066666);
    e.Open();
    EXPECT_EQ(e.port.texts[IDC_EIOP_CLOCK], "66.666");
    EXPECT_TRUE(e.port.messages.empty());

    Editor bad(eeprom::kIop730Eeprom, kEepromModePci);
    // The last digit, Ah, is not decimal. Opening still succeeds, but with one message, and the
    // edit falls back to 66.666.
    bad.eeprom.chip = RandomIopImage(2, 0x0006666A);
    bad.Open();
    ASSERT_EQ(bad.port.messages.size(), 1u);
    EXPECT_EQ(bad.port.messages[0], eeprom::ClockReadInvalidText(0x0006666A));
    EXPECT_NE(bad.port.messages[0].find("(0x6666a)"), std::string::npos);
    EXPECT_EQ(bad.port.texts[IDC_EIOP_CLOCK], "66.666");

    // Offline, a clock of zero is shown without a message and SaveAs accepts it, although
    // WriteEeprom rejects "0" as out of range.
    Editor offline(eeprom::kIop730Eeprom, kEepromModeNone);
    offline.Open();
    EXPECT_TRUE(offline.port.messages.empty());
    EXPECT_EQ(offline.port.texts[IDC_EIOP_CLOCK], "0.000");
    // A zeroed image saves as zeros: the clock needs only to be a number.
    const std::string file = ::testing::TempDir() + "iop_zero.eep";
    ASSERT_TRUE(offline.editor.SaveAs(file, 1));
    EXPECT_EQ(ReadAll(file), std::vector<uint8_t>(kEepromSizeIop730, 0));
}

class Iop730Modes : public ::testing::TestWithParam<int> {};

TEST_P(Iop730Modes, UnchangedEditsWriteTheImageBackAndSaveTheSameFile) {
    const std::string file = ::testing::TempDir() + "iop_" + std::to_string(GetParam()) + ".eep";
    for (unsigned seed = 1; seed <= 10; ++seed) {
        Editor e(eeprom::kIop730Eeprom, GetParam());
        // 33.333 MHz differs from the 66.666 MHz fallback, so a clock lost on the way would show
        // up as a mismatch. Its matching refresh count, 520, keeps the image free of a refresh
        // note.
        const auto image = RandomIopImage(seed, 0x00033333);
        e.Show(image, file);
        EXPECT_TRUE(e.port.messages.empty());
        if (GetParam() != kEepromModeNone) {
            ASSERT_TRUE(e.editor.WriteEeprom());
            EXPECT_EQ(e.eeprom.chip, image) << "seed " << seed;
        }
        ASSERT_TRUE(e.editor.SaveAs(file, 1));
        EXPECT_EQ(ReadAll(file), image) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, Iop730Modes,
                         ::testing::Values(kEepromModeNone, kEepromModePci, kEepromModeSerial));

TEST(Iop730Files, FileWithoutClockGetsTheDefault) {
    Editor e(eeprom::kIop730Eeprom, kEepromModePci);
    e.Open();
    // The cut below removes this clock, so 66.666 can only come from the default. The refresh
    // count left behind is 192, for 12.345 MHz, well under the 942 accepted at 66.666 MHz; hence
    // the test checks the first message and not their number.
    auto image = RandomIopImage(4, 0x00012345);
    image.resize(kEepromSizeIop730NoClock);
    const std::string file = ::testing::TempDir() + "iop256.eep";
    WriteAll(file, image);
    e.port.messages.clear();
    ASSERT_TRUE(e.editor.LoadFile(file));
    ASSERT_FALSE(e.port.messages.empty());
    EXPECT_EQ(e.port.messages[0], kIop730NoClockMessage);
    EXPECT_EQ(e.port.texts[IDC_EIOP_CLOCK], "66.666");
}

TEST(Iop730Collect, JoinedHalvesKeepTheirPlaces) {
    Editor e(eeprom::kIop730Eeprom, kEepromModeSerial);
    e.eeprom.chip = RandomIopImage(5, 0x00066666);
    e.Open();
    e.port.texts[IDC_EIOP_MIN_GNT] = "12";
    e.port.texts[IDC_EIOP_INT_LINE] = "3";
    e.port.texts[IDC_EIOP_DEVICE_ID] = "0730";
    e.port.texts[IDC_EIOP_VENDOR_ID] = "10B5";
    e.editor.LimitEdits();
    e.editor.CollectValues(); // serial mode: the working image stays in serial order
    // Short texts fill their half from the right: "12" is 0012h in the high half and "3" is 0003h
    // in the low half.
    EXPECT_EQ(e.editor.Value(0xE4), 0x00120003u);
    EXPECT_EQ(e.editor.Value(0xD4), 0x073010B5u);
    EXPECT_EQ(e.port.limits[IDC_EIOP_MIN_GNT], 4);
    // Six characters hold two digits, the point and three decimals, as in "66.666".
    EXPECT_EQ(e.port.limits[IDC_EIOP_CLOCK], 6);
    e.editor.ShowOffsetLabels(false);
    EXPECT_EQ(e.port.texts[IDC_EIOP_V24_AT], "(100h)");
    EXPECT_EQ(e.port.texts[IDC_EIOP_V63_AT], "(80h)");
    EXPECT_EQ(e.port.texts[IDC_EIOP_CLOCK_AT], "(------)");
    EXPECT_EQ(eeprom::kIop730Eeprom.orderCount, 67);
}

} // namespace
