// Registers, fields and texts of the IOP730 PCI Configuration window and its power-management
// data editors.
#pragma once

#include "ApplyWindow.h"
#include "BitFieldEditor.h"

namespace regwin {

// IOP730 PCI Configuration window: configuration space 00h-5Ch at the device's bus and slot
// (one read-all), 39 fields; 38h has none and is never written.
extern const ApplyDesc kIop730PciConfig;

// The offset statics: the field's configuration offset over PCI ("(42h)"), the local register
// the serial link reaches it at ("(342h)") otherwise. Set at opening and at every Refresh.
void ShowIop730PciOffsets(DialogPort& port, bool serial);

// Power-management data of 48h (eight two-bit data scales), 4Ch and 50h (a byte per state).
extern const EditorDesc kIop730PmDataScale;
extern const EditorDesc kIop730PowerConsumed;
extern const EditorDesc kIop730PowerDissipated;

} // namespace regwin
