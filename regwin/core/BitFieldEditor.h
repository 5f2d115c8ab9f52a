// The bit-field editor without its dialog: decodes a register value into its fields, tracks
// the clicks, and composes the value back, replacing only the bits of its own fields.
#pragma once

#include "RegCore.h"

namespace regwin {

enum class FieldKind : uint8_t {
    Check,             // checked = bit set
    CheckInverted,     // checked = bit clear
    Indicator,         // shows the bit; a click puts the decoded state back
    IndicatorInverted, // an indicator checked while the bit is clear
    Radio,             // one button of a group (same lsb and width); checked when field == code
    Hex,               // a numeric field in a short edit
};

enum FieldFlags : uint8_t {
    FF_INDICATOR_LIVE = 1,     // Check in value-only mode, Indicator in live mode
    FF_INDICATOR_NOSERIAL = 2, // Check over the serial link, Indicator otherwise
    FF_INDICATOR_SERIAL = 4,   // Indicator over the serial link, Check otherwise
};

struct BitField {
    UINT id;
    FieldKind kind;
    uint8_t lsb;
    uint8_t width = 1;
    DWORD code = 0;    // radio: the value it writes
    DWORD altCode = 0; // radio: another value it also shows ("32 bit" = 2 or 3), 0 = none
    uint8_t flags = 0;
    uint8_t limit = 0;   // hex: characters the edit takes, 0 = its digits
    DWORD entryMask = 0; // hex: the bits of the field the entry shows and sets, 0 = all
    uint8_t shown = 0;   // hex: digits shown at least ("%0nX"), 0 = its digits

    DWORD Mask() const {
        DWORD m = width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1) << lsb;
        return entryMask ? m & (entryMask << lsb) : m;
    }
    int Digits() const { return (width + 3) / 4; }
    int Shown() const { return shown ? shown : Digits(); }
    int Limit() const { return limit ? limit : Digits(); }
};

enum class HexTest : uint8_t {
    Silent,             // the first bad edit focused, no message
    Message,            // the message at the first bad edit, then the focus there
    AllThenMessage,     // every bad edit selected, then one message, the focus on the first
    MessageUnlessEmpty, // in order: the message for a non-hex text, an empty one silently
};

// A numeric field: bits lsb..lsb+width-1, shown with at least `shown` digits, `limit` characters.
constexpr BitField HexField(UINT id, uint8_t lsb, uint8_t width, uint8_t shown = 0,
                            uint8_t limit = 0) {
    BitField f{id, FieldKind::Hex, lsb, width};
    f.shown = shown;
    f.limit = limit;
    return f;
}

// The title and caption an editor takes for a key (a kind number or a register offset).
struct EditorTitle {
    DWORD key;
    const char* title;
    const char* caption; // null = none
};

struct EditorDesc {
    const BitField* fields;
    int fieldCount;
    HexTest hexTest;
    DWORD liveOffset;                    // register written in live mode
    const char* failMessage;             // live write failure
    const char* failCaption;             // null = the program's title
    bool stayOnFail;                     // TRUE: the editor stays open after a failed live write
    const EditorTitle* titles = nullptr; // by key; a key not listed: empty title and caption
    int titleCount = 0;
    UINT captionId = 0; // the static that shows the caption, 0 = none
};

class BitFieldEditor {
public:
    BitFieldEditor(const EditorDesc& desc, bool valueOnly)
        : m_desc(desc), m_bValueOnly(valueOnly), m_liveOffset(desc.liveOffset) {}

    bool ValueOnly() const { return m_bValueOnly; }
    // The register a live OK writes: the table's, or the offset the caller gave.
    DWORD LiveOffset() const { return m_liveOffset; }
    void SetLiveOffset(DWORD offset) { m_liveOffset = offset; }
    DWORD m_dwValue = 0; // the value given, after OK the composed one

    // Stores the value and decodes every field into its member.
    void Decode(DWORD value);
    // Members to controls: checks, the checked radio of each group, the numeric edits.
    void Show(DialogPort& port) const;
    // A click on a check or radio (TRUE when the id is one of the editor's).
    BOOL Click(DialogPort& port, UINT id, int mode);
    // The member of a check (its checked state) or numeric field (its value).
    DWORD Member(UINT id) const;

    // Sets the caption static for the key and returns the title ("" for a key not listed).
    const char* ShowTitle(DialogPort& port, DWORD key) const;

    // Hex tests, then the composed value; FALSE leaves the editor open (focus on the edit).
    BOOL Compose(DialogPort& port, DWORD* value);
    // OK: compose, then value-only IDOK, or live RegisterWrite. TRUE: close with IDOK.
    BOOL Confirm(DialogPort& port, const DeviceLink& link);

private:
    FieldKind EffectiveKind(const BitField& f, int mode) const;
    BOOL HexTestsPass(DialogPort& port) const;
    const EditorDesc& m_desc;
    bool m_bValueOnly;
    DWORD m_liveOffset;
    std::vector<DWORD> m_members; // per field: check state, radio: field value, hex: value
};

} // namespace regwin
