// A tool window whose edits wait for an Apply. Before the frame closes, it puts pending edits
// through the question its Cancel asks: Yes writes, No discards (the window closes either
// way), Cancel answers FALSE and keeps the program open.
#pragma once

#include "WinTypes.h"

class CPendingEdits {
public:
    virtual ~CPendingEdits() = default;
    virtual BOOL ResolvePendingEdits() = 0;
};
