// Small builders of COFF, IBM ELF and S-record inputs for the tests, and record-image helpers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ImageRecords.h"

using Bytes = std::vector<uint8_t>;

struct CoffSection {
    uint32_t address; // physical address (offset 8)
    uint32_t size;    // offset 16
    uint32_t flags;   // offset 40
    Bytes data;       // file bytes of the section, placed after the headers
};

inline void PutField(Bytes& b, size_t at, uint32_t v, int width, bool bigEndian) {
    if (b.size() < at + width) b.resize(at + width, 0);
    for (int i = 0; i < width; ++i)
        b[at + (bigEndian ? width - 1 - i : i)] = uint8_t(v >> (8 * i));
}

// A COFF file: 20-byte file header, an optional header of optionalSize bytes (entry at its
// offset 16), 44-byte section headers, then each section's data in turn.
inline Bytes MakeCoff(bool bigEndian, const std::vector<CoffSection>& sections, uint32_t entry,
                      uint16_t optionalSize = 28) {
    Bytes f(20 + optionalSize + 44 * sections.size(), 0);
    PutField(f, 0, 0x0170, 2, bigEndian);
    PutField(f, 2, uint32_t(sections.size()), 2, bigEndian);
    PutField(f, 4, 0x5F5E0FF, 4, bigEndian); // time stamp
    PutField(f, 16, optionalSize, 2, bigEndian);
    PutField(f, 18, 0x0102, 2, bigEndian);
    if (optionalSize >= 20) {
        PutField(f, 20, 0x0108, 2, bigEndian);
        PutField(f, 36, entry, 4, bigEndian);
    }
    size_t header = 20 + optionalSize;
    for (size_t i = 0; i < sections.size(); ++i, header += 44) {
        const CoffSection& s = sections[i];
        for (int c = 0; c < 8; ++c)
            f[header + c] = uint8_t(".sec"[c % 4]);
        PutField(f, header + 8, s.address, 4, bigEndian);
        PutField(f, header + 12, s.address, 4, bigEndian);
        PutField(f, header + 16, s.size, 4, bigEndian);
        PutField(f, header + 20, s.data.empty() ? 0 : uint32_t(f.size()), 4, bigEndian);
        PutField(f, header + 40, s.flags, 4, bigEndian);
        f.insert(f.end(), s.data.begin(), s.data.end());
    }
    return f;
}

// An IBM ELF image: magic "OPR\0" (big-endian header) or reversed, address at 4, entry at 16.
inline Bytes MakeElf(bool bigEndian, uint32_t address, uint32_t entry, const Bytes& data) {
    Bytes f(32, 0);
    const uint8_t magic[4] = {0x4F, 0x50, 0x52, 0x00};
    for (int i = 0; i < 4; ++i)
        f[i] = bigEndian ? magic[i] : magic[3 - i];
    PutField(f, 4, address, 4, bigEndian);
    PutField(f, 16, entry, 4, bigEndian);
    f.insert(f.end(), data.begin(), data.end());
    return f;
}

// One S-record line (no line end) with a correct checksum, or one off by one.
inline std::string SRecordLine(int type, uint32_t address, const Bytes& data, bool goodSum = true) {
    static const int addressBytes[10] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};
    int n = addressBytes[type];
    unsigned count = unsigned(n + data.size() + 1), sum = count;
    char hex[3];
    std::string s = "S" + std::to_string(type);
    std::snprintf(hex, sizeof hex, "%02X", count & 0xFF);
    s += hex;
    for (int i = n - 1; i >= 0; --i) {
        unsigned b = (address >> (8 * i)) & 0xFF;
        sum += b;
        std::snprintf(hex, sizeof hex, "%02X", b);
        s += hex;
    }
    for (uint8_t b : data) {
        sum += b;
        std::snprintf(hex, sizeof hex, "%02X", b);
        s += hex;
    }
    std::snprintf(hex, sizeof hex, "%02X", (~sum + (goodSum ? 0 : 1)) & 0xFF);
    return s + hex;
}

struct Rec {
    uint32_t address;
    Bytes data;
    bool operator==(const Rec& o) const { return address == o.address && data == o.data; }
};

// The records of an image up to its end record; sets ok to false for a malformed image.
inline std::vector<Rec> RecordsOf(const uint8_t* image, size_t size, bool bigEndian, bool& ok) {
    std::vector<Rec> out;
    ImageRecord r;
    ImageRecordWalker w(image, size, bigEndian);
    while (w.Next(r))
        out.push_back({r.address, Bytes(r.data, r.data + r.length)});
    ok = !w.Failed() && w.EndOffset() == size;
    return out;
}

// A record image built by hand: each record as header words, data and zero padding.
inline Bytes MakeImage(const std::vector<Rec>& records, bool bigEndian, bool endRecord = true) {
    Bytes b;
    for (const Rec& r : records) {
        size_t at = b.size();
        PutField(b, at, r.address, 4, bigEndian);
        PutField(b, at + 4, uint32_t(r.data.size()), 4, bigEndian);
        b.insert(b.end(), r.data.begin(), r.data.end());
        b.resize((b.size() + 3) & ~size_t(3), 0);
    }
    if (endRecord) b.resize(b.size() + 8, 0);
    return b;
}

inline Bytes Pattern(size_t n, uint8_t seed) {
    Bytes b(n);
    uint32_t x = seed * 2654435761u + 1;
    for (auto& v : b) {
        x = x * 1103515245u + 12345u;
        v = uint8_t(x >> 16);
    }
    return b;
}
