// Downloads over the serial link: the mailbox words as the monitor's local registers, the
// IOP reset, a pause, then the record image by XModem.
#pragma once

#include "IopProtocol.h"

namespace iopproto {

// What a serial download needs of the monitor session.
class CSerialIopLink {
public:
    virtual ~CSerialIopLink() = default;
    virtual BOOL RegisterWrite(DWORD offset, DWORD value) = 0;
    virtual BOOL ResetIop() = 0;
    virtual BOOL XModemSend(const BYTE* image, DWORD length, CDownloadWindow& window) = 0;
    virtual void Sleep(DWORD ms) = 0;
    // The monitor's FLASH buffer (from its identification).
    virtual DWORD FlashBuffer() = 0;
};

constexpr DWORD kSerialRamPauseMs = 3000;
constexpr DWORD kSerialFlashPauseMs = 2000;

// image: a record image of `size` bytes (its headers in `bigEndian` order). Chips without
// mailboxes are refused.
BOOL DownloadRamSerial(CSerialIopLink& link, CDownloadWindow& window, int chipType,
                       const BYTE* image, DWORD size, DWORD entryPoint);
// The image must hold one data record (then the end record); its address is replaced by the
// monitor's FLASH buffer in a copy, so the caller's image stays as it was.
BOOL DownloadFlashSerial(CSerialIopLink& link, CDownloadWindow& window, int chipType,
                         const BYTE* image, DWORD size, DWORD flashOffset, bool bigEndian);

// Over a monitor session.
class CSessionIopLink : public CSerialIopLink {
public:
    using SleepFunction = void (*)(DWORD);
    CSessionIopLink(serialproto::CMonitorSession& session, SleepFunction sleep)
        : m_session(session), m_sleep(sleep) {}
    BOOL RegisterWrite(DWORD offset, DWORD value) override {
        return m_session.RegisterWrite(0, offset, value) == TRUE;
    }
    BOOL ResetIop() override { return m_session.ResetIop(0, FALSE) == TRUE; }
    BOOL XModemSend(const BYTE* image, DWORD length, CDownloadWindow& window) override {
        return m_session.XModemSend(image, length, &window) == TRUE;
    }
    void Sleep(DWORD ms) override { m_sleep(ms); }
    DWORD FlashBuffer() override { return m_session.m_dwFlashBuffer; }

private:
    serialproto::CMonitorSession& m_session;
    SleepFunction m_sleep;
};

} // namespace iopproto
