// The IOP730 EEPROM editor over the serial link against the simulated monitor on COM7: the
// monitor keeps its EEPROM in a file (word order) that the test reads back.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "C7440EepromDlg.h"
#include "CIop730EepromDlg.h"
#include "GuiTest.h"
#include "Keltra.h"
#include "SerialTestSupport.h"

namespace {

constexpr int kCom = 7;

class EepromSerial : public ::testing::Test {
protected:
    void SetUp() override {
        theApp.m_SerialSettings = SerialSettings();
        theApp.m_SerialSettings.nBaudRate = 115200;
        theApp.m_CurrentDevice = CDeviceProperties();
        theApp.m_CurrentDevice.m_nEepromType = 2;
        unixPath = "/tmp/keltra_eeprom_serial_" + std::to_string(::GetCurrentProcessId()) + ".bin";
        winPath = "Z:" + unixPath;
        std::vector<uint8_t> part(512, 0);
        const uint8_t at0c[] = {0x22, 0x11, 0x44, 0x33}; // 11223344h, high half first
        std::copy(std::begin(at0c), std::end(at0c), part.begin() + 0x0C);
        const uint8_t clock[] = {0x06, 0x00, 0x66, 0x66}; // 00066666h
        std::copy(std::begin(clock), std::end(clock), part.begin() + 0x100);
        const uint8_t refresh[] = {0x41, 0x00, 0x00, 0x10}; // 00411000h: as the clock calls for
        std::copy(std::begin(refresh), std::end(refresh), part.begin() + 0xB4);
        Write(part);
    }
    void TearDown() override {
        if (hwnd && ::IsWindow(hwnd)) ::DestroyWindow(hwnd);
        guitest::Pump(20);
        theApp.m_pDeviceAccess = nullptr;
        theApp.m_nConnectionMode = MODE_NONE;
        serial.ClosePort();
        monitor.Stop();
        ::DeleteFileA(winPath.c_str());
    }
    void Write(const std::vector<uint8_t>& bytes) {
        std::ofstream f(winPath, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::vector<uint8_t> Part() {
        std::ifstream f(winPath, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
    }
    void Connect(const std::string& options, const std::string& board = "iop730") {
        ASSERT_TRUE(monitor.Start(MonitorCommand(kCom, "--board " + board + " --eeprom-file " +
                                                           unixPath + " " + options)));
        ASSERT_TRUE(serial.Connect());
        theApp.m_pDeviceAccess = &serial;
        theApp.m_nConnectionMode = MODE_SERIAL;
    }

    std::string unixPath, winPath;
    HWND hwnd = nullptr;
    TestSerial serial{kCom};
    ptyrig::NativePeer monitor;
    guitest::MessageBoxRecorder boxes;
};

TEST_F(EepromSerial, UnchangedValuesGoBackAsTheyCameAndAnEditReachesThePart) {
    Connect("");
    const std::vector<uint8_t> before = Part();
    auto* dlg = new CIop730EepromDlg(nullptr);
    ASSERT_TRUE(dlg->Create());
    hwnd = dlg->m_hWnd;
    guitest::Pump(50);
    EXPECT_EQ(guitest::ItemText(hwnd, IDC_EIOP_V03), "11223344");
    EXPECT_EQ(guitest::ItemText(hwnd, IDC_EIOP_CLOCK), "66.666");
    ::SendMessageA(::GetDlgItem(hwnd, IDC_EIOP_APPLY), BM_CLICK, 0, 0);
    guitest::Pump(50);
    EXPECT_EQ(Part(), before);
    ::SetDlgItemTextA(hwnd, IDC_EIOP_V04, "A1B2C3D4");
    ::SendMessageA(::GetDlgItem(hwnd, IDC_EIOP_OK), BM_CLICK, 0, 0);
    guitest::Pump(50);
    EXPECT_FALSE(::IsWindow(hwnd));
    std::vector<uint8_t> after = Part();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(std::vector<uint8_t>(after.begin() + 0x10, after.begin() + 0x14),
              (std::vector<uint8_t>{0xB2, 0xA1, 0xD4, 0xC3}));
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(EepromSerial, AMonitorWithoutEepromAccessOpensNothing) {
    Connect("--caps 400");
    auto* dlg = new CIop730EepromDlg(nullptr);
    EXPECT_FALSE(dlg->Create());
}

// A 7440 part (93CS56, 256 bytes) whose value at 0Ch has four distinct bytes.
std::vector<uint8_t> Part7440() {
    std::vector<uint8_t> part(256, 0);
    const uint8_t words[] = {0x04, 0x0B, 0x6B, 0x1E, 0x80, 0x06, 0x0B, 0x00,
                             0x34, 0x12, 0x78, 0x56, 0x22, 0x11, 0x44, 0x33};
    std::copy(std::begin(words), std::end(words), part.begin());
    return part;
}

TEST_F(EepromSerial, The7440WritesBackTheBytesItRead) {
    theApp.m_CurrentDevice.m_nEepromType = 1;
    Write(Part7440());
    Connect("", "7440");
    const std::vector<uint8_t> before = Part();
    auto* dlg = new C7440EepromDlg(nullptr);
    ASSERT_TRUE(dlg->Create());
    hwnd = dlg->m_hWnd;
    guitest::Pump(50);
    EXPECT_EQ(guitest::ItemText(hwnd, IDC_EBR_MAILBOX0), "11223344");
    EXPECT_EQ(guitest::ItemText(hwnd, IDC_EBR_CLASS), "068000");
    EXPECT_EQ(guitest::ItemText(hwnd, IDC_EBR_REVISION), "0B");
    ::SendMessageA(::GetDlgItem(hwnd, IDC_EBR_WRITE), BM_CLICK, 0, 0);
    guitest::Pump(50);
    EXPECT_EQ(Part(), before);
    // The working image stays in word order: a second write sends the same again.
    ::SetDlgItemTextA(hwnd, IDC_EBR_MAILBOX1, "A1B2C3D4");
    ::SendMessageA(::GetDlgItem(hwnd, IDC_EBR_WRITE), BM_CLICK, 0, 0);
    ::SendMessageA(::GetDlgItem(hwnd, IDC_EBR_WRITE), BM_CLICK, 0, 0);
    guitest::Pump(50);
    std::vector<uint8_t> after = Part();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(std::vector<uint8_t>(after.begin() + 0x0C, after.begin() + 0x14),
              (std::vector<uint8_t>{0x22, 0x11, 0x44, 0x33, 0xB2, 0xA1, 0xD4, 0xC3}));
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(EepromSerial, AFailed7440ReadGivesThePlainText) {
    theApp.m_CurrentDevice.m_nEepromType = 1;
    Write(Part7440());
    Connect("--eeprom-fail", "7440");
    auto* dlg = new C7440EepromDlg(nullptr);
    ASSERT_TRUE(dlg->Create());
    hwnd = dlg->m_hWnd;
    guitest::Pump(50);
    ASSERT_FALSE(boxes.calls.empty());
    EXPECT_STREQ(boxes.calls.back().text, eeprom::kReadEepromError);
    EXPECT_EQ(guitest::ItemText(hwnd, IDC_EBR_MAILBOX0), "");
}

} // namespace
