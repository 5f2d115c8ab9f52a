// The serial link of the register window tests: the simulated monitor of a board on COM7 and
// the serial access object on it as the current device, with reads and writes at the board's
// own addresses.
#pragma once

#include <string>

#include "Keltra.h"
#include "SerialTestSupport.h"

namespace regwintest {

struct SerialBoard {
    static constexpr int kCom = 7;
    TestSerial serial{kCom};
    ptyrig::NativePeer monitor;

    // Settings as a fresh program has them, 115200 baud.
    static void ResetSettings() {
        theApp.m_SerialSettings = SerialSettings();
        theApp.m_SerialSettings.nBaudRate = 115200;
        theApp.m_CurrentDevice = CDeviceProperties();
    }
    bool Connect(const char* board) {
        if (!monitor.Start(MonitorCommand(kCom, std::string("--board ") + board))) return false;
        if (!serial.Connect()) return false;
        theApp.m_pDeviceAccess = &serial;
        theApp.m_nConnectionMode = MODE_SERIAL;
        return true;
    }
    void Disconnect() {
        if (theApp.m_pDeviceAccess == &serial) theApp.m_pDeviceAccess = nullptr;
        theApp.m_nConnectionMode = MODE_NONE;
        serial.ClosePort();
        monitor.Stop();
    }
    // A register as the board's processor sees it: register base + its monitor address.
    DWORD Read(DWORD at) {
        DWORD v = 0xBAD0BAD0;
        EXPECT_TRUE(serial.MemoryRead(0, serial.m_dwRegisterBase + at, &v, 4)) << at;
        return v;
    }
    void Write(DWORD at, DWORD v) {
        EXPECT_TRUE(serial.MemoryWrite(0, serial.m_dwRegisterBase + at, v, 4)) << at;
    }
};

} // namespace regwintest
