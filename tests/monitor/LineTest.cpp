// The monitor program on a real pseudo-terminal, against the test, lrzsz's sx and socat.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "MonitorProcess.h"
#include "monitor/Protocol.h"
#include "monitor/Pty.h"

using namespace keltra::monitor;
using namespace keltra::monitor::test;

namespace {

// The steady clock keeps a change of the system time from distorting a measured interval.
double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A file that can't be opened gives an empty vector, not an error, so a missing file and an empty
// one look the same to the caller.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& data) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// Without the i >> 7 term the bytes would repeat after 256, because 131 * 256 is a multiple of
// 256. The term adds one per 128-byte block: with seed 1, byte 0 is 17 and byte 256 is 19. Swapped
// or repeated XMODEM blocks therefore show up in a comparison.
std::vector<uint8_t> Pattern(size_t n, unsigned seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>((i * 131 + seed * 17 + (i >> 7)) & 0xFF);
    return v;
}

// Builds a download image: for each record a little-endian address word, a length word and the
// data, then a pair of zero words as the end mark. The length is that of the data without padding.
std::vector<uint8_t>
RecordImage(const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& recs) {
    std::vector<uint8_t> out;
    auto word = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    for (auto& [addr, data] : recs) {
        word(addr);
        word(static_cast<uint32_t>(data.size()));
        out.insert(out.end(), data.begin(), data.end());
        // Pads to a word boundary so the next header starts aligned; 77 data bytes take 80.
        // Testing the whole image's size works because the parts before are multiples of four too.
        while (out.size() % 4)
            out.push_back(0);
    }
    word(0);
    word(0);
    return out;
}

// Runs `sx -X file` with its standard input and output on the line; returns its exit status.
int RunSx(const std::string& line, const std::string& file, const std::string& log) {
    Child sx;
    // The line is passed twice, for input and for output. A start that fails gives -100, which
    // can't be mistaken for success.
    if (!sx.Start({"/usr/bin/sx", "-X", "-q", file}, log, line, line)) return -100;
    int status = sx.Wait(90000);
    // A result of -1 is taken as sx still running after 90 seconds. It is killed and waited for
    // again so that it does not keep the line open, and the caller still gets -1.
    if (status == -1) {
        sx.Signal(SIGKILL);
        sx.Wait(2000);
    }
    return status;
}

// Discards input that has arrived but has not been read, such as a receiver's early NAKs, so that
// sx does not start on old bytes.
void DrainLine(const std::string& path) {
    Port p(path);
    tcflush(p.Fd(), TCIFLUSH);
}

} // namespace

// Gives each test its own temporary folder for links, logs and data files. Dump() reads the log
// anew on each call, so a failure message shows what the monitor had written by then.
class Line : public ::testing::Test {
protected:
    TempDir dir;
    std::string Log() const { return dir / "monitor.log"; }
    std::string Dump() const {
        auto d = ReadFile(Log());
        return std::string(d.begin(), d.end());
    }
};

TEST_F(Line, AnswersOverTheLinkAndSurvivesReopening) {
    const std::string link = dir / "ports/com1"; // the folder does not exist yet
    Child mon;
    ASSERT_TRUE(StartMonitor(mon, {"--board", "7440", "--link", link, "--verbose"}, link, Log()));
    const std::string id = DefaultIdentity(BoardKind::Vek7440).Format();
    // Each round opens and closes the line while the same monitor keeps running. The value changes
    // per round, so an answer left from an earlier round can't pass; 1 to 4 read the same in
    // decimal and in the monitor's hex.
    for (int round = 0; round < 4; ++round) {
        Port p(link);
        ASSERT_TRUE(p.IsOpen()) << round;
        EXPECT_EQ(p.Command("@"), id) << round;
        p.Command("Ia00000d4 " + std::to_string(round + 1));
        EXPECT_EQ(p.Command("ia00000d4"), std::to_string(round + 1));
    }
    EXPECT_TRUE(mon.Running()) << Dump();
    mon.Signal(SIGTERM);
    EXPECT_EQ(mon.Wait(3000), 0);
    struct stat st {};
    // lstat looks at the link itself. stat would follow it and also fail on a link left dangling,
    // hiding the leftover.
    EXPECT_NE(lstat(link.c_str(), &st), 0) << "the link stays after the end";
}

