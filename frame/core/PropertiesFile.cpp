#include "PropertiesFile.h"

#include <cstring>

#include "frame_ids.h"

namespace {

const char kSignature = 'Z';
const uint8_t kVersion[3] = {3, 1, 0};

// A bounded cursor over the file's bytes.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Has(size_t n) const { return m_size - m_pos >= n; }
    const uint8_t* Take(size_t n) {
        const uint8_t* p = m_data + m_pos;
        m_pos += n;
        return p;
    }
    size_t Left() const { return m_size - m_pos; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

bool ReadText(Reader& r, CString* text) {
    if (!r.Has(1)) return false;
    size_t n = *r.Take(1);
    if (!r.Has(n)) return false;
    *text = CString(reinterpret_cast<const char*>(r.Take(n)), int(n));
    return true;
}

void PutText(std::vector<uint8_t>& out, const CString& text) {
    size_t n = size_t(text.GetLength());
    if (n > 255) n = 255;
    out.push_back(uint8_t(n));
    out.insert(out.end(), text.GetString(), text.GetString() + n);
}

} // namespace

void SetDefaultHotLinks(CHotLink* links) {
    static const char* const defaults[6][2] = {
        {"WinNT Probegen", "Probegen.exe"},     {"Target Access Demo", "TgtDemo.exe"},
        {"Block Transfer Demo", "BlkDemo.exe"}, {"Chained Transfer Demo", "ChnDemo.exe"},
        {"Ring Transfer Demo", "RngDemo.exe"},  {"TVB Production Test", "ProdTest.exe"},
    };
    for (int i = 0; i < kHotLinkCount; ++i) {
        links[i].m_nCommandId = ID_HOTLINK_FIRST + UINT(i);
        links[i].m_strName = i < 6 ? defaults[i][0] : " ";
        links[i].m_strCommandLine = i < 6 ? defaults[i][1] : " ";
        links[i].m_bInMenu = i < 6;
    }
}

PropertiesLoadResult ParsePropertiesFile(const uint8_t* data, size_t size, PropertiesContent* out) {
    if (!data || size == 0) return PROPS_UNREADABLE;
    if (data[0] != uint8_t(kSignature)) return PROPS_BAD_VERSION;
    if (size < 4) return PROPS_CORRUPT;
    // Refused only when none of the three version bytes matches.
    if (data[1] != kVersion[0] && data[2] != kVersion[1] && data[3] != kVersion[2])
        return PROPS_BAD_VERSION;
    if (size > kMaxPropertiesFileSize) return PROPS_CORRUPT;
    if (size < 6) return PROPS_CORRUPT;

    PropertiesContent c;
    Reader r(data + 4, size - 4);
    c.flashWarning = *r.Take(1);
    c.showMonitorMessages = *r.Take(1);
    for (auto& link : c.hotLinks) {
        if (!ReadText(r, &link.name) || !ReadText(r, &link.commandLine) || !r.Has(1))
            return PROPS_CORRUPT;
        link.inMenu = *r.Take(1);
    }
    if (!r.Has(SerialSettings::kStoredSize)) return PROPS_CORRUPT;
    c.serial.LoadFrom(r.Take(SerialSettings::kStoredSize));
    if (!r.Has(kStoredFontSize)) return PROPS_CORRUPT;
    std::memcpy(c.font, r.Take(kStoredFontSize), kStoredFontSize);
    c.font[kFontFaceOffset + kFontFaceSize - 1] = 0;
    size_t records = r.Left() / CDeviceProperties::kStoredSize;
    if (records > kMaxDeviceRecords) return PROPS_CORRUPT;
    c.devices.resize(records);
    for (auto& d : c.devices)
        d.LoadFrom(r.Take(CDeviceProperties::kStoredSize));
    *out = std::move(c);
    return PROPS_OK;
}

std::vector<uint8_t> BuildPropertiesFile(const PropertiesContent& c) {
    std::vector<uint8_t> out;
    out.reserve(6 + kHotLinkCount * 32 + SerialSettings::kStoredSize + kStoredFontSize +
                c.devices.size() * CDeviceProperties::kStoredSize);
    out.push_back(uint8_t(kSignature));
    out.insert(out.end(), kVersion, kVersion + 3);
    out.push_back(c.flashWarning);
    out.push_back(c.showMonitorMessages);
    for (const auto& link : c.hotLinks) {
        PutText(out, link.name);
        PutText(out, link.commandLine);
        out.push_back(link.inMenu);
    }
    uint8_t serial[SerialSettings::kStoredSize];
    c.serial.StoreTo(serial);
    out.insert(out.end(), serial, serial + sizeof serial);
    out.insert(out.end(), c.font, c.font + kStoredFontSize);
    for (const auto& d : c.devices) {
        uint8_t rec[CDeviceProperties::kStoredSize];
        d.StoreTo(rec);
        out.insert(out.end(), rec, rec + sizeof rec);
    }
    return out;
}
