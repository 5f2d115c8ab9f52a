/*
 * Parses the input, builds a file from the result, parses that again and compares the two built
 * files; the raw input itself is not compared.
 */
#include "PropertiesFuzzEntry.h"

#include <cstdlib>
#include <vector>

#include "PropertiesFile.h"

int FuzzPropertiesFile(const uint8_t* data, size_t size) {
    PropertiesContent out;
    if (ParsePropertiesFile(data, size, &out) != PROPS_OK) return 0;
    const std::vector<uint8_t> again = BuildPropertiesFile(out);
    PropertiesContent back;
    if (ParsePropertiesFile(again.data(), again.size(), &back) != PROPS_OK) std::abort();
    if (BuildPropertiesFile(back) != again) std::abort();
    return 0;
}
