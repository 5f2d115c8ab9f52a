// Registers, fields and texts of the IOP730 Memory Controller window and its editors.
#pragma once

#include "ApplyWindow.h"
#include "BitFieldEditor.h"

namespace regwin {

// IOP730 Memory Controller window: one block 100h/108, 27 registers.
extern const ApplyDesc kIop730MemCtrl;

// Bus region descriptors (kinds 0-5), write and read timings (kinds 0-3): titled by kind.
extern const EditorDesc kIop730BusRegion;
extern const EditorDesc kIop730WriteTiming;
extern const EditorDesc kIop730ReadTiming;
// The DRAM editors of 154h, 158h and 15Ch.
extern const EditorDesc kIop730DramCtrl;
extern const EditorDesc kIop730DramInit;
extern const EditorDesc kIop730DramTiming;

} // namespace regwin
