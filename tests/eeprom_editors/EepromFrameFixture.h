// The running frame with an EEPROM editor opened on a simulated board: the board's set-up,
// the EEPROM accesses of the simulator's log, and the chip's contents.
#pragma once

#include <string>
#include <vector>

#include "FileDialog.h"
#include "FrameFixture.h"
#include "SimLog.h"

namespace eepromtest {

using Lines = std::vector<std::string>;

inline Lines EepromCalls() {
    Lines out;
    for (const auto& l : simlog::Lines())
        if (l.rfind("EepromRead", 0) == 0 || l.rfind("EepromWrite", 0) == 0) out.push_back(l);
    return out;
}

class EepromFrame : public frametest::FrameTest {
protected:
    void TearDown() override {
        kfw::SetFileDialogHook(nullptr);
        for (int t :
             {int(WT_7420_EEPROM), int(WT_7440_EEPROM), int(WT_IOP730_EEPROM), int(WT_7460_EEPROM)})
            if (HWND w = Window(t)) ::DestroyWindow(w);
        guitest::Pump(20);
        VekSimClearInjections();
        if (theApp.m_hDevice) VekPciDeviceClose(theApp.m_hDevice);
        theApp.m_hDevice = 0;
        FrameTest::TearDown();
    }

    // The bus file's boards, the first one open in PCI mode with the EEPROM type given.
    void UseBoard(const char* bus, int eepromType = 1) {
        simlog::LoadBus(bus);
        ASSERT_TRUE(theApp.ScanForDevices());
        theApp.m_CurrentDevice.m_nEepromType = uint32_t(eepromType);
        frame->SetConnectionMode(MODE_PCI);
        guitest::Pump(50);
        simlog::Clear();
    }
    static std::string Text(HWND dlg, int id) { return guitest::ItemText(dlg, id); }
    static void Click(HWND dlg, int id) {
        ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(dlg, id)));
        guitest::Pump(50);
    }
    // The part's contents as the chip holds them (word order).
    static std::vector<uint8_t> Chip(uint32_t size) {
        std::vector<uint8_t> out(size);
        EXPECT_EQ(VekSerialEepromRead(theApp.m_hDevice, theApp.m_CurrentDevice.m_nEepromType,
                                      out.data(), size),
                  U32(ApiSuccess));
        return out;
    }
};

} // namespace eepromtest
