#include "ImmediateWindow.h"

#include <cstdio>

#include "AppTypes.h"

namespace regwin {

DWORD DoorbellWriteValue(bool clearingSide, DWORD cached, DWORD entry) {
    return clearingSide ? cached & ~entry : entry;
}

ImmediateWindow::ImmediateWindow(const ImmediateDesc& desc, const DeviceLink& link,
                                 DialogPort& port)
    : m_desc(desc), m_link(link), m_port(port),
      m_cache(desc.blocks, desc.blockCount, desc.configSpace) {}

const RegEdit* ImmediateWindow::Find(UINT editId) const {
    for (int i = 0; i < m_desc.regCount; ++i)
        if (m_desc.regs[i].edit == editId) return &m_desc.regs[i];
    return nullptr;
}

void ImmediateWindow::LimitEdits() {
    for (int i = 0; i < m_desc.regCount; ++i)
        if (!(m_desc.regs[i].flags & RE_NO_LIMIT))
            m_port.LimitText(m_desc.regs[i].edit, m_desc.regs[i].Limit());
}

void ImmediateWindow::ShowOffsetLabels() {
    bool pci = false;
    switch (m_desc.labels) {
    case LabelRule::PciWhenModePci: pci = m_link.Mode() == MODE_PCI; break;
    case LabelRule::SerialWhenModeSerial: pci = m_link.Mode() != MODE_SERIAL; break;
    case LabelRule::PciWhenPciAccess: pci = m_link.IsPciAccess(); break;
    }
    for (int i = 0; i < m_desc.regCount; ++i) {
        const RegEdit& r = m_desc.regs[i];
        if (r.label) m_port.SetText(r.label, pci ? r.pciLabel : r.serialLabel);
    }
}

CString ImmediateWindow::FieldText(const RegEdit& r) const {
    DWORD field = (m_cache.Value(r.offset) & r.ShowMask()) >> r.ShowShift();
    return FormatHex(field, r.ShownDigits());
}

void ImmediateWindow::ShowRegisters() {
    for (int i = 0; i < m_desc.regCount; ++i)
        m_port.SetText(m_desc.regs[i].edit, FieldText(m_desc.regs[i]));
}

BOOL ImmediateWindow::GetHexValue(UINT editId, DWORD* value) const {
    return HexPrefixValue(m_port.GetText(editId), value);
}

BOOL ImmediateWindow::IsHexValid(UINT editId) {
    if (IsHexText(m_port.GetText(editId))) return TRUE;
    m_port.Focus(editId, false);
    return FALSE;
}

BOOL ImmediateWindow::ValidateHexFields() {
    for (int i = 0; i < m_desc.validateCount; ++i) {
        if (!IsHexValid(m_desc.validateOrder[i])) {
            m_port.Message(kNonHexMessage, kMbOk);
            return FALSE;
        }
    }
    return TRUE;
}

void ImmediateWindow::OnKillFocus(UINT editId) {
    const RegEdit* r = Find(editId);
    if (IsFocusOutside() && !(r && (r->flags & RE_WRITE_WHEN_OUTSIDE))) return;
    WriteRegister(editId);
}

void ImmediateWindow::WriteRegister(UINT editId) {
    DWORD field = 0;
    if (m_desc.wholeHexWrites ? !WholeHexValue(m_port.GetText(editId), &field)
                              : !GetHexValue(editId, &field))
        return;
    WriteField(editId, field);
}

BOOL ImmediateWindow::WriteField(UINT editId, DWORD field) {
    const RegEdit* r = Find(editId);
    if (!r || (r->flags & RE_READ_ONLY)) return FALSE;
    DWORD* word = m_cache.Word(r->offset);
    if (!word) return FALSE;
    DWORD entered = (*word & ~r->Mask()) | ((field << r->lsb) & r->Mask());
    DWORD value = entered;
    if ((r->flags & RE_IO_CLEARS_BIT1) && (value & 1)) value &= ~2u;
    auto show = [&](DWORD v) {
        m_port.SetText(editId, FormatHex((v & r->ShowMask()) >> r->ShowShift(), r->ShownDigits()));
    };
    // Bits the chip takes only from the serial link: nothing written, the edit as cached.
    if (r->serialOnly && m_link.Mode() != MODE_SERIAL && ((value ^ *word) & r->serialOnly)) {
        show(*word);
        return FALSE;
    }
    if (m_desc.compareBeforeWrite && value == *word) {
        if (value != entered) show(value);
        return FALSE;
    }
    bool serial = m_link.Mode() == MODE_SERIAL;
    bool clearing = ((r->flags & RE_CLEARS_FROM_PCI) && !serial) ||
                    ((r->flags & RE_CLEARS_FROM_LOCAL) && serial);
    if (WriteValue(r->offset, DoorbellWriteValue(clearing, *word, value))) {
        // A doorbell cleared from this side now holds what the user left set.
        *word = clearing ? *word & value : value;
        if (value != entered) show(value);
        return TRUE;
    }
    const char* message = r->failMessage ? r->failMessage : m_desc.writeFailMessage;
    if (message && !(r->flags & RE_NO_MESSAGE)) {
        char text[160];
        if (m_desc.failMessageNamesOffset)
            std::snprintf(text, sizeof text, message, unsigned(r->offset));
        else
            std::snprintf(text, sizeof text, "%s", message);
        m_port.Message(text, kMbOk);
    }
    if (m_desc.restoreOnFail) show(*word);
    return FALSE;
}

BOOL ImmediateWindow::WriteValue(DWORD offset, DWORD value) {
    CDeviceAccess* access = m_link.Access();
    if (!access) return FALSE;
    if (m_desc.configSpace) {
        DWORD wire = m_desc.wire.Wire(offset, value);
        return access->PciConfigWrite(m_link.Bus(), m_link.Slot(), offset, &wire) == TRUE;
    }
    return access->RegisterWrite(m_link.Handle(), offset, value) == TRUE;
}

ImmediateWindow::EnterTarget ImmediateWindow::ClassifyEnter(UINT focusId) const {
    if (focusId == UINT(kIdOk)) return EnterTarget::OkButton;
    const RegEdit* r = Find(focusId);
    if (r && !(r->flags & RE_READ_ONLY)) return EnterTarget::RegisterEdit;
    return EnterTarget::Other;
}

BOOL ImmediateWindow::EnterOnEdit(UINT editId) {
    if (IsHexValid(editId)) return TRUE;
    m_port.Message(kNonHexMessage, kMbOk);
    m_port.Focus(editId, true);
    return FALSE;
}

BOOL ImmediateWindow::Refresh() {
    if (!ValidateHexFields()) return FALSE;
    return ReadRegisters();
}

BOOL ImmediateWindow::Ok() {
    if (!ValidateHexFields()) return FALSE;
    if (!ReadRegisters()) {
        if (m_desc.okReadFailMessage) m_port.Message(m_desc.okReadFailMessage, kMbOk);
        return FALSE;
    }
    return TRUE;
}

} // namespace regwin
