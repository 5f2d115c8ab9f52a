// Serial-mode device access over the monitor's protocol: command exchanges with their
// retries, the device-access operations with the monitor's offset mapping, the
// identification at connect and the XModem sender. The port layer below it (writes, purges,
// the reply and XModem hand-over from the reader thread, message boxes) is supplied by a
// subclass: the COM port on Windows, scripted peers in tests.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "DeviceAccess.h"
#include "DeviceProperties.h"
#include "MonitorProtocol.h"

namespace serialproto {

// Message box types and answers (the Win32 values).
constexpr UINT kBoxOk = 0x0;
constexpr UINT kBoxYesNo = 0x4;
constexpr UINT kBoxIconStop = 0x10;
constexpr UINT kBoxIconExclamation = 0x30;
constexpr int kAnswerYes = 6;

// What the XModem sender needs of the Download window.
class CXModemWindow {
public:
    virtual ~CXModemWindow() = default;
    virtual void SetStatus(const char* text, BOOL log) = 0;
    virtual void PumpMessages() = 0;
    BOOL m_bCancel = FALSE;
};

// One exchange on the link at a time. A second exchange asked for by the thread that holds
// the link (a message handler run while a transfer pumps messages) fails at once.
class ExchangeLock {
public:
    bool Acquire() {
        if (m_owner.load() == std::this_thread::get_id()) return false;
        m_mutex.lock();
        m_owner.store(std::this_thread::get_id());
        return true;
    }
    void Release() {
        m_owner.store(std::thread::id());
        m_mutex.unlock();
    }
    bool HeldByMe() const { return m_owner.load() == std::this_thread::get_id(); }

private:
    std::mutex m_mutex;
    std::atomic<std::thread::id> m_owner{};
};

class CMonitorSession : public CDeviceAccess {
public:
    virtual ~CMonitorSession() = default;

    // Identification values of the connected monitor.
    DWORD m_dwProtocolVersion = 0;
    DWORD m_dwRegisterBase = 0;
    DWORD m_dwRegisterBaseHigh = 0;
    WORD m_wChipId = 0;
    WORD m_wCapabilities = 0;
    BYTE m_byEepromType = EepromUnsupported;
    BYTE m_byFlashDevice = FLASH_UNSUPPORTED;
    DWORD m_dwMonitorFlashBase = 0;
    DWORD m_dwIdValue9 = 0;
    DWORD m_dwEepromBuffer = 0;
    DWORD m_dwEepromBufferHigh = 0;
    DWORD m_dwIdValue12 = 0;
    DWORD m_dwFlashBuffer = 0;
    DWORD m_dwIdValue14 = 0;
    DWORD m_dwIdValue15 = 0;

    void SetIdentity(const MonitorIdentity& id);
    uint64_t RegisterBase() const {
        return uint64_t(m_dwRegisterBaseHigh) << 32 | m_dwRegisterBase;
    }

    // One command with its reply: up to three attempts. The reply text comes without its SOH
    // and CR. FALSE after three time-outs or for a reply that does not begin with SOH.
    BOOL Transact(char letter, const char* params, CString& reply, DWORD delayMs = 0);
    // One command without a reply; FALSE when the frame could not be written.
    BOOL SendCommand(char letter, const char* params);
    // count reads (g/h/i by width 1/2/4) at address + i * width into the buffer's elements.
    BOOL ReadData(DWORD address, DWORD high, DWORD count, void* buffer, int width);
    BOOL WriteData(DWORD address, DWORD high, DWORD count, const void* buffer, int width);

    // Connect's exchange after the port is open: the identification reply, its questions and
    // keywords. Messages for each failure; FALSE leaves the port open.
    BOOL IdentifyMonitor();
    // The device record of the connected chip, built from the identification and the chip's
    // configuration word 0. FALSE (with the message) for an unknown chip or a failed read;
    // the record is then untouched.
    BOOL BuildDeviceRecord(CDeviceProperties& device);

    BOOL ResetIop(VEK_HANDLE, BOOL holdInReset) override;
    BOOL PciConfigRead(DWORD bus, DWORD slot, DWORD offset, DWORD* value) override;
    BOOL RegisterRead(VEK_HANDLE, DWORD offset, DWORD* value) override;
    BOOL MemoryRead(VEK_HANDLE, DWORD address, DWORD* value, int width) override;
    BOOL RegisterWrite(VEK_HANDLE, DWORD offset, DWORD value) override;
    BOOL MemoryWrite(VEK_HANDLE, DWORD address, DWORD value, int width) override;
    BOOL PciConfigWrite(DWORD bus, DWORD slot, DWORD offset, DWORD* value) override;
    BOOL RegisterReadAll(VEK_HANDLE, DWORD start, DWORD byteCount, DWORD* buffer) override;
    BOOL PciConfigReadAll(DWORD bus, DWORD slot, DWORD* buffer) override;
    BOOL SerialEepromRead(VEK_HANDLE, int eepromType, void* buffer, DWORD byteCount) override;
    BOOL SerialEepromWrite(VEK_HANDLE, int eepromType, void* buffer, DWORD byteCount) override;
    BOOL CpuRegisterRead(BYTE index, DWORD* value) override;
    BOOL CpuRegisterWrite(BYTE index, DWORD value) override;
    BOOL MemoryReadBlock(VEK_HANDLE, DWORD address, DWORD count, DWORD* buffer, int width) override;

    // XModem (128-byte blocks, 8-bit checksum) of the image to the monitor. Holds the link
    // for the whole transfer. An EOT that meets silence is sent again after kEotSpacingMs;
    // one answered by NAK at once.
    BOOL XModemSend(const BYTE* image, DWORD length, CXModemWindow* window);
    static constexpr DWORD kEotSpacingMs = 1500;

protected:
    // The port layer.
    virtual BOOL LinkWrite(const void* data, DWORD count) = 0;
    virtual BOOL LinkIsOpen() = 0;
    virtual void LinkPurge() = 0;
    virtual void Pause(DWORD ms) = 0;
    virtual void SetReaderMode(BYTE mode) = 0;
    // Waits for the reply event (it stays set).
    virtual BOOL WaitReplyEvent(DWORD ms) = 0;
    virtual void ResetReplyEvent() = 0;
    // Takes the collected reply and empties it.
    virtual CString TakeReply() = 0;
    // Forgets a reply the reader has begun but not ended; with `all` also empties a completed
    // reply and resets its event.
    virtual void ClearReplyState(bool all) = 0;
    virtual BOOL WaitXModemEvent(DWORD ms) = 0;
    virtual void ResetXModemEvent() = 0;
    // Takes the last XModem control character and clears it.
    virtual BYTE TakeXModemControl() = 0;
    virtual void ClearXModemControl() = 0;
    // The application message box; returns the answer.
    virtual int ShowBox(const char* text, UINT type) = 0;
    virtual void SetWaitCursor(bool on) = 0;

    ExchangeLock m_link;

private:
    BOOL TransactHeld(char letter, const char* params, CString& reply, DWORD delayMs);
    BOOL ReadWord(uint64_t address, DWORD* value);
    BOOL WriteWord(uint64_t address, DWORD value);
    BOOL XModemSendHeld(const BYTE* image, DWORD length, CXModemWindow* window);
};

// The 132-byte block: SOH, n mod 256, 255 - n mod 256, 128 data bytes from the image at pos
// (FFh past its end), the sum of the data bytes mod 256.
void BuildXModemBlock(const BYTE* image, DWORD length, DWORD pos, DWORD blockNumber,
                      BYTE block[132]);

} // namespace serialproto
