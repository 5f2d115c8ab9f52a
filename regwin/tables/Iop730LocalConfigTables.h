// Registers, fields and texts of the IOP730 Local Configuration window and its editors.
#pragma once

#include "ApplyWindow.h"
#include "BitFieldEditor.h"

namespace regwin {

// IOP730 Local Configuration window: blocks 80h/28, A0h/24, C0h/48.
extern const ApplyDesc kIop730LocalConfig;

// The editors of 80h, 84h, 8Ch, 90h, 94h, 98h and D0h, all value-only.
extern const EditorDesc kIop730DevInit;
extern const EditorDesc kIop730LocalBusCtrl;
extern const EditorDesc kIop730LocalBusTimers;
extern const EditorDesc kIop730Arbitration;
extern const EditorDesc kIop730Endian;
extern const EditorDesc kIop730PciBusCtrl;
extern const EditorDesc kIop730PciRemap;

} // namespace regwin
