// POSIX: the windows stay plain memory (the native twin of the library).
#include "TrapWindows.h"

namespace keltra::vekapi {

void SyncWindows(Sim&) {}

void ForgetWindows() {}

} // namespace keltra::vekapi
