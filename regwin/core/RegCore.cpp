#include "RegCore.h"

#include <cstdio>

namespace regwin {

const char* const kNonHexMessage = "You entered a non-hex value, please enter a hex number again!";

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

BOOL HexPrefixValue(const char* text, DWORD* value) {
    DWORD v = 0;
    int n = 0;
    for (; text && n < 8 && HexDigit(text[n]) >= 0; ++n)
        v = (v << 4) | DWORD(HexDigit(text[n]));
    if (n == 0) return FALSE;
    *value = v;
    return TRUE;
}

BOOL WholeHexValue(const char* text, DWORD* value) {
    if (!text || !*text) return FALSE;
    DWORD v = 0;
    int n = 0;
    for (; text[n]; ++n) {
        int d = HexDigit(text[n]);
        if (d < 0 || n >= 8) return FALSE;
        v = (v << 4) | DWORD(d);
    }
    *value = v;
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

BOOL RegisterCache::Read(const DeviceLink& link) {
    CDeviceAccess* access = link.Access();
    if (!access) return FALSE;
    std::vector<DWORD> fresh(m_words.size(), 0);
    size_t at = 0;
    for (int i = 0; i < m_count; ++i) {
        const ReadBlock& b = m_blocks[i];
        if (m_space == RegSpace::Cpu) {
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
        if (m_space == RegSpace::Cpu) {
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
