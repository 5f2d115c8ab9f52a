// The serial object under Wine against the simulated monitor on COM5: connect and
// identification per chip, the operations' frames and offsets, failure messages, the
// terminal text, concurrent exchanges, and the monitor vanishing mid-exchange.
#include <gtest/gtest.h>

#include <cstdio>
#include <thread>
#include <vector>

#include "GuiTest.h"
#include "Keltra.h"
#include "SerialTestSupport.h"

namespace {

// Runs one serial object against a monitor process that each test starts with the options it
// needs, and judges the result by returned values and by the message boxes that the recorder
// collects. A connect writes what it finds into the global current device, so the fixture resets
// that device and the settings before each test and the tests read the identification back from
// there. The monitor has to be started before Connect. The port settings come from the global
// application object, while the port really opened is the one the object was built with.
constexpr int kCom = 5;

class SerialLink : public ::testing::Test {
protected:
    void SetUp() override {
        theApp.m_SerialSettings = SerialSettings();
        theApp.m_SerialSettings.nBaudRate = 115200;
        theApp.m_CurrentDevice = CDeviceProperties();
    }
    // Members are destroyed in reverse order, which would take the monitor away before the serial
    // object. Closing here first ends the port while its far end still exists.
    void TearDown() override {
        serial.ClosePort();
        monitor.Stop();
    }
    void StartMonitor(const std::string& options) {
        ASSERT_TRUE(monitor.Start(MonitorCommand(kCom, options))) << options;
    }
    TestSerial serial{kCom};
    ptyrig::NativePeer monitor;
    guitest::MessageBoxRecorder boxes;
};

TEST_F(SerialLink, ConnectIdentifiesEachChip) {
    struct Case {
        const char* board;
        WORD chipId;
        ChipType chip;
        // Device ID in the upper half, vendor ID in the lower: 0x0B021E6B gives 0x0B02 and 0x1E6B.
        // For the bridges the chip ID (0x7420) differs from the device ID (0x0B02); for the IOP730
        // both are 0x0730.
        DWORD idWord;
        BYTE eeprom;
    } cases[] = {
        {"7420", 0x7420, CHIP_7420, 0x0B021E6B, Eeprom93CS46},
        {"7440", 0x7440, CHIP_7440, 0x0B041E6B, Eeprom93CS56},
        {"iop730", 0x0730, CHIP_IOP730, 0x07301E6B, Eeprom93CS66},
    };
    for (const auto& c : cases) {
        StartMonitor(std::string("--board ") + c.board);
        ASSERT_TRUE(serial.Connect()) << c.board;
        EXPECT_TRUE(boxes.calls.empty());
        EXPECT_EQ(serial.m_wChipId, c.chipId);
        EXPECT_EQ(serial.m_wCapabilities, CAP_LOCAL_EEPROM | CAP_SERIAL_FLASH);
        EXPECT_EQ(theApp.m_CurrentDevice.m_nChipType, uint32_t(c.chip));
        EXPECT_EQ(theApp.m_CurrentDevice.m_dwDeviceId, c.idWord >> 16);
        EXPECT_EQ(theApp.m_CurrentDevice.m_dwVendorId, c.idWord & 0xFFFF);
        EXPECT_EQ(theApp.m_CurrentDevice.m_nEepromType, c.eeprom);
        EXPECT_EQ(theApp.m_CurrentDevice.m_bIopHasCpu, 1u);

        // A local register written through the PCI offset reads back through the monitor's
        // own address for it.
        const DWORD base = serial.m_dwRegisterBase;
        const bool bridge = c.chipId != 0x0730;
        // The bridges' 78h/7Ch sit apart in the monitor's map; the IOP730 has no registers
        // there.
        const std::vector<DWORD> offsets =
            bridge ? std::vector<DWORD>{0x54, 0x78, 0x7C} : std::vector<DWORD>{0x04, 0x54, 0x88};
        for (DWORD off : offsets) {
            // The offset is part of the value (0x78 gets 0xA5000078), so a write that lands in
            // another register shows up as the wrong number.
            ASSERT_TRUE(serial.RegisterWrite(0, off, 0xA5000000 | off));
            DWORD back = 0, raw = 0;
            ASSERT_TRUE(serial.RegisterRead(0, off, &back));
            EXPECT_EQ(back, 0xA5000000 | off);
            // On a bridge 0x54 is found at base + 0xD4, but 0x78 at base + 0xC0 and not at 0xF8,
            // and 0x7C at base + 0xC4. The IOP730 uses the offset unchanged. Reading the raw
            // address proves the translation, which a write and read through the same offset could
            // not.
            DWORD at = bridge ? (off == 0x78 ? 0xC0 : off == 0x7C ? 0xC4 : off + 0x80) : off;
            ASSERT_TRUE(serial.MemoryRead(0, base + at, &raw, 4));
            EXPECT_EQ(raw, 0xA5000000 | off) << c.board << " " << std::hex << off;
        }
        DWORD cfg[24] = {};
        ASSERT_TRUE(serial.PciConfigReadAll(0, 0, cfg));
        EXPECT_EQ(cfg[0], c.idWord);
        DWORD word0 = 0;
        ASSERT_TRUE(serial.PciConfigRead(0, 0, 0, &word0));
        EXPECT_EQ(word0, c.idWord);
        // The next chip's monitor uses the same COM port, so both ends are shut down within each
        // turn.
        serial.ClosePort();
        monitor.Stop();
    }
}

TEST_F(SerialLink, EepromCpuRegistersAndMemoryWidths) {
    StartMonitor("--board iop730");
    ASSERT_TRUE(serial.Connect());
    std::vector<DWORD> image(64);
    // Each word is a different multiple, 0x01020304, 0x02040608 and so on up to 0x4080C100, so
    // swapped bytes or shifted words cannot compare equal.
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = DWORD(0x01020304u * (i + 1));
    // The length is in bytes: 64 words of 4 bytes make 256.
    ASSERT_TRUE(serial.SerialEepromWrite(0, 0, image.data(), 256));
    std::vector<DWORD> back(64, 0);
    ASSERT_TRUE(serial.SerialEepromRead(0, 0, back.data(), 256));
    EXPECT_EQ(back, image);

    ASSERT_TRUE(serial.CpuRegisterWrite(5, 0xCAFE0005));
    DWORD v = 0;
    ASSERT_TRUE(serial.CpuRegisterRead(5, &v));
    EXPECT_EQ(v, 0xCAFE0005u);

    ASSERT_TRUE(serial.MemoryWrite(0, 0x100000, 0x11223344, 4));
    // Memory is little-endian: 0x11223344 lies as 44 33 22 11, and the byte write at +1 makes it
    // 44 AB 22 11. The 4-byte read then gives 0x1122AB44, and the 2-byte read at +2 gives 0x1122.
    ASSERT_TRUE(serial.MemoryWrite(0, 0x100001, 0xAB, 1));
    ASSERT_TRUE(serial.MemoryRead(0, 0x100000, &v, 4));
    EXPECT_EQ(v, 0x1122AB44u);
    ASSERT_TRUE(serial.MemoryRead(0, 0x100002, &v, 2));
    EXPECT_EQ(v, 0x1122u);
    DWORD block[2] = {};
    ASSERT_TRUE(serial.MemoryReadBlock(0, 0x100000, 2, block, 2));
    EXPECT_EQ(block[0], 0x1122AB44u);
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(SerialLink, ConnectFailureMessages) {
    // Nothing behind the port.
    ptyrig::NativePeer none;
    ::DeleteFileA(ptyrig::WinPath(ptyrig::PortLink(kCom)).c_str());
    EXPECT_FALSE(serial.Connect());
    ASSERT_EQ(boxes.calls.size(), 1u);
    // The text takes its number from the settings, which SetUp left at their default, and not from
    // the port that the object was built with.
    EXPECT_EQ(boxes.calls[0].text, "ERROR: Unable to open communications port (COM1).");
    boxes.calls.clear();

    theApp.m_SerialSettings.nBaudRate = 0;
    EXPECT_FALSE(serial.Connect());
    // The valid rate is put back first, so that the port number is the only thing wrong in the
    // next attempt.
    theApp.m_SerialSettings.nBaudRate = 115200;
    theApp.m_SerialSettings.nComPort = 0;
    EXPECT_FALSE(serial.Connect());
    theApp.m_SerialSettings.nComPort = 1;
    ASSERT_EQ(boxes.calls.size(), 2u);
    EXPECT_EQ(boxes.calls[0].text, "ERROR: Invalid baud rate.");
    EXPECT_EQ(boxes.calls[1].text, "ERROR: Invalid COM port (COM0).");
}

TEST_F(SerialLink, SilentMonitor) {
    // A silent monitor: about 1.9 s, then the not-responding message; the port stays open.
    StartMonitor("--board 7440 --no-answer");
    DWORD t0 = ::GetTickCount();
    EXPECT_FALSE(serial.Connect());
    DWORD spent = ::GetTickCount() - t0;
    // The lower bound proves that the connect really waited for an answer; the upper one leaves
    // room for a slow machine.
    EXPECT_GE(spent, 1800u);
    EXPECT_LT(spent, 4000u);
    ASSERT_EQ(boxes.calls.size(), 1u);
    // rfind with position 0 matches only at the start, so the message may go on after this
    // sentence.
    EXPECT_EQ(boxes.calls[0].text.str().rfind(
                  "ERROR: Unable to establish connection - IOP is not responding.", 0),
              0u);
    EXPECT_TRUE(serial.IsPortOpen());
}

TEST_F(SerialLink, NewerProtocolAsks) {
    // Version 3.01 asks; No ends the connect.
    StartMonitor("--board 7440 --version 03000100");
    // The question is asked from inside Connect, so the answer has to be in place before the call.
    boxes.Answer(IDNO);
    EXPECT_FALSE(serial.Connect());
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].type, UINT(MB_YESNO | MB_ICONSTOP));
    EXPECT_NE(boxes.calls[0].text.str().find("version 3.01"), std::string::npos);
}