TEST_F(Line, ReplacesAStaleLinkButNeverAFile) {
    const std::string stale = dir / "com2";
    ASSERT_EQ(symlink("/dev/pts/nonexistent", stale.c_str()), 0);
    Child mon;
    ASSERT_TRUE(StartMonitor(mon, {"--board", "7420", "--link", stale}, stale, Log()));
    Port p(stale);
    // The reply is hex without leading zeros. It is the 7420's chip id word, so the stale link now
    // leads to this monitor.
    EXPECT_EQ(p.Command("ia0000000"), "b021e6b");

    const std::string file = dir / "com3";
    WriteFile(file, {'k', 'e', 'e', 'p'});
    Child refused;
    ASSERT_TRUE(refused.Start({KELTRA_MONITOR_BIN, "--link", file}, dir / "refused.log"));
    // The refused run must end by itself with status 2, and the four bytes in the file must be
    // untouched.
    EXPECT_EQ(refused.Wait(3000), 2);
    EXPECT_EQ(ReadFile(file), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
}

TEST_F(Line, EndsByItselfWhenAsked) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool quitFrame;
    } cases[] = {
        {"lifetime", {"--lifetime", "0.5"}, false},
        {"idle", {"--idle-exit", "0.5"}, false},
        {"quit frame", {"--allow-quit"}, true},
    };
    for (const auto& c : cases) {
        // The first letter of the case name makes the path: end-l, end-i, end-q. A new case needs
        // a different first letter to get its own link.
        const std::string link = dir / (std::string("end-") + c.name[0]);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--link", link});
        Child mon;
        ASSERT_TRUE(StartMonitor(mon, args, link, Log())) << c.name;
        if (c.quitFrame) {
            Port p(link);
            EXPECT_EQ(p.Command("Q"), "bye");
        }
        EXPECT_EQ(mon.Wait(5000), 0) << c.name;
    }
    for (int sig : {SIGINT, SIGHUP}) {
        const std::string link = dir / "sig";
        Child mon;
        ASSERT_TRUE(StartMonitor(mon, {"--link", link}, link, Log()));
        mon.Signal(sig);
        EXPECT_EQ(mon.Wait(3000), 0) << sig;
    }
}

TEST_F(Line, RamDownloadFromSxLandsInMemory) {
    const std::string link = dir / "com1";
    Child mon;
    ASSERT_TRUE(StartMonitor(
        mon, {"--board", "7440", "--link", link, "--verbose", "--xm-save", dir / "received.bin"},
        link, Log()));
    // 1000 is a multiple of four, so the word reads below stay inside the data. The 77 bytes at an
    // odd address exercise padding and an unaligned target.
    auto a = Pattern(1000, 1), b = Pattern(77, 2);
    auto image = RecordImage({{0x20000, a}, {0x31001, b}});
    WriteFile(dir / "image.bin", image);
    {
        // This port lives in its own block so that it is gone before sx opens the line; two
        // readers would take bytes from each other.
        Port p(link);
        p.Command("Ia00000dc 20000");    // mailbox 7: entry point
        p.Command("Ia00000d8 aaaabcde"); // mailbox 6: serial RAM download
        ASSERT_EQ(p.Command("ia00000d8"), "aaaabcde");
        // Sent raw because the answer to wait for is the receiver's first NAK, not a normal reply.
        p.Write("~p!\r");
        EXPECT_EQ(p.ReadCount(1, 2000), std::string(1, kNak));
    }
    DrainLine(link);
    ASSERT_EQ(RunSx(link, dir / "image.bin", dir / "sx.log"), 0) << Dump();

    auto received = ReadFile(dir / "received.bin");
    // XMODEM sends whole 128-byte blocks. The image is 1008 + 88 + 8 = 1104 bytes, which rounds up
    // to 9 blocks or 1152 bytes; what follows the image is filler and is not compared.
    ASSERT_EQ(received.size(), (image.size() + 127) / 128 * 128);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), received.begin()));

    Port p(link);
    p.ReadQuiet(300); // the completion message
    for (size_t i = 0; i < a.size(); i += 4) {
        // The cast on the top byte matters: a byte of 80h or more shifted by 24 as a signed int
        // would overflow.
        uint32_t want = a[i] | a[i + 1] << 8 | a[i + 2] << 16 | uint32_t(a[i + 3]) << 24;
        char addr[16], value[16];
        snprintf(addr, sizeof addr, "i%x", 0x20000u + unsigned(i));
        snprintf(value, sizeof value, "%x", want);
        ASSERT_EQ(p.Command(addr), value) << addr;
    }
    for (size_t i = 0; i < b.size(); ++i) {
        char addr[16], value[16];
        // Read byte by byte, since the record starts at an odd address.
        snprintf(addr, sizeof addr, "g%x", 0x31001u + unsigned(i));
        snprintf(value, sizeof value, "%x", b[i]);
        ASSERT_EQ(p.Command(addr), value) << addr;
    }
    EXPECT_EQ(p.Command("ia00000d8"), "0"); // mailbox 6 cleared after the download
}

