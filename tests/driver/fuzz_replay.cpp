// Replays the I/O-control fuzz entry point: the given files, or --count N inputs made by a
// fixed-seed generator that favours the known codes, plausible lengths and small fields.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

struct Rng {
    uint64_t s;
    uint32_t Next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return (uint32_t)s;
    }
    uint32_t Below(uint32_t n) { return Next() % n; }
};

void Put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back((uint8_t)x);
    v.push_back((uint8_t)(x >> 8));
}

std::vector<uint8_t> Make(Rng& rng) {
    std::vector<uint8_t> v;
    // Mostly one board; a second one, the EEPROM part, interrupts at every register access.
    v.push_back((uint8_t)((rng.Below(8) == 0 ? rng.Below(4) : 0) | (rng.Below(6) == 0 ? 8 : 0) |
                          (rng.Below(3) == 0 ? 16 : 0) | rng.Below(4) << 5));
    unsigned requests = 1 + rng.Below(12);
    for (unsigned i = 0; i < requests; i++) {
        if (rng.Below(5) == 0) {
            v.push_back((uint8_t)(240 + rng.Below(16))); // inputs, interrupts, cancels
            continue;
        }
        v.push_back((uint8_t)(rng.Below(10) == 0 ? 120 + rng.Below(120) : rng.Below(120)));
        if (v.back() >= 120) v.push_back((uint8_t)rng.Next());
        static const uint32_t lengths[] = {0, 4, 91, 92, 93, 96, 100, 112, 156, 200, 604, 699};
        uint32_t in = rng.Below(4) ? lengths[rng.Below(12)] : rng.Below(700);
        uint32_t out = rng.Below(4) ? lengths[rng.Below(12)] : rng.Below(700);
        Put16(v, in);
        Put16(v, out);
        for (uint32_t k = 0; k < in; k++) {
            uint32_t x = rng.Next();
            // Words of small values: register offsets, spaces, sizes, counts, ports.
            uint8_t b =
                (k % 4) ? (rng.Below(3) ? 0 : (uint8_t)x) : (uint8_t)(rng.Below(2) ? x % 0x60 : x);
            if (k == 9 && rng.Below(3) == 0) b = (uint8_t)(0xC0 + rng.Below(2)); // near ports
            v.push_back(b);
        }
    }
    return v;
}

} // namespace

int main(int argc, char** argv) {
    long count = 0;
    int files = 0;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--count") && i + 1 < argc) {
            count = std::strtol(argv[++i], nullptr, 10);
            continue;
        }
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot open %s\n", argv[i]);
            return 1;
        }
        std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), {});
        LLVMFuzzerTestOneInput(data.data(), data.size());
        files++;
    }
    Rng rng{0x7470C0DEULL};
    for (long i = 0; i < count; i++) {
        std::vector<uint8_t> data = Make(rng);
        LLVMFuzzerTestOneInput(data.data(), data.size());
    }
    std::printf("replayed %d files and %ld generated inputs\n", files, count);
    return 0;
}
