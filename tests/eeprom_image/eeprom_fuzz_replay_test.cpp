// The EEPROM fuzz entry over every file length up to 300 bytes and random contents.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "EepromFuzzEntry.h"

TEST(EepromFuzzReplay, EveryLengthAndRandomContents) {
    std::mt19937 rng(4101);
    for (int round = 0; round < 20; ++round)
        for (size_t n = 0; n <= 300; ++n) {
            std::vector<uint8_t> b(n);
            for (auto& v : b)
                v = uint8_t(rng());
            FuzzEepromImage(b.data(), b.size());
        }
}
