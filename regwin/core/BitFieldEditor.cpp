#include "BitFieldEditor.h"

#include <cstdio>

#include "AppTypes.h"

namespace regwin {

namespace {
CString FormatPlainHex(DWORD value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%x", unsigned(value));
    return CString(buf);
}

bool SameGroup(const BitField& a, const BitField& b) {
    return a.kind == FieldKind::Radio && b.kind == FieldKind::Radio && a.Mask() == b.Mask();
}
} // namespace

DWORD BitField::Extract(DWORD value) const {
    DWORD m = Mask();
    if (flags & FF_IN_PLACE) return value & m;
    DWORD field = 0;
    int out = 0;
    for (int bit = 0; bit < 32; ++bit) {
        if (!(m >> bit & 1)) continue;
        field |= (value >> bit & 1) << out++;
    }
    return field;
}

DWORD BitField::Deposit(DWORD field) const {
    DWORD m = Mask();
    if (flags & FF_IN_PLACE) return field & m;
    DWORD bits = 0;
    int in = 0;
    for (int bit = 0; bit < 32; ++bit) {
        if (!(m >> bit & 1)) continue;
        bits |= (field >> in++ & 1) << bit;
    }
    return bits;
}

FieldKind BitFieldEditor::EffectiveKind(const BitField& f, int mode) const {
    if ((f.flags & FF_INDICATOR_LIVE) && !m_bValueOnly) return FieldKind::Indicator;
    if ((f.flags & FF_INDICATOR_NOSERIAL) && mode != MODE_SERIAL) return FieldKind::Indicator;
    if ((f.flags & FF_INDICATOR_SERIAL) && mode == MODE_SERIAL) return FieldKind::Indicator;
    return f.kind;
}

void BitFieldEditor::Decode(DWORD value) {
    m_dwValue = value;
    m_members.assign(size_t(m_desc.fieldCount), 0);
    m_clicked.assign(size_t(m_desc.fieldCount), 0);
    for (int i = 0; i < m_desc.fieldCount; ++i) {
        const BitField& f = m_desc.fields[i];
        DWORD field = f.Extract(value);
        switch (f.kind) {
        case FieldKind::Check:
        case FieldKind::Indicator: m_members[i] = field; break;
        case FieldKind::CheckInverted:
        case FieldKind::IndicatorInverted: m_members[i] = !field; break;
        case FieldKind::Radio:
            m_members[i] = field == f.code || (f.altCode && field == f.altCode);
            break;
        case FieldKind::Hex: m_members[i] = field; break;
        }
    }
}

void BitFieldEditor::Show(DialogPort& port, int mode) const {
    for (int i = 0; i < m_desc.fieldCount; ++i) {
        const BitField& f = m_desc.fields[i];
        if (f.kind == FieldKind::Hex) {
            if (f.limit) port.LimitText(f.id, f.limit);
            port.SetText(f.id, (f.flags & FF_PLAIN_HEX) ? FormatPlainHex(m_members[i])
                                                        : FormatHex(m_members[i], f.Digits()));
        } else {
            port.SetCheck(f.id, m_members[i] != 0);
            FieldKind k = EffectiveKind(f, mode);
            if ((f.flags & FF_FLAT) &&
                (k == FieldKind::Indicator || k == FieldKind::IndicatorInverted))
                port.SetFlat(f.id);
        }
    }
}

DWORD BitFieldEditor::Member(UINT id) const {
    for (int i = 0; i < m_desc.fieldCount; ++i)
        if (m_desc.fields[i].id == id) return m_members[size_t(i)];
    return 0;
}

BOOL BitFieldEditor::Click(DialogPort& port, UINT id, int mode) {
    for (int i = 0; i < m_desc.fieldCount; ++i) {
        const BitField& f = m_desc.fields[i];
        if (f.id != id) continue;
        switch (EffectiveKind(f, mode)) {
        case FieldKind::Check:
        case FieldKind::CheckInverted: m_members[i] = port.GetCheck(id) ? 1 : 0; break;
        case FieldKind::Indicator:
        case FieldKind::IndicatorInverted:
            if (f.kind == FieldKind::Radio)
                ShowRow(port, i);
            else
                port.SetCheck(id, m_members[i] != 0);
            break;
        case FieldKind::Radio:
            for (int j = 0; j < m_desc.fieldCount; ++j) {
                if (!SameGroup(f, m_desc.fields[j])) continue;
                m_members[j] = j == i;
                m_clicked[j] = 1;
            }
            if (f.flags & FF_RADIO_OWN_GROUP) ShowRow(port, i);
            break;
        case FieldKind::Hex: break;
        }
        return TRUE;
    }
    return FALSE;
}

void BitFieldEditor::ShowRow(DialogPort& port, int i) const {
    const BitField& f = m_desc.fields[i];
    for (int j = 0; j < m_desc.fieldCount; ++j)
        if (SameGroup(f, m_desc.fields[j])) port.SetCheck(m_desc.fields[j].id, m_members[j] != 0);
}

namespace {
bool IsOctalText(const char* text) {
    if (!text || !*text) return false;
    for (; *text; ++text)
        if (*text < '0' || *text > '7') return false;
    return true;
}
} // namespace

BOOL BitFieldEditor::HexTestsPass(DialogPort& port) const {
    UINT firstBad = 0;
    for (int i = 0; i < m_desc.fieldCount; ++i) {
        const BitField& f = m_desc.fields[i];
        if (f.kind != FieldKind::Hex) continue;
        CString text = port.GetText(f.id);
        if (f.test == FieldTest::Octal) {
            if (IsOctalText(text)) continue;
            if (m_desc.badValueMessage) port.Message(m_desc.badValueMessage, kMbOk);
            port.Focus(f.id, true);
            return FALSE;
        }
        if (IsHexText(text)) continue;
        switch (m_desc.hexTest) {
        case HexTest::Silent: port.Focus(f.id, true); return FALSE;
        case HexTest::Message:
            port.Message(kNonHexMessage, kMbOk);
            port.Focus(f.id, true);
            return FALSE;
        case HexTest::MessageUnlessEmpty:
            if (*text.GetString()) port.Message(kNonHexMessage, kMbOk);
            port.Focus(f.id, true);
            return FALSE;
        case HexTest::AllThenMessage:
            port.Focus(f.id, true);
            if (!firstBad) firstBad = f.id;
            break;
        }
    }
    if (!firstBad) return TRUE;
    port.Message(kNonHexMessage, kMbOk);
    port.Focus(firstBad, true);
    return FALSE;
}

BOOL BitFieldEditor::Compose(DialogPort& port, DWORD* out) {
    if (!HexTestsPass(port)) return FALSE;
    DWORD v = m_dwValue;
    for (int i = 0; i < m_desc.fieldCount; ++i) {
        const BitField& f = m_desc.fields[i];
        DWORD field = 0;
        switch (f.kind) {
        case FieldKind::Check:
        case FieldKind::Indicator: field = m_members[i]; break;
        case FieldKind::CheckInverted:
        case FieldKind::IndicatorInverted: field = !m_members[i]; break;
        case FieldKind::Radio:
            if (!m_members[i]) continue; // the checked button of the group sets it
            if ((f.flags & FF_RADIO_KEEP) && !m_clicked[i]) continue;
            field = f.code;
            break;
        case FieldKind::Hex: {
            CString text = port.GetText(f.id);
            HexTextToValue(text, 16, &field);
            if (f.rangeMessage && field > f.max) {
                port.Message(f.rangeMessage, kMbOk);
                port.Focus(f.id, true);
                return FALSE;
            }
            break;
        }
        }
        v = (v & ~f.Mask()) | f.Deposit(field);
    }
    *out = v;
    return TRUE;
}

const char* BitFieldEditor::ShowTitle(DialogPort& port, DWORD key) const {
    const EditorTitle* found = nullptr;
    for (int i = 0; i < m_desc.titleCount; ++i)
        if (m_desc.titles[i].key == key) found = &m_desc.titles[i];
    const char* caption = found && found->caption ? found->caption : "";
    if (m_desc.captionId) port.SetText(m_desc.captionId, caption);
    return found ? found->title : "";
}

BOOL BitFieldEditor::Confirm(DialogPort& port, const DeviceLink& link) {
    if (m_desc.displayOnly) return TRUE;
    DWORD v = 0;
    if (!Compose(port, &v)) return FALSE;
    m_dwValue = v;
    if (m_bValueOnly) return TRUE;
    CDeviceAccess* access = link.Access();
    if (access && access->RegisterWrite(link.Handle(), m_liveOffset, v) == TRUE) return TRUE;
    port.Message(m_desc.failMessage, kMbOk, m_desc.failCaption);
    return !m_desc.stayOnFail;
}

} // namespace regwin
