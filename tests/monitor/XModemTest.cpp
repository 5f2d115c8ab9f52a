/*
 * Tests the XModem receiver first alone, then inside the monitor, where mailbox writes followed by
 * a reset command start a download. Block and Pattern play the sender in both halves. The Receiver
 * wrapper owns a clock that moves only in Wait, so timeouts are hit to the millisecond. For the
 * monitor, RecordImage wraps data in address and length records and SendImage runs the transfer up
 * to the end-of-transmission byte, after which the tests read back board memory and the answer
 * text.
 */
#include <gtest/gtest.h>

#include "MonitorRig.h"
#include "monitor/XModem.h"

using namespace keltra::monitor;
using namespace keltra::monitor::test;

namespace {

// Builds the 132 bytes of one block: SOH, number, complement, 128 data bytes and their sum modulo
// 256. The number and the image offset are independent, so a test can send any number with any
// data. Bytes past the image's end become FFh, so a tail of 2 bytes gets 126 of padding.
std::string Block(uint8_t number, const std::vector<uint8_t>& image, size_t at) {
    std::string b;
    b += kSoh;
    b += static_cast<char>(number);
    b += static_cast<char>(255 - number);
    uint8_t sum = 0;
    for (size_t i = 0; i < 128; ++i) {
        uint8_t d = at + i < image.size() ? image[at + i] : 0xFF;
        b += static_cast<char>(d);
        sum = static_cast<uint8_t>(sum + d);
    }
    b += static_cast<char>(sum);
    return b;
}

// The i >> 8 term keeps blocks distinguishable. With i * 7 alone the bytes would repeat every 256,
// making blocks 1 and 3 equal; with it, byte 0 is 1 and byte 256 is 2.
std::vector<uint8_t> Pattern(size_t n, uint8_t seed = 1) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 8));
    return v;
}

// Faults are set before Start because Start may already send the first NAK, which noStart has to
// suppress. That first answer stays in out until the next Feed or Wait clears it.
struct Receiver {
    explicit Receiver(const XModemFaults& f = {}) {
        rx.SetFaults(f);
        rx.Start(now, out);
    }
    // Returns only the answers to these bytes, which all arrive at the same instant because the
    // clock stands still.
    std::string Feed(const std::string& bytes) {
        out.clear();
        for (char c : bytes)
            rx.Feed(static_cast<uint8_t>(c), now, out);
        return out;
    }
    // Jumps the clock and ticks once, so one long wait is not the same as many short ones.
    std::string Wait(int64_t ms) {
        out.clear();
        now += ms;
        rx.Tick(now, out);
        return out;
    }
    XModemReceiver rx;
    std::string out;
    int64_t now = 0;
};

// Kept as strings so that CAN + CAN joins two characters instead of adding their codes.
const std::string ACK(1, kAck), NAK(1, kNak), CAN(1, kCan);

} // namespace

// The first NAK goes out at time 0 and the next ones at 1000 and 2000 ms; at 999 ms the line is
// still quiet.
TEST(XModemReceiver, StartNaksUntilTheFirstBlock) {
    Receiver r;
    EXPECT_EQ(r.out, NAK);
    EXPECT_EQ(r.Wait(999), "");
    EXPECT_EQ(r.Wait(1), NAK);
    EXPECT_EQ(r.Wait(1000), NAK);
    auto image = Pattern(128);
    EXPECT_EQ(r.Feed(Block(1, image, 0)), ACK);
    EXPECT_EQ(r.Wait(1000), ""); // no more start NAKs
}

TEST(XModemReceiver, TakesBlocksPaddedAndWrappedAndEndsAtEot) {
    auto image = Pattern(300 * 128 + 2); // 301 blocks: numbers wrap from 255 to 0
    Receiver r;
    // The cast does the wrapping: i = 254 sends number 255, i = 255 sends 0 and the last block, i
    // = 300, sends 45.
    for (size_t i = 0; i * 128 < image.size(); ++i)
        ASSERT_EQ(r.Feed(Block(static_cast<uint8_t>(i + 1), image, i * 128)), ACK) << i;
    EXPECT_EQ(r.Feed(std::string(1, kEot)), ACK);
    EXPECT_EQ(r.rx.GetState(), XModemReceiver::State::Done);
    // XModem carries no length, so the padding stays in the data: 38528 bytes for an image of
    // 38402. The size has to hold before std::equal reads that far.
    ASSERT_EQ(r.rx.Data().size(), 301u * 128);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), r.rx.Data().begin()));
    EXPECT_EQ(r.rx.Data().back(), 0xFF);
}

