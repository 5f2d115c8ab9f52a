// Registers, checks and texts of the 7460 Local Configuration and Chip Select windows.
#pragma once

#include "ApplyWindow.h"

namespace regwin {

// Local Configuration: block 00h/60, the ranges, remaps and bus region descriptors of the
// four local spaces and the expansion ROM; the space enables are bit 0 of 14h-20h.
extern const ApplyDesc k7460LocalConfig;
// Chip Select: block 3Ch/16, four chip select bases, each enabled by its bit 0.
extern const ApplyDesc k7460ChipSelect;

} // namespace regwin
