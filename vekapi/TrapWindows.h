// Base-address windows that follow the chip: a window shows the local bus at its remap
// register's address bits. On Windows a window on its home RAM is plain memory; any other is
// no-access memory whose loads and stores a vectored exception handler carries out on the
// local bus (MOV/MOVZX of 1, 2 and 4 bytes decoded, other instructions single-stepped over the
// page's bus bytes); where the bus has nothing the access violation passes on. Elsewhere the
// windows stay plain memory.
#pragma once

#include "SimState.h"

namespace keltra::vekapi {

// Re-reads every board's remap registers and sets the windows' protection; called under the
// library's lock after each call and bus load.
void SyncWindows(Sim& s);
// Before the bus's boards (and their memory) go away.
void ForgetWindows();

} // namespace keltra::vekapi
