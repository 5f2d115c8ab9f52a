// The immediate-write register window without its window: a register is written as soon as
// its edit is left with a changed value. The window class owns one and forwards to it.
#pragma once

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

    int Digits() const { return (width + 3) / 4; }
    DWORD Mask() const { return width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1) << lsb; }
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
    bool compareBeforeWrite;       // FALSE: every kill focus writes
    const char* writeFailMessage;  // kill-focus write failure, null = none
    const char* okReadFailMessage; // OK's read failure, null = none
};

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
