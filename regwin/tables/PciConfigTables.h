// Fields, marks and texts of the 7420 and 7440 PCI configuration windows.
#pragma once

#include "PciConfigWindow.h"

namespace regwin {

// 7420: the standard header 00h-3Ch, 24 edits, fixed offset labels.
extern const PciConfigDesc k7420PciConfig;
// 7440: the header and the capability list 40h-50h, 36 edits; the capability offset labels
// change to the local offsets (180h-190h) over the serial link.
extern const PciConfigDesc k7440PciConfig;

} // namespace regwin
