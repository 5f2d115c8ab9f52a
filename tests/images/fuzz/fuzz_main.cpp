// libFuzzer program of one entry point, chosen by KELTRA_FUZZ_ENTRY at compile time.
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return KELTRA_FUZZ_ENTRY(data, size);
}
