// The apply-style register window without its window: edits stay pending until OK, Apply or
// the Yes answer on Cancel, which write every changed register and read it back.
#pragma once

#include "RegCore.h"

namespace regwin {

struct ApplyReg {
    UINT edit;
    uint16_t offset;
    uint8_t flags = 0; // RE_READ_ONLY of ImmediateWindow.h: shown, never typed into
};

// A check that mirrors one bit of a register edit.
struct CheckPair {
    UINT check;
    UINT edit;
    uint8_t bit;
};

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
    // Cpu: offsets are CPU register indexes, written without read-back.
    RegSpace space = RegSpace::Local;
    // Asked (Yes/No, stop icon) at the first change of each write pass; any answer but Yes
    // ends the pass with nothing written. Null = no question.
    const char* confirmQuestion = nullptr;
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
    // Every register edit from the cache ("%08X").
    void ShowRegisters();

    // The edit's text as hex; a text without a leading hex digit gives 0.
    DWORD GetHexValue(UINT editId) const;
    BOOL IsHexValid(UINT editId);
    BOOL ValidateHexFields();
    // TRUE when the edit holds a value other than its cache word (read-only edits never).
    bool IsPending(const ApplyReg& reg) const;
    BOOL WriteRegister(const ApplyReg& reg);
    BOOL WriteRegisters();
    BOOL IsModified() const;
    void SetExtras(ApplyExtras* extras) { m_extras = extras; }

    // A click on a paired check rewrites its bit in the edit; leaving the edit sets the check.
    BOOL OnPairCheckClicked(UINT checkId);
    BOOL OnPairEditKillFocus(UINT editId);
    // A value an editor handed back goes into the edit as "%08lX".
    void SetEditValue(UINT editId, DWORD value);

    // The flows of the buttons; TRUE: OK and Cancel close, Apply and Refresh redisplay.
    BOOL Ok();
    BOOL Apply();
    BOOL Cancel();
    BOOL Refresh();

private:
    const ApplyDesc& m_desc;
    const DeviceLink& m_link;
    DialogPort& m_port;
    RegisterCache m_cache;
    ApplyExtras* m_extras = nullptr;
};

} // namespace regwin