TEST_F(SerialLink, UnknownChip) {
    // An unknown chip: the message, the port closed, the current device as it was.
    theApp.m_CurrentDevice.m_dwDeviceId = 0x4321;
    StartMonitor("--board 7440 --chip-id 7460");
    EXPECT_FALSE(serial.Connect());
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, "ERROR: Unable to determine VEK Chip type.");
    // Unlike the silent monitor, which leaves the port open, an unknown chip closes it.
    EXPECT_FALSE(serial.IsPortOpen());
    EXPECT_EQ(theApp.m_CurrentDevice.m_dwDeviceId, 0x4321u);
}

TEST_F(SerialLink, TerminalTextAndMonitorMessages) {
    StartMonitor("--board 7420 --banner READY");
    ASSERT_TRUE(serial.Connect());
    RecordingView view;
    // Without a view the text is kept, and handed over with the next text once one is set.
    ASSERT_TRUE(serial.ResetIop(0, FALSE));
    ::Sleep(300);
    // Setting the view does not hand over the kept text by itself. The typed character comes back
    // as an echo and brings the earlier text with it.
    serial.SetOutputView(&view);
    const char typed = 'x';
    ASSERT_TRUE(serial.WritePort(&typed, 1)); // the monitor echoes it
    for (int i = 0; i < 100 && view.Text().find('x') == std::string::npos; ++i)
        ::Sleep(20);
    // The banner arrived while no view was set, so finding it here proves that the text was kept.
    EXPECT_NE(view.Text().find("READY"), std::string::npos) << view.Text();
    EXPECT_NE(view.Text().find('x'), std::string::npos);

    // Replies stay out of the terminal unless the protocol-message option is on.
    DWORD v;
    ASSERT_TRUE(serial.RegisterRead(0, 0, &v));
    ::Sleep(100);
    EXPECT_EQ(view.Text().find('\x01'), std::string::npos);
    theApp.m_bShowMonitorMessages = TRUE;
    ASSERT_TRUE(serial.RegisterRead(0, 0, &v));
    // The option is global and SetUp does not reset it, so it goes off again right after the one
    // read that needs it.
    theApp.m_bShowMonitorMessages = FALSE;
    for (int i = 0; i < 50 && view.Text().find('\x01') == std::string::npos; ++i)
        ::Sleep(20);
    char echoed[16];
    // A reply is SOH, the value in lowercase hex without leading zeros, and CR: 0x1F would be
    // \x01, "1f", \r. Eight digits at most need 11 bytes with the terminator.
    std::snprintf(echoed, sizeof echoed, "\x01%lx\r", static_cast<unsigned long>(v));
    EXPECT_NE(view.Text().find(echoed), std::string::npos) << view.Text();
    // The view is a local that ends before the fixture's serial object does, so it must be
    // detached here.
    serial.SetOutputView(nullptr);
}

