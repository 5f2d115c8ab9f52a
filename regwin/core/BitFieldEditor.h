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
    FF_IN_PLACE = 4,           // Hex: shown and entered at its bit position (value & mask)
    FF_FLAT = 8,               // drawn flat while it acts as an indicator
    FF_INDICATOR_SERIAL = 16,  // Indicator over the serial link, Check otherwise
    FF_RADIO_OWN_GROUP = 32,   // each radio is a dialog group of its own: a click sets its row
    FF_PLAIN_HEX = 64,         // Hex: shown in lower case without leading zeros ("1f")
    FF_RADIO_KEEP = 128,       // Radio: the group's bits stay as given until one is clicked
};

// What a numeric field's text must be for OK to take it.
enum class FieldTest : uint8_t {
    Hex,   // hex digits (the editor's HexTest says whether a message is shown)
    Octal, // digits 0-7 only; a failure shows the editor's badValueMessage
};

// One control of an editor. A field covers bits lsb..lsb+width-1, or the bits of `mask` when
// one is given (bits need not be adjacent: the field's bit 0 is the lowest bit of the mask,
// and so on upwards). Radio codes and hex values are in the field's own bits.
struct BitField {
    UINT id;
    FieldKind kind;
    uint8_t lsb;
    uint8_t width = 1;
    DWORD code = 0;    // radio: the value it writes
    DWORD altCode = 0; // radio: another value it also shows ("32 bit" = 2 or 3), 0 = none
    uint8_t flags = 0;
    DWORD mask = 0;                     // 0 = lsb and width
    uint8_t digits = 0;                 // hex: digits shown, 0 = as many as the field has
    uint8_t limit = 0;                  // hex: character limit of the edit, 0 = none
    DWORD max = 0;                      // hex: largest entry, with rangeMessage
    const char* rangeMessage = nullptr; // hex: shown for an entry above max, null = no test
    FieldTest test = FieldTest::Hex;    // hex: what the text must be

    constexpr DWORD Mask() const {
        return mask ? mask : width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1) << lsb;
    }
    constexpr int Digits() const { return digits ? digits : (Bits() + 3) / 4; }
    constexpr int Bits() const {
        int n = 0;
        for (DWORD m = Mask(); m; m &= m - 1)
            ++n;
        return n;
    }
    // The field's value in a register value, and the register bits of a field value.
    DWORD Extract(DWORD value) const;
    DWORD Deposit(DWORD field) const;

    // Table builders: Check(IDC_X, 6), Hex(IDC_Y, 2, 4).Digits(1).Limit(1), ...
    constexpr BitField WithMask(DWORD m) const {
        BitField f = *this;
        f.mask = m;
        f.lsb = 0;
        return f;
    }
    constexpr BitField WithDigits(uint8_t d) const {
        BitField f = *this;
        f.digits = d;
        return f;
    }
    constexpr BitField WithLimit(uint8_t n) const {
        BitField f = *this;
        f.limit = n;
        return f;
    }
    constexpr BitField WithRange(DWORD m, const char* msg) const {
        BitField f = *this;
        f.max = m;
        f.rangeMessage = msg;
        return f;
    }
    constexpr BitField WithTest(FieldTest t) const {
        BitField f = *this;
        f.test = t;
        return f;
    }
    constexpr BitField WithFlags(uint8_t fl) const {
        BitField f = *this;
        f.flags |= fl;
        return f;
    }
    constexpr int Shown() const { return Digits(); }
    // Characters the edit takes (a field without a limit counts its digits).
    constexpr int Limit() const { return limit ? limit : Digits(); }
};

constexpr BitField CheckBit(UINT id, uint8_t bit) {
    return {id, FieldKind::Check, bit};
}
constexpr BitField RadioCode(UINT id, uint8_t lsb, uint8_t width, DWORD code, DWORD alt = 0) {
    return {id, FieldKind::Radio, lsb, width, code, alt};
}
constexpr BitField HexField(UINT id, uint8_t lsb, uint8_t width) {
    return {id, FieldKind::Hex, lsb, width};
}

enum class HexTest : uint8_t {
    Silent,             // the first bad edit focused, no message
    Message,            // the message at the first bad edit, then the focus there
    AllThenMessage,     // every bad edit selected, then one message, the focus on the first
    MessageUnlessEmpty, // in order: the message for a non-hex text, an empty one silently
};

// A numeric field whose edit takes `limit` characters (0 = as many as the field has digits),
// shown with at least `shown` digits (0 = its digits).
constexpr BitField HexEdit(UINT id, uint8_t lsb, uint8_t width, uint8_t shown = 0,
                           uint8_t limit = 0) {
    BitField f{id, FieldKind::Hex, lsb, width};
    f.digits = shown;
    f.limit = limit ? limit : uint8_t((width + 3) / 4);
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
    UINT captionId = 0;                    // the static that shows the caption, 0 = none
    const char* badValueMessage = nullptr; // a FieldTest::Octal field that fails
    bool displayOnly = false;              // shows the value; OK composes nothing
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
    // Members to controls: checks, the checked radio of each group, the numeric edits (with
    // their character limits); FF_FLAT fields that act as indicators in the mode drawn flat.
    void Show(DialogPort& port, int mode = 0) const;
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
    // Puts the members of the radio row of field i into its buttons.
    void ShowRow(DialogPort& port, int i) const;
    const EditorDesc& m_desc;
    bool m_bValueOnly;
    DWORD m_liveOffset;
    std::vector<DWORD> m_members;   // per field: check state, radio: field value, hex: value
    std::vector<uint8_t> m_clicked; // per radio: a button of its group was clicked
};

} // namespace regwin
