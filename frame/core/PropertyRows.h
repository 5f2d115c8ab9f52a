// The rows of the Properties sheet's choosers and what they store: device records, serial
// settings and the console font, without windows.
#pragma once

#include "AppTypes.h"
#include "CString.h"
#include "DeviceProperties.h"

namespace proprows {

struct RowValue {
    const char* text;
    int value;
};

// A chooser's rows in order with the value each stores.
struct RowTable {
    const RowValue* rows;
    int count;
    // The row that stores the value, or -1 when none does.
    int RowOf(int value) const;
    // The value of a row; fallback when the row is out of range (no row chosen).
    int ValueOf(int row, int fallback) const;
};

extern const RowTable kEepromRows;
extern const RowTable kFlashRows;
extern const RowTable kFlashAccessRows;
extern const RowTable kImageRows;

// Board types: the row is the type; each row also sets the chip type.
constexpr int kBoardRowCount = BOARD_TYPE_COUNT;
const char* BoardRowText(int row);
int BoardRowOf(int boardType); // -1 for a type without a row
int ChipOfBoardRow(int row);

// The fields a Device Configuration page shows, by row (-1 = no row chosen).
struct DeviceRows {
    int board = 0;
    int eeprom = 0;
    int flash = 0;
    int flashAccess = 0;
    int ramFormat = 0;
    int romFormat = 0;
};
DeviceRows RowsOfDevice(const DevicePropertiesData& d);
// Stores the chosen rows; a chooser without a chosen row keeps the stored value.
void StoreDeviceRows(const DeviceRows& rows, DevicePropertiesData& d);

// "%04X %04X" of vendor and device ID.
CString DeviceRowText(DWORD vendorId, DWORD deviceId);
// The IDs of a device row: after leading blanks the first four characters are the vendor ID,
// the last four the device ID; an ID that does not convert is left as it was.
void ParseDeviceRow(const char* text, uint32_t* vendorId, uint32_t* deviceId);
// Copies the found devices into an empty properties list, skipping a device whose IDs equal
// those of the one copied just before it.
void SeedFromFound(const CDevicePropertiesList& found, CDevicePropertiesList& props);
// The index of the first entry with the device's IDs, or 0.
int EntryOfDevice(const CDevicePropertiesList& props, const DevicePropertiesData& device);
// The index of the entry with these IDs, or -1.
int FindEntry(const CDevicePropertiesList& props, DWORD vendorId, DWORD deviceId);

// The serial page's rows (its own mapping; -1 = no row).
struct SerialRows {
    int port = 1;
    int baud = 2;
    int dataBits = 4;
    int parity = 2;
    int stopBits = 0;
    int flow = 2;
};
extern const char* const kSerialPortRows[4];
extern const char* const kSerialBaudRows[5];
extern const char* const kSerialDataBitsRows[5];
extern const char* const kSerialParityRows[3];
extern const char* const kSerialStopBitsRows[3];
extern const char* const kSerialFlowRows[3];
SerialRows SerialRowsOf(const SerialSettings& s);
// Stores the chosen rows; data bits without a chosen row stay as they were.
void StoreSerialRows(const SerialRows& rows, SerialSettings& s);

// Font: the size in points of a font height, rounded; the height of a size.
int PointsOfHeight(int height, int dpi);
int HeightOfPoints(int points, int dpi);
// "Regular", "Bold", "Italic" or "Bold Italic".
const char* StyleText(int weight, bool italic);
extern const char* const kStyleRows[4];
extern const char* const kSizeRows[15];
// Weight 400 or 700 and italic from a style text.
void StyleOfText(const char* text, int* weight, bool* italic);
// Copies a face name into a 32-byte face buffer: at most 31 characters and the NUL.
void CopyFaceName(char (&face)[32], const char* text);

} // namespace proprows
