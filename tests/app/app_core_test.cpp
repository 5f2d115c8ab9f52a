/*
 * Checks the plain data types under the application without a window or a device: hex text
 * conversion, the serial settings, the device record, its list and the board texts. The two record
 * types are written to raw little-endian bytes and read back, so a change of field order or width
 * shows up as a byte mismatch. The device record is also copied in two ways, in full and as a
 * partial overlay, and the tests pin down which fields each way carries. No state is shared
 * between the tests; each builds its own objects.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "AppTypes.h"
#include "DeviceProperties.h"

namespace {

// One row of the conversion table. The value counts only when converts is TRUE; for a refused text
// the output must keep what it held before.
struct HexCase {
    const char* text;
    // Only the conversion gets the radix. The hex test looks at the characters alone, which is why
    // "1F" counts as hex text even in a row with radix 10.
    int radix;
    BOOL isHex;
    BOOL converts;
    DWORD value;
};

TEST(HexText, TestAndConversionTable) {
    // Success means that the text passed the hex test, not that every character was used in the
    // radix: "FF" in radix 10 succeeds with 0, and "777" in radix 8 gives 511. Prefixes, signs and
    // blanks are refused.
    const HexCase cases[] = {
        {"", 16, FALSE, FALSE, 0},
        {"00ff", 16, TRUE, TRUE, 0xFF},
        {"0x10", 16, FALSE, FALSE, 0},
        {"1F", 10, TRUE, TRUE, 1}, // the decimal conversion stops at the F
        {"FFFFFFFF", 16, TRUE, TRUE, 0xFFFFFFFF},
        {"123456789", 16, TRUE, TRUE, 0xFFFFFFFF}, // past 32 bits: saturates
        {"abcDEF09", 16, TRUE, TRUE, 0xABCDEF09},
        {"12 ", 16, FALSE, FALSE, 0},
        {"-1", 16, FALSE, FALSE, 0},
        {"FF", 10, TRUE, TRUE, 0}, // no decimal digit at all
        {"777", 8, TRUE, TRUE, 0777},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsHexText(c.text), c.isHex);
        // A marker that no row expects as its result, so a write on the failure path cannot go
        // unnoticed.
        DWORD v = 0xDEADBEEF;
        EXPECT_EQ(HexTextToValue(c.text, c.radix, &v), c.converts);
        EXPECT_EQ(v, c.converts ? c.value : 0xDEADBEEF) << "untouched on failure";
    }
}

TEST(SerialSettings, DefaultsAndStoredForm) {
    SerialSettings s;
    EXPECT_EQ(s.nComPort, 1);
    EXPECT_EQ(s.nBaudRate, 38400);
    EXPECT_EQ(s.nDataBits, 8);
    EXPECT_EQ(s.nParity, 2);
    EXPECT_EQ(s.fStopBits, 1.0f);
    EXPECT_EQ(s.nFlowControl, 2);

    s.nComPort = 3;
    s.nBaudRate = 115200;
    s.fStopBits = 1.5f;
    s.nParity = 1;
    unsigned char raw[SerialSettings::kStoredSize];
    s.StoreTo(raw);
    // Six little-endian fields of four bytes: port, baud rate, data bits, parity, stop bits, flow
    // control. 115200 is 0x0001C200, stored as 00 C2 01 00, and the float 1.5 is 0x3FC00000,
    // stored as 00 00 C0 3F.
    const unsigned char expect[24] = {3, 0, 0, 0, 0x00, 0xC2, 0x01, 0,    8, 0, 0, 0,
                                      1, 0, 0, 0, 0,    0,    0xC0, 0x3F, 2, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(raw, expect, 24));
    SerialSettings back;
    back.LoadFrom(raw);
    EXPECT_EQ(back.nComPort, 3);
    EXPECT_EQ(back.nBaudRate, 115200);
    EXPECT_EQ(back.fStopBits, 1.5f);
    EXPECT_EQ(back.nParity, 1);
}

TEST(DeviceProperties, Defaults) {
    CDeviceProperties d;
    // All bits set marks IDs and a location that have not been filled in. Zero would not do as a
    // marker, since it is a valid bus or slot number.
    EXPECT_EQ(d.m_dwDeviceId, 0xFFFFFFFFu);
    EXPECT_EQ(d.m_dwVendorId, 0xFFFFFFFFu);
    EXPECT_EQ(d.m_dwBusNumber, 0xFFFFFFFFu);
    EXPECT_EQ(d.m_dwSlotNumber, 0xFFFFFFFFu);
    EXPECT_STREQ(d.SerialNumber(), "");
    EXPECT_EQ(d.m_nChipType, uint32_t(CHIP_UNKNOWN));
    EXPECT_EQ(d.m_nEepromType, 7u);
    EXPECT_EQ(d.m_nFlashDevice, 1u);
    EXPECT_EQ(d.m_dwFlashBase, 0xFFFFFFFFu);
    EXPECT_EQ(d.m_nFlashAccess, 0u);
    EXPECT_EQ(d.m_dwFlashSize, 0x80000u);
    EXPECT_EQ(d.m_bIopHasCpu, 0u);
    EXPECT_EQ(d.m_bBigEndian, 1u);
    EXPECT_EQ(d.m_wRamImageFormat, 0);
    EXPECT_EQ(d.m_wRomImageFormat, 0);
    EXPECT_EQ(d.m_nBoardType, uint32_t(BOARD_CUSTOM));
    EXPECT_TRUE(d.m_strDescription.IsEmpty());
    EXPECT_EQ(d.m_dwFlags, 0u);
    // The location is the start of the record.
    EXPECT_EQ(d.Location(), static_cast<void*>(&d));
}

// Builds a record like one the scan produces, with an ID, a location, a detected chip and a flag;
// fields not set here keep their defaults.
CDeviceProperties FoundDevice() {
    CDeviceProperties f;
    f.m_dwDeviceId = 0x0B04;
    f.m_dwVendorId = 0x1E6B;
    f.m_dwBusNumber = 2;
    f.m_dwSlotNumber = 7;
    f.SetSerialNumber("Pci7440-0");
    f.m_nChipType = CHIP_7440;
    // Must follow the IDs, bus and slot, because the text is made from them: here "Bus 02, Slot
    // 07, Device ID 0B04, Vendor ID 1E6B".
    f.MakeDescription();
    f.m_dwFlags = DPF_UNKNOWN_BOARD;
    return f;
}

// The entry differs from the found device in the fields that must be kept as well as in those that
// must be copied, so a field on the wrong side of the split fails its check.
TEST(DeviceProperties, CopyPropertiesKeepsWhereAndWhatWasDetected) {
    CDeviceProperties entry;
    entry.m_dwDeviceId = 0x0B02;
    entry.m_dwVendorId = 0x1234;
    entry.m_dwBusNumber = 9;
    entry.m_dwSlotNumber = 9;
    entry.SetSerialNumber("other");
    entry.m_nChipType = CHIP_7420;
    entry.m_nEepromType = Eeprom93CS56;
    entry.m_nFlashDevice = FLASH_AM29F040;
    entry.m_dwFlashBase = 0xFFF80000;
    entry.m_nFlashAccess = FLASH_ACCESS_HOST;
    entry.m_dwFlashSize = 0x200000;
    entry.m_bIopHasCpu = 1;
    entry.m_bBigEndian = 0;
    entry.m_wRamImageFormat = IMAGE_ELF;
    entry.m_wRomImageFormat = IMAGE_SRECORD;
    entry.m_nBoardType = BOARD_7420_TVB_860;
    entry.m_strDescription = "entry";
    entry.m_dwFlags = DPF_HAS_ENTRY;

    CDeviceProperties d = FoundDevice();
    // Taken before the overlay, so the later comparison is with the text of the found device and
    // not with "entry".
    const CString description = d.m_strDescription;
    d.CopyProperties(entry);
    // Copied: IDs and board settings.
    EXPECT_EQ(d.m_dwDeviceId, 0x0B02u);
    EXPECT_EQ(d.m_dwVendorId, 0x1234u);
    EXPECT_EQ(d.m_nEepromType, uint32_t(Eeprom93CS56));
    EXPECT_EQ(d.m_nFlashDevice, uint32_t(FLASH_AM29F040));
    EXPECT_EQ(d.m_dwFlashBase, 0xFFF80000u);
    EXPECT_EQ(d.m_nFlashAccess, uint32_t(FLASH_ACCESS_HOST));
    EXPECT_EQ(d.m_dwFlashSize, 0x200000u);
    EXPECT_EQ(d.m_bIopHasCpu, 1u);
    EXPECT_EQ(d.m_bBigEndian, 0u);
    EXPECT_EQ(d.m_wRamImageFormat, IMAGE_ELF);
    EXPECT_EQ(d.m_wRomImageFormat, IMAGE_SRECORD);
    EXPECT_EQ(d.m_nBoardType, uint32_t(BOARD_7420_TVB_860));
    // Kept: bus, slot, text, detected chip, description, flags.
    EXPECT_EQ(d.m_dwBusNumber, 2u);
    EXPECT_EQ(d.m_dwSlotNumber, 7u);
    EXPECT_STREQ(d.SerialNumber(), "Pci7440-0");
    EXPECT_EQ(d.m_nChipType, uint32_t(CHIP_7440));
    EXPECT_EQ(d.m_strDescription, description);
    EXPECT_EQ(d.m_dwFlags, DPF_UNKNOWN_BOARD);
}

TEST(DeviceProperties, CopyAndAssignTakeEverything) {
    CDeviceProperties a = FoundDevice();
    CDeviceProperties b(a);
    CDeviceProperties c;
    c = a;
    // The stored form leaves out the description and the flags, so comparing the 72 bytes is not
    // enough and both are checked on their own.
    for (const CDeviceProperties* r : {&b, &c}) {
        unsigned char ra[72], rr[72];
        a.StoreTo(ra);
        r->StoreTo(rr);
        EXPECT_EQ(0, std::memcmp(ra, rr, 72));
        EXPECT_EQ(r->m_strDescription, "Bus 02, Slot 07, Device ID 0B04, Vendor ID 1E6B");
        EXPECT_EQ(r->m_dwFlags, DPF_UNKNOWN_BOARD);
    }
}

// Pins the layout by offset: four 32-bit words, 16 bytes of text from offset 16, 32-bit fields
// again from 32, two 16-bit image formats at 64 and 66, and the board type at 68, which ends the
// record at 72. Moving a field would break records already stored.
TEST(DeviceProperties, StoredFormAtFixedOffsets) {
    CDeviceProperties d = FoundDevice();
    d.m_dwFlashBase = 0x11223344;
    d.m_wRamImageFormat = IMAGE_COFF;
    d.m_wRomImageFormat = IMAGE_BINARY;
    d.m_nBoardType = BOARD_7440_TVB_860;
    unsigned char raw[CDeviceProperties::kStoredSize];
    d.StoreTo(raw);
    EXPECT_EQ(LoadLE32(raw + 0), 0x0B04u);
    EXPECT_EQ(LoadLE32(raw + 4), 0x1E6Bu);
    EXPECT_EQ(LoadLE32(raw + 8), 2u);
    EXPECT_EQ(LoadLE32(raw + 12), 7u);
    EXPECT_STREQ(reinterpret_cast<const char*>(raw + 16), "Pci7440-0");
    EXPECT_EQ(LoadLE32(raw + 32), uint32_t(CHIP_7440));
    // The flash base 0x11223344 starts at offset 44 with its lowest byte, so 0x44 comes first and
    // 0x11 is at 47.
    EXPECT_EQ(raw[44], 0x44);
    EXPECT_EQ(raw[47], 0x11);
    EXPECT_EQ(LoadLE16(raw + 64), IMAGE_COFF);
    EXPECT_EQ(LoadLE16(raw + 66), IMAGE_BINARY);
    EXPECT_EQ(LoadLE32(raw + 68), uint32_t(BOARD_7440_TVB_860));

    CDeviceProperties back;
    // Text and flags are not in the raw bytes, so loading has to clear them; otherwise a reused
    // object would keep those of its previous device.
    back.m_strDescription = "stale";
    back.m_dwFlags = DPF_HAS_ENTRY;
    back.LoadFrom(raw);
    unsigned char again[72];
    back.StoreTo(again);
    EXPECT_EQ(0, std::memcmp(raw, again, 72));
    EXPECT_TRUE(back.m_strDescription.IsEmpty()) << "a record read from a file has no description";
    EXPECT_EQ(back.m_dwFlags, 0u);
}

// A value out of range does not reject the record. Loading replaces it with that field's neutral
// value, so later code can rely on a known enumerator and a terminated text.
TEST(DeviceProperties, LoadedRecordIsMadeSafe) {
    unsigned char raw[72];
    CDeviceProperties().StoreTo(raw);
    std::memset(raw + 16, 'A', 16); // no terminator
    StoreLE32(raw + 32, 99);        // chip
    StoreLE32(raw + 36, 1000);      // EEPROM type
    StoreLE32(raw + 40, 6);         // FLASH device
    StoreLE32(raw + 48, 3);         // FLASH access
    StoreLE16(raw + 64, 5);         // RAM format
    StoreLE16(raw + 66, 0xFFFF);    // ROM format
    StoreLE32(raw + 68, 13);        // board type
    CDeviceProperties d;
    d.LoadFrom(raw);
    // The text field has 16 bytes; with all of them filled, the last gives way to the terminator
    // and 15 characters remain.
    EXPECT_EQ(std::strlen(d.SerialNumber()), 15u);
    EXPECT_EQ(d.m_nChipType, uint32_t(CHIP_UNKNOWN));
    EXPECT_EQ(d.m_nEepromType, uint32_t(EepromUnsupported));
    EXPECT_EQ(d.m_nFlashDevice, uint32_t(FLASH_UNSUPPORTED));
    EXPECT_EQ(d.m_nFlashAccess, uint32_t(FLASH_ACCESS_NONE));
    EXPECT_EQ(d.m_wRamImageFormat, IMAGE_NONE);
    EXPECT_EQ(d.m_wRomImageFormat, IMAGE_NONE);
    EXPECT_EQ(d.m_nBoardType, uint32_t(BOARD_CUSTOM));
}

TEST(DevicePropertiesList, ByValueOperations) {
    CDevicePropertiesList list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.FindIndex(0), nullptr);
    // More than one block of ten nodes.
    for (int i = 0; i < 23; ++i) {
        CDeviceProperties d;
        d.m_dwSlotNumber = uint32_t(i);
        list.AddTail(d);
    }
    EXPECT_EQ(list.GetCount(), 23);
    int expect = 0;
    // GetNext returns the element at pos and then moves pos on, to null after the last one, which
    // ends the loop. The counter afterwards proves that all 23 were visited in the order they were
    // added.
    for (auto pos = list.GetHeadPosition(); pos;)
        EXPECT_EQ(list.GetNext(pos).m_dwSlotNumber, uint32_t(expect++));
    EXPECT_EQ(expect, 23);
    // Valid indexes run from 0 to 22, so the count itself is already past the end. An index
    // outside the range gives a null position, which must be tested before GetAt.
    EXPECT_EQ(list.FindIndex(23), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);

    // Copy out, change, write back.
    auto pos = list.FindIndex(12);
    CDeviceProperties copy = list.GetAt(pos);
    copy.m_dwFlags = DPF_HAS_ENTRY;
    EXPECT_EQ(list.GetAt(pos).m_dwFlags, 0u) << "elements are held by value";
    // A changed copy reaches the list only through SetAt. Code that edits what GetAt returned and
    // stops there leaves the list as it was.
    list.SetAt(pos, copy);
    EXPECT_EQ(list.GetAt(list.FindIndex(12)).m_dwFlags, DPF_HAS_ENTRY);

    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    // Freed nodes are reused.
    CDeviceProperties d;
    d.m_dwSlotNumber = 42;
    list.AddTail(d);
    EXPECT_EQ(list.GetAt(list.FindIndex(0)).m_dwSlotNumber, 42u);
}

TEST(BoardTypes, ListTexts) {
    EXPECT_STREQ(BoardTypeText(BOARD_NONE), "(None)");
    EXPECT_STREQ(BoardTypeText(BOARD_CUSTOM), "Custom Design (OEM)");
    EXPECT_STREQ(BoardTypeText(BOARD_7440_TVB_LITE), "PCI 7440TVB LITE");
    EXPECT_STREQ(BoardTypeText(BOARD_7470_TVB), "PCI 7470 TVB");
    // A number without a board gives an empty text rather than a null pointer, so the result can
    // be used as a string directly.
    EXPECT_STREQ(BoardTypeText(13), "");
}

} // namespace
