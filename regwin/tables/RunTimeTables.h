// Registers, fields and texts of the 7420/7440 run-time windows and their editors.
#pragma once

#include "BitFieldEditor.h"
#include "ImmediateWindow.h"

namespace regwin {

// Run-time windows: blocks 78h/8 then 48h/48; every kill focus writes.
extern const ImmediateDesc k7420RunTime;
extern const ImmediateDesc k7440RunTime;

// Interrupt control/status 68h, live.
extern const EditorDesc k7420IntCtrlStatus;
extern const EditorDesc k7440IntCtrlStatus;
// EEPROM, PCI, user I/O control 6Ch, live.
extern const EditorDesc k7420EepromPciUserIo;
extern const EditorDesc k7440EepromPciUserIo;

} // namespace regwin
