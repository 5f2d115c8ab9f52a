// Fuzz entry of the properties reader: file bytes of any length. Whatever the reader accepts
// must write back into a file that reads the same; a difference aborts.
#pragma once

#include <cstddef>
#include <cstdint>

int FuzzPropertiesFile(const uint8_t* data, size_t size);
