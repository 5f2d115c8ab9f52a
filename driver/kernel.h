// The kernel interface of the driver: the DDK headers in the Windows build, our own kernel
// layer in the native build.
#pragma once

#ifdef KELTRA_KERNEL_NATIVE
#include "klayer/klayer.h"
#else
// wdm.h redeclares two intrinsics that mingw-w64's intrin.h already defines for C++.
#define __INTRINSIC_DEFINED_InterlockedBitTestAndSet
#define __INTRINSIC_DEFINED_InterlockedBitTestAndReset
extern "C" {
#include <ntifs.h>
}
#endif
