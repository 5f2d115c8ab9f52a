// XModem from the serial object under Wine: to lrzsz's rx (checksum mode) and to the
// simulated monitor with injected faults, on COM6.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GuiTest.h"
#include "Keltra.h"
#include "SerialTestSupport.h"

namespace {

// Sends generated images with XModemSend and compares the file that the receiver stored with what
// was sent. Each test starts its peer, opens the port directly without the monitor's connect
// exchange, and then sends; the send blocks until the transfer ends. The window object passed to
// it records the status texts and can call back into the test while the send is running.
constexpr int kCom = 6;

class QuietWindow : public CXModemWindow {
public:
    std::vector<std::string> status;
    // Runs inside the blocking send, which is the test's one chance to act in the middle of a
    // transfer.
    std::function<void(const std::string&)> onStatus;
    void SetStatus(const char* text, BOOL) override {
        status.push_back(text);
        if (onStatus) onStatus(text);
    }
    void PumpMessages() override { guitest::Pump(0); }
};

// i * 31 + 7 alone would repeat every 256 bytes. The block number mixed in by i >> 7 prevents
// that: byte 0 is 7 and byte 256 is 5, so a repeated or skipped block shows in the comparison.
std::string Image(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = char((i * 31 + 7) ^ (i >> 7));
    // Control characters inside the data must pass untouched.
    if (n > 300) {
        // XON and XOFF would vanish under software flow control; CAN, NAK and ACK are the
        // protocol's own answers.
        s[10] = 0x11;
        s[11] = 0x13;
        s[12] = 0x18;
        s[13] = 0x15;
        s[14] = 0x06;
    }
    return s;
}

std::string Padded(const std::string& s) {
    std::string p = s;
    // Rounds up to whole 128-byte blocks: 5000 bytes become 40 blocks or 5120 bytes, 3000 become
    // 3072. An exact multiple gets no padding.
    p.resize((s.size() + 127) / 128 * 128, '\xFF');
    return p;
}

class XModemLink : public ::testing::Test {
protected:
    void TearDown() override {
        serial.ClosePort();
        peer.Stop();
    }
    BOOL Send(const std::string& image) {
        return serial.XModemSend(reinterpret_cast<const BYTE*>(image.data()), DWORD(image.size()),
                                 &window);
    }
    void Open() { ASSERT_TRUE(serial.OpenPort(1, 115200, 8, 2, 1.0f, 2)); }
    TestSerial serial{kCom};
    ptyrig::NativePeer peer;
    QuietWindow window;
    guitest::MessageBoxRecorder boxes;
};

// rx sends its first NAK as it starts, before the port is open (the open purges it), and the
// next one only after 13 s, past the sender's 10 s start wait; any byte makes it NAK again
// within a second, so the test sends one once the sender waits.
TEST_F(XModemLink, LrzszReceivesTheImagePadded) {
    const std::string out = ptyrig::ScratchPath("rx.bin");
    ::DeleteFileA(ptyrig::WinPath(out).c_str());
    ASSERT_TRUE(peer.Start(ptyrig::NativeBin("keltra-serialpeer") + " --link " +
                           ptyrig::PortLink(kCom) + " --lifetime 60 --cwd " +
                           out.substr(0, out.rfind('/')) + " -- /usr/bin/rx -X -q " +
                           out.substr(out.rfind('/') + 1)));
    Open();
    window.onStatus = [this](const std::string& text) {
        if (text == "Serial download: Waiting for IOP response...") serial.WritePort("\r", 1);
    };
    const std::string image = Image(5000);
    ASSERT_TRUE(Send(image));
    EXPECT_TRUE(boxes.calls.empty());
    // The file is read only after rx has exited, when it is complete.
    ASSERT_TRUE(peer.WaitExit(10000));
    std::string got;
    ASSERT_TRUE(ptyrig::ReadFileBytes(out, got));
    EXPECT_EQ(got.size(), Padded(image).size());
    // Compared inside EXPECT_TRUE so that a mismatch does not print kilobytes of binary data; the
    // size check above gives the readable hint.
    EXPECT_TRUE(got == Padded(image));
    EXPECT_EQ(window.status.back(), "Serial download: Complete!");
}

TEST_F(XModemLink, MonitorReceivesAndFaults) {
    const std::string saved = ptyrig::ScratchPath("xm.bin");
    const std::string image = Image(3000);
    struct Case {
        const char* faults;
        BOOL result;
        // Null stands for a transfer without any message box, whose stored file is then checked.
        const char* message;
    } cases[] = {
        {"", TRUE, nullptr},
        {"--xm-nak 2@3", TRUE, nullptr},
        {"--xm-can 1@2", TRUE, nullptr}, // a lone CAN: the block goes again
        {"--xm-eot-nak 1", TRUE, nullptr},
        {"--xm-nak 7@2", FALSE, "ERROR: XModem exceeded maximum retries."},
        {"--xm-can 2@2", FALSE, "ERROR: Transfer was cancelled by remote system."},
        {"--xm-silent-after 2", FALSE, "ERROR: XModem timed out waiting for response."},
    };
    for (const auto& c : cases) {
        ::DeleteFileA(ptyrig::WinPath(saved).c_str());
        ASSERT_TRUE(peer.Start(MonitorCommand(kCom, std::string("--board iop730 --receive "
                                                                "--xm-start-interval 200 "
                                                                "--xm-save ") +
                                                        saved + " " + c.faults)));
        Open();
        // The recorder is shared by all the cases, so the previous case's message must go before
        // the count is checked.
        boxes.calls.clear();
        EXPECT_EQ(Send(image), c.result) << c.faults;
        if (c.message) {
            ASSERT_EQ(boxes.calls.size(), 1u) << c.faults;
            EXPECT_EQ(boxes.calls[0].text.str(), c.message) << c.faults;
        } else {
            EXPECT_TRUE(boxes.calls.empty()) << c.faults;
            std::string got;
            // The monitor may save the file a little after the sender has finished, so the read is
            // retried for up to 2.5 s.
            for (int i = 0; i < 50 && !ptyrig::ReadFileBytes(saved, got); ++i)
                ::Sleep(50);
            // The stored file may keep the padding of the last block or be cut to the image's
            // length; both count as correct.
            EXPECT_TRUE(got == Padded(image) || got == image) << c.faults << " " << got.size();
        }
        serial.ClosePort();
        peer.Stop();
    }
}

TEST_F(XModemLink, NoStartGivesUpSilently) {
    ASSERT_TRUE(peer.Start(MonitorCommand(kCom, "--board iop730 --receive --xm-no-start")));
    Open();
    DWORD t0 = ::GetTickCount();
    EXPECT_FALSE(Send(Image(200)));
    DWORD spent = ::GetTickCount() - t0;
    // Slightly below the sender's 10 s start wait, to allow for timer error. A receiver that never
    // starts brings no message box, unlike one that falls silent during the transfer.
    EXPECT_GE(spent, 9500u);
    EXPECT_LT(spent, 14000u);
    EXPECT_TRUE(boxes.calls.empty());
}

} // namespace
