// The Properties sheet's rows without windows: device records, device rows, serial rows and
// font values.
#include <gtest/gtest.h>

#include "PropertyRows.h"

using namespace proprows;

namespace {

CDeviceProperties Device(uint32_t vendor, uint32_t id) {
    CDeviceProperties d;
    d.m_dwVendorId = vendor;
    d.m_dwDeviceId = id;
    return d;
}

TEST(DeviceRows, EachRowStoresItsValueAndShowsAgain) {
    struct Case {
        const RowTable& table;
        const char* text;
        int value;
    };
    const Case cases[] = {
        {kEepromRows, "(None)", EepromUnsupported},
        {kEepromRows, "NM93CS46", Eeprom93CS46},
        {kEepromRows, "X24022", EepromX24022},
        {kEepromRows, "X24162", EepromX24162},
        {kFlashRows, "(None)", FLASH_NONE},
        {kFlashRows, "MBM29LV160", FLASH_MBM29LV160},
        {kFlashAccessRows, "Host (PCI Direct)", FLASH_ACCESS_HOST},
        {kImageRows, "Binary", IMAGE_BINARY},
        {kImageRows, "COFF", IMAGE_COFF},
        {kImageRows, "S-Record", IMAGE_SRECORD},
    };
    for (const Case& c : cases) {
        const int row = c.table.RowOf(c.value);
        // RowOf gives -1 for a value without a row, so this has to stop the test before the row is
        // used as an index.
        ASSERT_GE(row, 0) << c.text;
        EXPECT_STREQ(c.table.rows[row].text, c.text);
        // The second argument, -5, is none of the expected values, so a result that merely hands
        // it back fails.
        EXPECT_EQ(c.table.ValueOf(row, -5), c.value) << c.text;
    }
    // The sheet test picks RAM format row 1 and expects IMAGE_BINARY, which depends on this
    // position.
    EXPECT_EQ(kImageRows.RowOf(IMAGE_BINARY), 1);
}

TEST(DeviceRows, BoardRowsSetBoardAndChip) {
    const struct {
        int row;
        int chip;
    } cases[] = {{0, CHIP_UNKNOWN}, {1, CHIP_UNKNOWN}, {3, CHIP_7460},    {4, CHIP_IOP730},
                 {7, CHIP_7440},    {11, CHIP_7420},   {12, CHIP_UNKNOWN}};
    for (const auto& c : cases) {
        CDeviceProperties d;
        // Starting with a real chip shows that rows 0, 1 and 12 overwrite it with CHIP_UNKNOWN
        // rather than leave it.
        d.m_nChipType = CHIP_7440;
        DeviceRows r = RowsOfDevice(d);
        r.board = c.row;
        StoreDeviceRows(r, d);
        EXPECT_EQ(int(d.m_nBoardType), c.row);
        EXPECT_EQ(int(d.m_nChipType), c.chip) << c.row;
        EXPECT_EQ(RowsOfDevice(d).board, c.row);
    }
    EXPECT_STREQ(BoardRowText(12), "PCI 7470 TVB");
}

// Row -1 means the stored value has no row, and storing a -1 leaves the field alone: X24042 and
// format 9 survive. Choosing row 0 afterwards replaces the EEPROM type with EepromUnsupported.
TEST(DeviceRows, StoredValueWithoutRowIsKeptUnlessARowIsChosen) {
    CDeviceProperties d;
    d.m_nEepromType = EepromX24042;
    d.m_wRamImageFormat = 9;
    DeviceRows r = RowsOfDevice(d);
    EXPECT_EQ(r.eeprom, -1);
    EXPECT_EQ(r.ramFormat, -1);
    StoreDeviceRows(r, d);
    EXPECT_EQ(int(d.m_nEepromType), EepromX24042);
    EXPECT_EQ(d.m_wRamImageFormat, 9);
    r.eeprom = 0;
    StoreDeviceRows(r, d);
    EXPECT_EQ(int(d.m_nEepromType), EepromUnsupported);
}

TEST(DeviceRows, RowTextAndParsing) {
    EXPECT_STREQ(DeviceRowText(0x1E6B, 0xB03), "1E6B 0B03");
    // The 7 and 8 show which outputs were written: XYZW is not hex, so the vendor stays 7 while
    // the device ID is still read.
    uint32_t vendor = 7, device = 8;
    ParseDeviceRow("  1E6B 0B03", &vendor, &device);
    EXPECT_EQ(vendor, 0x1E6Bu);
    EXPECT_EQ(device, 0x0B03u);
    vendor = 7;
    device = 8;
    ParseDeviceRow("XYZW 0B04", &vendor, &device);
    EXPECT_EQ(vendor, 7u);
    EXPECT_EQ(device, 0x0B04u);
    ParseDeviceRow("", &vendor, &device);
    EXPECT_EQ(vendor, 7u);
}

// Only neighbours are compared: B03, B03, B04, B03 becomes B03, B04, B03, so the same device can
// still appear twice.
TEST(DeviceRows, SeedingSkipsConsecutiveDuplicates) {
    CDevicePropertiesList found, props;
    found.AddTail(Device(0x1E6B, 0xB03));
    found.AddTail(Device(0x1E6B, 0xB03));
    found.AddTail(Device(0x1E6B, 0xB04));
    found.AddTail(Device(0x1E6B, 0xB03));
    SeedFromFound(found, props);
    ASSERT_EQ(props.GetCount(), 3);
    EXPECT_EQ(props.GetAt(props.FindIndex(1)).m_dwDeviceId, 0xB04u);
    EXPECT_EQ(EntryOfDevice(props, Device(0x1E6B, 0xB04)), 1);
    // An unknown device gives entry 0 here but -1 from FindEntry, so only FindEntry can tell
    // whether an entry exists.
    EXPECT_EQ(EntryOfDevice(props, Device(0x1E6B, 0x999)), 0);
    EXPECT_EQ(FindEntry(props, 0x1E6B, 0x999), -1);
    // A list with entries is left alone.
    CDevicePropertiesList again;
    again.AddTail(Device(1, 2));
    SeedFromFound(found, again);
    EXPECT_EQ(again.GetCount(), 1);
}

TEST(DeviceRows, RemoveAtKeepsTheOthersInOrder) {
    CDevicePropertiesList props;
    for (uint32_t id : {1u, 2u, 3u})
        props.AddTail(Device(0x1E6B, id));
    props.RemoveAt(props.FindIndex(1));
    ASSERT_EQ(props.GetCount(), 2);
    EXPECT_EQ(props.GetAt(props.FindIndex(0)).m_dwDeviceId, 1u);
    EXPECT_EQ(props.GetAt(props.FindIndex(1)).m_dwDeviceId, 3u);
    // Removing the last entry and then adding at the tail checks that the end of the list moved
    // back: 1, 3 becomes 1, then 1, 4.
    props.RemoveAt(props.FindIndex(1));
    props.AddTail(Device(0x1E6B, 4));
    EXPECT_EQ(props.GetAt(props.FindIndex(1)).m_dwDeviceId, 4u);
    props.RemoveAt(props.FindIndex(0));
    props.RemoveAt(props.FindIndex(0));
    EXPECT_TRUE(props.IsEmpty());
    EXPECT_EQ(props.GetHeadPosition(), nullptr);
}

// Settings without a row are treated differently: baud 4800 shows as 38400 and port 0 as COM 2,
// but 3 data bits give -1, no row at all.
TEST(SerialRows, SettingsShowTheirRows) {
    SerialSettings s;
    s.fStopBits = 1.5f;
    s.nBaudRate = 4800;
    s.nComPort = 0;
    s.nDataBits = 3;
    SerialRows r = SerialRowsOf(s);
    EXPECT_STREQ(kSerialStopBitsRows[r.stopBits], "1.5");
    EXPECT_STREQ(kSerialBaudRows[r.baud], "38400");
    EXPECT_STREQ(kSerialPortRows[r.port], "COM 2");
    EXPECT_EQ(r.dataBits, -1);
    s.nComPort = 4;
    s.nBaudRate = 115200;
    s.nFlowControl = 0;
    r = SerialRowsOf(s);
    EXPECT_STREQ(kSerialPortRows[r.port], "COM 4");
    EXPECT_STREQ(kSerialBaudRows[r.baud], "115200");
    EXPECT_STREQ(kSerialFlowRows[r.flow], "Xon / Xoff");
}

TEST(SerialRows, RowsStoreTheirSettings) {
    SerialSettings s;
    s.nDataBits = 3;
    SerialRows r;
    r.port = 2;
    r.baud = 3;
    r.dataBits = -1;
    r.parity = 1;
    r.stopBits = 2;
    r.flow = 0;
    StoreSerialRows(r, s);
    EXPECT_EQ(s.nComPort, 3);
    EXPECT_EQ(s.nBaudRate, 57600);
    EXPECT_EQ(s.nDataBits, 3);
    EXPECT_EQ(s.nParity, 1);
    EXPECT_EQ(s.fStopBits, 2.0f);
    EXPECT_EQ(s.nFlowControl, 0);
    // Above, a -1 kept the old data bits. For baud, port and stop bits it stores 38400, 2 and 1.0
    // instead, so the 57600, 3 and 2.0 from the first store are lost.
    r.baud = -1;
    r.port = -1;
    r.dataBits = 0;
    r.stopBits = -1;
    StoreSerialRows(r, s);
    EXPECT_EQ(s.nBaudRate, 38400);
    EXPECT_EQ(s.nComPort, 2);
    EXPECT_EQ(s.nDataBits, 4);
    EXPECT_EQ(s.fStopBits, 1.0f);
}

TEST(FontRows, SizesStylesAndFaces) {
    int weight = 0;
    bool italic = false;
    StyleOfText("Bold Italic", &weight, &italic);
    EXPECT_EQ(weight, 700);
    EXPECT_TRUE(italic);
    // Points times dpi over 72: 12 * 96 / 72 is 16. The way back ignores the sign of the height,
    // so -16 gives 12.
    EXPECT_EQ(HeightOfPoints(12, 96), 16);
    EXPECT_EQ(PointsOfHeight(-16, 96), 12);
    EXPECT_EQ(PointsOfHeight(15, 96), 11); // 11.25 rounds down
    EXPECT_EQ(PointsOfHeight(14, 96), 11); // 10.5 rounds up
    StyleOfText("Regular", &weight, &italic);
    EXPECT_EQ(weight, 400);
    EXPECT_FALSE(italic);
    EXPECT_STREQ(StyleText(700, true), "Bold Italic");
    // Bold begins at weight 700: 800 counts as bold, 699 as regular.
    EXPECT_STREQ(StyleText(800, false), "Bold");
    EXPECT_STREQ(StyleText(400, true), "Italic");
    EXPECT_STREQ(StyleText(699, false), "Regular");
    // The buffer holds 31 characters and the terminating zero, so 40 letters are cut to 31.
    char face[32];
    CopyFaceName(face, std::string(40, 'F').c_str());
    EXPECT_EQ(std::string(face), std::string(31, 'F'));
    CopyFaceName(face, "Courier New");
    EXPECT_STREQ(face, "Courier New");
}

} // namespace
