// Registers, fields and texts of the two messaging queue windows and their editors.
#pragma once

#include "ApplyWindow.h"
#include "BitFieldEditor.h"
#include "ImmediateWindow.h"

namespace regwin {

// 7420 messaging queue window (also the 7440's): blocks 30h/8 and C0h/44.
extern const ImmediateDesc k7420MsgQueue;
// Unit status/control register E8h, live.
extern const EditorDesc k7420QueueStatus;
extern const char* const k7420QueueStatusSerialTitle;
extern const char* const k7420MsgQueueWriteFail;
// The queue size text of bits 5:1 of C0h.
const char* MsgQueue7420SizeText(DWORD c0);

// IOP730 messaging queue window: blocks 00h/44, 30h/8, 50h/8.
extern const ApplyDesc kIop730MsgQueue;
// Queue status/control register 28h, value-only.
extern const EditorDesc kIop730QueueStatus;
// The queue size text of bits 3:1 of 00h.
const char* Iop730QueueSizeText(DWORD r00);

} // namespace regwin
