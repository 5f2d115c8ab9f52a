// libFuzzer program of the EEPROM image loader.
#include "EepromFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzEepromImage(data, size);
}