TEST(XModemReceiver, BadBlocksAreNakedAndRepeatsAcked) {
    auto image = Pattern(256);
    Receiver r;
    std::string bad = Block(1, image, 0);
    // Index 130 is the last data byte, after 3 header bytes and data 0 to 126, so the sum at index
    // 131 no longer matches.
    bad[130] ^= 1; // checksum
    EXPECT_EQ(r.Feed(bad), NAK);
    std::string badNumber = Block(1, image, 0);
    badNumber[2] = 0; // complement
    EXPECT_EQ(r.Feed(badNumber), NAK);
    EXPECT_EQ(r.Feed(Block(1, image, 0)), ACK);
    // A sender repeats a block when the ACK got lost, so it needs another ACK, but the data must
    // not be stored twice.
    EXPECT_EQ(r.Feed(Block(1, image, 0)), ACK); // a repeat: taken once
    EXPECT_EQ(r.rx.Data().size(), 128u);
    // a block cut short: NAK once the line stays quiet
    EXPECT_EQ(r.Feed(Block(2, image, 128).substr(0, 40)), "");
    // Inside a block 1000 ms of silence is enough for a NAK; between blocks that wait brings no
    // answer. The 40 bytes already received are discarded, so the block is then taken from its
    // start.
    EXPECT_EQ(r.Wait(1000), NAK);
    EXPECT_EQ(r.Feed(Block(2, image, 128)), ACK);
    EXPECT_EQ(r.Feed("\x04"), ACK);
    EXPECT_EQ(r.rx.Data(), image);
}

TEST(XModemReceiver, EndsOnSequenceErrorsAndSenderCancel) {
    auto image = Pattern(512);
    Receiver r;
    r.Feed(Block(1, image, 0));
    // The block itself is well formed, but block 2 is missing and a NAK would only bring block 3
    // again, so the transfer is cancelled.
    EXPECT_EQ(r.Feed(Block(3, image, 256)), CAN + CAN);
    EXPECT_EQ(r.rx.GetState(), XModemReceiver::State::Failed);

    Receiver c;
    c.Feed(Block(1, image, 0));
    EXPECT_EQ(c.Feed(CAN), ""); // the sender's cancel is a single CAN
    EXPECT_EQ(c.rx.GetState(), XModemReceiver::State::Failed);

    Receiver q; // nothing at all for ten idle periods
    q.Feed(Block(1, image, 0));
    // Ten periods of 10000 ms each bring a NAK and the eleventh gives up, 110 seconds after the
    // last block.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(q.Wait(10000), NAK);
    EXPECT_EQ(q.Wait(10000), CAN + CAN);
    EXPECT_EQ(q.rx.GetState(), XModemReceiver::State::Failed);
}

TEST(XModemReceiver, InjectedFaults) {
    auto image = Pattern(3 * 128);
    {
        // Good copies of block 2 are refused twice and the third is taken. The final comparison
        // shows that refused copies leave nothing in the data.
        XModemFaults f;
        f.nakCount = 2;
        f.nakBlock = 2;
        Receiver r(f);
        EXPECT_EQ(r.Feed(Block(1, image, 0)), ACK);
        EXPECT_EQ(r.Feed(Block(2, image, 128)), NAK);
        EXPECT_EQ(r.Feed(Block(2, image, 128)), NAK);
        EXPECT_EQ(r.Feed(Block(2, image, 128)), ACK);
        EXPECT_EQ(r.Feed(Block(3, image, 256)), ACK);
        r.Feed("\x04");
        EXPECT_EQ(r.rx.Data(), image);
    }
    {
        XModemFaults f; // a NAK storm: every block, more often than a sender retries
        f.nakCount = 7;
        Receiver r(f);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(r.Feed(Block(1, image, 0)), NAK);
        EXPECT_EQ(r.Feed(Block(1, image, 0)), ACK);
        // The count starts afresh for each block, so block 2 is refused seven times as well.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(r.Feed(Block(2, image, 128)), NAK);
    }
    {
        XModemFaults f; // one CAN: the transfer goes on
        f.canCount = 1;
        f.canBlock = 2;
        Receiver r(f);
        EXPECT_EQ(r.Feed(Block(1, image, 0)), ACK);
        EXPECT_EQ(r.Feed(Block(2, image, 128)), CAN);
        EXPECT_EQ(r.Feed(Block(2, image, 128)), ACK); // a sender that repeats the block
        EXPECT_EQ(r.Feed(Block(3, image, 256)), ACK);
        EXPECT_EQ(r.Feed("\x04"), ACK);
        EXPECT_EQ(r.rx.Data(), image);
    }
    {
        XModemFaults f; // CAN CAN: cancelled
        f.canCount = 2;
        Receiver r(f);
        EXPECT_EQ(r.Feed(Block(1, image, 0)), CAN + CAN);
        EXPECT_EQ(r.rx.GetState(), XModemReceiver::State::Failed);
    }
    {
        // Without a start NAK the receiver stays silent and still ends as Failed within 12
        // seconds, sending no CAN.
        XModemFaults f;
        f.noStart = true;
        Receiver r(f);
        EXPECT_EQ(r.out, "");
        std::string all;
        for (int i = 0; i < 12; ++i)
            all += r.Wait(1000);
        EXPECT_EQ(all, "");
        EXPECT_EQ(r.rx.GetState(), XModemReceiver::State::Failed);
    }
    {
        // Answers one block, then nothing. A single idle period of 10000 ms ends it here, where a
        // receiver that still answers sends a NAK and goes on.
        XModemFaults f;
        f.silentAfter = 1;
        Receiver r(f);
        EXPECT_EQ(r.Feed(Block(1, image, 0)), ACK);
        EXPECT_EQ(r.Feed(Block(2, image, 128)), "");
        EXPECT_EQ(r.Feed(Block(2, image, 128)), "");
        EXPECT_EQ(r.Wait(10000), "");
        EXPECT_EQ(r.rx.GetState(), XModemReceiver::State::Failed);
    }
    {
        XModemFaults f;
        f.eotNaks = 1;
        Receiver r(f);
        r.Feed(Block(1, image, 0));
        EXPECT_EQ(r.Feed("\x04"), NAK);
        EXPECT_EQ(r.Feed("\x04"), ACK);
        EXPECT_EQ(r.rx.GetState(), XModemReceiver::State::Done);
    }
    {
        // Block 2 gets no ACK; the receiver only raises a request, and dropping the line is left
        // to its owner.
        XModemFaults f;
        f.hangupAfterBlocks = 2;
        Receiver r(f);
        EXPECT_EQ(r.Feed(Block(1, image, 0)), ACK);
        EXPECT_FALSE(r.rx.HangupRequested());
        EXPECT_EQ(r.Feed(Block(2, image, 128)), "");
        EXPECT_TRUE(r.rx.HangupRequested());
    }
}

