// Runs every fuzz entry point in-process over its seeds, the kept crash inputs
// (fuzz/regressions/<target>/*) and a fixed number of mutated inputs. The entry points abort on
// a broken invariant and the sanitizers on a bad access, so any fault fails this test.
// KELTRA_FUZZ_REPLAY_RUNS sets the mutated inputs per target (default 20000).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "FuzzEntries.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

class Mutator {
public:
    explicit Mutator(uint64_t seed) : m_rng(seed) {}

    Bytes Mutate(Bytes b, const std::vector<Bytes>& pool) {
        for (int n = 1 + int(Below(4)); n > 0; --n)
            Step(b, pool);
        return b;
    }

private:
    size_t Below(size_t n) { return n ? size_t(m_rng() % n) : 0; }

    void Step(Bytes& b, const std::vector<Bytes>& pool) {
        static const uint8_t bytes[] = {0,   1,   0x7F, 0x80, 0xFF, '0',  '9', 'A',
                                        'F', 'S', 'g',  '\n', '\r', 0x4F, 0x52};
        static const uint32_t words[] = {
            0,        1,       3,       4,      0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFF0,
            0x100000, 0x80000, 0x7FFF0, 0x0170, 0x7001,     0xFFFF,     0x4000000,  44};
        static const char hex[] = "0123456789ABCDEF";
        const size_t at = Below(b.size() + 1);
        switch (Below(11)) {
        case 0:
            if (!b.empty()) b[Below(b.size())] ^= uint8_t(1u << Below(8));
            break;
        case 1:
            if (!b.empty()) b[Below(b.size())] = uint8_t(m_rng());
            break;
        case 2:
            if (!b.empty()) b[Below(b.size())] = bytes[Below(sizeof bytes)];
            break;
        case 3:
        case 4: {
            const uint32_t w = words[Below(sizeof words / sizeof words[0])];
            const int width = Below(2) ? 4 : 2;
            const bool be = Below(2);
            if (b.size() < size_t(width)) break;
            size_t o = Below(b.size() - width + 1);
            if (Below(2)) o &= ~size_t(3); // aligned fields are where headers are
            for (int i = 0; i < width; ++i)
                b[o + (be ? width - 1 - i : i)] = uint8_t(w >> (8 * i));
            break;
        }
        case 5: b.resize(at); break;
        case 6: {
            Bytes chunk(1 + Below(16));
            for (auto& c : chunk)
                c = uint8_t(m_rng());
            b.insert(b.begin() + at, chunk.begin(), chunk.end());
            break;
        }
        case 7: b.erase(b.begin() + at, b.begin() + std::min(b.size(), at + 1 + Below(16))); break;
        case 8:
            if (!b.empty()) {
                size_t from = Below(b.size()),
                       len = 1 + Below(std::min<size_t>(64, b.size() - from));
                Bytes chunk(b.begin() + from, b.begin() + from + len);
                b.insert(b.begin() + at, chunk.begin(), chunk.end());
            }
            break;
        case 9:
            if (!pool.empty()) {
                const Bytes& other = pool[Below(pool.size())];
                size_t from = Below(other.size() + 1);
                b.resize(at);
                b.insert(b.end(), other.begin() + from, other.end());
            }
            break;
        case 10:
            if (!b.empty()) b[Below(b.size())] = uint8_t(hex[Below(16)]);
            break;
        }
    }

    std::mt19937_64 m_rng;
};

// The kept crash inputs of a target. Each target has its folder in the tree (a .gitkeep holds
// an empty one), so a folder that cannot be read is a fault, not an empty corpus.
::testing::AssertionResult Regressions(const std::string& target, std::vector<Bytes>* out) {
    const fs::path dir = fs::path(KELTRA_FUZZ_REGRESSIONS) / target;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) return ::testing::AssertionFailure() << "cannot read " << dir << ": " << ec.message();
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return ::testing::AssertionFailure() << "cannot list " << dir;
        const fs::path p = it->path();
        if (p.filename().string()[0] == '.') continue;
        std::ifstream in(p, std::ios::binary);
        if (!in) return ::testing::AssertionFailure() << "cannot open " << p;
        out->emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return ::testing::AssertionSuccess();
}

size_t Runs() {
    const char* env = std::getenv("KELTRA_FUZZ_REPLAY_RUNS");
    return env ? size_t(std::strtoul(env, nullptr, 10)) : 20000;
}

} // namespace

TEST(FuzzReplay, EveryTargetSurvivesSeedsRegressionsAndMutations) {
    const size_t runs = Runs();
    uint64_t seed = 0x6B656C747261;
    for (const FuzzTarget& t : ImageFuzzTargets()) {
        SCOPED_TRACE(t.name);
        std::vector<Bytes> pool = ImageFuzzSeeds(t.name);
        ASSERT_FALSE(pool.empty());
        ASSERT_TRUE(Regressions(t.name, &pool));
        for (const Bytes& input : pool)
            t.entry(input.data(), input.size());
        t.entry(nullptr, 0);

        Mutator mutator(seed++);
        Bytes current = pool[0];
        for (size_t i = 0; i < runs; ++i) {
            // Mostly chains of mutations, now and then a fresh start from the pool.
            if (i % 16 == 0) current = pool[i / 16 % pool.size()];
            current = mutator.Mutate(current, pool);
            if (current.size() > 1 << 16) current.resize(1 << 16);
            t.entry(current.data(), current.size());
        }
    }
}
