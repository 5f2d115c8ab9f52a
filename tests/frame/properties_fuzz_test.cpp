// Random damage to valid properties files: cuts, flipped bytes, inserted and removed runs.
// The reader must never read past the end, and whatever it accepts must write back to a
// file that reads the same.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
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

TEST(PropertiesFuzz, EveryCutOfTheSeeds) {
    for (int v = 0; v < 3; ++v) {
        std::vector<uint8_t> f = Seed(v);
        for (size_t n = 0; n <= f.size(); ++n) {
            PropertiesContent out;
            PropertiesLoadResult r =
                ParseCopy(std::vector<uint8_t>(f.begin(), f.begin() + n), &out);
            EXPECT_TRUE(r == PROPS_OK || r == PROPS_CORRUPT || r == PROPS_UNREADABLE) << n;
        }
    }
}

TEST(PropertiesFuzz, RandomDamageForABoundedTime) {
    const char* env = std::getenv("KELTRA_FUZZ_SECONDS");
    const double seconds = env ? std::atof(env) : 3.0;
    std::mt19937 rng(12345);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    long runs = 0, accepted = 0;
    while (std::chrono::steady_clock::now() < end) {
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
        ++runs;
    }
    std::printf("properties fuzz: %ld runs, %ld accepted\n", runs, accepted);
    EXPECT_GT(runs, 100);
}

} // namespace
