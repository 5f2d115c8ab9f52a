// The 7460 PCI Configuration and Runtime windows as tables of the apply-style engine.
#pragma once

#include "ApplyWindow.h"

namespace regwin {

// PCI configuration 00h-50h as split fields; 38h has no field and is never written. When
// VPD Data and the VPD address both changed, 50h is written first, so a VPD write request in
// the same pass stores the new data.
extern const ApplyDesc k7460PciConfig;
// Local 4Ch, 50h and 54h, and configuration 44h read singly, from which the two hidden power
// management values are derived (compared, never written).
extern const ApplyDesc k7460Runtime;

// The hidden values of the power management control/status word: data select (bits 12-9)
// 0, 3, 4 or 7 places the data byte (bits 31-24) and the data scale (bits 14-13) at bytes and
// bit pairs 0-3; any other select gives 0.
DWORD HiddenDataValue(DWORD pmcsr);
DWORD HiddenScaleValue(DWORD pmcsr);

} // namespace regwin
