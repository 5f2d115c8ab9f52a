// Interrupts. No interrupt is connected by this build, so the DPC is never queued.
#include "pci7470.h"

VOID NTAPI DpcForIsr(PKDPC Dpc, PVOID Context, PVOID Argument1, PVOID Argument2) {
    UNREFERENCED_PARAMETER(Dpc);
    UNREFERENCED_PARAMETER(Context);
    UNREFERENCED_PARAMETER(Argument1);
    UNREFERENCED_PARAMETER(Argument2);
}
