#include "EepromEditor.h"

#include <cctype>
#include <cstring>

namespace eeprom {

const char* EepromTypeText(int chip, int eepromType) {
    if (chip == kEepromChip7420) {
        if (eepromType == 0) return "NS93CS46";
        if (eepromType == 1) return "NS93CS56";
    } else {
        if (eepromType == 1) return "NS93CS56";
        if (eepromType == 2) return "NS93CS66";
    }
    return "<Unsupported>";
}

EepromEditor::EepromEditor(const EepromEditorDesc& desc, const EepromLink& link,
                           regwin::DialogPort& port)
    : m_desc(desc), m_link(link), m_port(port) {}

const EepromField* EepromEditor::Field(UINT edit) const {
    for (int i = 0; i < m_desc.fieldCount; ++i)
        if (m_desc.fields[i].edit == edit) return &m_desc.fields[i];
    return nullptr;
}

uint32_t EepromEditor::Value(int offset) const {
    uint32_t v;
    EepromBytesToValues(m_working + offset, &v, 1);
    return v;
}

void EepromEditor::SetValue(int offset, uint32_t v) {
    EepromValuesToBytes(&v, m_working + offset, 1);
}

void EepromEditor::LimitEdits() {
    for (int i = 0; i < m_desc.fieldCount; ++i)
        m_port.LimitText(m_desc.fields[i].edit, m_desc.fields[i].width);
}

void EepromEditor::ZeroImage() {
    std::memset(m_device, 0, sizeof m_device);
}

bool EepromEditor::ReadDevice() {
    CDeviceAccess* access = m_link.Access();
    if (!access || m_link.Mode() == kEepromModeNone) return false;
    uint8_t buffer[kEepromMaxSize] = {};
    if (!access->SerialEepromRead(m_link.Handle(), m_link.EepromType(), buffer, Size()))
        return false;
    std::memcpy(m_device, buffer, Size());
    return true;
}

void EepromEditor::ShowValues() {
    std::memcpy(m_working, m_device, Size());
    ApplyEepromStep(m_desc.chip, m_link.Mode(), EepromStep::AfterDeviceRead, m_working, Size());
    ShowWorking();
}

void EepromEditor::ShowWorking() {
    for (int i = 0; i < m_desc.fieldCount; ++i) {
        const EepromField& f = m_desc.fields[i];
        uint32_t v = Value(f.offset);
        if (f.part == FieldPart::HiHalf) v >>= 16;
        if (f.part != FieldPart::Value) v &= 0xFFFF;
        m_port.SetText(f.edit, regwin::FormatHex(v, f.width));
    }
}

void EepromEditor::CollectValues() {
    // Every value an edit shows is built from its edits alone: bits no edit shows are 0.
    for (int i = 0; i < m_desc.fieldCount; ++i)
        SetValue(m_desc.fields[i].offset, 0);
    for (int i = 0; i < m_desc.fieldCount; ++i) {
        const EepromField& f = m_desc.fields[i];
        DWORD v = 0;
        regwin::HexPrefixValue(m_port.GetText(f.edit), &v);
        uint32_t bits = v;
        if (f.part == FieldPart::HiHalf) bits = (v & 0xFFFF) << 16;
        if (f.part == FieldPart::LoHalf) bits = v & 0xFFFF;
        SetValue(f.offset, Value(f.offset) | bits);
    }
    ApplyEepromStep(m_desc.chip, m_link.Mode(), EepromStep::Collect, m_working, Size());
}

bool EepromEditor::IsHexValid(UINT edit) {
    CString text = m_port.GetText(edit);
    if (text.GetLength() == 0) return false;
    for (const char* p = text; *p; ++p)
        if (!std::isxdigit(static_cast<unsigned char>(*p))) {
            m_port.Focus(edit, false);
            return false;
        }
    return true;
}

bool EepromEditor::ValidateHexFields() {
    for (int i = 0; i < m_desc.orderCount; ++i)
        if (!IsHexValid(m_desc.order[i])) {
            m_port.Message(regwin::kNonHexMessage, regwin::kMbOk);
            return false;
        }
    return true;
}

bool EepromEditor::WriteEeprom() {
    if (!ValidateHexFields()) return false;
    CollectValues();
    CDeviceAccess* access = m_link.Access();
    if (!access || m_link.Mode() == kEepromModeNone) return false;
    // The words are exchanged in a buffer of their own: the working image stays as collected.
    uint8_t out[kEepromMaxSize];
    std::memcpy(out, m_working, Size());
    ApplyEepromStep(m_desc.chip, m_link.Mode(), EepromStep::BeforeDeviceWrite, out, Size());
    if (!access->SerialEepromWrite(m_link.Handle(), m_link.EepromType(), out, Size())) return false;
    std::memcpy(m_device, out, Size());
    return true;
}

void EepromEditor::ShowOffsetLabels(bool eepromOffsets) {
    for (int i = 0; i < m_desc.fieldCount; ++i) {
        const EepromField& f = m_desc.fields[i];
        if (f.offsetStatic)
            m_port.SetText(f.offsetStatic, eepromOffsets ? f.eepromText : f.mappingText);
    }
}

bool EepromEditor::LoadFile(const std::string& path) {
    uint8_t file[kEepromMaxSize] = {};
    EepromLoadResult r = LoadEepromFile(path.c_str(), m_desc.chip, file);
    if (r == EepromLoadResult::Failed) {
        m_port.Message(EepromReadError(path).c_str(), regwin::kMbOk);
        return false;
    }
    if (r == EepromLoadResult::OkWithoutClock) m_port.Message(kIop730NoClockMessage, regwin::kMbOk);
    EepromFileToBuffers(m_desc.chip, m_link.Mode(), file, m_device, m_working);
    ShowWorking();
    return true;
}

bool EepromEditor::SaveAs(const std::string& chosenPath, int filterIndex) {
    const std::string path = EepromSavePath(chosenPath, filterIndex);
    // Checked as for a write: an empty or non-hex edit never goes into the file.
    if (!ValidateHexFields()) return false;
    CollectValues();
    uint8_t out[kEepromMaxSize];
    std::memcpy(out, m_working, Size());
    ApplyEepromStep(m_desc.chip, m_link.Mode(), EepromStep::SaveAs, out, Size());
    if (!SaveEepromFile(path.c_str(), out, Size())) {
        m_port.Message(kEepromSaveError, regwin::kMbOk);
        return false;
    }
    return true;
}

} // namespace eeprom
