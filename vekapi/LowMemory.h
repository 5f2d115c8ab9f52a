// Memory below 4 GB for the base-address windows, so their 32-bit addresses are pointers.
#pragma once

#include "LocalMemory.h"

namespace keltra::vekapi {

// Allocations come from below 4 GB when the platform allows it; otherwise from anywhere
// (such windows are then reported as not mapped).
keltra::sim::RegionAllocator& LowMemoryAllocator();

} // namespace keltra::vekapi