namespace {

// A download image: records of address, length, data, padding; then the end record.
std::vector<uint8_t> RecordImage(const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& recs,
                                 bool bigEndian = false) {
    std::vector<uint8_t> out;
    // Appends 32 bits in the chosen byte order: 1000h becomes 00 10 00 00, or 00 00 10 00 when
    // big-endian.
    auto word = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (bigEndian ? 24 - 8 * i : 8 * i)));
    };
    for (auto& [addr, data] : recs) {
        word(addr);
        // The length excludes the padding: 5 bytes are recorded as 5 but take up 8.
        word(static_cast<uint32_t>(data.size()));
        out.insert(out.end(), data.begin(), data.end());
        while (out.size() % 4)
            out.push_back(0);
    }
    word(0);
    word(0);
    return out;
}

// Returns every answer in order without checking any: one ACK per accepted block, then the ACK for
// the end and any text the monitor prints. It keeps sending even if a block is refused.
std::string SendImage(Rig& r, const std::vector<uint8_t>& image) {
    std::string answers;
    for (size_t i = 0; i * 128 < image.size(); ++i)
        answers += r.Send(Block(static_cast<uint8_t>(i + 1), image, i * 128));
    return answers + r.Send("\x04");
}

} // namespace

TEST(WalkRecords, FollowsPaddingAndNeedsTheEndRecord) {
    auto image = RecordImage({{0x1000, Pattern(5)}, {0x2000, Pattern(8)}});
    std::vector<ImageRecord> recs;
    ASSERT_TRUE(WalkRecords(image, false, recs));
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[1].address, 0x2000u);
    EXPECT_EQ(recs[1].offset, 8u + 8 + 8); // the 5 bytes are padded to 8
    // Cuts off exactly the end record, two zero words.
    image.resize(image.size() - 8);
    EXPECT_FALSE(WalkRecords(image, false, recs));
    auto longer = RecordImage({{0x1000, Pattern(5)}});
    // The low byte of the first length, making it 240 in an image of 24 bytes.
    longer[4] = 0xF0; // length past the end
    EXPECT_FALSE(WalkRecords(longer, false, recs));
}

