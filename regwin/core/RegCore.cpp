#include "RegCore.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "HexText.h"

namespace regwin {

const char* const kNonHexMessage = "You entered a non-hex value, please enter a hex number again!";

BOOL HexPrefixValue(const char* text, DWORD* value) {
    if (!text) return FALSE;
    uint64_t v;
    // At most eight digits count; what follows them is ignored.
    size_t n = keltra::ScanHexDigits(std::string_view(text, strnlen(text, 8)), v);
    if (n == 0) return FALSE;
    *value = DWORD(v);
    return TRUE;
}

BOOL WholeHexValue(const char* text, DWORD* value) {
    uint64_t v;
    if (!text || !keltra::ParseHexDigits(text, 8, v)) return FALSE;
    *value = DWORD(v);
    return TRUE;
}

CString FormatHex(DWORD value, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*X", digits, unsigned(value));
    return CString(buf);
}

RegisterCache::RegisterCache(const ReadBlock* blocks, int count, RegSpace space)
    : m_blocks(blocks), m_count(count), m_space(space) {
    size_t words = 0;
    for (int i = 0; i < count; ++i)
        words += blocks[i].bytes / 4;
    m_words.assign(words, 0);
}

namespace {
BOOL ReadConfigBlock(const DeviceLink& link, const ReadBlock& b, DWORD* out) {
    CDeviceAccess* access = link.Access();
    const size_t words = b.bytes / 4;
    if (b.source == BlockSource::ConfigDwords) {
        for (size_t n = 0; n < words; ++n)
            if (access->PciConfigRead(link.Bus(), link.Slot(), b.start + 4 * DWORD(n), &out[n]) !=
                TRUE)
                return FALSE;
        return TRUE;
    }
    std::vector<DWORD> all(kConfigDwords, 0);
    if (access->PciConfigReadAll(link.Bus(), link.Slot(), all.data()) != TRUE) return FALSE;
    for (size_t n = 0; n < words; ++n) {
        size_t at = b.start / 4 + n;
        out[n] = at < all.size() ? all[at] : 0;
    }
    return TRUE;
}
} // namespace

BOOL RegisterCache::Read(const DeviceLink& link) {
    CDeviceAccess* access = link.Access();
    if (!access) return FALSE;
    std::vector<DWORD> fresh(m_words.size(), 0);
    size_t at = 0;
    for (int i = 0; i < m_count; ++i) {
        ReadBlock b = m_blocks[i];
        if (b.source == BlockSource::Space && m_space == RegSpace::Config)
            b.source = BlockSource::ConfigAll;
        if (b.source != BlockSource::Space) {
            if (!ReadConfigBlock(link, b, fresh.data() + at)) return FALSE;
        } else if (m_space == RegSpace::Cpu) {
            for (int n = 0; n < b.bytes / 4; ++n)
                if (access->CpuRegisterRead(BYTE(b.start + n), &fresh[at + size_t(n)]) != TRUE)
                    return FALSE;
        } else if (access->RegisterReadAll(link.Handle(), b.start, b.bytes, fresh.data() + at) !=
                   TRUE) {
            return FALSE;
        }
        at += b.bytes / 4;
    }
    m_words.swap(fresh);
    return TRUE;
}

DWORD* RegisterCache::Word(DWORD offset) {
    size_t at = 0;
    for (int i = 0; i < m_count; ++i) {
        const ReadBlock& b = m_blocks[i];
        if (m_space == RegSpace::Cpu && b.source == BlockSource::Space) {
            if (offset >= b.start && offset < DWORD(b.start) + b.bytes / 4)
                return &m_words[at + (offset - b.start)];
        } else if (offset >= b.start && offset < DWORD(b.start) + b.bytes &&
                   (offset - b.start) % 4 == 0) {
            return &m_words[at + (offset - b.start) / 4];
        }
        at += b.bytes / 4;
    }
    return nullptr;
}

DWORD RegisterCache::Value(DWORD offset) const {
    DWORD* w = const_cast<RegisterCache*>(this)->Word(offset);
    return w ? *w : 0;
}

} // namespace regwin
