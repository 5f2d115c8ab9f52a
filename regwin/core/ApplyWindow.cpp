#include "ApplyWindow.h"

#include "AppTypes.h"

namespace regwin {

const char* const kModifiedQuestion =
    "Register values have been changed.\n\nDo you want to update the VEK chip?";
const char* const kCancelWriteFailMessage = "Error: Unable to write to VEK chip registers!";

ApplyWindow::ApplyWindow(const ApplyDesc& desc, const DeviceLink& link, DialogPort& port)
    : m_desc(desc), m_link(link), m_port(port), m_cache(desc.blocks, desc.blockCount, desc.space) {}

const ApplyReg* ApplyWindow::Find(UINT editId) const {
    for (int i = 0; i < m_desc.regCount; ++i)
        if (m_desc.regs[i].edit == editId) return &m_desc.regs[i];
    return nullptr;
}

void ApplyWindow::LimitEdits() {
    for (int i = 0; i < m_desc.regCount; ++i)
        m_port.LimitText(m_desc.regs[i].edit, 8);
}

void ApplyWindow::ShowRegisters() {
    for (int i = 0; i < m_desc.regCount; ++i)
        m_port.SetText(m_desc.regs[i].edit, FormatHex(m_cache.Value(m_desc.regs[i].offset), 8));
}

DWORD ApplyWindow::GetHexValue(UINT editId) const {
    DWORD v = 0;
    HexPrefixValue(m_port.GetText(editId), &v);
    return v;
}

BOOL ApplyWindow::IsHexValid(UINT editId) {
    if (IsHexText(m_port.GetText(editId))) return TRUE;
    m_port.Focus(editId, false);
    return FALSE;
}

BOOL ApplyWindow::ValidateHexFields() {
    int count = m_desc.validateOrder ? m_desc.validateCount : m_desc.regCount;
    for (int i = 0; i < count; ++i) {
        if (!IsHexValid(m_desc.validateOrder ? m_desc.validateOrder[i] : m_desc.regs[i].edit)) {
            m_port.Message(kNonHexMessage, kMbOk);
            return FALSE;
        }
    }
    return TRUE;
}

bool ApplyWindow::IsPending(const ApplyReg& reg) const {
    if (reg.flags & RE_READ_ONLY) return false;
    DWORD* word = const_cast<RegisterCache&>(m_cache).Word(reg.offset);
    return word && GetHexValue(reg.edit) != *word;
}

BOOL ApplyWindow::WriteRegister(const ApplyReg& reg) {
    if (!IsPending(reg)) return TRUE;
    DWORD* word = m_cache.Word(reg.offset);
    DWORD value = GetHexValue(reg.edit);
    CDeviceAccess* access = m_link.Access();
    if (!access) return FALSE;
    if (m_desc.space == RegSpace::Cpu) {
        // No read-back: the cache takes the value once the write succeeded.
        if (access->CpuRegisterWrite(BYTE(reg.offset), value) != TRUE) return FALSE;
        *word = value;
        return TRUE;
    }
    if (access->RegisterWrite(m_link.Handle(), reg.offset, value) != TRUE) return FALSE;
    DWORD back = 0;
    if (access->RegisterRead(m_link.Handle(), reg.offset, &back) != TRUE) return FALSE;
    *word = back;
    return TRUE;
}

BOOL ApplyWindow::WriteRegisters() {
    bool confirmed = !m_desc.confirmQuestion;
    bool ok = true;
    for (int i = 0; i < m_desc.regCount && ok; ++i) {
        const ApplyReg& r = m_desc.regs[i];
        if (!confirmed && IsPending(r)) {
            if (m_port.Message(m_desc.confirmQuestion, kMbYesNo | kMbIconStop) != kIdYes)
                return TRUE;
            confirmed = true;
        }
        ok = WriteRegister(r);
    }
    if (ok && m_extras) ok = m_extras->Write();
    if (ok) return TRUE;
    if (m_desc.writeFailMessage) m_port.Message(m_desc.writeFailMessage, kMbOk);
    return FALSE;
}

BOOL ApplyWindow::IsModified() const {
    for (int i = 0; i < m_desc.regCount; ++i) {
        const ApplyReg& r = m_desc.regs[i];
        DWORD v = 0;
        if (!HexTextToValue(m_port.GetText(r.edit), 16, &v) || v != m_cache.Value(r.offset))
            return TRUE;
    }
    return m_extras && m_extras->IsModified();
}

BOOL ApplyWindow::OnPairCheckClicked(UINT checkId) {
    for (int i = 0; i < m_desc.pairCount; ++i) {
        const CheckPair& p = m_desc.pairs[i];
        if (p.check != checkId) continue;
        DWORD v = GetHexValue(p.edit);
        if (m_port.GetCheck(checkId))
            v |= 1u << p.bit;
        else
            v &= ~(1u << p.bit);
        SetEditValue(p.edit, v);
        return TRUE;
    }
    return FALSE;
}

BOOL ApplyWindow::OnPairEditKillFocus(UINT editId) {
    BOOL any = FALSE;
    for (int i = 0; i < m_desc.pairCount; ++i) {
        const CheckPair& p = m_desc.pairs[i];
        if (p.edit != editId) continue;
        m_port.SetCheck(p.check, (GetHexValue(editId) >> p.bit) & 1);
        any = TRUE;
    }
    return any;
}

void ApplyWindow::SetEditValue(UINT editId, DWORD value) {
    m_port.SetText(editId, FormatHex(value, 8));
}

BOOL ApplyWindow::Ok() {
    if (!ValidateHexFields()) return FALSE;
    if (!WriteRegisters()) {
        if (m_desc.okWriteFailMessage) m_port.Message(m_desc.okWriteFailMessage, kMbOk);
        return FALSE;
    }
    return TRUE;
}

BOOL ApplyWindow::Apply() {
    if (!ValidateHexFields()) return FALSE;
    if (!WriteRegisters()) {
        if (m_desc.applyWriteFailMessage) m_port.Message(m_desc.applyWriteFailMessage, kMbOk);
        return FALSE;
    }
    return TRUE;
}

BOOL ApplyWindow::Cancel() {
    if (!IsModified()) return TRUE;
    int answer = m_port.Message(kModifiedQuestion, kMbYesNoCancel | kMbIconQuestion);
    if (answer == kIdCancel) return FALSE;
    if (answer == kIdYes) {
        if (!ValidateHexFields()) return FALSE;
        if (!WriteRegisters()) {
            m_port.Message(kCancelWriteFailMessage, kMbOk);
            return FALSE;
        }
    }
    return TRUE;
}

BOOL ApplyWindow::Refresh() {
    if (ReadRegisters()) return TRUE;
    if (m_desc.refreshReadFailMessage) m_port.Message(m_desc.refreshReadFailMessage, kMbOk);
    return FALSE;
}

} // namespace regwin
