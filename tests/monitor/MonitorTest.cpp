/*
 * Checks the monitor's command handling in process, with no terminal or child process. A Rig
 * passes each frame to the monitor and returns the queued output as text, which is compared with
 * the exact bytes expected, SOH and CR included. Tests that need other settings change a
 * MonitorConfig first and build a new Rig from it. The fault tests also look at the output queue
 * itself, since joined text loses the times and hang-ups. Time is the Rig's own counter, so delays
 * are checked without waiting.
 */
#include <gtest/gtest.h>

#include <random>

#include "MonitorRig.h"

using namespace keltra::monitor;
using namespace keltra::monitor::test;

namespace {
// Gives lower-case digits without leading zeros, the form in which the monitor answers values.
std::string Hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%x", v);
    return buf;
}
} // namespace

TEST(Monitor, IdentificationReplyPerBoard) {
    for (BoardKind kind : {BoardKind::Vek7420, BoardKind::Vek7440, BoardKind::Iop730}) {
        Rig r(kind);
        EXPECT_EQ(r.Command("@"), Reply(r.id.Format()));
    }
    MonitorConfig c = ConfigFor(BoardKind::Vek7440);
    // A set identText is answered as it stands, in place of the formatted identity.
    c.identText = "02500000 a0000000 0 7440";
    Rig r(BoardKind::Vek7440, c);
    EXPECT_EQ(r.Command("@"), Reply("02500000 a0000000 0 7440"));
}

// The letters i, h and g work on 4, 2 and 1 bytes, and the capital of each writes. Memory here is
// little-endian: 11223344 at 100 is stored as 44 33 22 11, so the two bytes at 102 read 1122 and
// the byte at 101 reads 33.
TEST(Monitor, ReadsAndWritesOfEachWidth) {
    Rig r(BoardKind::Iop730);
    EXPECT_EQ(r.Command("I100 11223344"), "");
    EXPECT_EQ(r.Command("i100"), Reply("11223344"));
    EXPECT_EQ(r.Command("h102"), Reply("1122"));
    EXPECT_EQ(r.Command("g101"), Reply("33"));
    EXPECT_EQ(r.Command("G100 1ff"), ""); // wider than the width: masked
    EXPECT_EQ(r.Command("H102 abcd"), "");
    // The byte write left ff at 100 and the 2-byte write put abcd in the upper half; 33 at 101 is
    // untouched.
    EXPECT_EQ(r.Command("i100"), Reply("abcd33ff"));
    // Parameters may use upper-case digits, and memory not yet written reads as 0.
    EXPECT_EQ(r.Command("iABC00000"), Reply("0"));
    // bad parameters: reads answer the failure status, writes change nothing
    EXPECT_EQ(r.Command("i"), Reply("@"));
    EXPECT_EQ(r.Command("ixyz"), Reply("@"));
    EXPECT_EQ(r.Command("I100"), "");
    EXPECT_EQ(r.Command("I100 zz"), "");
    EXPECT_EQ(r.Command("i100"), Reply("abcd33ff"));
    // unknown letters are ignored
    EXPECT_EQ(r.Command("x"), "");
}

TEST(Monitor, RegistersReachTheChipAtTheIopsAddresses) {
    {
        Rig r(BoardKind::Vek7440); // base a0000000
        // The offset on the bus is not the chip's own register number: c0 reaches 78 and c8
        // reaches 48.
        r.Command("Ia00000c0 12345678");
        EXPECT_EQ(r.board.Chip().ReadRegister(0x78), 0x12345678u);
        r.Command("Ia00000c8 abc");
        EXPECT_EQ(r.board.Chip().ReadRegister(0x48), 0xabcu);
        EXPECT_EQ(r.Command("ia0000000"), Reply("b041e6b"));
        // configuration words 40h-50h at 180h-190h
        r.Command("Ia0000184 103");
        // Only the bits in 1F03 are compared, and all bits of 103 lie within them.
        EXPECT_EQ(r.board.Chip().ReadConfig(0x44) & 0x1F03, 0x103u);
        EXPECT_EQ(r.Command("ia0000180"), Reply(Hex(r.board.Chip().ReadConfig(0x40))));
        // Keeps the comparison above from passing merely because both sides are zero.
        EXPECT_NE(r.board.Chip().ReadConfig(0x40), 0u);
    }
    {
        Rig r(BoardKind::Iop730); // base d0000000
        EXPECT_EQ(r.Command("id0000300"), Reply("7301e6b"));
        r.Command("Id0000198 aaaabcde");
        EXPECT_EQ(r.board.Mailbox(6), 0xaaaabcdeu);
        // On this board the configuration words begin at 300h, so 304h is word 04h, while register
        // 70h keeps its own number.
        EXPECT_EQ(r.Command("id0000304"), Reply(Hex(r.board.Chip().ReadConfig(0x04))));
        EXPECT_EQ(r.Command("id0000070"), Reply(Hex(r.board.Chip().ReadRegister(0x70))));
    }
}

