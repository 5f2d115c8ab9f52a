/*
 * Checks how command-line arguments become an Options value, and how bad ones are refused. Each
 * test passes arguments through the Parse helper or ParseOptions itself, then reads the resulting
 * fields or searches the error message. A fresh Options is used for each separate command line, so
 * no setting carries over from one case to the next.
 */
#include <gtest/gtest.h>

#include "monitor/Options.h"

using namespace keltra::monitor;

namespace {
// Keeps the message in a local string, so callers that only want the result can leave err out.
bool Parse(std::vector<std::string> args, Options& o, std::string* err = nullptr) {
    std::string e;
    bool ok = ParseOptions(args, o, e);
    if (err) *err = e;
    return ok;
}
} // namespace

TEST(Options, BoardAndIdentification) {
    Options o;
    // Mixes the two accepted forms, "--name value" and "--name=value". Identification numbers are
    // hex with or without 0x, so "80" is 128.
    ASSERT_TRUE(Parse({"--link", "/tmp/x/com1", "--board", "7420", "--version=03010000", "--caps",
                       "80", "--eeprom", "EepromX24012", "--reg-base", "0xb0000000"},
                      o));
    EXPECT_EQ(o.board, BoardKind::Vek7420);
    EXPECT_EQ(o.link, "/tmp/x/com1");
    const Identity& id = o.monitor.identity;
    // No chip id was passed; it comes from the board.
    EXPECT_EQ(id.chipId, 0x7420);
    EXPECT_EQ(id.version, 0x03010000u);
    EXPECT_EQ(id.capabilities, 0x80);
    EXPECT_EQ(id.eepromKeyword, "EepromX24012");
    EXPECT_EQ(id.registerBase, 0xb0000000u);
    // the board given after an identification option does not undo it
    Options late;
    // Here the capabilities come first and the board second. The board fills in its chip id, yet
    // the explicit 0 has to remain, so values set by the user must outlast the board's defaults
    // whatever the order.
    ASSERT_TRUE(Parse({"--caps", "0", "--board=iop730"}, late));
    EXPECT_EQ(late.monitor.identity.chipId, 0x730);
    EXPECT_EQ(late.monitor.identity.capabilities, 0);
    Options def;
    // An empty command line is valid and selects the Iop730.
    ASSERT_TRUE(Parse({}, def));
    EXPECT_EQ(def.board, BoardKind::Iop730);
}

TEST(Options, FaultsAndPacing) {
    Options o;
    // A reply fault named without a number lasts for every reply and is stored as -1, while "=2"
    // limits it to two. Delays, sizes and counts are decimal here, unlike the hex identification
    // values.
    ASSERT_TRUE(Parse({"--no-answer=2", "--no-soh", "--garble=1", "--truncate", "--delay", "600",
                       "--split=3", "--split-gap=15", "--drop-every=5", "--hangup-after=4",
                       "--xm-nak=7", "--xm-can=2@3", "--xm-no-start", "--xm-silent-after=2",
                       "--xm-eot-nak=1", "--hangup-after-block=9", "--baud", "115200"},
                      o));
    const auto& f = o.monitor.faults;
    EXPECT_EQ(f.noAnswer.remaining, 2);
    EXPECT_EQ(f.noSoh.remaining, -1);
    EXPECT_EQ(f.garble.remaining, 1);
    EXPECT_EQ(f.truncate.remaining, -1);
    EXPECT_EQ(f.delayMs, 600);
    EXPECT_EQ(f.splitBytes, 3u);
    EXPECT_EQ(f.splitGapMs, 15);
    EXPECT_EQ(f.dropEvery, 5);
    EXPECT_EQ(f.hangupAfterFrames, 4);
    const auto& x = o.monitor.xmFaults;
    // Without an @ part the block stays 0. In "2@3" the count comes before the @ and the block
    // after it.
    EXPECT_EQ(x.nakCount, 7);
    EXPECT_EQ(x.nakBlock, 0);
    EXPECT_EQ(x.canCount, 2);
    EXPECT_EQ(x.canBlock, 3);
    EXPECT_TRUE(x.noStart);
    EXPECT_EQ(x.silentAfter, 2);
    EXPECT_EQ(x.eotNaks, 1);
    EXPECT_EQ(x.hangupAfterBlocks, 9);
    EXPECT_DOUBLE_EQ(o.baud, 115200);
}

