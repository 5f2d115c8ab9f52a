#include "EepromEditor.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace eeprom {

uint32_t BcdToDecimal(uint32_t bcd) {
    uint32_t out = 0, scale = 1;
    for (int i = 0; i < 8; ++i, scale *= 10, bcd >>= 4) {
        if ((bcd & 0xF) > 9) return 0;
        out += (bcd & 0xF) * scale;
    }
    return out;
}

uint32_t DecimalToBcd(uint32_t number) {
    uint32_t out = 0;
    for (int i = 0; i < 8; ++i, number /= 10)
        out |= (number % 10) << (4 * i);
    return out;
}

ClockText ParseClockText(const char* text, uint32_t* kHz) {
    *kHz = 0;
    if (!text || !*text) return ClockText::Invalid;
    uint64_t whole = 0, fraction = 0;
    int fractionDigits = -1; // -1: no "." yet
    for (const char* p = text; *p; ++p) {
        if (*p == '.') {
            if (fractionDigits >= 0) return ClockText::Invalid;
            fractionDigits = 0;
        } else if (*p >= '0' && *p <= '9') {
            if (fractionDigits < 0) {
                if (whole < 1000000) whole = whole * 10 + uint64_t(*p - '0');
            } else if (fractionDigits < 3) {
                fraction = fraction * 10 + uint64_t(*p - '0');
                ++fractionDigits;
            }
        } else {
            return ClockText::Invalid;
        }
    }
    for (int d = fractionDigits < 0 ? 0 : fractionDigits; d < 3; ++d)
        fraction *= 10;
    const uint64_t k = whole * 1000 + fraction;
    *kHz = uint32_t(k > 0xFFFFFFFFu ? 0xFFFFFFFFu : k);
    return k >= 1 && k < 100000 ? ClockText::Ok : ClockText::OutOfRange;
}

std::string ClockTextOf(uint32_t kHz) {
    char text[32];
    std::snprintf(text, sizeof text, "%u.%03u", unsigned(kHz / 1000), unsigned(kHz % 1000));
    return text;
}

std::string ClockReadInvalidText(uint32_t value) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "ERROR: The EEPROM value for the IOP730 Clock Frequency\nis invalid (0x%x).  "
                  "The default of 66.666 MHz will be\nused instead.  Please verify the value.",
                  unsigned(value));
    return text;
}

std::string RefreshNote(uint32_t kHz, uint32_t refreshValue) {
    const uint32_t mask = 0x7FFu << 12;
    const uint32_t l = uint32_t(uint64_t(kHz) * 15625 / 1000000);
    const uint32_t m = (refreshValue & mask) >> 12;
    const uint32_t r = (refreshValue & ~mask) | ((l << 12) & mask);
    if (!(m >= l + 30 || (l >= 100 && m <= l - 100))) return "";
    char text[1024];
    std::snprintf(text, sizeof text,
                  "NOTE: \n      The Refresh Interval is calculated as follows:\n\n"
                  "                Refresh Interval = Refresh rate * Clock Frequency\n\n"
                  "      If using SDRAM with a refresh rate of 15.625 us, the interval between\n"
                  "      Refresh cycles is calculated as:\n\n"
                  "                %d = 15.625 us * %s MHz\n\n"
                  "      As a result, the value of 0x%08X is recommended at EEPROM offset 0xB4.\n"
                  "      Please verify the Refresh rate of your SDRAM.",
                  int(l), ClockTextOf(kHz).c_str(), unsigned(r));
    return text;
}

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

bool EepromEditor::WordOrder() const {
    return m_desc.chip == kEepromChip7420 || m_desc.chip == kEepromChip7440;
}

uint16_t EepromEditor::Word(int offset) const {
    return uint16_t(m_working[offset] | m_working[offset + 1] << 8);
}

void EepromEditor::SetWord(int offset, uint16_t w) {
    m_working[offset] = uint8_t(w);
    m_working[offset + 1] = uint8_t(w >> 8);
}

