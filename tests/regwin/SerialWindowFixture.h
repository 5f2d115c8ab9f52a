// The register-window tests over the serial link: the simulated monitor on COM7, the window
// on the serial access object; what reached the board is read back through the monitor's own
// addresses for the registers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogDriver.h"
#include "GuiTest.h"
#include "Keltra.h"
#include "RegWinSupport.h"
#include "SerialTestSupport.h"

namespace regtest {

constexpr int kCom = 7;

class SerialRegWindow : public ::testing::Test, public DialogDriver {
protected:
    void SetUp() override {
        theApp.m_SerialSettings = SerialSettings();
        theApp.m_SerialSettings.nBaudRate = 115200;
        theApp.m_CurrentDevice = CDeviceProperties();
        regwin::SetWindowClosedHook([this](int t, int r) { closed.push_back(t * 10 + r); });
    }
    void TearDown() override {
        if (hwnd && ::IsWindow(hwnd)) ::DestroyWindow(hwnd);
        guitest::Pump(20);
        regwin::SetWindowClosedHook(nullptr);
        theApp.m_pDeviceAccess = nullptr;
        theApp.m_nConnectionMode = MODE_NONE;
        serial.ClosePort();
        monitor.Stop();
    }
    void Connect(const char* board) {
        ASSERT_TRUE(monitor.Start(MonitorCommand(kCom, std::string("--board ") + board)));
        ASSERT_TRUE(serial.Connect());
        theApp.m_pDeviceAccess = &serial;
        theApp.m_nConnectionMode = MODE_SERIAL;
    }
    // A register as the board's processor sees it: register base + its monitor address.
    DWORD Board(DWORD at) {
        DWORD v = 0xBAD0BAD0;
        EXPECT_TRUE(serial.MemoryRead(0, serial.m_dwRegisterBase + at, &v, 4)) << at;
        return v;
    }
    void SetBoard(DWORD at, DWORD v) {
        ASSERT_TRUE(serial.MemoryWrite(0, serial.m_dwRegisterBase + at, v, 4)) << at;
    }

    TestSerial serial{kCom};
    ptyrig::NativePeer monitor;
    guitest::MessageBoxRecorder boxes;
    std::vector<int> closed;
};

} // namespace regtest
