// The apply-style register window without its window: edits stay pending until OK, Apply or
// the Yes answer on Cancel, which write every changed register and read it back.
#pragma once

#include "ConfigSpace.h"
#include "RegCore.h"

namespace regwin {

// One register edit: the whole register, or a field of it (several edits per register, each
// at its bits). Registers are composed from their fields: each field's text read as hex,
// masked to its width, at its bits; read-only fields and bits no field covers keep the cache.
struct ApplyReg {
    UINT edit;
    uint16_t offset;
    uint8_t flags = 0; // RE_READ_ONLY of ImmediateWindow.h: shown, never typed into; AR_*
    uint8_t lsb = 0;
    uint8_t width = 32;
    uint8_t digits = 8; // shown "%0<digits>lX"
    uint8_t limit = 0;  // characters the edit takes; 0 = digits

    DWORD FieldMask() const { return width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1; }
    DWORD Mask() const { return FieldMask() << lsb; }
    int Limit() const { return limit ? limit : digits; }
};

// Row builders for register tables: a field of a register, or the whole register.
namespace rows {
constexpr ApplyReg Field(UINT edit, uint16_t offset, uint8_t lsb, uint8_t width, uint8_t digits,
                         uint8_t flags = 0) {
    return {edit, offset, flags, lsb, width, digits};
}
constexpr ApplyReg Whole(UINT edit, uint16_t offset, uint8_t flags = 0) {
    return {edit, offset, flags};
}
} // namespace rows

enum ApplyRegFlags : uint8_t {
    // A value the window derives from its cache (ApplyDesc::derive): shown, validated and
    // compared by IsModified, never written. Its offset names it only.
    AR_DERIVED = 0x80,
};

// A check that mirrors one bit of a register edit.
struct CheckPair {
    UINT check;
    UINT edit;
    uint8_t bit;            // of the edit's value
    bool clickOnly = false; // leaving the edit leaves the check alone
};

// When both registers are written in one pass, `first` goes before `then` (a data register
// before the address whose write stores it).
struct WriteFirst {
    uint16_t first;
    uint16_t then;
};

class ApplyWindow;

struct ApplyDesc {
    int type;
    const ReadBlock* blocks;
    int blockCount;
    const ApplyReg* regs; // in the order of validation and writing
    int regCount;
    const CheckPair* pairs;
    int pairCount;
    const char* okWriteFailMessage;
    const char* applyWriteFailMessage;
    const char* refreshReadFailMessage; // null = none
    // Edits in the order of validation; null = the order of regs.
    const UINT* validateOrder = nullptr;
    int validateCount = 0;
    // The window's own message at the first failed write, before the caller's; null = none.
    const char* writeFailMessage = nullptr;
    // Cpu: offsets are CPU register indexes, written without read-back. Config: the
    // configuration space of the device's bus and slot, read with PciConfigReadAll and
    // written with PciConfigWrite, then PciConfigRead back.
    RegSpace space = RegSpace::Local;
    // Asked (Yes/No, stop icon) at the first change of each write pass; any answer but Yes
    // ends the pass with nothing written. Null = no question.
    const char* confirmQuestion = nullptr;
    // What a write puts on the wire for the composed value (write-1-to-clear bits inverted).
    // The cache, the fields and the comparison see the value as shown.
    WireRules wire = {};
    const WriteFirst* writeFirst = nullptr;
    // The value of an AR_DERIVED row.
    DWORD (*derive)(const ApplyWindow& window, const ApplyReg& row) = nullptr;
};

// Registers a window writes after its table's and counts as changes (command words).
class ApplyExtras {
public:
    virtual ~ApplyExtras() = default;
    virtual bool IsModified() const = 0;
    virtual BOOL Write() = 0; // FALSE: the pass fails with the window's messages
};

extern const char* const kModifiedQuestion;
extern const char* const kCancelWriteFailMessage;

class ApplyWindow {
public:
    ApplyWindow(const ApplyDesc& desc, const DeviceLink& link, DialogPort& port);

    const ApplyDesc& Desc() const { return m_desc; }
    DWORD* Word(DWORD offset) { return m_cache.Word(offset); }
    DWORD Value(DWORD offset) const { return m_cache.Value(offset); }
    const ApplyReg* Find(UINT editId) const;

    BOOL ReadRegisters() { return m_cache.Read(m_link); }
    void LimitEdits();
    // Every register edit from the cache (or its derived value) in its format.
    void ShowRegisters();
    // Every paired check from its bit of the cached field.
    void ShowChecks();
    // A row's value from the cache: its field, or its derived value.
    DWORD FieldValue(const ApplyReg& row) const;

    // The edit's text as hex; a text without a leading hex digit gives 0.
    DWORD GetHexValue(UINT editId) const;
    BOOL IsHexValid(UINT editId);
    BOOL ValidateHexFields();
    // The register at offset composed from its fields' texts. strict: FALSE (value untouched)
    // when a text is not a whole hex number; otherwise texts are read as GetHexValue does.
    BOOL Compose(DWORD offset, DWORD* value, bool strict = false) const;
    // TRUE when the row's register composes to a value other than its cache word (read-only
    // and derived rows never).
    bool IsPending(const ApplyReg& reg) const;
    // The row's register: composed, compared, written and read back into the cache.
    BOOL WriteRegister(const ApplyReg& reg);
    BOOL WriteRegisters();
    BOOL IsModified() const;
    void SetExtras(ApplyExtras* extras) { m_extras = extras; }

    // A click on a paired check rewrites its bit in the edit; leaving the edit sets the check.
    BOOL OnPairCheckClicked(UINT checkId);
    BOOL OnPairEditKillFocus(UINT editId);
    // A value an editor handed back goes into the edit in its format ("%08lX" for a whole
    // register).
    void SetEditValue(UINT editId, DWORD value);

    // The flows of the buttons; TRUE: OK and Cancel close, Apply and Refresh redisplay.
    BOOL Ok();
    BOOL Apply();
    BOOL Cancel();
    BOOL Refresh();

private:
    bool Written(const ApplyReg& reg) const;
    // The registers of one write pass: each offset once, in row order, WriteFirst applied.
    std::vector<const ApplyReg*> PassOrder() const;
    BOOL WriteWord(DWORD offset, DWORD value);

    const ApplyDesc& m_desc;
    const DeviceLink& m_link;
    DialogPort& m_port;
    RegisterCache m_cache;
    ApplyExtras* m_extras = nullptr;
};

} // namespace regwin