TEST_F(Line, SxFacesTheInjectedXModemFaults) {
    struct Case {
        const char* name;
        std::vector<std::string> faults;
        bool sxSucceeds;
    } cases[] = {
        {"clean", {}, true},
        {"two NAKs on block 2", {"--xm-nak=2@2"}, true},
        {"NAK on the first EOT", {"--xm-eot-nak=1"}, true},
        {"CAN CAN", {"--xm-can=2@2"}, false},
    };
    auto data = Pattern(700, 5);
    WriteFile(dir / "data.bin", data);
    for (const auto& c : cases) {
        const std::string link = dir / "comx";
        const std::string saved = dir / "saved.bin";
        // Removes the previous case's result, so the checks below can't pass or fail on old data.
        unlink(saved.c_str());
        std::vector<std::string> args = {"--receive", "--xm-raw", "100000", "--xm-save",
                                         saved,       "--link",   link,     "--verbose"};
        args.insert(args.end(), c.faults.begin(), c.faults.end());
        Child mon;
        ASSERT_TRUE(StartMonitor(mon, args, link, Log())) << c.name;
        DrainLine(link);
        int status = RunSx(link, dir / "data.bin", dir / "sx.log");
        if (!c.sxSucceeds) {
            EXPECT_NE(status, 0) << c.name;
            EXPECT_TRUE(ReadFile(saved).empty()) << c.name;
            continue;
        }
        ASSERT_EQ(status, 0) << c.name << "\n" << Dump();
        auto got = ReadFile(saved);
        // 700 bytes need 6 blocks, and 6 * 128 = 768.
        ASSERT_EQ(got.size(), 768u) << c.name;
        EXPECT_TRUE(std::equal(data.begin(), data.end(), got.begin())) << c.name;
        Port p(link);
        p.ReadQuiet(200);
        char want[16];
        snprintf(want, sizeof want, "%x", data[699]);
        // The raw address is hex, and 699 is 2BBh, so the last data byte lies at 100000h + 2BBh.
        EXPECT_EQ(p.Command("g1002bb"), want) << c.name; // stored at the raw address
        mon.Signal(SIGTERM);
        EXPECT_EQ(mon.Wait(3000), 0);
    }
}

TEST_F(Line, PacingHoldsBytesToTheBaudRate) {
    const std::string text(480, 'a');
    double elapsed[2] = {0, 0};
    for (int paced = 0; paced < 2; ++paced) {
        const std::string link = dir / ("pace" + std::to_string(paced));
        std::vector<std::string> args = {"--link", link};
        if (paced) args.insert(args.end(), {"--baud", "9600"});
        Child mon;
        ASSERT_TRUE(StartMonitor(mon, args, link, Log()));
        Port p(link);
        // Timing starts once the port is open, so the monitor's start-up is not counted.
        auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(p.Write(text));
        EXPECT_EQ(p.ReadCount(text.size(), 10000), text); // the echo
        elapsed[paced] = Seconds(start);
    }
    // A byte takes 10 bits on the line with its start and stop bits, so 9600 baud carries 960
    // bytes a second and 480 bytes take 0.5 s.
    const double lineTime = 480 / 960.0;
    std::printf("480 bytes echoed: %.3f s unpaced, %.3f s at 9600 baud (line time %.3f s)\n",
                elapsed[0], elapsed[1], lineTime);
    EXPECT_GE(elapsed[1], 0.9 * lineTime);
    EXPECT_LT(elapsed[0], elapsed[1]);
}

