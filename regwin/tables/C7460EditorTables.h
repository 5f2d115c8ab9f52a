// Fields and titles of the 7460 bus region descriptor editor and of the 7460 run-time
// editors (4Ch, 50h, 54h and the two hidden power-management values).
#pragma once

#include "BitFieldEditor.h"

namespace regwin {

// Bus region descriptors 28h-38h; kinds 0-3 the local spaces, 4 the expansion ROM. A bus
// width of 3 checks no radio and stays.
extern const EditorDesc k7460BusRegion;

// Interrupt control/status (4Ch): bits 0-11 and the boundary in 22-16; 31-23 pass through.
extern const EditorDesc k7460IntCtrlStatus;
// Target response, serial EEPROM and initialization control (50h): a BAR-enable value of 3
// shows "PCIBAR0 and PCIBAR1" and stays 3 until one of its radios is clicked.
extern const EditorDesc k7460TargetResponse;
// General purpose I/O control (54h): 26 checks; bits 24 and 27-31 pass through.
extern const EditorDesc k7460GpioCtrl;
// Hidden values 1 (four bytes) and 2 (four two-bit scales): shown, nothing composed.
extern const EditorDesc k7460HiddenReg1;
extern const EditorDesc k7460HiddenReg2;

} // namespace regwin
