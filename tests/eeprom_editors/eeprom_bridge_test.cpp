// The 7420 and 7440 EEPROM editors and the 7440's endian/miscellaneous editor on their tables.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "EepromFixture.h"
#include "EepromTables.h"
#include "EndianMisc.h"
#include "eeprom_ids.h"

using eepromtest::Editor;
using eepromtest::ReadAll;

namespace {

// The same seed gives the same bytes, so a failure reported with its seed can be repeated.
std::vector<uint8_t> RandomBridgeImage(unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> image(kEepromSize7420);
    for (auto& b : image)
        b = uint8_t(rng());
    return image;
}

// An editor table and the short name that goes into the test names and the temporary file names.
struct Chip {
    const eeprom::EepromEditorDesc* desc;
    const char* name;
};

class BridgeModes : public ::testing::TestWithParam<std::tuple<Chip, int>> {};

// A full round trip for 20 images per chip and mode: show the image, write it back unedited, save
// it. A field that lost or moved a bit between its edit and the image would change the result.
TEST_P(BridgeModes, UnchangedEditsWriteTheImageBackAndSaveTheSameFile) {
    const auto [chip, mode] = GetParam();
    // Chip and mode are part of the name, so the parameter sets don't overwrite each other's
    // files.
    const std::string file =
        ::testing::TempDir() + "ebr_" + chip.name + std::to_string(mode) + ".eep";
    for (unsigned seed = 1; seed <= 20; ++seed) {
        // A new editor for each seed starts the read and write counters at 0, which the counts of
        // 1 below rely on.
        Editor e(*chip.desc, mode);
        const auto image = RandomBridgeImage(seed);
        e.Show(image, file);
        if (mode != kEepromModeNone) {
            // Copied before the write, since the editor may reuse its buffer for the data it
            // sends.
            const std::vector<uint8_t> read(e.editor.DeviceBuffer(),
                                            e.editor.DeviceBuffer() + kEepromSize7420);
            ASSERT_TRUE(e.editor.WriteEeprom());
            // The fake keeps its chip in word order in both modes, so one comparison serves PCI
            // and serial.
            EXPECT_EQ(e.eeprom.chip, image) << "seed " << seed;
            // The bytes sent are the bytes read, in either order.
            EXPECT_EQ(e.eeprom.lastWrite, read) << "seed " << seed;
            // The one read was made by Show(); the write itself must not read the chip first.
            EXPECT_EQ(e.eeprom.reads, 1);
            EXPECT_EQ(e.eeprom.writes, 1);
            // The working image stays in word order after a serial write.
            EXPECT_EQ(
                std::vector<uint8_t>(e.editor.Working(), e.editor.Working() + kEepromSize7420),
                image);
        }
        // Without a device, Show() loaded the image from this same file, so the save replaces it
        // with what the editor holds.
        ASSERT_TRUE(e.editor.SaveAs(file, 1));
        EXPECT_EQ(ReadAll(file), image) << "seed " << seed;
    }
}

// Two chips in three modes give six parameter sets.
INSTANTIATE_TEST_SUITE_P(Chips, BridgeModes,
                         ::testing::Combine(::testing::Values(Chip{&eeprom::k7420Eeprom, "7420"},
                                                              Chip{&eeprom::k7440Eeprom, "7440"}),
                                            ::testing::Values(kEepromModeNone, kEepromModePci,
                                                              kEepromModeSerial)),
                         [](const auto& info) {
                             // Test names may hold letters, digits and underscores only, so the
                             // name is put together from these.
                             return std::string("c") + std::get<0>(info.param).name + "_mode" +
                                    std::to_string(std::get<1>(info.param));
                         });

// Words in word order: word n at byte 2n, low byte first.
void PutWord(std::vector<uint8_t>& image, int n, uint16_t w) {
    // A1B2h as word 6 puts B2 at byte 12 and A1 at byte 13.
    image[2 * n] = uint8_t(w);
    image[2 * n + 1] = uint8_t(w >> 8);
}

// Both chips show the high byte of word 4 in the same edit, but their tables give it different
// offsets: 08h on the 7440, 09h on the 7420. The last field also differs, being hot swap on one
// and the ROM base on the other, at the same place in the image.
TEST(BridgeShow, ByteFieldsAndTheirLabelsByChip) {
    struct Case {
        const eeprom::EepromEditorDesc* desc;
        const char *hiAt, *hiMap, *loAt, *loMap, *lastMap;
        UINT last;
    } cases[] = {
        // 7440: 1026 is "Max Latency"; 7420: 1026 is "Min Grant ".
        {&eeprom::k7440Eeprom, "(08h)", "(3Fh)", "(09h)", "(3Eh)", "(48h)", IDC_E7440_HOT_SWAP},
        {&eeprom::k7420Eeprom, "(09h)", "(3Eh)", "(08h)", "(3Fh)", "(30h)", IDC_E7420_ROM_BASE},
    };
    for (const Case& c : cases) {
        // The expected texts are the same in both modes, though the serial buffer arrives with its
        // words exchanged; the editor has to undo that before it splits the fields.
        for (int mode : {kEepromModePci, kEepromModeSerial}) {
            Editor e(*c.desc, mode);
            std::vector<uint8_t> image(kEepromSize7420, 0);
            PutWord(image, 0, 0x9054);
            PutWord(image, 1, 0x10B5);
            PutWord(image, 2, 0x0680);
            // The high byte 00 completes the class code 068000, and the low byte 0A is the
            // revision.
            PutWord(image, 3, 0x000A);
            PutWord(image, 4, 0x1234);
            PutWord(image, 5, 0x5678);
            PutWord(image, 6, 0xA1B2); // 0Ch: high half first
            PutWord(image, 7, 0xC3D4);
            PutWord(image, 0x22, 0x1111);
            // Word 2Ah is byte 54h. The high half comes first, so DEAD and BEEF read as DEADBEEF.
            PutWord(image, 0x2A, 0xDEAD); // 54h
            PutWord(image, 0x2B, 0xBEEF);
            // The file name can be empty because Show() uses it only without a device.
            e.Show(image, "");
            EXPECT_EQ(e.port.texts[IDC_EBR_DEVICE_ID], "9054");
            EXPECT_EQ(e.port.texts[IDC_EBR_VENDOR_ID], "10B5");
            EXPECT_EQ(e.port.texts[IDC_EBR_CLASS], "068000");
            EXPECT_EQ(e.port.texts[IDC_EBR_REVISION], "0A");
            EXPECT_EQ(e.port.texts[IDC_EBR_WORD4_HI], "12");
            EXPECT_EQ(e.port.texts[IDC_EBR_WORD4_LO], "34");
            EXPECT_EQ(e.port.texts[IDC_EBR_INT_LINE], "78");
            EXPECT_EQ(e.port.texts[IDC_EBR_INT_PIN], "56");
            EXPECT_EQ(e.port.texts[IDC_EBR_MAILBOX0], "A1B2C3D4");
            EXPECT_EQ(e.port.texts[IDC_EBR_SUB_DEVICE], "1111");
            EXPECT_EQ(e.port.texts[c.last], "DEADBEEF");
        }
        // The labels come from the table alone, so this editor is never opened.
        Editor e(*c.desc, kEepromModePci);
        e.editor.ShowOffsetLabels(true);
        EXPECT_EQ(e.port.texts[IDC_EBR_WORD4_HI_AT], c.hiAt);
        EXPECT_EQ(e.port.texts[IDC_EBR_WORD4_LO_AT], c.loAt);
        EXPECT_EQ(e.port.texts[IDC_EBR_REVISION_AT], "(07h)");
        e.editor.ShowOffsetLabels(false);
        EXPECT_EQ(e.port.texts[IDC_EBR_WORD4_HI_AT], c.hiMap);
        EXPECT_EQ(e.port.texts[IDC_EBR_WORD4_LO_AT], c.loMap);
        // The offset label of an edit has the edit's id plus 2000.
        EXPECT_EQ(e.port.texts[c.last + 2000], c.lastMap);
        EXPECT_EQ(e.port.texts[IDC_EBR_CLASS_AT], "(09h)");
        EXPECT_EQ(e.port.texts[IDC_EBR_DM_CONFIG_AT], "(2Ch)");
        EXPECT_EQ(e.port.texts[IDC_EBR_DESC_S1_AT], "(F8h)");
        EXPECT_EQ(e.port.texts[IDC_EBR_MAILBOX1_AT], "(7Ch)");
    }
}

// The words each edit text gives in the image written (PCI mode: word order).
TEST(BridgeCollect, WordsFromTheirEdits) {
    // Each row changes one edit and names one word to look at. Class FF8001 puts its last byte 01
    // above the revision 0A, giving 010A. A lone "C" in the low byte edit gives 120C, and Mailbox
    // 0 set to "1" gives 0000 in word 6 and 0001 in word 7.
    struct Case {
        UINT edit;
        const char* text;
        int word;
        uint16_t value;
    } cases[] = {
        {IDC_EBR_CLASS, "068000", 2, 0x0680},       {IDC_EBR_REVISION, "0A", 3, 0x000A},
        {IDC_EBR_CLASS, "FF8001", 3, 0x010A},       {IDC_EBR_WORD4_HI, "AB", 4, 0xAB34},
        {IDC_EBR_WORD4_LO, "C", 4, 0x120C},         {IDC_EBR_INT_PIN, "01", 5, 0x0178},
        {IDC_EBR_MAILBOX0, "1", 6, 0x0000},         {IDC_EBR_MAILBOX0, "1", 7, 0x0001},
        {IDC_EBR_SUB_VENDOR, "10B5", 0x23, 0x10B5}, {IDC_EBR_DESC_S1, "89ABCDEF", 0x28, 0x89AB},
    };
    for (const Case& c : cases) {
        Editor e(eeprom::k7440Eeprom, kEepromModePci);
        e.Open();
        // Words 3, 4 and 5 are each built from two edits, so the neighbours get known values
        // first. The row's own text is set last so that it wins.
        e.port.texts[IDC_EBR_CLASS] = "068000";
        e.port.texts[IDC_EBR_REVISION] = "0A";
        e.port.texts[IDC_EBR_WORD4_HI] = "12";
        e.port.texts[IDC_EBR_WORD4_LO] = "34";
        e.port.texts[IDC_EBR_INT_LINE] = "78";
        e.port.texts[IDC_EBR_INT_PIN] = "56";
        e.port.texts[c.edit] = c.text;
        ASSERT_TRUE(e.editor.WriteEeprom()) << c.edit;
        const auto& w = e.eeprom.lastWrite;
        // The shift binds tighter than the |, so this is the low byte plus the high byte moved up
        // by 8.
        EXPECT_EQ(w[2 * c.word] | w[2 * c.word + 1] << 8, c.value) << c.edit << " " << c.text;
    }
}

TEST(BridgeChecks, EmptyRevisionWritesNothingAndEveryEditIsChecked) {
    for (const auto* desc : {&eeprom::k7420Eeprom, &eeprom::k7440Eeprom}) {
        Editor e(*desc, kEepromModeSerial);
        e.Open();
        e.port.texts[IDC_EBR_REVISION] = "";
        EXPECT_FALSE(e.editor.WriteEeprom());
        // The check comes before any device access, so a refused value can't leave the chip partly
        // written.
        EXPECT_EQ(e.eeprom.writes, 0);
        ASSERT_EQ(e.port.messages.size(), 1u);
        EXPECT_EQ(e.port.messages[0], regwin::kNonHexMessage);

        EXPECT_EQ(desc->fieldCount, 28);
        ASSERT_EQ(desc->orderCount, 28);
        // 28 entries that make 28 distinct ids mean the order holds no duplicate. With each
        // field's edit found in it, order and fields cover the same edits, and no field escapes
        // the check.
        std::set<UINT> checked(desc->order, desc->order + desc->orderCount);
        EXPECT_EQ(checked.size(), 28u);
        for (int i = 0; i < desc->fieldCount; ++i)
            EXPECT_EQ(checked.count(desc->fields[i].edit), 1u) << desc->fields[i].edit;
        // The limit is the number of hex digits of the field: 6 for the class code, 2 for a byte,
        // 4 for a word, 8 for a 32-bit value.
        e.editor.LimitEdits();
        EXPECT_EQ(e.port.limits[IDC_EBR_CLASS], 6);
        EXPECT_EQ(e.port.limits[IDC_EBR_INT_PIN], 2);
        EXPECT_EQ(e.port.limits[IDC_EBR_SUB_DEVICE], 4);
        EXPECT_EQ(e.port.limits[IDC_EBR_ARB], 8);
    }
}

// The revision matters for the 7440 in PCI mode alone. The 7420 and the serial mode get the
// general text even at revision 0Ch, as does a 7440 whose revision can't be read (-1).
TEST(BridgeRead, FailureMessagesByChipModeAndRevision) {
    const std::string longText = eeprom::ReadEepromRevisionText(0x0C);
    EXPECT_NE(longText.find("Revision ID is 0x0C."), std::string::npos);
    struct Case {
        const eeprom::EepromEditorDesc* desc;
        int mode, revision;
        std::string text;
    } cases[] = {
        {&eeprom::k7420Eeprom, kEepromModePci, 0x0C, eeprom::kReadEepromError},
        {&eeprom::k7440Eeprom, kEepromModePci, 0x0A, eeprom::kReadEepromRevAaError},
        {&eeprom::k7440Eeprom, kEepromModePci, 0x0B, eeprom::kReadEepromError},
        {&eeprom::k7440Eeprom, kEepromModePci, 0x0C, longText},
        {&eeprom::k7440Eeprom, kEepromModePci, -1, eeprom::kReadEepromError},
        // Over the serial link the record's bus and slot name another device.
        {&eeprom::k7440Eeprom, kEepromModeSerial, 0x0C, eeprom::kReadEepromError},
    };
    for (const Case& c : cases) {
        Editor e(*c.desc, c.mode);
        e.link.revision = c.revision;
        e.eeprom.failRead = true;
        // A marker that no read could produce; finding it afterwards shows that the failed read
        // didn't touch the edits.
        e.port.texts[IDC_EBR_MAILBOX0] = "kept";
        EXPECT_FALSE(e.editor.ReadEeprom());
        ASSERT_EQ(e.port.messages.size(), 1u);
        EXPECT_EQ(e.port.messages[0], c.text) << c.mode << " " << c.revision;
        EXPECT_EQ(e.port.texts[IDC_EBR_MAILBOX0], "kept");
    }
    // Without a device the zeroed buffer is shown and nothing is read.
    Editor offline(eeprom::k7440Eeprom, kEepromModeNone);
    // The image is zeroed first because there is no device to fill it. ReadEeprom then reports
    // success and shows zeros.
    offline.editor.ZeroImage();
    EXPECT_TRUE(offline.editor.ReadEeprom());
    EXPECT_EQ(offline.port.texts[IDC_EBR_CLASS], "000000");
    EXPECT_TRUE(offline.port.messages.empty());
}

// Checks the step before and after a sub-editor without opening one: find the row by its button,
// parse the field, and put a value back.
TEST(BridgeSubEditors, ButtonsTakeTheirFieldAndPutTheValueBack) {
    struct Row {
        const eeprom::EepromEditorDesc* desc;
        UINT button, edit;
        eeprom::SubEditor editor;
    } rows[] = {
        {&eeprom::k7420Eeprom, IDC_E7420_TO_ARB, IDC_EBR_ARB, eeprom::SubEditor::ModeArb7420},
        {&eeprom::k7420Eeprom, IDC_E7420_TO_ENDIAN, IDC_EBR_ENDIAN, eeprom::SubEditor::EndianDesc},
        {&eeprom::k7420Eeprom, IDC_E7420_TO_DM_REMAP, IDC_EBR_DM_REMAP, eeprom::SubEditor::DmRemap},
        {&eeprom::k7440Eeprom, IDC_E7440_TO_ARB, IDC_EBR_ARB, eeprom::SubEditor::ModeArb7440},
        {&eeprom::k7440Eeprom, IDC_E7440_TO_ENDIAN, IDC_EBR_ENDIAN,
         eeprom::SubEditor::EndianMisc7440},
        {&eeprom::k7440Eeprom, IDC_E7440_TO_DM_CONFIG, IDC_EBR_DM_CONFIG,
         eeprom::SubEditor::DmConfig},
        {&eeprom::k7440Eeprom, IDC_E7440_TO_DESC_S1, IDC_EBR_DESC_S1,
         eeprom::SubEditor::Region1Desc},
    };
    for (const Row& r : rows) {
        Editor e(*r.desc, kEepromModePci);
        EXPECT_EQ(r.desc->subEditorCount, 6);
        const eeprom::EepromSubEditorRow* row = e.editor.SubEditorRow(r.button);
        ASSERT_NE(row, nullptr) << r.button;
        EXPECT_EQ(row->edit, r.edit);
        EXPECT_EQ(row->editor, r.editor);
        // A valid digit followed by a bad one: the whole text is refused, not read as 1. The focus
        // moves to the edit at fault.
        e.port.texts[r.edit] = "1g";
        DWORD v = 0;
        EXPECT_FALSE(e.editor.SubEditorValue(*row, &v));
        ASSERT_EQ(e.port.messages.size(), 1u);
        EXPECT_EQ(e.port.messages[0], regwin::kNonHexMessage);
        EXPECT_EQ(e.port.focus, r.edit);
        // Short and lower-case input is accepted, while the value put back is always padded to
        // eight upper-case digits.
        e.port.texts[r.edit] = "abc";
        ASSERT_TRUE(e.editor.SubEditorValue(*row, &v));
        EXPECT_EQ(v, 0xABCu);
        e.editor.PutSubEditorValue(*row, 0x1F);
        EXPECT_EQ(e.port.texts[r.edit], "0000001F");
    }
    Editor e(eeprom::k7440Eeprom, kEepromModePci);
    // The lookup is per table: a 7420 button has no row in the 7440's, and null is the answer for
    // that.
    EXPECT_EQ(e.editor.SubEditorRow(IDC_E7420_TO_ARB), nullptr);
}

// The mask 00FFF7FF clears the top byte and bit 11. All other bits must survive Decode, Show and
// Ok in that order, since Ok reads the boundary back from the port that Show filled.
TEST(EndianMisc, ValuesComeBackWithBits11And24To31Cleared) {
    std::mt19937 rng(11);
    for (int i = 0; i < 200; ++i) {
        const DWORD value = DWORD(rng());
        regtest::FakePort port;
        eeprom::EndianMiscEditor ed;
        ed.Decode(value);
        ed.Show(port);
        EXPECT_EQ(port.limits[IDC_EEM_BOUNDARY], 2);
        ASSERT_TRUE(ed.Ok(port)) << std::hex << value;
        EXPECT_EQ(ed.m_dwValue, value & 0x00FFF7FFu) << std::hex << value;
    }
}

// The boundary is one or two hex digits that land in bits 16-23, so "1f" gives 1F0000. A blank, a
// sign, an empty text or a third digit is refused, including " 1" and "-1", which strtoul would
// accept.
TEST(EndianMisc, BoundaryTexts) {
    struct Case {
        const char* text;
        bool ok;
        DWORD bits;
    } cases[] = {
        {"ff", true, 0xFF0000}, {"FF", true, 0xFF0000}, {"0", true, 0},   {"00", true, 0},
        {"1f", true, 0x1F0000}, {"7", true, 0x070000},  {"g", false, 0},  {"", false, 0},
        {"1g", false, 0},       {" 1", false, 0},       {"-1", false, 0}, {"100", false, 0},
    };
    for (const Case& c : cases) {
        regtest::FakePort port;
        eeprom::EndianMiscEditor ed;
        // Bits 0 and 15 lie outside the boundary, so they must come through beside the typed
        // value: "7" gives 00078001.
        ed.Decode(0x8001);
        ed.Show(port);
        port.texts[IDC_EEM_BOUNDARY] = c.text;
        EXPECT_EQ(ed.Ok(port), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(ed.m_dwValue, c.bits | 0x8001) << c.text;
            EXPECT_TRUE(port.messages.empty());
        } else {
            ASSERT_EQ(port.messages.size(), 1u) << c.text;
            EXPECT_EQ(port.messages[0], eeprom::kBoundaryMessage);
            EXPECT_EQ(port.focus, UINT(IDC_EEM_BOUNDARY));
        }
    }
    // The text is lower case without a leading zero, and bits outside 16-23 are ignored: FF00FFFF
    // gives "0".
    EXPECT_EQ(eeprom::BoundaryText(0x001F0000), "1f");
    EXPECT_EQ(eeprom::BoundaryText(0xFF00FFFF), "0");
}

TEST(EndianMisc, ClicksChangeTheirBitsOnly) {
    regtest::FakePort port;
    eeprom::EndianMiscEditor ed;
    ed.Decode(0x00120001);
    ed.Show(port);
    EXPECT_TRUE(port.checks[IDC_EEM_CFG_BIG]);
    EXPECT_FALSE(port.checks[IDC_EEM_RETRY_ENABLE]);
    // Click reads the new state from the port, so the box is changed first, as a real check box
    // has already toggled when its click is reported.
    port.checks[IDC_EEM_CFG_BIG] = FALSE;
    ed.Click(port, IDC_EEM_CFG_BIG);
    port.checks[IDC_EEM_RETRY_ENABLE] = TRUE;
    ed.Click(port, IDC_EEM_RETRY_ENABLE);
    ASSERT_TRUE(ed.Ok(port));
    // Starting from 00120001, the first click clears bit 0 and the second sets bit 14 (4000h); the
    // boundary 12 stays.
    EXPECT_EQ(ed.m_dwValue, 0x00124000u);
}

} // namespace
