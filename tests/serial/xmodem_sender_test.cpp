// The XModem sender over a scripted receiver with a virtual clock.
#include <gtest/gtest.h>

#include <numeric>

#include "FakeMonitorLink.h"

using namespace serialproto;
using fakelink::FakeMonitorLink;

namespace {

// Stands in for the progress window: keeps each status text with its log flag, and runs onPump
// whenever the sender lets messages through, which is where a test can act in the middle of a
// transfer.
class Window : public CXModemWindow {
public:
    std::vector<std::pair<std::string, BOOL>> status;
    std::function<void()> onPump;
    int pumps = 0;
    void SetStatus(const char* text, BOOL log) override { status.emplace_back(text, log); }
    void PumpMessages() override {
        ++pumps;
        if (onPump) onPump();
    }
};

// A receiver: answers each block and EOT by a script; keeps what it accepted.
class Receiver {
public:
    // The answer to the n-th block write (0-based), or the default ACK.
    std::function<std::string(int writeIndex, const BYTE* block)> onBlock;
    // The index counts the EOTs that came before, so the first one is 0.
    std::function<std::string(int eotIndex)> onEot;
    std::vector<std::vector<BYTE>> blocks; // every block written
    std::vector<BYTE> data;                // accepted data, in order
    int eots = 0, cans = 0, others = 0;
    // Counts on past 255 and is cut to a byte when compared, so the 256th block is expected as
    // number 0.
    int expected = 1;

    // The link keeps a pointer to this object, so the receiver must stay in place while the link
    // is in use. Attach has to come before StartWithNak, which sends through the link stored here.
    void Attach(FakeMonitorLink& link) {
        m_link = &link;
        link.peer = [this](const std::string& b) { OnWrite(b); };
    }
    void StartWithNak(uint64_t afterMs) { m_link->Send(std::string(1, kNak), afterMs); }

private:
    void OnWrite(const std::string& b) {
        // Writes are told apart by size and content: 132 bytes are SOH, number, complement, 128
        // data bytes and the checksum.
        if (b.size() == 132) {
            const BYTE* p = reinterpret_cast<const BYTE*>(b.data());
            int n = int(blocks.size());
            blocks.emplace_back(p, p + 132);
            std::string answer = onBlock ? onBlock(n, p) : std::string(1, kAck);
            // Data counts as accepted if the scripted answer holds an ACK and the number is the
            // expected one. A block that is sent again after its ACK is therefore not stored
            // twice.
            if (answer.find(kAck) != std::string::npos && p[1] == BYTE(expected)) {
                data.insert(data.end(), p + 3, p + 131);
                ++expected;
            }
            // An empty answer means silence; the sender is left to its time-outs.
            if (!answer.empty()) m_link->Send(answer, 5);
        } else if (b == std::string(1, kEot)) {
            std::string answer = onEot ? onEot(eots) : std::string(1, kAck);
            ++eots;
            if (!answer.empty()) m_link->Send(answer, 5);
        } else if (b == std::string(1, kCan)) {
            ++cans;
        } else {
            // Catches anything that does not belong to a transfer, such as a monitor command
            // frame.
            ++others;
        }
    }
    FakeMonitorLink* m_link = nullptr;
};

// The pattern repeats after 256 bytes, so neighbouring blocks differ: the first starts with 3, the
// second with 131. Swapped or doubled blocks would show.
std::vector<BYTE> Image(size_t n) {
    std::vector<BYTE> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = BYTE(i * 7 + 3);
    return v;
}

class XModemTest : public ::testing::Test {
protected:
    void SetUp() override { rx.Attach(link); }
    BOOL Send(const std::vector<BYTE>& image) {
        return link.XModemSend(image.data(), DWORD(image.size()), &window);
    }
    FakeMonitorLink link;
    Receiver rx;
    Window window;
};

} // namespace