uint32_t EepromEditor::Value(int offset) const {
    if (WordOrder()) return uint32_t(Word(offset)) << 16 | Word(offset + 2);
    uint32_t v;
    EepromBytesToValues(m_working + offset, &v, 1);
    return v;
}

void EepromEditor::SetValue(int offset, uint32_t v) {
    if (WordOrder()) {
        SetWord(offset, uint16_t(v >> 16));
        SetWord(offset + 2, uint16_t(v));
        return;
    }
    EepromValuesToBytes(&v, m_working + offset, 1);
}

uint32_t EepromEditor::FieldValue(const EepromField& f) const {
    switch (f.part) {
    case FieldPart::Value: return Value(f.offset);
    case FieldPart::HiHalf: return Value(f.offset) >> 16;
    case FieldPart::LoHalf: return Value(f.offset) & 0xFFFF;
    case FieldPart::Word: return Word(f.offset);
    case FieldPart::WordHi: return Word(f.offset) >> 8;
    case FieldPart::WordLo: return Word(f.offset) & 0xFF;
    case FieldPart::ClassCode: return uint32_t(Word(f.offset)) << 8 | Word(f.offset + 2) >> 8;
    }
    return 0;
}

void EepromEditor::ClearField(const EepromField& f) {
    switch (f.part) {
    case FieldPart::Word:
    case FieldPart::WordHi:
    case FieldPart::WordLo: SetWord(f.offset, 0); break;
    default: SetValue(f.offset, 0); break;
    }
}

// ORs the field's bits of an edit's value into the image.
void EepromEditor::AddField(const EepromField& f, uint32_t v) {
    switch (f.part) {
    case FieldPart::Value: SetValue(f.offset, Value(f.offset) | v); break;
    case FieldPart::HiHalf: SetValue(f.offset, Value(f.offset) | (v & 0xFFFF) << 16); break;
    case FieldPart::LoHalf: SetValue(f.offset, Value(f.offset) | (v & 0xFFFF)); break;
    case FieldPart::Word: SetWord(f.offset, uint16_t(Word(f.offset) | v)); break;
    case FieldPart::WordHi: SetWord(f.offset, uint16_t(Word(f.offset) | (v & 0xFF) << 8)); break;
    case FieldPart::WordLo: SetWord(f.offset, uint16_t(Word(f.offset) | (v & 0xFF))); break;
    case FieldPart::ClassCode:
        SetWord(f.offset, uint16_t(Word(f.offset) | v >> 8));
        SetWord(f.offset + 2, uint16_t(Word(f.offset + 2) | (v & 0xFF) << 8));
        break;
    }
}

void EepromEditor::LimitEdits() {
    for (int i = 0; i < m_desc.fieldCount; ++i)
        m_port.LimitText(m_desc.fields[i].edit, m_desc.fields[i].width);
    if (m_desc.clockEdit) m_port.LimitText(m_desc.clockEdit, 6);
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

std::string ReadEepromRevisionText(uint8_t revision) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "ERROR: Unable to read EEPROM.\n\nThe PCI Revision ID register informs the "
                  "software of the\n7440 revision.  This should be 0xA for Rev AA and 0xB for Rev "
                  "AB.The current value of the Revision ID is 0x%02X.  If possible, pleaseprogram "
                  "the default value to match the 7440 chip revision.",
                  unsigned(revision));
    return text;
}

std::string EepromEditor::ReadFailureText() const {
    uint8_t revision = 0;
    // Only a PCI device's own answer names the chip: over the serial link the record's bus and
    // slot belong to another device.
    if (m_desc.readFailure != ReadFailure::ByRevision7440 || m_link.Mode() != kEepromModePci ||
        !m_link.RevisionId(&revision))
        return kReadEepromError;
    if (revision == 0x0A) return kReadEepromRevAaError;
    if (revision == 0x0B) return kReadEepromError;
    return ReadEepromRevisionText(revision);
}

bool EepromEditor::ReadEeprom() {
    if (m_link.Mode() != kEepromModeNone && !ReadDevice()) {
        m_port.Message(ReadFailureText().c_str(), regwin::kMbOk);
        return false;
    }
    ShowValues();
    return true;
}

