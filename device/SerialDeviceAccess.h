// Serial-mode device access: the COM port with its reader thread, under the monitor protocol
// of CMonitorSession (exchanges, operations, XModem).
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <atomic>
#include <string>

#include "CString.h"
#include "MonitorSession.h"
#include "ReaderSorter.h"

using serialproto::CAP_LOCAL_EEPROM;
using serialproto::CAP_SERIAL_FLASH;
using serialproto::CXModemWindow;
using serialproto::READER_REPLY;
using serialproto::READER_TERMINAL;
using serialproto::READER_XMODEM;

// A terminal pane that takes the text the monitor sends outside of exchanges. The reader
// thread calls PutChars on its own thread; it must not wait for the UI thread.
class CSerialOutputView {
public:
    virtual void PutChars(const char* text, int length) = 0;

protected:
    ~CSerialOutputView() = default;
};

// The port state, allocated with the serial object.
struct SerialPortInfo {
    HANDLE hPort = INVALID_HANDLE_VALUE;
    BYTE nPort = 0;
    std::atomic<BOOL> bConnected{FALSE};
    DWORD dwBaudRate = 0;
    BYTE byDataBits = 8;
    BYTE byParity = NOPARITY;
    BYTE byStopBits = ONESTOPBIT;
    HANDLE pReaderThread = nullptr;
    std::atomic<BOOL> bReaderRunning{FALSE};
    OVERLAPPED osWrite{};
    OVERLAPPED osRead{};
};

class CSerialDeviceAccess : public serialproto::CMonitorSession {
public:
    CSerialDeviceAccess();
    ~CSerialDeviceAccess() override;
    CSerialDeviceAccess(const CSerialDeviceAccess&) = delete;
    CSerialDeviceAccess& operator=(const CSerialDeviceAccess&) = delete;

    // Port 1..4 (else 1), baud 9600/19200/38400/57600/115200 (else 38400), parity 0 even,
    // 1 odd, else none; stop bits 1, 1.5 or 2; always 8 data bits.
    BOOL OpenPort(int port, DWORD baudRate, int dataBits, int parity, float stopBits,
                  int flowControl);
    // Ends the reader thread and closes the port; nothing when it is not open. Waits for the
    // exchange in progress on another thread.
    void ClosePort();
    // TRUE only when every byte was written.
    BOOL WritePort(const void* data, DWORD count);
    // Reads what is queued, at most `maximum` bytes; the count read.
    DWORD ReadPort(char* buffer, DWORD maximum);
    void SetOutputView(CSerialOutputView* view);
    BOOL IsPortOpen() const { return m_pPort->bConnected.load(); }

    // Opens the port with the application's serial settings and identifies the monitor, with
    // a message for each failure.
    BOOL Connect() override;
    // The connected chip into theApp.m_CurrentDevice; unchanged on failure.
    BOOL DetectChipType();

    CString m_strPortName;
    std::atomic<BYTE> m_nReaderMode{READER_TERMINAL};
    CString m_strReply;
    HANDLE m_hReplyEvent = nullptr;
    BYTE m_cXModemControl = 0;
    HANDLE m_hXModemEvent = nullptr;
    CRITICAL_SECTION m_csReply;
    CSerialOutputView* m_pOutputView = nullptr;
    // Set while a console command that reads memory or registers runs.
    std::atomic<BOOL> m_bCommandActive{FALSE};

    // Terminal text kept while no view is set, at most this much (the newest).
    static constexpr size_t kMaxKeptText = 64 * 1024;

protected:
    // The device to open for a port number ("COM1".."COM4"); tests open others.
    virtual CString PortDeviceName(int port);

    BOOL LinkWrite(const void* data, DWORD count) override { return WritePort(data, count); }
    BOOL LinkIsOpen() override { return IsPortOpen(); }
    void LinkPurge() override;
    void Pause(DWORD ms) override { ::Sleep(ms); }
    void SetReaderMode(BYTE mode) override { m_nReaderMode.store(mode); }
    BOOL WaitReplyEvent(DWORD ms) override;
    void ResetReplyEvent() override { ::ResetEvent(m_hReplyEvent); }
    CString TakeReply() override;
    void ClearReplyState(bool all) override;
    BOOL WaitXModemEvent(DWORD ms) override;
    void ResetXModemEvent() override { ::ResetEvent(m_hXModemEvent); }
    BYTE TakeXModemControl() override;
    void ClearXModemControl() override;
    int ShowBox(const char* text, UINT type) override;
    void SetWaitCursor(bool on) override;

private:
    static unsigned __stdcall ReaderThread(void* self);
    void RunReader();
    void HandOver(const serialproto::ReaderOutput& out);

    SerialPortInfo* m_pPort;
    CRITICAL_SECTION m_csWrite;         // one write on the write block at a time
    serialproto::ReaderSorter m_sorter; // under m_csReply
    std::string m_strKeptText;          // reader thread only
    bool m_bSecondCan = false;          // under m_csReply
    HCURSOR m_hOldCursor = nullptr;
};
