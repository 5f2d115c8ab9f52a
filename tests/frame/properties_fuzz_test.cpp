// Random damage to valid properties files: cuts, flipped bytes, inserted and removed runs.
// The reader must never read past the end, and whatever it accepts must write back to a
// file that reads the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

#include "PropertiesFile.h"
#include "PropertiesFuzzEntry.h"

namespace {

std::vector<uint8_t> Seed(int variant) {
    PropertiesContent c;
    CHotLink links[kHotLinkCount];
    SetDefaultHotLinks(links);
    for (int i = 0; i < kHotLinkCount; ++i) {
        c.hotLinks[i].name = variant ? CString('n', 40 * i) : links[i].m_strName;
        c.hotLinks[i].commandLine = links[i].m_strCommandLine;
        c.hotLinks[i].inMenu = BYTE(links[i].m_bInMenu);
    }
    std::memcpy(c.font + kFontFaceOffset, "Courier New", 12);
    for (int i = 0; i < variant * 3; ++i) {
        CDeviceProperties d;
        d.m_dwDeviceId = 0x0B00u + uint32_t(i);
        d.m_dwVendorId = VEK_VENDOR_ID;
        c.devices.push_back(d);
    }
    return BuildPropertiesFile(c);
}

// Each parse gets its own exactly sized heap copy, so a read past the end is caught.
PropertiesLoadResult ParseCopy(const std::vector<uint8_t>& bytes, PropertiesContent* out) {
    std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size() ? bytes.size() : 1]);
    if (!bytes.empty()) std::memcpy(copy.get(), bytes.data(), bytes.size());
    return ParsePropertiesFile(copy.get(), bytes.size(), out);
}

// Where the blocks of a seed end, counted from what was stored in it.
struct Layout {
    size_t headerEnd = 6, hotLinksEnd = 0, serialEnd = 0, fontEnd = 0;
};

Layout LayoutOf(const std::vector<uint8_t>& f) {
    Layout l;
    size_t at = l.headerEnd;
    for (int i = 0; i < kHotLinkCount; ++i) {
        at += 1 + f.at(at); // name
        at += 1 + f.at(at); // command line
        at += 1;            // in-menu flag
    }
    l.hotLinksEnd = at;
    l.serialEnd = l.hotLinksEnd + SerialSettings::kStoredSize;
    l.fontEnd = l.serialEnd + kStoredFontSize;
    return l;
}

TEST(PropertiesFuzz, EveryCutOfTheSeeds) {
    const size_t rec = CDeviceProperties::kStoredSize;
    for (int v = 0; v < 3; ++v) {
        const std::vector<uint8_t> f = Seed(v);
        const Layout l = LayoutOf(f);
        ASSERT_EQ(f.size(), l.fontEnd + size_t(v) * 3 * rec) << "seed " << v;
        for (size_t n = 0; n <= f.size(); ++n) {
            SCOPED_TRACE(testing::Message() << "seed " << v << ", cut at " << n);
            PropertiesContent out;
            out.flashWarning = 0x77; // a refusal leaves this alone
            const PropertiesLoadResult r =
                ParseCopy(std::vector<uint8_t>(f.begin(), f.begin() + long(n)), &out);
            if (n == 0) {
                EXPECT_EQ(r, PROPS_UNREADABLE);
            } else if (n < l.hotLinksEnd) {
                EXPECT_NE(r, PROPS_OK) << "ends inside the header or the hot links";
            } else if (n < l.fontEnd) {
                EXPECT_EQ(r, PROPS_CORRUPT) << "ends inside the serial or the font block";
            } else {
                // Whole records load; a shorter rest is ignored.
                ASSERT_EQ(r, PROPS_OK);
                const size_t records = (n - l.fontEnd) / rec;
                EXPECT_EQ(out.devices.size(), records);
                const std::vector<uint8_t> back = BuildPropertiesFile(out);
                EXPECT_TRUE(back == std::vector<uint8_t>(
                                        f.begin(), f.begin() + long(l.fontEnd + records * rec)))
                    << "what loaded is not the seed up to its last whole record";
                continue;
            }
            EXPECT_EQ(out.flashWarning, 0x77) << "a refused file changed the result";
        }
    }
}

// A fixed number of damaged files from a fixed seed: the same inputs on every machine.
TEST(PropertiesFuzz, RandomDamageFromAFixedSeed) {
    const long kRuns = 20000;
    std::mt19937 rng(12345);
    long accepted = 0;
    for (long run = 0; run < kRuns; ++run) {
        std::vector<uint8_t> f = Seed(int(rng() % 3));
        int edits = 1 + int(rng() % 6);
        for (int e = 0; e < edits && !f.empty(); ++e) {
            size_t at = rng() % f.size();
            switch (rng() % 4) {
            case 0: f[at] = uint8_t(rng()); break;
            case 1: f.resize(at); break;
            case 2: f.insert(f.begin() + long(at), size_t(rng() % 80), uint8_t(rng())); break;
            case 3:
                f.erase(f.begin() + long(at),
                        f.begin() + long(std::min(f.size(), at + rng() % 40)));
                break;
            }
        }
        PropertiesContent out;
        if (ParseCopy(f, &out) == PROPS_OK) ++accepted;
        // The fuzz entry: what was accepted writes back into a file that reads the same.
        std::unique_ptr<uint8_t[]> copy(new uint8_t[f.size() ? f.size() : 1]);
        if (!f.empty()) std::memcpy(copy.get(), f.data(), f.size());
        FuzzPropertiesFile(copy.get(), f.size());
    }
    std::printf("properties fuzz: %ld runs, %ld accepted\n", kRuns, accepted);
    // The damage reaches both sides of the reader.
    EXPECT_GT(accepted, 0);
    EXPECT_LT(accepted, kRuns);
}

} // namespace