TEST(MonitorDownload, RamImageAfterResetLandsAtItsRecordAddresses) {
    // Nothing in the setup names the byte order, so the monitor has to find it from the image.
    for (bool bigEndian : {false, true}) {
        Rig r(BoardKind::Vek7440);
        r.Command("Ia00000dc 10000");    // mailbox 7: entry point
        r.Command("Ia00000d8 aaaabcde"); // mailbox 6: serial RAM download
        EXPECT_EQ(r.Command("!"), NAK);
        EXPECT_TRUE(r.mon.InXModem());
        // The lengths add up to the 337 bytes reported below, and the second record goes to an odd
        // address to show that targets need no alignment.
        auto a = Pattern(300, 3), b = Pattern(37, 9);
        auto image = RecordImage({{0x10000, a}, {0x40001, b}}, bigEndian);
        std::string answers = SendImage(r, image);
        // The image takes 364 bytes, so 3 blocks, and the end adds a fourth ACK.
        EXPECT_EQ(answers.substr(0, 1 + (image.size() + 127) / 128),
                  std::string(1 + (image.size() + 127) / 128, kAck));
        EXPECT_NE(answers.find("RAM download complete: 2 records, 337 bytes, entry 00010000"),
                  std::string::npos);
        EXPECT_FALSE(r.mon.InXModem());
        EXPECT_EQ(r.board.ReadBytes(0x10000, a.size()), a);
        EXPECT_EQ(r.board.ReadBytes(0x40001, b.size()), b);
        EXPECT_EQ(r.board.Mailbox(6), 0u); // the next reset is a plain one
        EXPECT_EQ(r.Command("!"), "");
        EXPECT_EQ(r.Command("ia0000000"), Reply("b041e6b"));
    }
}

TEST(MonitorDownload, FlashImageIsProgrammedAtTheOffset) {
    Rig r(BoardKind::Iop730); // registers at d0000000, FLASH fff80000, buffer 01000000
    auto data = Pattern(1000, 5);
    r.Command("Id000019c 2000");     // mailbox 7: FLASH offset
    r.Command("Id0000198 aaaafafa"); // mailbox 6
    r.Command("Id0000194 3e8");      // mailbox 5: length
    EXPECT_EQ(r.Command("!"), NAK);
    // The record addresses the RAM buffer, not the FLASH. The data ends up at fff80000 + 2000 =
    // fff82000, and its 1000 bytes are the 3e8 given in mailbox 5.
    std::string answers = SendImage(r, RecordImage({{0x01000000, data}}));
    EXPECT_NE(answers.find("FLASH programmed: 3e8 bytes at offset 2000"), std::string::npos);
    EXPECT_EQ(r.board.ReadBytes(0xfff82000, data.size()), data);
    // fff823e8 is the first byte after the programmed range and must still read ff.
    EXPECT_EQ(r.Command("gfff823e8"), Reply("ff"));
}

TEST(MonitorDownload, RawModeAndRejectedImages) {
    MonitorConfig c = ConfigFor(BoardKind::Iop730);
    c.receiveAtStart = true;
    c.xmRaw = true;
    c.xmRawAddress = 0x200000;
    Rig r(BoardKind::Iop730, c);
    // The NAK comes without any command, because receiveAtStart opens the transfer at once.
    EXPECT_EQ(r.Drain(), NAK);
    auto data = Pattern(200);
    SendImage(r, data);
    // Raw mode stores whole blocks: 200 bytes go out as two blocks, so 56 bytes of FFh padding
    // land in memory too.
    auto got = r.board.ReadBytes(0x200000, 256);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), got.begin()));
    EXPECT_EQ(got[255], 0xFF);
    EXPECT_EQ(r.mon.Transfers(), 1);

    Rig bad(BoardKind::Vek7420);
    bad.Command("Ia00000d8 aaaabcde");
    bad.Command("!");
    // The blocks arrive correctly, but bytes 4 to 7 read as a length give 322b241d or 1d242b32,
    // far past the end in either byte order.
    std::string answers = SendImage(bad, Pattern(128)); // no records
    EXPECT_NE(answers.find("Download rejected"), std::string::npos);
}

TEST(MonitorDownload, ACommandBetweenBlocksEndsTheTransfer) {
    Rig r(BoardKind::Vek7440);
    r.Command("Ia00000d8 aaaabcde");
    r.Command("!");
    EXPECT_TRUE(r.mon.InXModem());
    EXPECT_EQ(r.Send(Block(1, Pattern(128), 0)), ACK);
    // Sent after a whole block was acknowledged, where a '~' cannot be block data. The command is
    // answered in full and the download is abandoned.
    EXPECT_EQ(r.Command("@"), Reply(r.id.Format()));
    EXPECT_FALSE(r.mon.InXModem());
}

TEST(MonitorDownload, HangupDuringTheTransfer) {
    MonitorConfig c = ConfigFor(BoardKind::Vek7440);
    c.xmFaults.hangupAfterBlocks = 2;
    Rig r(BoardKind::Vek7440, c);
    r.Command("Ia00000d8 aaaabcde");
    r.Command("!");
    auto image = Pattern(512);
    EXPECT_EQ(r.Send(Block(1, image, 0)), ACK);
    // Bypasses Send, which returns only text, because the hangup flag sits on the queued output.
    // The temporary string lives until the call returns, and 132 is the size of one block.
    r.mon.Receive(reinterpret_cast<const uint8_t*>(Block(2, image, 128).data()), 132, r.now);
    ASSERT_FALSE(r.mon.Output().empty());
    EXPECT_TRUE(r.mon.Output().back().hangup);
}
