// A bit-field editor on its table as the tests drive it: decoded and shown into a fake
// dialog, clicks routed to the engine, OK composing the value.
#pragma once

#include "BitFieldEditor.h"
#include "FakeBoard.h"

namespace regtest {

struct Editing {
    FakeLink link;
    FakePort port;
    regwin::BitFieldEditor ed;
    Editing(const regwin::EditorDesc& desc, DWORD value) : ed(desc, true) {
        ed.Decode(value);
        ed.Show(port);
    }
    // OK: the composed value, or ~0u and no close.
    DWORD Ok() { return ed.Confirm(port, link) ? ed.m_dwValue : ~0u; }
    void Toggle(UINT id) {
        port.checks[id] = !port.checks[id];
        ed.Click(port, id, 1);
    }
    void Choose(UINT radio) {
        port.checks[radio] = TRUE;
        ed.Click(port, radio, 1);
    }
};

} // namespace regtest
