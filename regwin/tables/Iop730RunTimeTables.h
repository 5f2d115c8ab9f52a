// Registers, fields and texts of the IOP730 Run Time window and its interrupt editors.
#pragma once

#include "ApplyWindow.h"
#include "BitFieldEditor.h"

namespace regwin {

// IOP730 Run Time window: blocks 180h/40 and 1B0h/20, 15 registers.
extern const ApplyDesc kIop730RunTime;

// The interrupt editors of 1B0h, 1B4h, 1B8h and 1BCh, all value-only; the status editors
// compose their changeable bits only.
extern const EditorDesc kIop730PciIntStatus;
extern const EditorDesc kIop730PciIntEnable;
extern const EditorDesc kIop730LocalIntStatus;
extern const EditorDesc kIop730LocalIntEnable;

} // namespace regwin