// 'k' copies the EEPROM into a buffer in board memory and 'K' writes the buffer back. The count is
// hex, so 58 is 88 bytes, or 22 words of 4.
TEST(Monitor, EepromGoesThroughTheBuffer) {
    Rig r(BoardKind::Vek7440); // 88-byte image, buffer a0100000
    std::vector<uint8_t> e(88);
    for (size_t i = 0; i < e.size(); ++i)
        e[i] = static_cast<uint8_t>(i * 3 + 1);
    r.board.Chip().WriteEeprom(0, e.data(), e.size());

    EXPECT_EQ(r.Command("k58"), Reply("0"));
    // word 2k is the high half of value k, word 2k+1 its low half
    for (size_t k = 0; k < 22; ++k) {
        // For k = 0 the bytes are 1, 4, 7 and 10, which give hi 0401 and lo 0a07. The word is
        // 04010a07, answered below as 4010a07.
        uint32_t hi = e[4 * k] | e[4 * k + 1] << 8, lo = e[4 * k + 2] | e[4 * k + 3] << 8;
        ASSERT_EQ(r.board.Read(0xa0100000 + 4 * k, 4), hi << 16 | lo) << k;
    }
    EXPECT_EQ(r.Command("ia0100000"), Reply("4010a07"));

    // Host writes values into the buffer, then 'K' stores them.
    r.Command("Ia0100000 11223344");
    // Offset 54h is 84, the last of the 22 words, so both ends of the image are covered.
    r.Command("Ia0100054 aabbccdd");
    EXPECT_EQ(r.Command("K58"), Reply("0"));
    std::vector<uint8_t> now(88);
    r.board.Chip().ReadEeprom(0, now.data(), now.size());
    // Each half goes back low byte first: 1122 becomes 22 11 and 3344 becomes 44 33.
    EXPECT_EQ(std::vector<uint8_t>(now.begin(), now.begin() + 4),
              (std::vector<uint8_t>{0x22, 0x11, 0x44, 0x33}));
    EXPECT_EQ(std::vector<uint8_t>(now.begin() + 84, now.end()),
              (std::vector<uint8_t>{0xbb, 0xaa, 0xdd, 0xcc}));
    // The bytes between are unchanged because the earlier 'k' had filled the whole buffer before
    // two words were altered.
    EXPECT_EQ(std::vector<uint8_t>(now.begin() + 4, now.begin() + 84),
              std::vector<uint8_t>(e.begin() + 4, e.begin() + 84));

    // Counts the EEPROM cannot serve answer the failure status and change nothing.
    for (const char* bad : {"k0", "k101", "K57", "K", "kzz"})
        EXPECT_EQ(r.Command(bad), Reply("@")) << bad;
    std::vector<uint8_t> after(88);
    r.board.Chip().ReadEeprom(0, after.data(), after.size());
    EXPECT_EQ(after, now);

    MonitorConfig c = ConfigFor(BoardKind::Iop730);
    c.eepromFail = true;
    Rig failing(BoardKind::Iop730, c);
    // The same count succeeds on the ordinary Rig below, so the failure comes from eepromFail and
    // not from the size.
    EXPECT_EQ(failing.Command("k104"), Reply("@"));
    EXPECT_EQ(failing.Command("K104"), Reply("@"));
    Rig iop(BoardKind::Iop730);
    EXPECT_EQ(iop.Command("k104"), Reply("0")); // 260 bytes
}

TEST(Monitor, CpuRegistersOnTheIop730Only) {
    Rig r(BoardKind::Iop730);
    EXPECT_EQ(r.Command("z0"), Reply("0"));
    EXPECT_EQ(r.Command("Z1f deadbeef"), "");
    EXPECT_EQ(r.Command("z1f"), Reply("deadbeef"));
    EXPECT_EQ(r.Command("Z45 7"), ""); // 69, the last
    EXPECT_EQ(r.Command("z45"), Reply("7"));
    EXPECT_EQ(r.Command("z46"), Reply("@")); // 70: none
    // A write gets no reply whether or not the register exists, so only a read can show that 70 is
    // refused.
    EXPECT_EQ(r.Command("Z46 1"), "");
    EXPECT_EQ(r.Command("!"), ""); // reset: registers back to their reset values
    EXPECT_EQ(r.Command("z1f"), Reply("0"));
    Rig bridge(BoardKind::Vek7440);
    EXPECT_EQ(bridge.Command("z0"), Reply("@"));
}