const EepromSubEditorRow* EepromEditor::SubEditorRow(UINT button) const {
    for (int i = 0; i < m_desc.subEditorCount; ++i)
        if (m_desc.subEditors[i].button == button) return &m_desc.subEditors[i];
    return nullptr;
}

bool EepromEditor::SubEditorValue(const EepromSubEditorRow& row, DWORD* value) {
    if (!IsHexValid(row.edit)) {
        m_port.Message(regwin::kNonHexMessage, regwin::kMbOk);
        m_port.Focus(row.edit, false);
        return false;
    }
    *value = 0;
    regwin::HexPrefixValue(m_port.GetText(row.edit), value);
    return true;
}

void EepromEditor::PutSubEditorValue(const EepromSubEditorRow& row, DWORD value) {
    m_port.SetText(row.edit, regwin::FormatHex(value, 8));
}

void EepromEditor::ShowValues() {
    std::memcpy(m_working, m_device, Size());
    ApplyEepromStep(m_desc.chip, m_link.Mode(), EepromStep::AfterDeviceRead, m_working, Size());
    ShowWorking();
}

void EepromEditor::ShowWorking() {
    for (int i = 0; i < m_desc.fieldCount; ++i) {
        const EepromField& f = m_desc.fields[i];
        m_port.SetText(f.edit, regwin::FormatHex(FieldValue(f), f.width));
    }
    if (!m_desc.clockEdit) return;
    const uint32_t clock = Value(kIop730ClockOffset);
    uint32_t kHz = BcdToDecimal(clock);
    if ((kHz == 0 || kHz >= 100000) && m_link.Mode() != kEepromModeNone) {
        m_port.Message(ClockReadInvalidText(clock).c_str(), regwin::kMbOk);
        kHz = 66666;
    }
    m_port.SetText(m_desc.clockEdit, ClockTextOf(kHz).c_str());
}

void EepromEditor::CollectValues() {
    // Every value an edit shows is built from its edits alone: bits no edit shows are 0.
    for (int i = 0; i < m_desc.fieldCount; ++i)
        ClearField(m_desc.fields[i]);
    for (int i = 0; i < m_desc.fieldCount; ++i) {
        DWORD v = 0;
        regwin::HexPrefixValue(m_port.GetText(m_desc.fields[i].edit), &v);
        AddField(m_desc.fields[i], v);
    }
    if (m_desc.clockEdit) {
        uint32_t kHz = 0;
        ParseClockText(m_port.GetText(m_desc.clockEdit), &kHz);
        SetValue(kIop730ClockOffset, DecimalToBcd(kHz));
        const std::string note = RefreshNote(kHz, Value(kIop730RefreshOffset));
        if (!note.empty()) m_port.Message(note.c_str(), regwin::kMbOk);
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

bool EepromEditor::HexEditsValid() {
    for (int i = 0; i < m_desc.orderCount; ++i)
        if (!IsHexValid(m_desc.order[i])) {
            m_port.Message(regwin::kNonHexMessage, regwin::kMbOk);
            return false;
        }
    return true;
}

bool EepromEditor::ValidateHexFields() {
    return HexEditsValid() && ValidateClock(true);
}

bool EepromEditor::ValidateClock(bool rangeToo) {
    if (!m_desc.clockEdit) return true;
    uint32_t kHz;
    const ClockText r = ParseClockText(m_port.GetText(m_desc.clockEdit), &kHz);
    if (r == ClockText::Ok || (r == ClockText::OutOfRange && !rangeToo)) return true;
    m_port.Message(r == ClockText::Invalid ? kClockInvalidText : kClockRangeText, regwin::kMbOk);
    m_port.Focus(m_desc.clockEdit, false);
    return false;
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
    if (m_desc.clockStatic)
        m_port.SetText(m_desc.clockStatic, eepromOffsets ? "(100h)" : "(------)");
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
    // Checked as for a write: an empty or non-hex edit never goes into the file; the clock
    // needs only to be a number.
    if (!HexEditsValid() || !ValidateClock(false)) return false;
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
