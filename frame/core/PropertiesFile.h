// The properties file (.vek): options, ten hot links, serial settings, console font and the
// device properties list, little-endian without padding. Reader and writer on byte buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "AppTypes.h"
#include "CString.h"
#include "DeviceProperties.h"

constexpr int kHotLinkCount = 10;

// One entry of the Hot Links menu table.
struct CHotLink {
    UINT m_nCommandId = 0;
    CString m_strName;
    CString m_strCommandLine;
    BOOL m_bInMenu = FALSE; // shown in the menu when exactly 1
};

// The table as the program starts: six demo programs, four blank entries.
void SetDefaultHotLinks(CHotLink* links);

// The console font as stored: a 60-byte LOGFONT (ANSI).
constexpr int kStoredFontSize = 60;
constexpr int kFontFaceOffset = 28;
constexpr int kFontFaceSize = 32;

// A device list longer than a PCI system can hold (256 buses of 32 slots) is refused.
constexpr size_t kMaxDeviceRecords = 256 * 32;
// The largest file the reader takes: the longest header and hot links, serial and font
// blocks, the most records and a short rest.
constexpr size_t kMaxPropertiesFileSize =
    6 + kHotLinkCount * (3 + 255 + 255) + SerialSettings::kStoredSize + kStoredFontSize +
    kMaxDeviceRecords * CDeviceProperties::kStoredSize + CDeviceProperties::kStoredSize - 1;

struct PropertiesContent {
    BYTE flashWarning = 1;
    BYTE showMonitorMessages = 0;
    struct Link {
        CString name;
        CString commandLine;
        BYTE inMenu = 0;
    } hotLinks[kHotLinkCount];
    SerialSettings serial;
    uint8_t font[kStoredFontSize] = {};
    std::vector<CDeviceProperties> devices;
};

// Reads a whole file's bytes. On PROPS_OK *out holds everything the file gives; on any other
// result *out is untouched. Never reads past size. A font face without a terminator is cut
// to 31 characters.
PropertiesLoadResult ParsePropertiesFile(const uint8_t* data, size_t size, PropertiesContent* out);

// The file's bytes. Texts longer than 255 characters are stored cut to 255.
std::vector<uint8_t> BuildPropertiesFile(const PropertiesContent& content);