TEST(XModemBlocks, PaddingChecksumAndNumbers) {
    std::vector<BYTE> img = Image(130);
    BYTE b[132];
    // Offset 128 of 130 leaves two image bytes, and the other 126 are filled with 0xFF.
    BuildXModemBlock(img.data(), 130, 128, 2, b);
    EXPECT_EQ(b[0], 0x01);
    EXPECT_EQ(b[1], 2);
    EXPECT_EQ(b[2], 253);
    EXPECT_EQ(b[3], img[128]);
    EXPECT_EQ(b[4], img[129]);
    for (int i = 5; i < 131; ++i)
        ASSERT_EQ(b[i], 0xFF);
    // The checksum is the low byte of the sum over the 128 data bytes, padding included and header
    // left out: 131 + 138 + 32130 = 32399, which gives 143.
    int sum = img[128] + img[129] + 126 * 0xFF;
    EXPECT_EQ(b[131], BYTE(sum));

    // The number is cut to a byte and the complement is 255 minus it, so block 256 goes out as 0
    // and 255.
    BuildXModemBlock(img.data(), 130, 0, 256, b);
    EXPECT_EQ(b[1], 0);
    EXPECT_EQ(b[2], 255);
    BuildXModemBlock(img.data(), 130, 0, 255, b);
    EXPECT_EQ(b[1], 255);
    EXPECT_EQ(b[2], 0);
}

TEST_F(XModemTest, SendsTheImagePaddedAndCompletes) {
    // 38405 bytes make 301 blocks, the last one with five image bytes.
    std::vector<BYTE> img = Image(300 * 128 + 5); // block numbers wrap past 255
    rx.StartWithNak(2500);
    ASSERT_TRUE(Send(img));
    std::vector<BYTE> expected = img;
    expected.resize((img.size() + 127) / 128 * 128, 0xFF);
    EXPECT_EQ(rx.data, expected);
    EXPECT_EQ(rx.blocks.size(), 301u);
    EXPECT_EQ(rx.blocks[255][1], 0);
    EXPECT_EQ(rx.eots, 1);
    EXPECT_EQ(link.Mode(), READER_TERMINAL);
    ASSERT_GE(window.status.size(), 3u);
    EXPECT_EQ(window.status.front(),
              (std::pair<std::string, BOOL>{"Serial download: Waiting for IOP response...", TRUE}));
    EXPECT_EQ(window.status[1],
              (std::pair<std::string, BOOL>{"Beginning Serial download (37kb)....", TRUE}));
    // Progress comes after each 2048 bytes, that is 16 blocks, and is not logged. The total is
    // rounded down: 38405 / 1024 gives 37.
    EXPECT_EQ(window.status[2],
              (std::pair<std::string, BOOL>{"Serial download: 2k of 37K", FALSE}));
    EXPECT_EQ(window.status.back(),
              (std::pair<std::string, BOOL>{"Serial download: Complete!", TRUE}));
    // 38528 padded bytes hold 18 full steps of 2048; the rest does not pump.
    EXPECT_EQ(window.pumps, int(expected.size() / 2048));
    EXPECT_TRUE(link.boxes.empty());
    // 10 ms after each block, 1 s after the end.
    EXPECT_EQ(std::count(link.pauses.begin(), link.pauses.end(), 10u), 301);
    EXPECT_EQ(link.pauses.back(), 1000u);
}

TEST_F(XModemTest, NakResendsTheSameBlockAndTheSeventhAborts) {
    std::vector<BYTE> img = Image(3 * 128);
    rx.onBlock = [](int n, const BYTE*) { return std::string(1, n == 1 ? kNak : kAck); };
    rx.StartWithNak(10);
    ASSERT_TRUE(Send(img));
    ASSERT_EQ(rx.blocks.size(), 4u);
    EXPECT_EQ(rx.blocks[1], rx.blocks[2]);
    EXPECT_EQ(rx.blocks[2][1], 2);

    FakeMonitorLink link2;
    Receiver rx2;
    rx2.Attach(link2);
    rx2.onBlock = [](int n, const BYTE*) { return std::string(1, n >= 1 ? kNak : kAck); };
    rx2.StartWithNak(10);
    Window w2;
    EXPECT_FALSE(link2.XModemSend(img.data(), DWORD(img.size()), &w2));
    // One write for the first block, then the second block seven times: the first try and six
    // repeats. The seventh NAK ends the transfer without an EOT.
    EXPECT_EQ(rx2.blocks.size(), 1u + 7u);
    ASSERT_EQ(link2.boxes.size(), 1u);
    EXPECT_EQ(link2.boxes[0].text, "ERROR: XModem exceeded maximum retries.");
    EXPECT_EQ(rx2.eots, 0);
    EXPECT_EQ(link2.Mode(), READER_TERMINAL);
}

