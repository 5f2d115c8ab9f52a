// libFuzzer program of the properties reader.
#include "PropertiesFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzPropertiesFile(data, size);
}
