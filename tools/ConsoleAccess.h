// The program's side of the console: its connection as a ConsoleDevice (the application
// object, VekApi and the current device-access object) and the guarded memory accessor.
#pragma once

#include "ConsoleDevice.h"

namespace keltra::console {

// One of each for the whole program.
ConsoleDevice& ProgramConsoleDevice();
MemoryAccessor& GuardedMemory();

} // namespace keltra::console
