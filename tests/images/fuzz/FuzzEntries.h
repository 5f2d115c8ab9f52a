// Fuzz entry points of the image parsers: each takes arbitrary bytes, must never crash, and
// aborts when a result breaks an invariant. Used by libFuzzer programs (KELTRA_FUZZ) and by the
// in-process replay test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using FuzzEntry = int (*)(const uint8_t* data, size_t size);

int FuzzSRecordLine(const uint8_t* data, size_t size);
int FuzzSRecordFile(const uint8_t* data, size_t size);
int FuzzCoff(const uint8_t* data, size_t size);
int FuzzElf(const uint8_t* data, size_t size);
int FuzzFlatten(const uint8_t* data, size_t size);
int FuzzPrepareFlash(const uint8_t* data, size_t size);

struct FuzzTarget {
    const char* name;
    FuzzEntry entry;
};
// Every target above, by the name of its fuzz program (fuzz_<name>).
const std::vector<FuzzTarget>& ImageFuzzTargets();

// Small valid inputs for a target to start from.
std::vector<std::vector<uint8_t>> ImageFuzzSeeds(const std::string& target);
