// Configuration dwords of each chip whose writes differ from the value shown (write-1-to-clear
// status bits, bits always written 0): one table per chip, for every window that writes that
// chip's configuration space.
//
//   chip           dword  inverted (W1C)                written 0
//   every chip     04h    F9000000h (status errors)
//   7440, 7460     44h    00008000h (PME status)
//                  48h    00C00000h (ENUM# bits)
//   7440           4Ch                                  80000000h (VPD flag)
//   IOP730         44h    00008000h; 54h 00C00000h      58h: 80000000h
// A VPD address write with the flag 0 is a VPD read of the address, so writing the dword back
// never stores the data register into the EEPROM. The 7460's apply-style window writes 4Ch
// only when it changed and keeps the flag as typed.
#pragma once

#include "ConfigSpace.h"

namespace regwin {

extern const WireRules k7420ConfigWire;
extern const WireRules k7440ConfigWire;
extern const WireRules k7460ConfigWire;
extern const WireRules kIop730ConfigWire;

} // namespace regwin