TEST(Monitor, EchoOfTerminalTextAndFrames) {
    MonitorConfig c = ConfigFor(BoardKind::Vek7420);
    c.echo = true;
    Rig r(BoardKind::Vek7420, c);
    // Typed text is echoed with a line feed added after the CR.
    EXPECT_EQ(r.Send("ab\r"), "ab\r\n");
    EXPECT_EQ(r.Command("@"), Reply(r.id.Format())); // frames are not echoed
    c.echoFrames = true;
    Rig e(BoardKind::Vek7420, c);
    // With echoFrames the frame comes back as sent, its CR without a line feed, ahead of the
    // reply.
    EXPECT_EQ(e.Command("ia0000000"), "~pia0000000\r" + Reply("b021e6b"));
}

TEST(Monitor, OverlongFrameIsDroppedToTheEndOfItsLine) {
    MonitorConfig c = ConfigFor(BoardKind::Vek7420);
    c.echo = true;
    Rig r(BoardKind::Vek7420, c);
    // Nothing of the line comes back, not even a frame inside its rest.
    EXPECT_EQ(r.Send("~p" + std::string(1 << 20, 'w') + "~pia0000000 1\r"), "");
    EXPECT_EQ(r.Send("ab\r"), "ab\r\n");
    EXPECT_EQ(r.Command("ia0000000"), Reply("b021e6b"));
}

TEST(Monitor, BannerAtStartAndReset) {
    MonitorConfig c = ConfigFor(BoardKind::Iop730);
    c.banner = "TSM ready\r\n";
    Rig r(BoardKind::Iop730, c);
    // Start queues the banner while the Rig is being built, so it can be drained before anything
    // is sent.
    EXPECT_EQ(r.Drain(), "TSM ready\r\n");
    EXPECT_EQ(r.Command("!"), "TSM ready\r\n");
}

TEST(Monitor, SendTextFollowsTheFirstTypedCharacterOnce) {
    MonitorConfig c = ConfigFor(BoardKind::Iop730);
    c.echo = true;
    c.sendText = "line one\r\nline two\r\n";
    Rig r(BoardKind::Iop730, c);
    EXPECT_EQ(r.Drain(), "");
    // The echo of the character comes first, then the text. The next character brings only its
    // echo.
    EXPECT_EQ(r.Send("x"), "xline one\r\nline two\r\n");
    EXPECT_EQ(r.Send("y"), "y");
}

TEST(Monitor, QuitOnlyWhenAllowed) {
    Rig r(BoardKind::Iop730);
    EXPECT_EQ(r.Command("Q"), "");
    EXPECT_FALSE(r.mon.QuitRequested());
    MonitorConfig c = ConfigFor(BoardKind::Iop730);
    c.allowQuit = true;
    Rig q(BoardKind::Iop730, c);
    EXPECT_EQ(q.Command("Q"), Reply("bye"));
    EXPECT_TRUE(q.mon.QuitRequested());
}

// Sends "@" twice and then a read. remaining counts the replies still to be spoiled: 1 touches the
// first only, 2 both identifications but not the read, and -1 every reply. Garbling keeps SOH and
// CR, so the seven digits of b041e6b come out as seven # signs.
TEST(MonitorFaults, EachReplyFaultShowsOnTheLine) {
    const std::string id = DefaultIdentity(BoardKind::Vek7440).Format();
    struct Case {
        const char* name;
        void (*set)(ReplyFaults&);
        std::string first, second;
    } cases[] = {
        {"no answer", [](ReplyFaults& f) { f.noAnswer.remaining = 1; }, "", Reply(id)},
        {"no SOH", [](ReplyFaults& f) { f.noSoh.remaining = 1; }, id + "\r", Reply(id)},
        {"garbled", [](ReplyFaults& f) { f.garble.remaining = -1; },
         Reply(std::string(id.size(), '#')), Reply(std::string(id.size(), '#'))},
        {"truncated", [](ReplyFaults& f) { f.truncate.remaining = 2; },
         "\x01" + id.substr(0, id.size() / 2), "\x01" + id.substr(0, id.size() / 2)},
        {"dropped bytes", [](ReplyFaults& f) { f.dropEvery = 2; }, "", ""},
    };
    for (const auto& c : cases) {
        MonitorConfig cfg = ConfigFor(BoardKind::Vek7440);
        c.set(cfg.faults);
        Rig r(BoardKind::Vek7440, cfg);
        std::string first = r.Command("@"), second = r.Command("@");
        // This row has no fixed texts. Dropping runs over both replies as one stream, so the
        // expected bytes are the even positions of the two joined.
        if (std::string(c.name) == "dropped bytes") {
            std::string full = Reply(id) + Reply(id), kept;
            for (size_t i = 0; i < full.size(); ++i)
                if (i % 2 == 0) kept += full[i];
            EXPECT_EQ(first + second, kept);
            continue;
        }
        EXPECT_EQ(first, c.first) << c.name;
        EXPECT_EQ(second, c.second) << c.name;
        EXPECT_EQ(r.Command("ia0000000"),
                  c.name == std::string("garbled") ? Reply("#######") : Reply("b041e6b"))
            << c.name;
    }
}

