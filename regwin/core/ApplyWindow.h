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
    BOOL WriteRegister(const ApplyReg& reg);
    BOOL WriteRegisters();
    BOOL IsModified() const;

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
};

} // namespace regwin
