// Memory below 4 GB for the base-address windows, so their 32-bit addresses are pointers.
//
// On Windows each allocation is a section mapped twice: the memory returned (the library's own
// view, which never traps) and a window view below 4 GB that programs are given (WindowOf).
// Elsewhere the two are the same memory.
#pragma once

#include <cstdint>

#include "LocalMemory.h"

namespace keltra::vekapi {

// Allocations come from below 4 GB when the platform allows it; otherwise from anywhere
// (such windows are then reported as not mapped).
keltra::sim::RegionAllocator& LowMemoryAllocator();

// The address programs see memory from LowMemoryAllocator at; 0 when it has none below 4 GB.
uintptr_t WindowOf(const uint8_t* memory);

} // namespace keltra::vekapi