// Each row pairs a refused command line with a piece of its message. Some are well formed but
// still wrong: 12345 is all hex digits, --verbose takes no value, and --link and --tty are each
// accepted alone but not together.
TEST(Options, BadInputIsRefusedWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--board", "7460"}, "unknown board"},
        {{"--frobnicate"}, "unknown option"},
        {{"--link"}, "needs a value"},
        {{"--caps", "12345"}, "bad value"},
        {{"--version", "xyz"}, "bad value"},
        {{"--delay", "-5"}, "bad value"},
        {{"--no-answer=x"}, "bad value"},
        {{"--verbose=1"}, "bad value"},
        {{"--link", "a", "--tty", "b"}, "exclude"},
        {{"--send-text", "/nonexistent/monitor-text"}, "bad value"},
    };
    for (const auto& c : cases) {
        Options o;
        std::string err;
        EXPECT_FALSE(Parse(c.args, o, &err)) << c.args[0];
        // Looks only for a fragment, so the rest of the message can change without breaking the
        // test.
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
}

// Ties the help text to the parser: every name listed must appear in the help and be known to
// ParseOptions. A new option has to be added to this list by hand to be covered.
TEST(Options, HelpNamesEveryOption) {
    const std::string help = HelpText();
    for (const char* name : {"--link",
                             "--tty",
                             "--baud",
                             "--board",
                             "--version",
                             "--reg-base",
                             "--reg-base-high",
                             "--chip-id",
                             "--caps",
                             "--eeprom",
                             "--flash",
                             "--flash-base",
                             "--eeprom-buffer",
                             "--eeprom-buffer-high",
                             "--flash-buffer",
                             "--ident",
                             "--eeprom-file",
                             "--big-endian",
                             "--banner",
                             "--send-text",
                             "--no-echo",
                             "--echo-frames",
                             "--allow-quit",
                             "--xm-raw",
                             "--receive",
                             "--xm-save",
                             "--xm-start-interval",
                             "--no-answer",
                             "--no-soh",
                             "--garble",
                             "--truncate",
                             "--delay",
                             "--split",
                             "--split-gap",
                             "--drop-every",
                             "--hangup-after",
                             "--xm-nak",
                             "--xm-can",
                             "--xm-no-start",
                             "--xm-silent-after",
                             "--xm-eot-nak",
                             "--hangup-after-block",
                             "--lifetime",
                             "--idle-exit",
                             "--pid-file",
                             "--verbose",
                             "--log",
                             "--quiet",
                             "--help"}) {
        EXPECT_NE(help.find(name), std::string::npos) << name;
        Options o;
        std::string err;
        // The result is ignored on purpose, since a name that needs a value fails when given
        // alone. Only an "unknown option" message counts against it.
        ParseOptions({name}, o, err);
        EXPECT_EQ(err.find("unknown option"), std::string::npos) << name;
    }
}

TEST(Options, LatchedConfigurationStatus) {
    Options o;
    // Each value is a register and a status, both hex, joined by a colon. Repeating the option
    // adds another pair and keeps the order given, so 44:8000 stays ahead of 54:00C00000.
    ASSERT_TRUE(Parse({"--latch-config", "44:8000", "--latch-config=54:00C00000"}, o));
    EXPECT_EQ(o.latchConfig,
              (std::vector<std::pair<uint32_t, uint32_t>>{{0x44, 0x8000}, {0x54, 0x00C00000}}));
    // These lack the colon, the status or the register, or hold a digit that is not hex; each must
    // be refused as a whole.
    for (const char* bad : {"44", "44:", ":8000", "44:G"}) {
        Options b;
        EXPECT_FALSE(Parse({"--latch-config", bad}, b)) << bad;
    }
}
