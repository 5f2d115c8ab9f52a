// Registers, fields and texts of the 7420/7440 Local Configuration windows and of the
// editors of their registers (also opened value-only by the EEPROM editors and the IOP730
// Local Configuration window).
#pragma once

#include "BitFieldEditor.h"
#include "ImmediateWindow.h"

namespace regwin {

// --------------------------------------------------------------------------------- editors

extern const EditorDesc kRegion0Desc;     // 18h
extern const EditorDesc kRegion1Desc;     // F8h
extern const EditorDesc kEndianDesc;      // 0Ch bits 7-0
extern const EditorDesc kLocalMiscDesc;   // 0Ch bits 15-8, given as a byte
extern const EditorDesc kDmConfigDesc;    // 2Ch
extern const EditorDesc kDmRemapDesc;     // 28h
extern const EditorDesc k7420ModeArbDesc; // 08h
extern const EditorDesc k7440ModeArbDesc; // 08h, with bit 31

// The DM remap editor's bit-2 text when the current chip is a 7440.
extern const char* const kDmCacheEnableText;

// --------------------------------------------------------------------------------- windows

extern const ImmediateDesc k7420LocalConfig; // 00h/48, F0h/12
extern const ImmediateDesc k7440LocalConfig; // 00h/48, F0h/16; 0Ch in three fields

// The window size a range register decodes: I/O (bit 0 set) ignores bits 1-0, memory bits
// 3-0; 0 for a range of 0. The ROM range clears bits 9-0 first, the DM range bits 15-0.
DWORD RangeToSize(DWORD range);
// "1234567" -> "1,234,567": a separator before every group of three digits.
CString AddThousandsSeparators(const char* digits);
// A size as its decimal text with separators.
CString SizeText(DWORD size);

// The two combos of a space over its range register.
extern const char* const kMapIntoItems[2];
extern const char* const kEncodeItems[3];
int MapIntoIndex(DWORD range);
int EncodeIndex(DWORD range);              // -1 for bits 2-1 = 3
DWORD WithMapInto(DWORD range, int index); // bit 0; "PCI/IO Space" also clears bit 1
DWORD WithEncode(DWORD range, int index);  // bits 2-1

} // namespace regwin
