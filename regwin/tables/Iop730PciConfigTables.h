// Registers, fields and texts of the IOP730 PCI Configuration window and its power-management
// data editors.
#pragma once

#include "BitFieldEditor.h"

namespace regwin {

// Power-management data of 48h (eight two-bit data scales), 4Ch and 50h (a byte per state).
extern const EditorDesc kIop730PmDataScale;
extern const EditorDesc kIop730PowerConsumed;
extern const EditorDesc kIop730PowerDissipated;

} // namespace regwin
