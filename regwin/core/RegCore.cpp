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

RegisterCache::RegisterCache(const ReadBlock* blocks, int count, bool configSpace)
    : m_blocks(blocks), m_count(count), m_bConfig(configSpace) {
    size_t words = 0;
    for (int i = 0; i < count; ++i)
        words += blocks[i].bytes / 4;
    m_words.assign(words, 0);
}

BOOL RegisterCache::Read(const DeviceLink& link) {
    CDeviceAccess* access = link.Access();
    if (!access) return FALSE;
    if (m_bConfig) {
        std::vector<DWORD> block(kConfigDwords, 0);
        if (access->PciConfigReadAll(link.Bus(), link.Slot(), block.data()) != TRUE) return FALSE;
        block.resize(std::min(block.size(), m_words.size()));
        block.resize(m_words.size(), 0);
        m_words.swap(block);
        return TRUE;
    }
    std::vector<DWORD> fresh(m_words.size(), 0);
    size_t at = 0;
    for (int i = 0; i < m_count; ++i) {
        if (access->RegisterReadAll(link.Handle(), m_blocks[i].start, m_blocks[i].bytes,
                                    fresh.data() + at) != TRUE)
            return FALSE;
        at += m_blocks[i].bytes / 4;
    }
    m_words.swap(fresh);
    return TRUE;
}

DWORD* RegisterCache::Word(DWORD offset) {
    size_t at = 0;
    for (int i = 0; i < m_count; ++i) {
        const ReadBlock& b = m_blocks[i];
        if (offset >= b.start && offset < DWORD(b.start) + b.bytes && (offset - b.start) % 4 == 0)
            return &m_words[at + (offset - b.start) / 4];
        at += b.bytes / 4;
    }
    return nullptr;
}

DWORD RegisterCache::Value(DWORD offset) const {
    DWORD* w = const_cast<RegisterCache*>(this)->Word(offset);
    return w ? *w : 0;
}

} // namespace regwin
