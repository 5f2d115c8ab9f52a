#include "SerialDeviceAccess.h"

#include <process.h>

#include "Keltra.h"

using namespace serialproto;

namespace {

class ScopedWaitCursor {
public:
    ScopedWaitCursor() : m_old(::SetCursor(::LoadCursor(nullptr, IDC_WAIT))) {}
    ~ScopedWaitCursor() { ::SetCursor(m_old ? m_old : ::LoadCursor(nullptr, IDC_ARROW)); }

private:
    HCURSOR m_old;
};

class Lock {
public:
    explicit Lock(CRITICAL_SECTION& cs) : m_cs(cs) { ::EnterCriticalSection(&m_cs); }
    ~Lock() { ::LeaveCriticalSection(&m_cs); }

private:
    CRITICAL_SECTION& m_cs;
};

// Waits for the handle while letting messages sent to this thread through, so that a thread
// that sends to this one cannot block the wait.
bool WaitPumpingSent(HANDLE h, DWORD ms) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        DWORD spent = ::GetTickCount() - start;
        if (spent >= ms) return ::WaitForSingleObject(h, 0) == WAIT_OBJECT_0;
        DWORD r = ::MsgWaitForMultipleObjects(1, &h, FALSE, ms - spent, QS_SENDMESSAGE);
        if (r == WAIT_OBJECT_0) return true;
        if (r == WAIT_OBJECT_0 + 1) {
            MSG msg;
            ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
            continue;
        }
        if (r == WAIT_TIMEOUT) return false;
        return ::WaitForSingleObject(h, ms) == WAIT_OBJECT_0;
    }
}

} // namespace

CSerialDeviceAccess::CSerialDeviceAccess() : m_pPort(new SerialPortInfo) {
    m_hReplyEvent = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_hXModemEvent = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_pPort->osWrite.hEvent = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_pPort->osRead.hEvent = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ::InitializeCriticalSection(&m_csReply);
    ::InitializeCriticalSection(&m_csWrite);
}

CSerialDeviceAccess::~CSerialDeviceAccess() {
    ClosePort();
    ::CloseHandle(m_hReplyEvent);
    ::CloseHandle(m_hXModemEvent);
    ::CloseHandle(m_pPort->osWrite.hEvent);
    ::CloseHandle(m_pPort->osRead.hEvent);
    ::DeleteCriticalSection(&m_csReply);
    ::DeleteCriticalSection(&m_csWrite);
    delete m_pPort;
}

CString CSerialDeviceAccess::PortDeviceName(int port) {
    CString name;
    name.Format("COM%d", port);
    return name;
}

