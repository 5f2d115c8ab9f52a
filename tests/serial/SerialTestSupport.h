// The serial object on a test COM port, and the simulated monitor started on that port.
#pragma once

#include <string>

#include "PtyRig.h"
#include "SerialDeviceAccess.h"

// Opens the given COM port whatever port number the settings name.
class TestSerial : public CSerialDeviceAccess {
public:
    explicit TestSerial(int com) : m_com(com) {}
    using CSerialDeviceAccess::Transact;

protected:
    CString PortDeviceName(int) override {
        CString name;
        name.Format("\\\\.\\COM%d", m_com);
        return name;
    }

private:
    int m_com;
};

// The serial object with a count of the bytes on the line, both ways.
class LineCountingSerial : public TestSerial {
public:
    explicit LineCountingSerial(int com) : TestSerial(com) {}
    long bytes = 0;

protected:
    BOOL LinkWrite(const void* data, DWORD count) override {
        bytes += long(count);
        return TestSerial::LinkWrite(data, count);
    }
    CString TakeReply() override {
        CString r = TestSerial::TakeReply();
        bytes += long(r.GetLength()) + 2; // SOH and CR
        return r;
    }
};

// keltra-monitor on COMn with the given options.
inline std::string MonitorCommand(int com, const std::string& options) {
    return ptyrig::NativeBin("keltra-monitor") + " --quiet --lifetime 120 --link " +
           ptyrig::PortLink(com) + " " + options;
}

// A terminal pane that keeps what it is given.
class RecordingView : public CSerialOutputView {
public:
    void PutChars(const char* text, int length) override {
        ::EnterCriticalSection(&m_cs);
        m_text.append(text, size_t(length));
        ::LeaveCriticalSection(&m_cs);
    }
    std::string Text() {
        ::EnterCriticalSection(&m_cs);
        std::string t = m_text;
        ::LeaveCriticalSection(&m_cs);
        return t;
    }
    RecordingView() { ::InitializeCriticalSection(&m_cs); }
    ~RecordingView() { ::DeleteCriticalSection(&m_cs); }

private:
    CRITICAL_SECTION m_cs;
    std::string m_text;
};
