#include "SettingsRows.h"

#include <cstring>

namespace serialproto {

const char* const kPortRows[4] = {"COM 1", "COM 2", "COM 3", "COM 4"};
const char* const kBaudRows[5] = {"9600", "19200", "38400", "57600", "115200"};
const char* const kDataBitsRows[5] = {"4", "5", "6", "7", "8"};
const char* const kParityRows[3] = {"Even", "Odd", "None"};
const char* const kStopBitsRows[3] = {"1", "1.5", "2"};
const char* const kFlowRows[3] = {"Xon /  Xoff", "Hardware", "None"};
const char* const kChipRows[4] = {"7420", "7440", "IOP730", "7460"};

SettingsRows RowsFromSettings(const SerialSettings& s) {
    SettingsRows r;
    r.port = s.nComPort == 1 ? 0 : s.nComPort == 3 ? 2 : s.nComPort == 4 ? 3 : 1;
    switch (s.nBaudRate) {
    case 9600: r.baud = 0; break;
    case 19200: r.baud = 1; break;
    case 57600: r.baud = 3; break;
    case 115200: r.baud = 4; break;
    default: r.baud = 2;
    }
    r.dataBits = (s.nDataBits >= 4 && s.nDataBits <= 7) ? s.nDataBits - 4 : 4;
    r.parity = s.nParity == 0 ? 0 : s.nParity == 1 ? 1 : 2;
    const int stop = int(s.fStopBits * 10);
    r.stopBits = stop == 15 ? 1 : stop == 20 ? 2 : 0;
    r.flow = s.nFlowControl == 0 ? 0 : s.nFlowControl == 1 ? 1 : 2;
    return r;
}

void SettingsFromRows(const SettingsRows& r, SerialSettings& s) {
    s.nComPort = (r.port >= 0 && r.port <= 3) ? r.port + 1 : 1;
    const char* baud = (r.baud >= 0 && r.baud <= 4) ? kBaudRows[r.baud] : "";
    s.nBaudRate = !std::strcmp(baud, "9600")     ? 9600
                  : !std::strcmp(baud, "19200")  ? 19200
                  : !std::strcmp(baud, "57600")  ? 57600
                  : !std::strcmp(baud, "115200") ? 115200
                                                 : 38400;
    s.nDataBits = (r.dataBits >= 0 && r.dataBits <= 3) ? r.dataBits + 4 : 8;
    s.nParity = r.parity == 0 ? 0 : r.parity == 1 ? 1 : 2;
    s.fStopBits = r.stopBits == 1 ? 1.5f : r.stopBits == 2 ? 2.0f : 1.0f;
    s.nFlowControl = r.flow == 0 ? 0 : r.flow == 1 ? 1 : 2;
}

} // namespace serialproto
