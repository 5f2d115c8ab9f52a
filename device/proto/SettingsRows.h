// The rows of the serial-settings choosers (COM port, baud rate, data bits, parity, stop bits,
// flow control) and the settings they stand for.
#pragma once

#include "AppTypes.h"

namespace serialproto {

struct SettingsRows {
    int port = 0;
    int baud = 2;
    int dataBits = 4;
    int parity = 2;
    int stopBits = 0;
    int flow = 2;
};

// The chooser texts, row by row.
extern const char* const kPortRows[4];
extern const char* const kBaudRows[5];
extern const char* const kDataBitsRows[5];
extern const char* const kParityRows[3];
extern const char* const kStopBitsRows[3];
extern const char* const kFlowRows[3];
extern const char* const kChipRows[4];

SettingsRows RowsFromSettings(const SerialSettings& s);
// Stores the chosen rows; the baud rate goes by the row's text.
void SettingsFromRows(const SettingsRows& rows, SerialSettings& s);

} // namespace serialproto
