// Native kernel layer: the kernel names and signatures the driver uses, run in user mode with
// checks in the manner of a driver verifier. Harness entry points live in klayer_harness.h.
// One header per kernel area; the driver includes this one.
#pragma once

#include "klayer_types.h"
#include "klayer_levels.h"
#include "klayer_interrupt.h"
#include "klayer_pool.h"
#include "klayer_memory.h"
#include "klayer_pnp.h"
#include "klayer_io.h"
#include "klayer_process.h"
