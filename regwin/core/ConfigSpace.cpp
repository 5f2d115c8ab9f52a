#include "ConfigSpace.h"

namespace regwin {

DWORD WireRules::Wire(DWORD offset, DWORD shown) const {
    for (int i = 0; i < count; ++i)
        if (rules[i].offset == offset) return (shown ^ rules[i].w1c) & ~rules[i].zero;
    return shown;
}

void DecodeBar(DWORD bar, BarMarks* m) {
    m->io = bar & 1;
    m->prefetch = (bar >> 3) & 1;
    const DWORD type = (bar >> 1) & 3;
    if (type == 3) return; // reserved type: the radios keep their states
    m->bits32 = type == 0;
    m->mb1 = type == 1;
    m->bits64 = type == 2;
}

void BarIndicators::Decode(const DWORD* bars) {
    for (int i = 0; i < m_count && i < 6; ++i)
        DecodeBar(bars[i], &m_marks[i]);
}

void BarIndicators::ShowBar(DialogPort& port, int i) const {
    const BarMarkIds& id = m_ids[i];
    const BarMarks& m = m_marks[i];
    port.SetCheck(id.io, m.io);
    port.SetCheck(id.bits32, m.bits32);
    port.SetCheck(id.mb1, m.mb1);
    port.SetCheck(id.bits64, m.bits64);
    port.SetCheck(id.prefetch, m.prefetch);
}

void BarIndicators::Show(DialogPort& port) const {
    for (int i = 0; i < m_count && i < 6; ++i)
        ShowBar(port, i);
}

BOOL BarIndicators::Click(DialogPort& port, UINT id) const {
    for (int i = 0; i < m_count && i < 6; ++i) {
        const BarMarkIds& b = m_ids[i];
        if (id == b.io || id == b.bits32 || id == b.mb1 || id == b.bits64 || id == b.prefetch) {
            ShowBar(port, i);
            return TRUE;
        }
    }
    return FALSE;
}

} // namespace regwin
