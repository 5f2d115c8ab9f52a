// Writes the seed inputs of every fuzz target into <folder>/<target>/seed-N, for libFuzzer.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "FuzzEntries.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    for (const FuzzTarget& t : ImageFuzzTargets()) {
        std::filesystem::path dir = std::filesystem::path(argv[1]) / t.name;
        // Existing folders are accepted, so a rerun overwrites seeds of the same number and leaves
        // other files alone.
        std::filesystem::create_directories(dir);
        int n = 0;
        // Binary mode matters here: some seeds differ in their line endings, which text mode could
        // change.
        for (const auto& seed : ImageFuzzSeeds(t.name))
            std::ofstream(dir / ("seed-" + std::to_string(n++)), std::ios::binary)
                .write(reinterpret_cast<const char*>(seed.data()), std::streamsize(seed.size()));
    }
    return 0;
}
