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
        m_port.LimitText(m_desc.regs[i].edit, m_desc.regs[i].Limit());
}

DWORD ApplyWindow::FieldValue(const ApplyReg& row) const {
    if (row.flags & AR_DERIVED) return m_desc.derive ? m_desc.derive(*this, row) : 0;
    return (m_cache.Value(row.offset) >> row.lsb) & row.FieldMask();
}

void ApplyWindow::ShowRegisters() {
    for (int i = 0; i < m_desc.regCount; ++i) {
        const ApplyReg& r = m_desc.regs[i];
        m_port.SetText(r.edit, FormatHex(FieldValue(r), r.digits));
    }
}

void ApplyWindow::ShowChecks() {
    for (int i = 0; i < m_desc.pairCount; ++i) {
        const CheckPair& p = m_desc.pairs[i];
        const ApplyReg* row = Find(p.edit);
        m_port.SetCheck(p.check, row ? (FieldValue(*row) >> p.bit) & 1 : FALSE);
    }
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

bool ApplyWindow::Written(const ApplyReg& reg) const {
    return !(reg.flags & (RE_READ_ONLY | AR_DERIVED)) &&
           const_cast<RegisterCache&>(m_cache).Word(reg.offset);
}

BOOL ApplyWindow::Compose(DWORD offset, DWORD* value, bool strict) const {
    DWORD v = m_cache.Value(offset);
    for (int i = 0; i < m_desc.regCount; ++i) {
        const ApplyReg& r = m_desc.regs[i];
        if (r.offset != offset || (r.flags & (RE_READ_ONLY | AR_DERIVED))) continue;
        DWORD field = 0;
        if (strict) {
            if (!HexTextToValue(m_port.GetText(r.edit), 16, &field)) return FALSE;
        } else {
            field = GetHexValue(r.edit);
        }
        v = (v & ~r.Mask()) | ((field & r.FieldMask()) << r.lsb);
    }
    *value = v;
    return TRUE;
}

bool ApplyWindow::IsPending(const ApplyReg& reg) const {
    if (!Written(reg)) return false;
    DWORD v = 0;
    Compose(reg.offset, &v);
    return v != m_cache.Value(reg.offset);
}

BOOL ApplyWindow::WriteWord(DWORD offset, DWORD value) {
    DWORD* word = m_cache.Word(offset);
    CDeviceAccess* access = m_link.Access();
    if (!access || !word) return FALSE;
    if (m_desc.space == RegSpace::Cpu) {
        // No read-back: the cache takes the value once the write succeeded.
        if (access->CpuRegisterWrite(BYTE(offset), value) != TRUE) return FALSE;
        *word = value;
        return TRUE;
    }
    DWORD wire = m_desc.wire.Wire(offset, value);
    DWORD back = 0;
    if (m_desc.space == RegSpace::Config) {
        if (access->PciConfigWrite(m_link.Bus(), m_link.Slot(), offset, &wire) != TRUE ||
            access->PciConfigRead(m_link.Bus(), m_link.Slot(), offset, &back) != TRUE)
            return FALSE;
    } else if (access->RegisterWrite(m_link.Handle(), offset, wire) != TRUE ||
               access->RegisterRead(m_link.Handle(), offset, &back) != TRUE) {
        return FALSE;
    }
    *word = back;
    return TRUE;
}

BOOL ApplyWindow::WriteRegister(const ApplyReg& reg) {
    if (!IsPending(reg)) return TRUE;
    DWORD value = 0;
    Compose(reg.offset, &value);
    return WriteWord(reg.offset, value);
}

std::vector<const ApplyReg*> ApplyWindow::PassOrder() const {
    std::vector<const ApplyReg*> order;
    auto at = [&order](DWORD offset) {
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i]->offset == offset) return int(i);
        return -1;
    };
    for (int i = 0; i < m_desc.regCount; ++i)
        if (Written(m_desc.regs[i]) && at(m_desc.regs[i].offset) < 0)
            order.push_back(&m_desc.regs[i]);
    if (const WriteFirst* w = m_desc.writeFirst) {
        int first = at(w->first), then = at(w->then);
        if (first > then && then >= 0) {
            const ApplyReg* moved = order[size_t(first)];
            order.erase(order.begin() + first);
            order.insert(order.begin() + then, moved);
        }
    }
    return order;
}

BOOL ApplyWindow::WriteRegisters() {
    bool confirmed = !m_desc.confirmQuestion;
    bool ok = true;
    for (const ApplyReg* r : PassOrder()) {
        if (!confirmed && IsPending(*r)) {
            if (m_port.Message(m_desc.confirmQuestion, kMbYesNo | kMbIconStop) != kIdYes)
                return TRUE;
            confirmed = true;
        }
        if (!(ok = WriteRegister(*r))) break;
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
        if (r.flags & AR_DERIVED) {
            if (!HexTextToValue(m_port.GetText(r.edit), 16, &v) || v != FieldValue(r)) return TRUE;
        } else if (Written(r) && (!Compose(r.offset, &v, true) || v != m_cache.Value(r.offset))) {
            return TRUE;
        }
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
        if (p.edit != editId || p.clickOnly) continue;
        m_port.SetCheck(p.check, (GetHexValue(editId) >> p.bit) & 1);
        any = TRUE;
    }
    return any;
}

void ApplyWindow::SetEditValue(UINT editId, DWORD value) {
    const ApplyReg* row = Find(editId);
    m_port.SetText(editId, FormatHex(value, row ? row->digits : 8));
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
