#include "PciConfigWindow.h"

namespace regwin {

const char* const kEditorWriteFailMessage = "PCI Configuration Register Write Failed";

PciConfigWindow::PciConfigWindow(const PciConfigDesc& desc, const DeviceLink& link,
                                 DialogPort& port)
    : m_desc(desc), m_port(port), m_regs(desc.regs, link, port), m_bars(desc.bars, desc.barCount) {}

void PciConfigWindow::DecodeBars() {
    DWORD bars[6];
    for (int i = 0; i < 6; ++i)
        bars[i] = m_regs.Value(0x10 + 4 * DWORD(i));
    m_bars.Decode(bars);
    m_bBist = (m_regs.Value(0x0C) >> 30) & 1;
    m_bAddressDecode = m_regs.Value(0x30) & 1;
}

void PciConfigWindow::Show() {
    m_bars.Show(m_port);
    m_port.SetCheck(m_desc.bistCheck, m_bBist);
    m_port.SetCheck(m_desc.addressDecodeCheck, m_bAddressDecode);
    m_regs.LimitEdits();
    m_regs.ShowOffsetLabels();
    m_regs.ShowRegisters();
}

BOOL PciConfigWindow::WriteConfigRegister(DWORD value, UINT offset) {
    if (m_regs.WriteValue(offset, value)) {
        if (DWORD* w = m_regs.Word(offset)) *w = value;
        return TRUE;
    }
    if (m_desc.regs.writeFailMessage) m_port.Message(m_desc.regs.writeFailMessage, kMbOk);
    return FALSE;
}

BOOL PciConfigWindow::ClickMark(UINT id) {
    return m_bars.Click(m_port, id);
}

BOOL PciConfigWindow::ClickBist() {
    if (!m_desc.bistToggles) {
        m_port.SetCheck(m_desc.bistCheck, m_bBist);
        return FALSE;
    }
    m_bBist = !m_bBist;
    DWORD b = 0;
    if (!WholeHexValue(m_port.GetText(m_desc.bistEdit), &b)) return FALSE;
    DWORD byte = (b & 0xBF) | (m_bBist ? 0x40 : 0);
    WriteConfigRegister((m_regs.Value(0x0C) & 0x00FFFFFF) | ((byte & 0xFF) << 24), 0x0C);
    return TRUE;
}

BOOL PciConfigWindow::ClickAddressDecode() {
    m_bAddressDecode = !m_bAddressDecode;
    DWORD rom = 0;
    if (!WholeHexValue(m_port.GetText(m_desc.expansionRomEdit), &rom)) {
        m_port.Message(kNonHexMessage, kMbOk);
        return FALSE;
    }
    WriteConfigRegister((m_regs.Value(0x30) & 0xFFFFFFFE) | (m_bAddressDecode ? 1 : 0), 0x30);
    return TRUE;
}

BOOL PciConfigWindow::WriteEditorValue(UINT editId, DWORD value, int digits, DWORD offset,
                                       DWORD mask, int shift, bool restoreOnFail) {
    m_port.SetText(editId, FormatHex(value, digits));
    const DWORD old = m_regs.Value(offset);
    const DWORD merged = (old & ~mask) | ((value << shift) & mask);
    if (m_regs.WriteValue(offset, merged)) {
        if (DWORD* w = m_regs.Word(offset)) *w = merged;
        return TRUE;
    }
    m_port.Message(kEditorWriteFailMessage, kMbOk);
    const RegEdit* r = m_regs.Find(editId);
    if (restoreOnFail && r)
        m_port.SetText(editId, FormatHex((old & r->ShowMask()) >> r->ShowShift(), digits));
    return FALSE;
}

void PciConfigWindow::WriteThroughField(UINT editId, DWORD value) {
    const RegEdit* r = m_regs.Find(editId);
    if (!r) return;
    m_port.SetText(editId, FormatHex(value, r->ShownDigits()));
    m_regs.WriteRegister(editId);
}

} // namespace regwin
