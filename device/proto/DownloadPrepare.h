// The Download window's pipeline without the window: the file as the connection mode and the
// target need it (converted, flattened, re-wrapped), the hex fields and the remembered files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "WinTypes.h"

namespace iopproto {

enum DownloadTarget : int { DOWNLOAD_NONE = 0, DOWNLOAD_RAM = 1, DOWNLOAD_FLASH = 2 };

struct PrepareRequest {
    bool serial = false; // the serial link: a record image is sent
    int imageType = 0;   // ImageFormat
    int target = DOWNLOAD_RAM;
    DWORD address = 0;     // RAM download address (binary images)
    DWORD flashOffset = 0; // FLASH target
    DWORD flashBase = 0;   // load address of a binary FLASH image
    DWORD entryPoint = 0;  // binary RAM images
    DWORD flashSize = 0x80000;
    bool bigEndian = false; // the board's order for record headers
};

struct PreparedImage {
    std::vector<BYTE> bytes; // what is sent
    DWORD address = 0;       // where it goes (RAM) or its FLASH offset
    DWORD entryPoint = 0;
    bool bigEndian = false; // header order of a record image
};

// FALSE with the messages to add (the converter's, then the general one).
BOOL PrepareImage(const PrepareRequest& request, const BYTE* file, size_t size, PreparedImage& out,
                  std::vector<std::string>& messages);

// Any text of 1-8 hex digits; empty or other text is refused.
bool ParseHexField(const std::string& text, DWORD& value);

// The program's settings store (the registry profile on Windows).
class CProfileStore {
public:
    virtual ~CProfileStore() = default;
    virtual std::string GetString(const char* section, const char* key) = 0;
    virtual void WriteString(const char* section, const char* key, const std::string& value) = 0;
};

// The file combo's entries: newest first, at most kMaxRecent.
class CRecentFiles {
public:
    static constexpr size_t kMaxRecent = 8;
    static constexpr const char* kSection = "Remembered Files";
    // An equal entry is removed, else with eight present the last; the text goes first.
    void Add(const std::string& text);
    // The chosen entry and the first change places.
    void Select(size_t index);
    // Values File07 down to File00; the first found becomes the current text.
    void Load(CProfileStore& store);
    // All eight values: the entries from the last to the first as File00, File01, ...; the
    // slots past them emptied, so no stale file returns.
    void Save(CProfileStore& store) const;
    const std::vector<std::string>& Entries() const { return m_entries; }
    const std::string& Current() const { return m_current; }

private:
    std::vector<std::string> m_entries;
    std::string m_current;
};

} // namespace iopproto