TEST_F(XModemTest, CanHandling) {
    std::vector<BYTE> img = Image(4 * 128);
    // CAN CAN within 200 ms: cancelled by the receiver.
    rx.StartWithNak(10);
    rx.onBlock = [&](int n, const BYTE*) {
        if (n == 1) {
            // The two CANs arrive 95 ms apart. The empty answer keeps the receiver from adding an
            // ACK of its own.
            link.Send(std::string(1, kCan), 5);
            link.Send(std::string(1, kCan), 100);
            return std::string();
        }
        return std::string(1, kAck);
    };
    EXPECT_FALSE(Send(img));
    ASSERT_EQ(link.boxes.size(), 1u);
    EXPECT_EQ(link.boxes[0].text, "ERROR: Transfer was cancelled by remote system.");
    EXPECT_EQ(rx.blocks.size(), 2u);

    // Both CANs in one read cancel too.
    FakeMonitorLink l4;
    Receiver r4;
    r4.Attach(l4);
    r4.onBlock = [](int n, const BYTE*) {
        return n == 2 ? std::string(2, kCan) : std::string(1, kAck);
    };
    r4.StartWithNak(10);
    Window w4;
    EXPECT_FALSE(l4.XModemSend(img.data(), DWORD(img.size()), &w4));
    ASSERT_EQ(l4.boxes.size(), 1u);
    EXPECT_EQ(l4.boxes[0].text, "ERROR: Transfer was cancelled by remote system.");

    // A lone CAN then silence: the unanswered block goes again, nothing is lost.
    FakeMonitorLink l2;
    Receiver r2;
    r2.Attach(l2);
    r2.onBlock = [](int n, const BYTE*) { return std::string(1, n == 1 ? kCan : kAck); };
    r2.StartWithNak(10);
    Window w2;
    ASSERT_TRUE(l2.XModemSend(img.data(), DWORD(img.size()), &w2));
    EXPECT_TRUE(l2.boxes.empty());
    ASSERT_EQ(r2.blocks.size(), 5u);
    EXPECT_EQ(r2.blocks[1], r2.blocks[2]);
    // The image is exactly four blocks, so there is no padding and the accepted data can be
    // compared with it directly.
    EXPECT_EQ(r2.data, img);

    // A CAN followed by an ACK counts as the ACK.
    FakeMonitorLink l3;
    Receiver r3;
    r3.Attach(l3);
    r3.onBlock = [&](int n, const BYTE*) {
        if (n == 0) l3.Send(std::string(1, kCan), 5);
        if (n == 0) l3.Send(std::string(1, kAck), 50);
        return n == 0 ? std::string() : std::string(1, kAck);
    };
    r3.StartWithNak(10);
    Window w3;
    ASSERT_TRUE(l3.XModemSend(img.data(), DWORD(img.size()), &w3));
    // Four writes for four blocks: the first was not repeated. The data is not checked here,
    // because this script sends its ACK past the receiver's own bookkeeping.
    EXPECT_EQ(r3.blocks.size(), 4u);
}

