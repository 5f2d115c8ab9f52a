// Registers and texts of the IOP730 CPU registers window.
#pragma once

#include "ApplyWindow.h"

namespace regwin {

constexpr int kIop730CpuRegisterCount = 70;

// IOP730 CPU registers window: indexes 0-69 in the CPU space.
extern const ApplyDesc kIop730Cpu;
extern const char* const kIop730CpuConfirm;

} // namespace regwin
