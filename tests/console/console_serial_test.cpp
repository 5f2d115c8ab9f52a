// The panes in serial mode against the simulated monitor on COM4: console commands over the
// link, the serial-mode hints and refusals, and the terminal's keys reaching the monitor.
#include <functional>
#include <string>

#include "FrameFixture.h"
#include "SerialTestSupport.h"

namespace {

// The monitor and the serial settings must name the same port, so both take it from here.
constexpr int kCom = 4;

// Connects the frame to a monitor process over a serial port. Replies arrive asynchronously, so
// tests pump messages until a condition holds and do not assume that a fixed delay is enough.
class ConsoleSerial : public frametest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // theApp is shared between tests, so the settings go back to their defaults before port
        // and speed are chosen.
        theApp.m_SerialSettings = SerialSettings();
        theApp.m_SerialSettings.nComPort = kCom;
        theApp.m_SerialSettings.nBaudRate = 115200;
        // The monitor has to be running before Connect, which needs a peer at the other end. The
        // device access and the mode are set next, before the frame is told to switch.
        ASSERT_TRUE(monitor.Start(MonitorCommand(kCom, "--board iop730")));
        ASSERT_TRUE(theApp.m_SerialAccess.Connect());
        theApp.m_pDeviceAccess = &theApp.m_SerialAccess;
        theApp.m_nConnectionMode = MODE_SERIAL;
        frame->SetConnectionMode(MODE_SERIAL);
        console = frame->m_pConsoleView;
        terminal = frame->m_pTerminalView;
        guitest::Pump(100);
    }
    void TearDown() override {
        // The output view is detached first because the terminal goes away with the frame, and a
        // pointer left in the serial access would then refer to a destroyed view. The port is
        // closed before its peer stops.
        theApp.m_SerialAccess.SetOutputView(nullptr);
        FrameTest::TearDown();
        theApp.m_SerialAccess.ClosePort();
        monitor.Stop();
    }
    // Evaluates the condition before each 50 ms step and once more at the end, so a condition met
    // during the last pump still counts.
    bool PumpUntil(const std::function<bool()>& done, DWORD ms = 10000) {
        for (DWORD waited = 0; waited < ms && !done(); waited += 50)
            guitest::Pump(50);
        return done();
    }
    void Type(CKeltraView* view, const std::string& text) {
        for (char c : text)
            view->PostMessage(WM_CHAR, WPARAM(static_cast<unsigned char>(c)), 1);
        guitest::Pump(50);
    }
    // Returns true once the line has finished, not when it was merely queued, so output and link
    // are ready for the next step.
    bool RunLine(const std::string& line) {
        Type(console, line + "\r");
        return PumpUntil(
            [&] { return console->Session().Idle() && !console->Session().CommandRunning(); });
    }
    std::string Text(CKeltraView* view) {
        std::string out;
        for (int i = 0; i <= view->Screen().CursorLine(); ++i)
            out += view->Screen().LineText(i) + "\n";
        return out;
    }
    ptyrig::NativePeer monitor;
    CKeltraView* console = nullptr;
    CHyperTerminalView* terminal = nullptr;
};

TEST_F(ConsoleSerial, CommandsRunOverTheLink) {
    // Written as one little-endian value, 0x44434241 lies in memory as 41 42 43 44, which the
    // dump's text column shows as ABCD.
    ASSERT_TRUE(theApp.m_SerialAccess.MemoryWrite(0, 0x1000, 0x44434241, 4));
    ASSERT_TRUE(RunLine("db 1000"));
    std::string text = Text(console);
    EXPECT_NE(text.find("00001000:  41 42 43 44 "), std::string::npos) << text;
    EXPECT_NE(text.find(" ABCD"), std::string::npos) << text;
    // Without a length the dump reaches at least the row at 1070, the eighth row of 16 bytes from
    // 1000.
    EXPECT_NE(text.find("00001070:  "), std::string::npos) << text;
    // The link must be released when the command ends, or later users of the port would find it
    // still taken.
    EXPECT_FALSE(theApp.m_SerialAccess.m_bCommandActive.load());

    ASSERT_TRUE(RunLine("eb 1000 5a"));
    DWORD v = 0;
    // One byte is read into a zeroed DWORD, so the comparison covers the written byte alone.
    ASSERT_TRUE(theApp.m_SerialAccess.MemoryRead(0, 0x1000, &v, 1));
    EXPECT_EQ(v, 0x5Au);

    ASSERT_TRUE(RunLine("reg"));
    ASSERT_TRUE(RunLine("ib 80"));
    ASSERT_TRUE(RunLine("db s0"));
    text = Text(console);
    EXPECT_NE(text.find("Please enter PCI offset from Local base address,\ne.g. reg 0\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("IO Read is not supported in serial mode!\n"), std::string::npos);
    EXPECT_NE(text.find("&db s0\n???"), std::string::npos) << text; // no variables over the link
    EXPECT_FALSE(guitest::Screenshot(frame->m_hWnd, "console_serial").empty());
}

TEST_F(ConsoleSerial, TerminalKeysReachTheMonitorWhichEchoesThem) {
    EXPECT_TRUE(terminal->IsWindowEnabled());
    frame->SetActiveView(terminal);
    guitest::Pump(50);
    ASSERT_EQ(theApp.m_SerialAccess.m_pOutputView, static_cast<CSerialOutputView*>(terminal));
    // Gives earlier output of the monitor time to arrive before Clear; anything later would end up
    // in front of "hello".
    guitest::Pump(200);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_CLEAR, 0), 0); // what came before
    Type(terminal, "hello");
    ASSERT_TRUE(PumpUntil([&] { return terminal->Screen().LineText(0).size() >= 5; }));
    // The extra wait would let a second, local echo show up, which the size check above would not
    // notice.
    guitest::Pump(200);
    EXPECT_EQ(terminal->Screen().LineText(0), "hello"); // the monitor's echo, nothing local
    EXPECT_FALSE(guitest::Screenshot(frame->m_hWnd, "console_terminal_serial").empty());
    // A transfer holding the link gets no keys.
    theApp.m_SerialAccess.m_nReaderMode = READER_XMODEM;
    Type(terminal, "x");
    theApp.m_SerialAccess.m_nReaderMode = READER_TERMINAL;
    // The "y" proves the point: once its echo is back, an "x" sent before it would be on the
    // screen too.
    Type(terminal, "y");
    ASSERT_TRUE(PumpUntil([&] { return terminal->Screen().LineText(0).size() >= 6; }));
    guitest::Pump(200);
    EXPECT_EQ(terminal->Screen().LineText(0), "helloy");
    // Activating the console keeps the terminal as the output view in serial mode.
    frame->SetActiveView(console);
    guitest::Pump(50);
    EXPECT_EQ(theApp.m_SerialAccess.m_pOutputView, static_cast<CSerialOutputView*>(terminal));
}

} // namespace
