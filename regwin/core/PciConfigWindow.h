// The immediate-write PCI configuration window without its window: the configuration header
// as split fields (an ImmediateWindow over configuration space), the base address marks, the
// BIST and Address Decode Enable checks, and the writes of the capability editors' results.
#pragma once

#include "ConfigSpace.h"
#include "ImmediateWindow.h"

namespace regwin {

struct PciConfigDesc {
    ImmediateDesc regs;
    const BarMarkIds* bars; // base addresses 0-5 at 10h-24h
    int barCount;
    UINT bistCheck;          // bit 6 of the BIST byte (bit 30 of 0Ch)
    UINT bistEdit;           // the BIST byte's edit
    bool bistToggles;        // FALSE: an indicator
    UINT addressDecodeCheck; // bit 0 of the expansion ROM register 30h
    UINT expansionRomEdit;
    int closeReason; // WindowClosed reason of OK and Cancel
};

extern const char* const kEditorWriteFailMessage;

class PciConfigWindow {
public:
    PciConfigWindow(const PciConfigDesc& desc, const DeviceLink& link, DialogPort& port);

    const PciConfigDesc& Desc() const { return m_desc; }
    ImmediateWindow& Regs() { return m_regs; }
    const ImmediateWindow& Regs() const { return m_regs; }
    const BarIndicators& Bars() const { return m_bars; }

    BOOL ReadRegisters() { return m_regs.ReadRegisters(); }
    // The marks' states from the cache (BAR radios of a reserved type keep theirs).
    void DecodeBars();
    // Marks, limits, offset labels and every field from the cache.
    void Show();

    // PciConfigWrite of the dword; the window's message when it fails. The cache takes the
    // value only when the write succeeds.
    BOOL WriteConfigRegister(DWORD value, UINT offset);

    // Clicks; TRUE when the window refreshes after it.
    BOOL ClickMark(UINT id);
    BOOL ClickBist();
    BOOL ClickAddressDecode();

    // A value an editor handed back for a field: the field shows it (digits), merged at
    // (mask, shift) into the cached dword and written. A failure shows the editor-path
    // message and, with restoreOnFail, the field as it was. Nothing refreshes.
    BOOL WriteEditorValue(UINT editId, DWORD value, int digits, DWORD offset, DWORD mask, int shift,
                          bool restoreOnFail);
    // The editor's value goes into the field, whose own writer then runs.
    void WriteThroughField(UINT editId, DWORD value);

    BOOL m_bBist = FALSE;
    BOOL m_bAddressDecode = FALSE;

private:
    const PciConfigDesc& m_desc;
    DialogPort& m_port;
    ImmediateWindow m_regs;
    BarIndicators m_bars;
};

} // namespace regwin
