// The immediate-write register window without its window: a register is written as soon as
// its edit is left with a changed value. The window class owns one and forwards to it.
#pragma once

#include "ConfigSpace.h"
#include "RegCore.h"

namespace regwin {

// One register edit: the whole register, or a field of it (lsb, width) in its own edit.
struct RegEdit {
    UINT edit;
    UINT label;      // offset static, 0 = none
    uint16_t offset; // register offset in the PCI view
    const char* pciLabel;
    const char* serialLabel;
    uint8_t lsb = 0;
    uint8_t width = 32;
    uint8_t flags = 0;
    DWORD serialOnly = 0;              // bits an entry may change only over the serial link
    const char* failMessage = nullptr; // write failure, null = the window's message
    // What the edit shows when it differs from the merged field: the bits (from showLsb up),
    // the fewest digits ("%04lX" = 4) and the characters it takes; 0 = as the field.
    uint8_t showWidth = 0;
    uint8_t showDigits = 0;
    uint8_t limit = 0;
    uint8_t showLsb = 0;

    int Digits() const { return (width + 3) / 4; }
    DWORD Mask() const { return width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1) << lsb; }
    DWORD ShowMask() const {
        if (!showWidth) return Mask();
        return showWidth >= 32 ? 0xFFFFFFFFu : ((1u << showWidth) - 1) << showLsb;
    }
    int ShowShift() const { return showWidth ? showLsb : lsb; }
    int ShownDigits() const { return showDigits ? showDigits : Digits(); }
    int Limit() const { return limit ? limit : Digits(); }
};

// Which offset labels a window shows.
enum class LabelRule : uint8_t {
    PciWhenModePci,       // PCI labels in MODE_PCI, serial labels otherwise
    SerialWhenModeSerial, // serial labels in MODE_SERIAL, PCI labels otherwise
    PciWhenPciAccess,     // PCI labels while the access object is the PCI-mode one
};

struct ImmediateDesc {
    int type; // window type, for WindowClosed
    const ReadBlock* blocks;
    int blockCount;
    const RegEdit* regs;
    int regCount;
    const UINT* validateOrder; // edit ids, in the order the window tests them
    int validateCount;
    LabelRule labels;
    bool compareBeforeWrite;             // FALSE: every kill focus writes
    const char* writeFailMessage;        // kill-focus write failure, null = none
    const char* okReadFailMessage;       // OK's read failure, null = none
    bool failMessageNamesOffset = false; // writeFailMessage formats the offset ("%08X")
    // Configuration space: the one block from 00h is read with PciConfigReadAll and written
    // with PciConfigWrite at the device's bus and slot, through the wire rules.
    bool configSpace = false;
    WireRules wire = {};
    bool wholeHexWrites = false; // the kill-focus writer takes only a whole hex text
    bool restoreOnFail = true;   // a failed kill-focus write shows the cached field again
};

// The value a doorbell write sends from the side that clears its bits with a 1: 1s only where
// the entry turned a cached 1 into 0. Other registers and sides send the entry.
DWORD DoorbellWriteValue(bool clearingSide, DWORD cached, DWORD entry);

class ImmediateWindow {
public:
    ImmediateWindow(const ImmediateDesc& desc, const DeviceLink& link, DialogPort& port);

    const ImmediateDesc& Desc() const { return m_desc; }
    const RegEdit* Find(UINT editId) const;
    DWORD* Word(DWORD offset) { return m_cache.Word(offset); }
    DWORD Value(DWORD offset) const { return m_cache.Value(offset); }
    const DeviceLink& Link() const { return m_link; }
    DialogPort& Port() { return m_port; }

    BOOL ReadRegisters() { return m_cache.Read(m_link); }
    void LimitEdits();
    void ShowOffsetLabels();
    // Every register edit from the cache.
    void ShowRegisters();

    BOOL GetHexValue(UINT editId, DWORD* value) const;
    BOOL IsHexValid(UINT editId);
    BOOL ValidateHexFields();
    BOOL IsFocusOutside() const { return !m_port.HasFocus(); }

    // Kill focus of a register edit: skipped while the focus is outside the program.
    void OnKillFocus(UINT editId);
    // The kill-focus writer: compare, write, update the cache or restore the edit.
    void WriteRegister(UINT editId);
    // Writes a new value of the edit's field (the whole register for a full edit) with the
    // row's policy; the cache takes it only when the write succeeds, a failure shows the
    // row's message. FALSE when nothing was written or the write failed.
    BOOL WriteField(UINT editId, DWORD field);
    // RegisterWrite of the current device; FALSE without one.
    BOOL WriteValue(DWORD offset, DWORD value);
    // The edit's field from the cache, in its display format.
    CString FieldText(const RegEdit& r) const;

    enum class EnterTarget { OkButton, RegisterEdit, Other };
    EnterTarget ClassifyEnter(UINT focusId) const;
    // Enter on a register edit: TRUE when its text is hex; otherwise the non-hex message and
    // the edit focused with its text selected.
    BOOL EnterOnEdit(UINT editId);

    // Refresh's steps before the redisplay: validate, then read. TRUE: redisplay.
    BOOL Refresh();
    // OK's steps: validate, read (the window's message on failure). TRUE: close.
    BOOL Ok();

private:
    const ImmediateDesc& m_desc;
    const DeviceLink& m_link;
    DialogPort& m_port;
    RegisterCache m_cache;
};

} // namespace regwin
