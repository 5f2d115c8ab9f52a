// PCI configuration space as the register windows see it: what a write puts on the wire for
// a dword with write-1-to-clear status bits, and the base address register decoding behind the
// windows' indicator marks. Shared by the bridge and IOP730 PCI configuration windows.
#pragma once

#include "RegCore.h"

namespace regwin {

// One configuration dword whose written value differs from the value shown.
struct WireRule {
    uint16_t offset;
    DWORD w1c;  // status bits the chip clears on a 1: written inverted, so a bit shown set
                // and left set writes 0 (kept) and a set bit turned off writes 1 (cleared)
    DWORD zero; // bits always written 0 (a command bit that must not act on a write-back)
};

struct WireRules {
    const WireRule* rules = nullptr;
    int count = 0;
    // The value a write of the shown value puts on the wire.
    DWORD Wire(DWORD offset, DWORD shown) const;
};

// The marks of one base address register.
struct BarMarks {
    BOOL io = FALSE;
    BOOL bits32 = FALSE;
    BOOL mb1 = FALSE;
    BOOL bits64 = FALSE;
    BOOL prefetch = FALSE;
};

// I/O = bit 0, prefetchable = bit 3; the type in bits 2:1 selects 0 "32", 1 "1 MB", 2 "64";
// type 3 leaves the three radios as they were. Bits 2:1 and 3 count also for an I/O BAR.
void DecodeBar(DWORD bar, BarMarks* marks);

// Control ids of one BAR's marks.
struct BarMarkIds {
    UINT io, bits32, mb1, bits64, prefetch;
};

// The indicator marks of a window's base address registers: decoded from the BAR values,
// shown in their controls, and put back when the user clicks one.
class BarIndicators {
public:
    BarIndicators(const BarMarkIds* ids, int count) : m_ids(ids), m_count(count) {}
    // bars[i] is the value of base address i.
    void Decode(const DWORD* bars);
    void Show(DialogPort& port) const;
    // A click on a mark puts back every mark of its BAR; FALSE when the id is none of them.
    BOOL Click(DialogPort& port, UINT id) const;
    const BarMarks& Marks(int bar) const { return m_marks[bar]; }
    int Count() const { return m_count; }

private:
    void ShowBar(DialogPort& port, int bar) const;
    const BarMarkIds* m_ids;
    int m_count;
    BarMarks m_marks[6];
};

} // namespace regwin
