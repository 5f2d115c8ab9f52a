// A bit-field editor on its table as the tests drive it: decoded and shown into a fake
// dialog, clicks routed to the engine, OK composing the value.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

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

// OK with nothing changed hands the value back whole, without a message.
inline void ExpectUnchangedOk(const char* name, const regwin::EditorDesc& desc,
                              std::initializer_list<DWORD> values) {
    for (DWORD v : values) {
        Editing ing(desc, v);
        EXPECT_EQ(ing.Ok(), v) << name << " " << std::hex << v;
        EXPECT_TRUE(ing.port.messages.empty()) << name;
    }
}

// Changes one control of an editor opened on base (a radio chosen, a numeric field's bits
// inverted, a check toggled) and checks that OK changes that control's bits only; shown-only
// checks change nothing and snap back. A radio already chosen is left alone.
inline void ExpectOwnBitsOnly(const char* name, const regwin::EditorDesc& desc, int i, DWORD base) {
    using regwin::FieldKind;
    const regwin::BitField& f = desc.fields[i];
    Editing ing(desc, base);
    DWORD field = (base & f.Mask()) >> f.lsb;
    switch (f.kind) {
    case FieldKind::Radio:
        if (field == f.code) return;
        ing.Choose(f.id);
        break;
    case FieldKind::Hex: {
        DWORD width = f.width >= 32 ? ~0u : (1u << f.width) - 1;
        ing.port.texts[f.id] = regwin::FormatHex(~field & width, f.Shown()).GetString();
        break;
    }
    default: ing.Toggle(f.id); break;
    }
    DWORD out = ing.Ok();
    DWORD diff = out ^ base;
    if (f.kind == FieldKind::Indicator) {
        EXPECT_EQ(diff, 0u) << name << " shown only " << f.id;
        EXPECT_EQ(ing.port.checks[f.id], BOOL(field)) << name << " snaps back";
        return;
    }
    EXPECT_NE(diff, 0u) << name << " " << f.id << " base " << std::hex << base;
    EXPECT_EQ(diff & ~f.Mask(), 0u) << name << " " << f.id << std::hex << base;
    if (f.kind == FieldKind::Radio) {
        EXPECT_EQ(f.Extract(out), f.code) << name << " " << f.id;
    }
}

// A text typed into a numeric field of an editor opened on 0, and what OK composes.
struct Entry {
    const regwin::EditorDesc* desc;
    UINT id;
    const char* text;
    DWORD out;
};
inline void ExpectEntries(std::initializer_list<Entry> entries) {
    for (const Entry& c : entries) {
        Editing ing(*c.desc, 0);
        ing.port.texts[c.id] = c.text;
        EXPECT_EQ(ing.Ok(), c.out) << c.id << " " << c.text;
    }
}

} // namespace regtest