TEST_F(XModemTest, SilenceAndStartAndEnd) {
    std::vector<BYTE> img = Image(200);
    // No NAK: about 10 s, FALSE, no message, nothing sent.
    EXPECT_FALSE(Send(img));
    EXPECT_EQ(link.now, 10000u);
    EXPECT_TRUE(link.boxes.empty());
    EXPECT_TRUE(rx.blocks.empty());
    EXPECT_EQ(link.Mode(), READER_TERMINAL);

    // A block never answered: 5 s, the time-out message.
    FakeMonitorLink l2;
    Receiver r2;
    r2.Attach(l2);
    r2.onBlock = [](int, const BYTE*) { return std::string(); };
    r2.StartWithNak(10);
    Window w2;
    EXPECT_FALSE(l2.XModemSend(img.data(), DWORD(img.size()), &w2));
    ASSERT_EQ(l2.boxes.size(), 1u);
    EXPECT_EQ(l2.boxes[0].text, "ERROR: XModem timed out waiting for response.");
    // A time-out does not send the block again, unlike the lone CAN above.
    EXPECT_EQ(r2.blocks.size(), 1u);

    // NAK on the first EOT, then ACK; ten unanswered EOTs give FALSE silently.
    FakeMonitorLink l3;
    Receiver r3;
    r3.Attach(l3);
    r3.onEot = [](int n) { return std::string(1, n == 0 ? kNak : kAck); };
    r3.StartWithNak(10);
    Window w3;
    EXPECT_TRUE(l3.XModemSend(img.data(), DWORD(img.size()), &w3));
    EXPECT_EQ(r3.eots, 2);

    FakeMonitorLink l4;
    Receiver r4;
    r4.Attach(l4);
    r4.StartWithNak(10);
    Window w4;
    std::vector<uint64_t> eotTimes;
    r4.onEot = [&](int) {
        eotTimes.push_back(l4.now);
        return std::string();
    };
    EXPECT_FALSE(l4.XModemSend(img.data(), DWORD(img.size()), &w4));
    EXPECT_EQ(r4.eots, 10);
    // The EOTs must keep their full spacing even when nothing comes back; the last test shows a
    // receiver that depends on it.
    for (size_t i = 1; i < eotTimes.size(); ++i)
        EXPECT_EQ(eotTimes[i] - eotTimes[i - 1], CMonitorSession::kEotSpacingMs);
    EXPECT_TRUE(l4.boxes.empty());
    EXPECT_NE(w4.status.back().first, "Serial download: Complete!");

    // Bad input is refused at once.
    EXPECT_FALSE(l4.XModemSend(nullptr, 10, &w4));
    EXPECT_FALSE(l4.XModemSend(img.data(), 0, &w4));
    l4.open = false;
    EXPECT_FALSE(l4.XModemSend(img.data(), 10, &w4));
}

TEST_F(XModemTest, UserCancelAtA2048ByteBoundarySendsOneCan) {
    std::vector<BYTE> img = Image(8192);
    // The flag is set at the first pump, after 2048 bytes, so 16 of the 64 blocks have gone out
    // when the sender notices it.
    window.onPump = [&] { window.m_bCancel = TRUE; };
    rx.StartWithNak(10);
    EXPECT_FALSE(Send(img));
    EXPECT_EQ(rx.blocks.size(), 16u);
    EXPECT_EQ(rx.cans, 1);
    EXPECT_EQ(rx.eots, 0);
    EXPECT_EQ(window.status.back(),
              (std::pair<std::string, BOOL>{"Serial download: *** User Cancelled ***", TRUE}));
    EXPECT_EQ(link.Mode(), READER_TERMINAL);
}

TEST_F(XModemTest, AnExchangeAskedForWhileTheTransferPumpsFailsAtOnce) {
    std::vector<BYTE> img = Image(4096);
    // Starts as TRUE, so the FALSE checked below also proves that the hook ran.
    BOOL nested = TRUE;
    size_t writesBefore = 0, writesAfter = 0;
    window.onPump = [&] {
        writesBefore = link.writes.size();
        DWORD v;
        // A command frame written now would land among the XModem blocks, so the call has to fail
        // without writing a byte.
        nested = link.MemoryRead(0, 0x100, &v, 4);
        writesAfter = link.writes.size();
    };
    rx.StartWithNak(10);
    ASSERT_TRUE(Send(img));
    EXPECT_FALSE(nested);
    EXPECT_EQ(writesBefore, writesAfter);
    EXPECT_EQ(rx.others, 0);
}

// A receiver that takes an EOT as final only when no byte follows it within a second, then
// ACKs: the sender's unanswered EOT waits for it instead of spoiling it with the next one.
TEST_F(XModemTest, EotConfirmedAfterAQuietSecond) {
    std::vector<BYTE> img = Image(300);
    uint64_t lastEot = 0;
    int eots = 0;
    bool spoiled = false;
    link.peer = [&](const std::string& b) {
        if (b.size() == 132) {
            link.Send(std::string(1, kAck), 5);
        } else if (b == std::string(1, kEot)) {
            // An EOT less than a second after the previous one spoils the confirmation, and from
            // then on no ACK is sent.
            if (eots++ > 0 && link.now - lastEot < 1000) spoiled = true;
            lastEot = link.now;
            if (!spoiled) link.Send(std::string(1, kAck), 1000);
        }
    };
    link.Send(std::string(1, kNak), 10);
    EXPECT_TRUE(Send(img));
    // The ACK comes 1000 ms after the EOT, so a single EOT is enough only if the sender waits at
    // least that long before repeating it.
    EXPECT_EQ(eots, 1);
    EXPECT_FALSE(spoiled);
    EXPECT_EQ(window.status.back().first, "Serial download: Complete!");
}