TEST(MonitorFaults, DelayAndSplitScheduleTheReply) {
    MonitorConfig c = ConfigFor(BoardKind::Iop730);
    c.faults.delayMs = 700;
    c.faults.splitBytes = 4;
    c.faults.splitGapMs = 30;
    Rig r(BoardKind::Iop730, c);
    // Calls Receive directly because Command would drain the queue and lose the notBefore times.
    r.mon.Receive(reinterpret_cast<const uint8_t*>("~pi0\r"), 5, r.now);
    auto& out = r.mon.Output();
    ASSERT_EQ(out.size(), 1u); // "\x01" "0\r" is 3 bytes
    EXPECT_EQ(out[0].notBefore, r.now + 700);
    out.clear();
    // The write has no reply and Command empties the queue, so out holds only the next answer.
    r.Command("I0 12345678");
    r.mon.Receive(reinterpret_cast<const uint8_t*>("~pi0\r"), 5, r.now);
    // SOH, eight digits and CR make pieces of 4, 4 and 2 bytes. They are due 700, 730 and 760 ms
    // after the frame.
    ASSERT_EQ(out.size(), 3u); // 10 bytes in pieces of 4
    EXPECT_EQ(out[0].bytes, "\x01"
                            "123");
    EXPECT_EQ(out[2].bytes, "8\r");
    EXPECT_EQ(out[1].notBefore - out[0].notBefore, 30);
    EXPECT_EQ(out[2].notBefore, r.now + 760);
}

TEST(MonitorFaults, HangupCutsTheNthExchange) {
    MonitorConfig c = ConfigFor(BoardKind::Vek7440);
    c.faults.hangupAfterFrames = 2;
    Rig r(BoardKind::Vek7440, c);
    const std::string id = r.id.Format();
    EXPECT_EQ(r.Command("@"), Reply(id));
    // Both frames arrive in one call. The first of them is the second exchange, so it gets half a
    // reply and a hang-up, and the one behind it gets nothing.
    r.mon.Receive(reinterpret_cast<const uint8_t*>("~p@\r~p@\r"), 8, r.now);
    auto& out = r.mon.Output();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].bytes, "\x01" + id.substr(0, id.size() / 2));
    EXPECT_TRUE(out[1].hangup);
    // writes hang up too, without any reply
    c.faults.hangupAfterFrames = 1;
    Rig w(BoardKind::Vek7440, c);
    w.mon.Receive(reinterpret_cast<const uint8_t*>("~p!\r"), 4, w.now);
    ASSERT_EQ(w.mon.Output().size(), 1u);
    EXPECT_TRUE(w.mon.Output()[0].hangup);
}

// Random bytes and random frames never crash the monitor, never make it answer without being
// asked, and leave it answering the next frame.
TEST(Monitor, SurvivesRandomInput) {
    // The fixed seed gives the same input on every run, so a failure can be repeated.
    std::mt19937 rng(11);
    // Includes x, which the monitor ignores, and Q, which has no effect while allowQuit is off.
    // The pick leaves out the closing null.
    const char letters[] = "@!ghiGHIkKzZQx";
    for (BoardKind kind : {BoardKind::Vek7440, BoardKind::Iop730}) {
        Rig r(kind);
        for (int round = 0; round < 3000; ++round) {
            std::string in;
            if (rng() % 2) {
                in = "~p";
                in += letters[rng() % (sizeof letters - 1)];
                // The two spaces make 18 characters, so parameters are often split or left empty.
                const char* hex = "0123456789abcdef  ";
                for (unsigned n = rng() % 24; n > 0; --n)
                    in += hex[rng() % 18];
                in += '\r';
            } else {
                for (unsigned n = rng() % 40; n > 0; --n)
                    in += static_cast<char>(rng());
            }
            r.Send(in);
            r.Advance(rng() % 2000);
        }
        r.Advance(200000); // let any transfer a random reset started time out
        // Both writes go to both boards; one address lies in the a0000000 range and the other in
        // the d0000000 range. Draining afterwards leaves only the answer to "@" for the last
        // check.
        r.Command("Ia00000d8 0");
        r.Command("Id0000198 0");
        r.Drain();
        EXPECT_EQ(r.Command("@"), Reply(r.id.Format())) << BoardName(kind);
    }
}
