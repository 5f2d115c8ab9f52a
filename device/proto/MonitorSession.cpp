#include "MonitorSession.h"

#include <cstring>
#include <functional>

namespace serialproto {

namespace {

class HeldLink {
public:
    explicit HeldLink(ExchangeLock& lock) : m_lock(lock), m_held(lock.Acquire()) {}
    ~HeldLink() {
        if (m_held) m_lock.Release();
    }
    explicit operator bool() const { return m_held; }

private:
    ExchangeLock& m_lock;
    bool m_held;
};

char ReadLetter(int width) {
    return width == 1 ? 'g' : width == 2 ? 'h' : 'i';
}

char WriteLetter(int width) {
    return width == 1 ? 'G' : width == 2 ? 'H' : 'I';
}

bool ValidWidth(int width) {
    return width == 1 || width == 2 || width == 4;
}

const char kNotResponding[] =
    "ERROR: Unable to establish connection - IOP is not responding.\n\n"
    "Please verify the following and try again:\n\n"
    "   - IOP FLASH is version 3.0 or above\n"
    "   - IOP is not busy and is functioning correctly\n"
    "   - Serial port configuration is correct\n"
    "   - Serial cable is connected correctly\n"
    "   - Serial cable is the correct type (RS-232)\n"
    "   - Clock frequency field (in EEPROM) matches the board frequency (IOP730 only)\n";

} // namespace

void CMonitorSession::SetIdentity(const MonitorIdentity& id) {
    m_dwProtocolVersion = id.dwProtocolVersion;
    m_dwRegisterBase = id.dwRegisterBase;
    m_dwRegisterBaseHigh = id.dwRegisterBaseHigh;
    m_wChipId = id.wChipId;
    m_wCapabilities = id.wCapabilities;
    m_byEepromType = id.byEepromType;
    m_byFlashDevice = id.byFlashDevice;
    m_dwMonitorFlashBase = id.dwMonitorFlashBase;
    m_dwIdValue9 = id.dwIdValue9;
    m_dwEepromBuffer = id.dwEepromBuffer;
    m_dwEepromBufferHigh = id.dwEepromBufferHigh;
    m_dwIdValue12 = id.dwIdValue12;
    m_dwFlashBuffer = id.dwFlashBuffer;
    m_dwIdValue14 = id.dwIdValue14;
    m_dwIdValue15 = id.dwIdValue15;
}

BOOL CMonitorSession::Transact(char letter, const char* params, CString& reply, DWORD delayMs) {
    HeldLink held(m_link);
    if (!held) return FALSE;
    return TransactHeld(letter, params, reply, delayMs);
}

BOOL CMonitorSession::TransactHeld(char letter, const char* params, CString& reply, DWORD delayMs) {
    const std::string frame = BuildFrame(letter, params);
    // A reply left over from an earlier exchange is not this command's answer.
    ClearReplyState(true);
    SetReaderMode(READER_REPLY);
    bool answered = false;
    for (int attempt = 0; attempt < 3 && !answered; ++attempt) {
        if (attempt > 0) {
            // The purge cut short a reply in progress; a complete late one still answers.
            LinkPurge();
            ClearReplyState(false);
            Pause(200);
        }
        LinkWrite(frame.data(), DWORD(frame.size()));
        if (delayMs != 0) Pause(delayMs);
        answered = WaitReplyEvent(500) != FALSE;
        ResetReplyEvent();
    }
    SetReaderMode(READER_TERMINAL);
    if (!answered) return FALSE;
    CString r = TakeReply();
    if (r.GetLength() < 2 || r[0] != kSoh) return FALSE;
    reply = r.Mid(1, r.GetLength() - 2);
    return TRUE;
}

BOOL CMonitorSession::SendCommand(char letter, const char* params) {
    HeldLink held(m_link);
    if (!held) return FALSE;
    const std::string frame = BuildFrame(letter, params);
    return LinkWrite(frame.data(), DWORD(frame.size()));
}

BOOL CMonitorSession::ReadData(DWORD address, DWORD high, DWORD count, void* buffer, int width) {
    if (!ValidWidth(width) || (count && !buffer)) return FALSE;
    auto* out = static_cast<BYTE*>(buffer);
    const uint64_t start = uint64_t(high) << 32 | address;
    for (DWORD i = 0; i < count; ++i) {
        CString reply;
        if (!Transact(ReadLetter(width), FormatAddress(start + uint64_t(i) * unsigned(width)),
                      reply, 0))
            return FALSE;
        if (!HasHexValue(reply)) return FALSE; // "@" or garbage is no value
        DWORD v = ParseHexValue(reply);
        BYTE* p = out + size_t(i) * unsigned(width);
        if (width == 1) {
            *p = BYTE(v);
        } else if (width == 2) {
            WORD w = WORD(v);
            std::memcpy(p, &w, 2);
        } else {
            std::memcpy(p, &v, 4);
        }
    }
    return TRUE;
}

BOOL CMonitorSession::WriteData(DWORD address, DWORD high, DWORD count, const void* buffer,
                                int width) {
    if (!ValidWidth(width) || (count && !buffer)) return FALSE;
    const auto* in = static_cast<const BYTE*>(buffer);
    const uint64_t start = uint64_t(high) << 32 | address;
    for (DWORD i = 0; i < count; ++i) {
        const BYTE* p = in + size_t(i) * unsigned(width);
        DWORD v = 0;
        if (width == 1) {
            v = *p;
        } else if (width == 2) {
            WORD w;
            std::memcpy(&w, p, 2);
            v = w;
        } else {
            std::memcpy(&v, p, 4);
        }
        CString params = FormatAddress(start + uint64_t(i) * unsigned(width));
        CString value;
        value.Format(" %x", unsigned(v));
        params += value;
        if (!SendCommand(WriteLetter(width), params)) return FALSE;
    }
    return TRUE;
}

BOOL CMonitorSession::ReadWord(uint64_t address, DWORD* value) {
    return ReadData(DWORD(address), DWORD(address >> 32), 1, value, 4);
}

BOOL CMonitorSession::WriteWord(uint64_t address, DWORD value) {
    return WriteData(DWORD(address), DWORD(address >> 32), 1, &value, 4);
}

BOOL CMonitorSession::IdentifyMonitor() {
    CString reply;
    if (!Transact('@', "", reply, 0)) {
        ShowBox(kNotResponding, kBoxOk);
        return FALSE;
    }
    SetIdentity(ParseIdentification(reply));
    if (VersionNeedsQuestion(m_dwProtocolVersion) &&
        ShowBox(VersionQuestionText(m_dwProtocolVersion), kBoxYesNo | kBoxIconStop) != kAnswerYes)
        return FALSE;
    if (VersionHas64BitFlags(m_dwProtocolVersion) &&
        ShowBox(Capability64QuestionText(m_dwProtocolVersion), kBoxYesNo) != kAnswerYes)
        return FALSE;
    return TRUE;
}

BOOL CMonitorSession::BuildDeviceRecord(CDeviceProperties& device) {
    ChipType chip;
    uint64_t address;
    if (m_wChipId == kChipIdIop730) {
        chip = CHIP_IOP730;
        address = RegisterBase() + 0x300;
    } else if (m_wChipId == kChipId7440 || m_wChipId == kChipId7420) {
        chip = m_wChipId == kChipId7440 ? CHIP_7440 : CHIP_7420;
        address = RegisterBase();
    } else {
        ShowBox("ERROR: Unable to determine VEK Chip type.", kBoxOk);
        return FALSE;
    }
    DWORD word = 0;
    if (!ReadWord(address, &word)) {
        ShowBox("ERROR: Unable to determine VEK Chip type.", kBoxOk);
        return FALSE;
    }
    CDeviceProperties record;
    record.SetDefaults();
    record.m_nChipType = uint32_t(chip);
    record.m_dwDeviceId = word >> 16;
    record.m_dwVendorId = word & 0xFFFF;
    record.m_nEepromType = m_byEepromType;
    record.m_nFlashDevice = m_byFlashDevice;
    record.m_dwFlashBase = m_dwMonitorFlashBase;
    record.m_bIopHasCpu = TRUE;
    record.m_wRamImageFormat = IMAGE_NONE;
    record.m_wRomImageFormat = IMAGE_BINARY;
    static_cast<DevicePropertiesData&>(device) = record;
    return TRUE;
}

BOOL CMonitorSession::ResetIop(VEK_HANDLE, BOOL) {
    return SendCommand('!', "");
}

BOOL CMonitorSession::PciConfigRead(DWORD, DWORD, DWORD offset, DWORD* value) {
    if (!value) return FALSE;
    return ReadWord(PciConfigAddress(m_wChipId, RegisterBase(), offset), value);
}

BOOL CMonitorSession::RegisterRead(VEK_HANDLE, DWORD offset, DWORD* value) {
    if (!value) return FALSE;
    return ReadWord(RegisterAddress(m_wChipId, RegisterBase(), offset), value);
}

BOOL CMonitorSession::MemoryRead(VEK_HANDLE, DWORD address, DWORD* value, int width) {
    if (!value || !ValidWidth(width)) return FALSE;
    BYTE raw[4] = {0, 0, 0, 0};
    if (!ReadData(address, 0, 1, raw, width)) return FALSE;
    DWORD v = 0;
    if (width == 1) {
        v = raw[0];
    } else if (width == 2) {
        WORD w;
        std::memcpy(&w, raw, 2);
        v = w;
    } else {
        std::memcpy(&v, raw, 4);
    }
    *value = v;
    return TRUE;
}

BOOL CMonitorSession::RegisterWrite(VEK_HANDLE, DWORD offset, DWORD value) {
    return WriteWord(RegisterAddress(m_wChipId, RegisterBase(), offset), value);
}

BOOL CMonitorSession::MemoryWrite(VEK_HANDLE, DWORD address, DWORD value, int width) {
    if (!ValidWidth(width)) return FALSE;
    BYTE raw[4];
    if (width == 1) {
        raw[0] = BYTE(value);
    } else if (width == 2) {
        WORD w = WORD(value);
        std::memcpy(raw, &w, 2);
    } else {
        std::memcpy(raw, &value, 4);
    }
    return WriteData(address, 0, 1, raw, width);
}

BOOL CMonitorSession::PciConfigWrite(DWORD, DWORD, DWORD offset, DWORD* value) {
    if (!value) return FALSE;
    return WriteWord(PciConfigAddress(m_wChipId, RegisterBase(), offset), *value);
}

BOOL CMonitorSession::RegisterReadAll(VEK_HANDLE, DWORD start, DWORD byteCount, DWORD* buffer) {
    if (!buffer) return FALSE;
    const DWORD words = byteCount / 4;
    if (IsBridgeChip(m_wChipId)) {
        // Each word by its own offset: 78h and 7Ch sit apart from the others.
        for (DWORD i = 0; i < words; ++i)
            if (!ReadWord(RegisterAddress(m_wChipId, RegisterBase(), start + i * 4), buffer + i))
                return FALSE;
        return TRUE;
    }
    if (m_wChipId == kChipIdIop730) {
        uint64_t a = RegisterBase() + start;
        return ReadData(DWORD(a), DWORD(a >> 32), words, buffer, 4);
    }
    return FALSE;
}

BOOL CMonitorSession::PciConfigReadAll(DWORD, DWORD, DWORD* buffer) {
    if (!buffer) return FALSE;
    const uint64_t base = RegisterBase();
    auto read = [&](uint64_t a, DWORD count, DWORD* out) {
        return ReadData(DWORD(a), DWORD(a >> 32), count, out, 4);
    };
    switch (m_wChipId) {
    case kChipId7420: return read(base, 16, buffer);
    case kChipId7440: return read(base, 16, buffer) && read(base + 0x180, 5, buffer + 16);
    case kChipIdIop730: return read(base + 0x300, 24, buffer);
    default: return FALSE;
    }
}

BOOL CMonitorSession::SerialEepromRead(VEK_HANDLE, int, void* buffer, DWORD byteCount) {
    if (!(m_wCapabilities & CAP_LOCAL_EEPROM)) {
        ShowBox("ERROR: IOP does not support local EEPROM access.", kBoxOk);
        return FALSE;
    }
    CString count, reply;
    count.Format("%x", unsigned(byteCount));
    if (!Transact('k', count, reply, 500)) {
        ShowBox("Error:  IOP reports unable to read from EEPROM.", kBoxOk);
        return FALSE;
    }
    if (reply == "@") return FALSE;
    if (!ReadData(m_dwEepromBuffer, m_dwEepromBufferHigh, byteCount / 4, buffer, 4)) {
        ShowBox("Error:  Unable to transfer EEPROM values from IOP buffer.", kBoxOk);
        return FALSE;
    }
    return TRUE;
}

BOOL CMonitorSession::SerialEepromWrite(VEK_HANDLE, int, void* buffer, DWORD byteCount) {
    if (!(m_wCapabilities & CAP_LOCAL_EEPROM)) {
        ShowBox("ERROR: Board does not support local EEPROM access.", kBoxOk);
        return FALSE;
    }
    CString count, reply;
    count.Format("%x", unsigned(byteCount));
    if (!WriteData(m_dwEepromBuffer, m_dwEepromBufferHigh, byteCount / 4, buffer, 4) ||
        !Transact('K', count, reply, 1000)) {
        ShowBox("ERROR:  IOP reports unable to write to EEPROM.", kBoxOk);
        return FALSE;
    }
    if (reply == "@") {
        ShowBox("ERROR:  IOP reports error writing to EEPROM.", kBoxOk);
        return FALSE;
    }
    return TRUE;
}

BOOL CMonitorSession::CpuRegisterRead(BYTE index, DWORD* value) {
    if (m_wChipId != kChipIdIop730 || !value) return FALSE;
    CString params, reply;
    params.Format("%x", unsigned(index));
    if (!Transact('z', params, reply, 0) || !HasHexValue(reply)) {
        ShowBox("Error: Unable to Read IOP730 CPU Registers", kBoxOk);
        return FALSE;
    }
    *value = ParseHexValue(reply);
    return TRUE;
}

BOOL CMonitorSession::CpuRegisterWrite(BYTE index, DWORD value) {
    if (m_wChipId != kChipIdIop730) return FALSE;
    CString params;
    params.Format("%x %x", unsigned(index), unsigned(value));
    return SendCommand('Z', params);
}

BOOL CMonitorSession::MemoryReadBlock(VEK_HANDLE, DWORD address, DWORD count, DWORD* buffer,
                                      int width) {
    return ReadData(address, 0, count, buffer, width);
}

// ---------------------------------------------------------------------------------------------
// XModem

void BuildXModemBlock(const BYTE* image, DWORD length, DWORD pos, DWORD blockNumber,
                      BYTE block[132]) {
    block[0] = BYTE(kSoh);
    block[1] = BYTE(blockNumber);
    block[2] = BYTE(255 - BYTE(blockNumber));
    BYTE sum = 0;
    for (DWORD i = 0; i < 128; ++i) {
        BYTE b = (pos + i < length) ? image[pos + i] : 0xFF;
        block[3 + i] = b;
        sum = BYTE(sum + b);
    }
    block[131] = sum;
}

namespace {

// Puts the reader back to terminal mode and the cursor back on every way out.
class XModemScope {
public:
    XModemScope(std::function<void(BYTE)> setMode, std::function<void(bool)> setCursor)
        : m_setMode(std::move(setMode)), m_setCursor(std::move(setCursor)) {}
    ~XModemScope() {
        m_setMode(READER_TERMINAL);
        if (m_cursor) m_setCursor(false);
    }
    void Cursor(bool on) {
        if (on != m_cursor) m_setCursor(on);
        m_cursor = on;
    }

private:
    std::function<void(BYTE)> m_setMode;
    std::function<void(bool)> m_setCursor;
    bool m_cursor = false;
};

} // namespace

BOOL CMonitorSession::XModemSend(const BYTE* image, DWORD length, CXModemWindow* window) {
    if (!image || length == 0 || !window || !LinkIsOpen()) return FALSE;
    HeldLink held(m_link);
    if (!held) return FALSE;
    return XModemSendHeld(image, length, window);
}

BOOL CMonitorSession::XModemSendHeld(const BYTE* image, DWORD length, CXModemWindow* window) {
    XModemScope scope([this](BYTE m) { SetReaderMode(m); }, [this](bool on) { SetWaitCursor(on); });
    scope.Cursor(true);
    window->SetStatus("Serial download: Waiting for IOP response...", TRUE);
    ClearXModemControl();
    SetReaderMode(READER_XMODEM);

    bool started = false;
    for (int i = 0; i < 100 && !started; ++i) {
        WaitXModemEvent(100);
        ResetXModemEvent();
        if (TakeXModemControl() == BYTE(kNak)) started = true;
    }
    if (!started) return FALSE;
    ResetXModemEvent();
    CString text;
    text.Format("Beginning Serial download (%dkb)....", int(length / 1024));
    window->SetStatus(text, TRUE);

    DWORD block = 1, pos = 0;
    int retries = 0;
    BYTE data[132];
    for (;;) {
        BuildXModemBlock(image, length, pos, block, data);
        LinkWrite(data, sizeof data);
        Pause(10);
        pos += 128;
        if (pos % 2048 == 0) {
            text.Format("Serial download: %dk of %dK", int(pos / 1024), int(length / 1024));
            window->SetStatus(text, FALSE);
            window->PumpMessages();
            if (window->m_bCancel) {
                const char can = kCan;
                LinkWrite(&can, 1);
                window->SetStatus("Serial download: *** User Cancelled ***", TRUE);
                return FALSE;
            }
        }
        bool answered = false;
        for (int i = 0; i < 50 && !answered; ++i)
            answered = WaitXModemEvent(100) != FALSE;
        ResetXModemEvent();
        if (!answered) {
            scope.Cursor(false);
            ShowBox("ERROR: XModem timed out waiting for response.", kBoxOk);
            return FALSE;
        }
        BYTE answer = TakeXModemControl();
        if (answer == BYTE(kCan)) {
            // A second CAN cancels; a lone one is noise: the block still waits for its answer.
            BYTE second = 0;
            if (WaitXModemEvent(200)) second = TakeXModemControl();
            ResetXModemEvent();
            if (second == BYTE(kCan)) {
                scope.Cursor(false);
                ShowBox("ERROR: Transfer was cancelled by remote system.", kBoxOk);
                return FALSE;
            }
            answer = second == BYTE(kAck) ? BYTE(kAck) : BYTE(kNak);
        }
        if (answer == BYTE(kAck)) {
            retries = 0;
            if (pos >= length) break;
            ++block;
        } else if (answer == BYTE(kNak)) {
            if (retries > 5) {
                ShowBox("ERROR: XModem exceeded maximum retries.", kBoxOk);
                return FALSE;
            }
            pos -= 128;
            ++retries;
        } else {
            ShowBox("ERROR: XModem received incorrect transmission data - aborting transfer.",
                    kBoxOk);
            return FALSE;
        }
    }

    scope.Cursor(false);
    for (int i = 0; i < 10; ++i) {
        const char eot = kEot;
        LinkWrite(&eot, 1);
        // A receiver may take an EOT as final only after a quiet second: unanswered, the next
        // EOT waits until kEotSpacingMs have passed, listening for a late ACK meanwhile.
        BYTE answer = 0;
        for (DWORD waited = 0; waited < kEotSpacingMs && answer == 0; waited += 300) {
            WaitXModemEvent(300);
            ResetXModemEvent();
            answer = TakeXModemControl();
        }
        if (answer == BYTE(kAck)) {
            SetReaderMode(READER_TERMINAL);
            window->SetStatus("Serial download: Complete!", TRUE);
            Pause(1000);
            return TRUE;
        }
    }
    return FALSE;
}

} // namespace serialproto
