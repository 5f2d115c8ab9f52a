// Fuzz entry of the EEPROM image loader: file bytes of any length for every chip and mode.
#pragma once

#include <cstddef>
#include <cstdint>

int FuzzEepromImage(const uint8_t* data, size_t size);