BOOL CSerialDeviceAccess::OpenPort(int port, DWORD baudRate, int dataBits, int parity,
                                   float stopBits, int flowControl) {
    ScopedWaitCursor wait;
    if (m_pPort->bConnected) return FALSE;
    const PortConfig cfg = MapPortSettings(port, baudRate, dataBits, parity, stopBits, flowControl);
    SerialPortInfo& p = *m_pPort;
    p.nPort = BYTE(cfg.nPort);
    p.dwBaudRate = cfg.dwBaudRate;
    p.byDataBits = cfg.byDataBits;
    p.byParity = cfg.byParity;
    p.byStopBits = cfg.byStopBits;
    m_strPortName.Format("COM%d", cfg.nPort);

    HANDLE h = ::CreateFileA(PortDeviceName(cfg.nPort), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                             OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (h == INVALID_HANDLE_VALUE) return FALSE;

    ::SetCommMask(h, EV_RXCHAR);
    ::SetupComm(h, 4096, 4096);
    ::PurgeComm(h, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
    COMMTIMEOUTS to{};
    to.ReadIntervalTimeout = MAXDWORD;
    to.ReadTotalTimeoutMultiplier = 0;
    to.ReadTotalTimeoutConstant = 1000;
    to.WriteTotalTimeoutMultiplier = cfg.dwWriteMultiplier;
    to.WriteTotalTimeoutConstant = 0;
    ::SetCommTimeouts(h, &to);

    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    ::GetCommState(h, &dcb);
    dcb.BaudRate = cfg.dwBaudRate;
    dcb.ByteSize = cfg.byDataBits;
    dcb.Parity = cfg.byParity;
    dcb.StopBits = cfg.byStopBits;
    if (cfg.nFlowControl == 1) {
        dcb.fOutxCtsFlow = FALSE;
        dcb.fOutxDsrFlow = FALSE;
        dcb.fDtrControl = DTR_CONTROL_ENABLE;
        dcb.fRtsControl = RTS_CONTROL_ENABLE;
    } else if (cfg.nFlowControl == 0) {
        dcb.fOutX = FALSE;
        dcb.fInX = FALSE;
        dcb.XonChar = 0x11;
        dcb.XoffChar = 0x13;
        dcb.XonLim = 100;
        dcb.XoffLim = 100;
    }
    dcb.fBinary = TRUE;
    dcb.fParity = TRUE;
    BOOL applied = ::SetCommState(h, &dcb);
    if (!applied && ::GetLastError() == ERROR_NOT_SUPPORTED) {
        // A line without modem control lines (a pseudo-terminal): the rest still applies.
        dcb.fDtrControl = DTR_CONTROL_DISABLE;
        dcb.fRtsControl = RTS_CONTROL_DISABLE;
        applied = ::SetCommState(h, &dcb) || ::GetLastError() == ERROR_NOT_SUPPORTED;
    }
    if (!applied) {
        ::CloseHandle(h);
        p.bConnected = FALSE;
        return FALSE;
    }

    p.hPort = h;
    {
        Lock lock(m_csReply);
        m_sorter.ResetReply();
        m_strReply.Empty();
        m_cXModemControl = 0;
    }
    ::ResetEvent(m_hReplyEvent);
    ::ResetEvent(m_hXModemEvent);
    m_nReaderMode = READER_TERMINAL;
    p.bConnected = TRUE;
    // Set before the thread starts: the thread clears it on every way out.
    p.bReaderRunning = TRUE;
    uintptr_t t = _beginthreadex(nullptr, 0, &CSerialDeviceAccess::ReaderThread, this, 0, nullptr);
    if (t == 0) {
        p.bReaderRunning = FALSE;
        p.bConnected = FALSE;
        p.hPort = INVALID_HANDLE_VALUE;
        ::CloseHandle(h);
        return FALSE;
    }
    p.pReaderThread = reinterpret_cast<HANDLE>(t);
    ::EscapeCommFunction(h, SETDTR); // fails on a line without modem control: no matter
    return TRUE;
}

void CSerialDeviceAccess::ClosePort() {
    if (!m_pPort || !m_pPort->bConnected) return;
    // The exchange in progress on another thread ends first (it fails or completes within
    // its time-outs); the thread that holds the link itself goes on at once.
    const bool held = m_link.Acquire();
    SerialPortInfo& p = *m_pPort;
    p.bConnected = FALSE;
    HANDLE h = p.hPort;
    ::SetCommMask(h, 0); // ends the reader's wait
    if (p.pReaderThread) {
        if (!WaitPumpingSent(p.pReaderThread, 2000)) {
            ::CancelIoEx(h, nullptr);
            WaitPumpingSent(p.pReaderThread, 3000);
        }
        ::CloseHandle(p.pReaderThread);
        p.pReaderThread = nullptr;
    }
    ::EscapeCommFunction(h, CLRDTR);
    ::PurgeComm(h, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
    {
        Lock lock(m_csWrite);
        p.hPort = INVALID_HANDLE_VALUE;
        ::CloseHandle(h);
    }
    m_nReaderMode = READER_TERMINAL;
    if (held) m_link.Release();
}

BOOL CSerialDeviceAccess::WritePort(const void* data, DWORD count) {
    Lock lock(m_csWrite);
    SerialPortInfo& p = *m_pPort;
    if (!p.bConnected || p.hPort == INVALID_HANDLE_VALUE) return FALSE;
    if (count == 0) return TRUE;
    ::ResetEvent(p.osWrite.hEvent);
    DWORD written = 0;
    if (::WriteFile(p.hPort, data, count, &written, &p.osWrite)) return written == count;
    if (::GetLastError() != ERROR_IO_PENDING) return FALSE;
    for (;;) {
        if (::GetOverlappedResult(p.hPort, &p.osWrite, &written, TRUE)) break;
        if (::GetLastError() != ERROR_IO_INCOMPLETE) return FALSE;
    }
    return written == count;
}

DWORD CSerialDeviceAccess::ReadPort(char* buffer, DWORD maximum) {
    SerialPortInfo& p = *m_pPort;
    COMSTAT stat{};
    DWORD errors = 0;
    if (!::ClearCommError(p.hPort, &errors, &stat)) return 0;
    DWORD want = stat.cbInQue < maximum ? stat.cbInQue : maximum;
    if (want == 0) return 0;
    ::ResetEvent(p.osRead.hEvent);
    DWORD got = 0;
    if (!::ReadFile(p.hPort, buffer, want, &got, &p.osRead)) {
        if (::GetLastError() != ERROR_IO_PENDING) return 0;
        if (!::GetOverlappedResult(p.hPort, &p.osRead, &got, TRUE)) return 0;
    }
    return got;
}

void CSerialDeviceAccess::SetOutputView(CSerialOutputView* view) {
    Lock lock(m_csReply);
    m_pOutputView = view;
}

unsigned __stdcall CSerialDeviceAccess::ReaderThread(void* self) {
    static_cast<CSerialDeviceAccess*>(self)->RunReader();
    return 0;
}

void CSerialDeviceAccess::RunReader() {
    SerialPortInfo& p = *m_pPort;
    HANDLE h = p.hPort;
    HANDLE ev = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!ev) {
        ::MessageBoxA(nullptr, "Failed to create event for thread!", "TTY Error!",
                      MB_TASKMODAL | MB_ICONEXCLAMATION);
        p.bReaderRunning = FALSE;
        return;
    }
    if (!::SetCommMask(h, EV_RXCHAR)) {
        ::CloseHandle(ev);
        p.bReaderRunning = FALSE;
        return;
    }
    OVERLAPPED os{};
    os.hEvent = ev;
    char buffer[200 + 1];
    while (p.bConnected) {
        DWORD mask = 0, dummy = 0;
        ::ResetEvent(ev);
        if (!::WaitCommEvent(h, &mask, &os)) {
            if (::GetLastError() != ERROR_IO_PENDING ||
                !::GetOverlappedResult(h, &os, &dummy, TRUE)) {
                if (p.bConnected) ::Sleep(10);
                continue;
            }
        }
        if (!(mask & EV_RXCHAR)) continue;
        while (p.bConnected) {
            ::Sleep(5);
            DWORD got = ReadPort(buffer, 200);
            if (got == 0) break;
            buffer[got] = 0;
            ReaderOutput out;
            CSerialOutputView* view;
            {
                Lock lock(m_csReply);
                m_sorter.Feed(buffer, got, m_nReaderMode.load(),
                              theApp.m_bShowMonitorMessages.load() != FALSE, out);
                HandOver(out);
                view = m_pOutputView;
            }
            m_strKeptText += out.terminal;
            if (m_strKeptText.size() > kMaxKeptText)
                m_strKeptText.erase(0, m_strKeptText.size() - kMaxKeptText);
            if (view && !m_strKeptText.empty()) {
                view->PutChars(m_strKeptText.data(), int(m_strKeptText.size()));
                m_strKeptText.clear();
            }
        }
    }
    ::CloseHandle(ev);
    p.bReaderRunning = FALSE;
}

// Under m_csReply.
void CSerialDeviceAccess::HandOver(const ReaderOutput& out) {
    if (!out.reply.empty()) {
        if (m_strReply.IsEmpty()) m_strReply = out.reply;
        ::SetEvent(m_hReplyEvent);
    }
    if (out.control) {
        m_cXModemControl = BYTE(out.control);
        m_bSecondCan = out.doubleCan;
        ::SetEvent(m_hXModemEvent);
    }
}

void CSerialDeviceAccess::LinkPurge() {
    if (m_pPort->bConnected)
        ::PurgeComm(m_pPort->hPort, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
}

BOOL CSerialDeviceAccess::WaitReplyEvent(DWORD ms) {
    return ::WaitForSingleObject(m_hReplyEvent, ms) == WAIT_OBJECT_0;
}

CString CSerialDeviceAccess::TakeReply() {
    Lock lock(m_csReply);
    CString r = m_strReply;
    m_strReply.Empty();
    return r;
}

void CSerialDeviceAccess::ClearReplyState(bool all) {
    Lock lock(m_csReply);
    m_sorter.ResetReply();
    if (!all) return;
    m_strReply.Empty();
    ::ResetEvent(m_hReplyEvent);
}

BOOL CSerialDeviceAccess::WaitXModemEvent(DWORD ms) {
    return ::WaitForSingleObject(m_hXModemEvent, ms) == WAIT_OBJECT_0;
}

BYTE CSerialDeviceAccess::TakeXModemControl() {
    Lock lock(m_csReply);
    BYTE c = m_cXModemControl;
    m_cXModemControl = 0;
    if (m_bSecondCan) {
        // Both CANs came in one read: the second one is waiting.
        m_bSecondCan = false;
        m_cXModemControl = BYTE(serialproto::kCan);
        ::SetEvent(m_hXModemEvent);
    }
    return c;
}

void CSerialDeviceAccess::ClearXModemControl() {
    Lock lock(m_csReply);
    m_cXModemControl = 0;
    m_bSecondCan = false;
}

int CSerialDeviceAccess::ShowBox(const char* text, UINT type) {
    return AfxMessageBox(text, type);
}

void CSerialDeviceAccess::SetWaitCursor(bool on) {
    if (on) {
        HCURSOR old = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
        if (!m_hOldCursor) m_hOldCursor = old;
    } else {
        ::SetCursor(m_hOldCursor ? m_hOldCursor : ::LoadCursor(nullptr, IDC_ARROW));
        m_hOldCursor = nullptr;
    }
}

BOOL CSerialDeviceAccess::Connect() {
    const SerialSettings& s = theApp.m_SerialSettings;
    if (s.nBaudRate == 0) {
        AfxMessageBox("ERROR: Invalid baud rate.", MB_OK);
        return FALSE;
    }
    if (s.nComPort == 0) {
        AfxMessageBox("ERROR: Invalid COM port (COM0).", MB_OK);
        return FALSE;
    }
    ScopedWaitCursor wait;
    if (!OpenPort(s.nComPort, DWORD(s.nBaudRate), s.nDataBits, s.nParity, s.fStopBits,
                  s.nFlowControl)) {
        CString text;
        text.Format("ERROR: Unable to open communications port (COM%d).", int(s.nComPort));
        AfxMessageBox(text, MB_OK);
        return FALSE;
    }
    if (!IdentifyMonitor()) return FALSE;
    if (!DetectChipType()) {
        ClosePort();
        return FALSE;
    }
    return TRUE;
}

BOOL CSerialDeviceAccess::DetectChipType() {
    CDeviceProperties device = theApp.m_CurrentDevice;
    if (!BuildDeviceRecord(device)) return FALSE;
    theApp.m_CurrentDevice = device;
    return TRUE;
}

static_assert(kBoxOk == MB_OK && kBoxYesNo == MB_YESNO && kBoxIconStop == MB_ICONSTOP &&
                  kBoxIconExclamation == MB_ICONEXCLAMATION && kAnswerYes == IDYES,
              "message box values");
static_assert(kNoParity == NOPARITY && kOddParity == ODDPARITY && kEvenParity == EVENPARITY &&
                  kOneStopBit == ONESTOPBIT && kOne5StopBits == ONE5STOPBITS &&
                  kTwoStopBits == TWOSTOPBITS,
              "line setting values");