TEST_F(Line, ReplyFaultsOnTheLine) {
    const std::string link = dir / "faults";
    {
        Child mon;
        ASSERT_TRUE(StartMonitor(mon, {"--link", link, "--delay", "400"}, link, Log()));
        Port p(link);
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(p.Command("z20", 2000), "0"); // MSR
        // The bound lies a little below the 400 ms delay to leave room for timer tolerance.
        EXPECT_GE(Seconds(start), 0.35);
    }
    {
        Child mon;
        ASSERT_TRUE(
            StartMonitor(mon, {"--link", link, "--split=4", "--split-gap=40"}, link, Log()));
        Port p(link);
        p.Write("~p@\r");
        int reads = 0;
        std::string r = p.ReadReply(3000, &reads);
        EXPECT_EQ(r, "\x01" + DefaultIdentity(BoardKind::Iop730).Format() + "\r");
        // Several reads show that the reply came in pieces; the comparison above shows that the
        // pieces still join into the whole reply.
        EXPECT_GE(reads, 5);
    }
    {
        Child mon;
        ASSERT_TRUE(StartMonitor(mon, {"--link", link, "--no-answer=1"}, link, Log()));
        Port p(link);
        EXPECT_EQ(p.Command("@", 600), "");
        // The second request is answered, so the fault is used up after one reply and the monitor
        // goes on working.
        EXPECT_EQ(p.Command("@", 600), DefaultIdentity(BoardKind::Iop730).Format());
    }
}

TEST_F(Line, HangupClosesTheLineMidReply) {
    const std::string link = dir / "hup";
    Child mon;
    ASSERT_TRUE(StartMonitor(mon, {"--link", link, "--hangup-after=2"}, link, Log()));
    Port p(link);
    const std::string id = DefaultIdentity(BoardKind::Iop730).Format();
    EXPECT_EQ(p.Command("@"), id);
    p.Write("~p@\r");
    // The first reply came whole; the second stops after its leading 01h byte and half of the
    // identity.
    std::string half = p.ReadCount(1 + id.size() / 2, 2000);
    EXPECT_EQ(half, "\x01" + id.substr(0, id.size() / 2));
    EXPECT_TRUE(p.HungUp(3000));
    EXPECT_EQ(mon.Wait(3000), 0);
    struct stat st {};
    EXPECT_NE(lstat(link.c_str(), &st), 0);
}

TEST_F(Line, WorksOnOneEndOfASocatPair) {
    const std::string a = dir / "a", b = dir / "b";
    Child socat;
    ASSERT_TRUE(
        socat.Start({"/usr/bin/socat", "pty,raw,echo=0,link=" + a, "pty,raw,echo=0,link=" + b},
                    dir / "socat.log"));
    // Both links must exist before the monitor and the test open their ends.
    ASSERT_TRUE(WaitForPath(a, 5000) && WaitForPath(b, 5000));
    Child mon;
    ASSERT_TRUE(StartMonitor(mon, {"--board", "7420", "--tty", a}, a, Log()));
    {
        Port p(b);
        std::string id;
        // The monitor may not have opened its end yet, so the request is repeated for up to 20 *
        // 250 ms = 5 s.
        for (int i = 0; i < 20 && id.empty(); ++i)
            id = p.Command("@", 250); // monitor opening
        EXPECT_EQ(id, DefaultIdentity(BoardKind::Vek7420).Format());
        EXPECT_EQ(p.Command("ia0000000"), "b021e6b");
    }
    // Ending socat closes both pseudo-terminals, which the monitor must notice and treat as a
    // normal end.
    socat.Signal(SIGTERM);
    socat.Wait(3000);
    EXPECT_EQ(mon.Wait(5000), 0) << "the monitor must end when its line goes away";
}

TEST(PtyHelper, LinkedPairCarriesBytesAndCleansUp) {
    TempDir dir;
    const std::string link = dir / "sub/com9";
    {
        keltra::pty::PtyPair pty;
        std::string err;
        ASSERT_TRUE(pty.OpenLinked(link, &err)) << err;
        // The second round checks that the pair still works after the far end was closed and
        // opened again.
        for (int round = 0; round < 2; ++round) {
            Port far(link);
            ASSERT_TRUE(far.IsOpen());
            ASSERT_EQ(write(pty.Master(), "ab\r\n", 4), 4);
            EXPECT_EQ(far.ReadCount(4, 1000), "ab\r\n"); // raw: nothing translated
            far.Write("xy");
            char buf[8] = {};
            // Gives the two bytes time to reach the master side before the single read below.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_EQ(read(pty.Master(), buf, sizeof buf), 2);
        }
    }
    struct stat st {};
    EXPECT_NE(lstat(link.c_str(), &st), 0);
    const std::string file = dir / "plain";
    WriteFile(file, {1});
    std::string err;
    // LinkPath must refuse to replace a regular file and say why in the error text.
    EXPECT_FALSE(keltra::pty::LinkPath("/dev/null", file, &err));
    EXPECT_NE(err.find("not a symbolic link"), std::string::npos);
}
