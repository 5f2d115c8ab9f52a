// The Select a PCI Device list and the Application Hot Links rows without windows: row texts,
// chip radios, marker moves, reordered columns, and the folder Browse starts in.
#include <gtest/gtest.h>

#include "HotLinkRows.h"
#include "SelectDeviceRows.h"

namespace {

// The vendor is the same for each device and the chip type is left at its default, so the row
// texts depend on the arguments and the file name.
CDeviceProperties Found(uint32_t bus, uint32_t slot, uint32_t id, DWORD flags) {
    CDeviceProperties d;
    d.m_dwBusNumber = bus;
    d.m_dwSlotNumber = slot;
    d.m_dwDeviceId = id;
    d.m_dwVendorId = 0x1E6B;
    d.m_dwFlags = flags;
    return d;
}

TEST(SelectDeviceRow, TextsOfEachColumn) {
    SelectDeviceRow r = MakeSelectDeviceRow(Found(2, 0x1B, 0x0B04, 0), "Keltra.vek");
    EXPECT_EQ(std::string(r.marker), "   ");
    EXPECT_EQ(std::string(r.bus), "0x02");
    EXPECT_EQ(std::string(r.slot), "0x1B");
    EXPECT_EQ(std::string(r.deviceId), "0x0B04");
    EXPECT_EQ(std::string(r.vendorId), "0x1E6B");
    // Bus 0 slot 0 shows dashes; one of them 0 alone does not.
    r = MakeSelectDeviceRow(Found(0, 0, 0x0730, 0), "");
    EXPECT_EQ(std::string(r.bus), "--");
    EXPECT_EQ(std::string(r.slot), "--");
    r = MakeSelectDeviceRow(Found(0, 3, 0x0730, 0), "");
    EXPECT_EQ(std::string(r.bus), "0x00");
    EXPECT_EQ(std::string(r.slot), "0x03");
}

// The flags are weighed in order. An entry wins even on an unknown board and shows the file name,
// or the user-defined text when there is no file. Without an entry the file name plays no part:
// the unknown flag gives Not Supported, and no flag gives the default text.
TEST(SelectDeviceRow, PropertiesTextByFlagsAndFile) {
    struct Case {
        DWORD flags;
        const char* file;
        const char* text;
    };
    const Case cases[] = {
        {DPF_HAS_ENTRY, "Keltra.vek", "Keltra.vek"},
        {DPF_HAS_ENTRY, "", "User Defined Properties"},
        {DPF_HAS_ENTRY | DPF_UNKNOWN_BOARD, "Lab.vek", "Lab.vek"},
        {DPF_UNKNOWN_BOARD, "Keltra.vek", "Not Supported"},
        {0, "Keltra.vek", "Default Properties"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(MakeSelectDeviceRow(Found(1, 2, 3, c.flags), c.file).properties),
                  c.text)
            << c.flags << " " << c.file;
}

// The index is the radio's place in the dialog, not the chip's number; a value without a radio
// gives -1.
TEST(SelectDeviceRow, ChipRadios) {
    EXPECT_EQ(ChipRadioIndex(CHIP_7420), 0);
    EXPECT_EQ(ChipRadioIndex(CHIP_7440), 1);
    EXPECT_EQ(ChipRadioIndex(CHIP_IOP730), 2);
    EXPECT_EQ(ChipRadioIndex(CHIP_7460), 3);
    EXPECT_EQ(ChipRadioIndex(CHIP_UNKNOWN), -1);
    EXPECT_EQ(ChipRadioIndex(5), -1);
}

// The result is the new row, or -1 when the marker stays where it is: at either end, in an empty
// list, or when the selected row is outside the list.
TEST(SelectDeviceMarker, MovesOneRowOrToAnEnd) {
    struct Case {
        int selected, count;
        MarkerKey key;
        int to;
    };
    const Case cases[] = {
        {1, 3, MarkerKey::PageDown, 2}, // one row, not a page
        {1, 3, MarkerKey::Down, 2},      {2, 3, MarkerKey::Down, -1},
        {2, 3, MarkerKey::PageDown, -1}, {1, 3, MarkerKey::Up, 0},
        {2, 3, MarkerKey::PageUp, 1},    {0, 3, MarkerKey::Up, -1},
        {0, 3, MarkerKey::PageUp, -1},   {2, 3, MarkerKey::Home, 0},
        {0, 3, MarkerKey::Home, -1},     {0, 3, MarkerKey::End, 2},
        {2, 3, MarkerKey::End, -1},      {0, 1, MarkerKey::Down, -1},
        {0, 0, MarkerKey::End, -1}, // an empty list has no marker
        {-1, 3, MarkerKey::Down, -1},    {5, 3, MarkerKey::Up, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MoveMarker(c.selected, c.count, c.key), c.to)
            << c.selected << " of " << c.count << " key " << int(c.key);
}

TEST(SelectDeviceColumns, DisplayOrderGivesColumnsAndHitPositions) {
    // The index is the position on screen and the value is the column shown there, so position 1
    // shows column 2.
    const std::vector<int> order = {0, 2, 1};
    EXPECT_EQ(ColumnAtPosition(order, 1), 2);
    EXPECT_EQ(ColumnAtPosition(order, 2), 1);
    EXPECT_EQ(ColumnAtPosition(order, 3), -1);
    EXPECT_EQ(ColumnAtPosition(order, -1), -1);
    EXPECT_STREQ(kNoSuchColumnText, "We better never fall through to here!");
    // Widths in display order 25, 45, 75: positions end at 25, 70 and 145.
    const std::vector<int> widths = {25, 45, 75};
    // A position's end is exclusive: offset 24 is still in the first column, while 25 starts the
    // second. The last valid offset is 25 + 45 + 75 - 1 = 144.
    EXPECT_EQ(PositionAtOffset(widths, 0), 0);
    EXPECT_EQ(PositionAtOffset(widths, 24), 0);
    EXPECT_EQ(PositionAtOffset(widths, 25), 1);
    EXPECT_EQ(PositionAtOffset(widths, 69), 1);
    EXPECT_EQ(PositionAtOffset(widths, 70), 2);
    EXPECT_EQ(PositionAtOffset(widths, 144), 2);
    EXPECT_EQ(PositionAtOffset(widths, 145), -1);
    EXPECT_EQ(PositionAtOffset(widths, -1), -1);
}

TEST(HotLinkRows, ControlFamiliesAndBrowseFolder) {
    // The row is the control id less the first id of its family. Ten rows give 1438 to 1447 as 0
    // to 9, and an id on either side gives -1.
    EXPECT_EQ(HotLinkRow(1438, 1438), 0);
    EXPECT_EQ(HotLinkRow(1447, 1438), 9);
    EXPECT_EQ(HotLinkRow(1448, 1438), -1);
    EXPECT_EQ(HotLinkRow(1437, 1438), -1);
    // Arguments and file name are cut off, but a space inside the path is kept. A bare file name
    // has no folder and gives an empty text.
    EXPECT_EQ(std::string(BrowseFolderOf("C:\\Tools\\Bin\\app.exe -x")), "C:\\Tools\\Bin");
    EXPECT_EQ(std::string(BrowseFolderOf("C:\\Program Files\\a b\\c.exe")),
              "C:\\Program Files\\a b");
    EXPECT_EQ(std::string(BrowseFolderOf("notepad.exe")), "");
    EXPECT_EQ(std::string(BrowseFolderOf("")), "");
    EXPECT_EQ(kHotLinkTextLimit, 255);
}

} // namespace
