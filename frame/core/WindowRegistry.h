// The frame's registry of open tool windows and the command flags that follow it.
#pragma once

#include "CommandState.h"
#include "WindowTypes.h"

// One frame pointer: the window object of its type, or null when none is open.
struct ToolWindowSlot {
    void* m_pWindow = nullptr;
};

// How opening a window changes the commands.
enum class OpenKind {
    Register,  // register windows, EEPROM editors, memory display: commands off
    Exclusive, // Select a Device, Download: everything off but the window's own command
};

class CWindowRegistry {
public:
    explicit CWindowRegistry(CCommandState& commands) : m_commands(commands) {}

    // The slot of a type (null for unused types and values outside 1..30).
    void Bind(int type, ToolWindowSlot* slot);
    ToolWindowSlot* Slot(int type) const;
    bool IsOpen(int type) const;
    bool AnyOpen() const;

    // After an opener: created tells whether a window of the type is now open (newly created
    // or brought forward). A failed creation leaves the flags as they were.
    void AfterOpen(int type, OpenKind kind, bool created);
    // A window reported its closing: clears its slot; once none is open, the flags of the
    // connection mode come back. Returns TRUE when a slot was cleared.
    BOOL Closed(int type, int connectionMode);

private:
    CCommandState& m_commands;
    ToolWindowSlot* m_slots[WT_LAST + 1] = {};
};
