#include "DownloadPrepare.h"

#include <algorithm>
#include <cstdio>

#include "AppTypes.h"
#include "HexText.h"
#include "ImageConverters.h"
#include "ImageRecords.h"

namespace iopproto {

namespace {

constexpr char kConvertFailed[] = "ERROR: Unable to convert input file to necessary format.";

// One record holding the flat block at base, then the end record.
bool Rewrap(const std::vector<uint8_t>& flat, uint32_t size, uint32_t base, bool bigEndian,
            std::vector<BYTE>& out) {
    CompressedBinaryImage one(bigEndian);
    if (!one.AddRecord(base, flat.data(), size) || !one.AddEndRecord()) return false;
    out = one.Bytes();
    return true;
}

} // namespace

BOOL PrepareImage(const PrepareRequest& r, const BYTE* file, size_t size, PreparedImage& out,
                  std::vector<std::string>& messages) {
    out = PreparedImage();
    out.entryPoint = r.entryPoint;
    const bool flash = r.target == DOWNLOAD_FLASH;
    if (!r.serial && r.imageType == IMAGE_BINARY) {
        out.bytes.assign(file, file + size);
        out.address = flash ? r.flashOffset : r.address;
        return TRUE;
    }
    CompressedBinaryImage image(r.bigEndian);
    uint32_t entry = r.entryPoint;
    const char* message = nullptr;
    const uint32_t load = flash ? r.flashBase : r.address;
    if (!ConvertProgramImage(r.imageType, file, size, image, entry, load, r.bigEndian, &message)) {
        if (message) messages.push_back(message);
        messages.push_back(kConvertFailed);
        return FALSE;
    }
    out.entryPoint = entry;
    out.bigEndian = image.BigEndian();
    const bool srecord = r.imageType == IMAGE_SRECORD;
    if (srecord && flash && !PrepareSRecordForFlash(image, r.flashSize)) {
        messages.push_back("ERROR: Unable to prepare SRecord File for FLASH download.");
        messages.push_back(kConvertFailed);
        return FALSE;
    }
    // A serial RAM image of Binary, COFF or ELF goes as its records.
    if (r.serial && !flash && !srecord) {
        out.bytes = image.Bytes();
        ImageRecordWalker walker(out.bytes.data(), out.bytes.size(), image.BigEndian());
        ImageRecord first{};
        out.address = walker.Next(first) ? first.address : 0;
        return TRUE;
    }
    // FLASH S-records fill the board's FLASH from offset 0; everything else flattens from its
    // lowest address.
    const bool rom = srecord && flash;
    std::vector<uint8_t> flat;
    uint32_t flatSize = 0, base = 0;
    if (!CompressedBinaryToFlat(image, flat, flatSize, base, rom)) {
        messages.push_back(kConvertFailed);
        return FALSE;
    }
    if (rom && flatSize > r.flashSize) {
        flatSize = r.flashSize;
        flat.resize(flatSize);
    }
    if (r.serial) {
        if (!Rewrap(flat, flatSize, base, image.BigEndian(), out.bytes)) {
            messages.push_back(kConvertFailed);
            return FALSE;
        }
        out.address = base;
        return TRUE;
    }
    flat.resize(flatSize);
    out.bytes = std::move(flat);
    out.address = flash ? r.flashOffset : base;
    return TRUE;
}

bool ParseHexField(const std::string& text, DWORD& value) {
    uint64_t v = 0;
    if (text.empty() || !keltra::ParseHexDigits(text, 8, v)) return false;
    value = static_cast<DWORD>(v);
    return true;
}

void CRecentFiles::Add(const std::string& text) {
    auto it = std::find(m_entries.begin(), m_entries.end(), text);
    if (it != m_entries.end())
        m_entries.erase(it);
    else if (m_entries.size() >= kMaxRecent)
        m_entries.pop_back();
    m_entries.insert(m_entries.begin(), text);
    m_current = text;
}

void CRecentFiles::Select(size_t index) {
    if (index >= m_entries.size()) return;
    std::swap(m_entries[0], m_entries[index]);
    m_current = m_entries[0];
}

void CRecentFiles::Load(CProfileStore& store) {
    m_entries.clear();
    m_current.clear();
    for (int i = static_cast<int>(kMaxRecent) - 1; i >= 0; --i) {
        char key[16];
        std::snprintf(key, sizeof key, "File%02X", i);
        std::string v = store.GetString(kSection, key);
        if (v.empty() || std::find(m_entries.begin(), m_entries.end(), v) != m_entries.end())
            continue;
        m_entries.push_back(v);
        if (m_current.empty()) m_current = v;
    }
}

void CRecentFiles::Save(CProfileStore& store) const {
    for (size_t i = 0; i < kMaxRecent; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "File%02X", static_cast<unsigned>(i));
        const bool used = i < m_entries.size();
        store.WriteString(kSection, key, used ? m_entries[m_entries.size() - 1 - i] : "");
    }
}

} // namespace iopproto