TEST_F(SerialLink, ConcurrentExchangesKeepTheirAnswers) {
    StartMonitor("--board iop730");
    ASSERT_TRUE(serial.Connect());
    const DWORD base = 0x200000;
    for (DWORD i = 0; i < 16; ++i)
        ASSERT_TRUE(serial.MemoryWrite(0, base + i * 4, 0x1000 + i, 4));
    // One slot per thread, so the counters need no lock; they are read only after the joins.
    std::vector<int> wrong(3, 0), failed(3, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 10; ++round)
                for (DWORD i = 0; i < 16; ++i) {
                    // Each address holds its own number, 0x1000 + i. An answer that reached the
                    // wrong thread therefore counts as wrong, and a lost one as failed.
                    DWORD v = 0;
                    if (!serial.MemoryRead(0, base + i * 4, &v, 4))
                        ++failed[t];
                    else if (v != 0x1000 + i)
                        ++wrong[t];
                }
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(wrong, std::vector<int>(3, 0));
    EXPECT_EQ(failed, std::vector<int>(3, 0));
}

TEST_F(SerialLink, MonitorVanishingMidExchange) {
    // The third frame gets half its reply, then the line closes.
    StartMonitor("--board 7440 --hangup-after 3");
    ASSERT_TRUE(serial.Connect()); // two frames: '@' and the configuration word
    DWORD v = 0x77;
    DWORD t0 = ::GetTickCount();
    EXPECT_FALSE(serial.RegisterRead(0, 0x10, &v));
    // A failed read leaves the caller's variable alone, even though half of a reply had arrived.
    EXPECT_EQ(v, 0x77u);
    // With the line gone the next read must fail too; both together have 8 s, so neither may hang.
    EXPECT_FALSE(serial.RegisterRead(0, 0x14, &v));
    EXPECT_LT(::GetTickCount() - t0, 8000u);
    t0 = ::GetTickCount();
    serial.ClosePort();
    EXPECT_LT(::GetTickCount() - t0, 6000u);
    EXPECT_FALSE(serial.IsPortOpen());
    serial.ClosePort(); // not open: nothing
}

} // namespace
