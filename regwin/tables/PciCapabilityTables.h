// Fields of the three value-only PCI capability editors that the 7440, 7460 and IOP730 PCI
// configuration windows share: hot swap control/status, power management capabilities and
// power management control/status.
#pragma once

#include "BitFieldEditor.h"

namespace regwin {

// Hot swap control/status byte (bits 23:16 of the hot swap dword, passed in the low bits):
// checks for bits 1, 3, 6 and 7.
extern const EditorDesc kHotSwapEditor;
// Power management capabilities (bits 31:16 of the capability dword, passed in the low bits):
// version digit 0-7 in bits 2:0, checks for bits 3-5 (4 shown only), 9, 10 and 11-14.
extern const EditorDesc kPmCapabilitiesEditor;
// Power management control/status dword: power state 1:0, PME enable 8, data select 12:9,
// data scale 14:13 (changeable over the serial link only), PME status 15, data 31:24.
extern const EditorDesc kPmCtrlStatusEditor;

extern const char* const kIncorrectValueMessage;

} // namespace regwin
