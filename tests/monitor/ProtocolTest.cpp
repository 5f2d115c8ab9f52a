/*
 * Checks, byte for byte, how a serial stream splits into terminal text and frames running from
 * "~p" to CR, how hex arguments are read, and what identity line a board kind reports. The parser
 * tests send their input through a fresh FrameParser one byte at a time, sort the returned events
 * into a Parsed, and flatten its frames into one string to compare. The hex and identity tests
 * call their functions directly and share no state with the parser tests.
 */
#include <gtest/gtest.h>

#include <random>

#include "monitor/Protocol.h"

using namespace keltra::monitor;

namespace {

// Text and frames are collected apart, so their relative order is lost: "ab~p!\rcd" gives terminal
// "abcd" and the frame "![]".
struct Parsed {
    std::string terminal;
    std::vector<Frame> frames;
    int dropped = 0;
};

Parsed ParseAll(const std::string& input) {
    FrameParser p;
    Parsed r;
    for (char c : input) {
        auto ev = p.Feed(static_cast<uint8_t>(c));
        // Text comes as a string because a '~' has to be held back until later bytes show whether
        // a frame begins: "~p@\r" must leave no '~' here, "~x" must leave both characters.
        if (ev.kind == FrameParser::Kind::Terminal) r.terminal += ev.text;
        if (ev.kind == FrameParser::Kind::Frame) r.frames.push_back(ev.frame);
        if (ev.kind == FrameParser::Kind::Dropped) ++r.dropped;
    }
    return r;
}

std::string Frames(const Parsed& p) {
    std::string s;
    for (auto& f : p.frames)
        s += std::string(1, f.letter) + "[" + f.params + "]";
    return s;
}

} // namespace

TEST(FrameParser, SplitsFramesFromTerminalText) {
    // The length limit counts the letter: 64 characters pass as 'a' plus 63 parameters, 65 are
    // dropped. After that only CR ends the skipping, not a control byte. The literal with \x01 is
    // split because "\x012" would read as a single escape.
    struct Case {
        std::string input, frames, terminal;
        int dropped;
    } cases[] = {
        {"~p@\r", "@[]", "", 0},
        {"~pia0000300\r", "i[a0000300]", "", 0},
        {"~pIa00000d8 aaaabcde\r", "I[a00000d8 aaaabcde]", "", 0},
        {"ab~p!\rcd", "![]", "abcd", 0},
        {"~x~~p@\r", "@[]", "~x~", 0},
        {"~p\r", "", "", 1},
        {"~pi12\n34\r", "i[1234]", "", 0},
        // a control byte or a new '~' inside a frame drops what came so far
        {"~pi1\x01"
         "2\r~p@\r",
         "@[]", "2\r", 1},
        {"~pia00~p@\r", "@[]", "", 1},
        // an overlong frame takes the rest of its line with it, "~p" included
        {"~p" + std::string(80, 'a') + "\r~pz5\r", "z[5]", "", 1},
        {"~p" + std::string(70, 'a') + "~p@\rb", "", "b", 1},
        {"~p" + std::string(64, 'a') + "\r", "a[" + std::string(63, 'a') + "]", "", 0},
        {"~p" + std::string(65, 'a') + "\x01~p@\r", "", "", 1},
    };
    for (const auto& c : cases) {
        auto r = ParseAll(c.input);
        EXPECT_EQ(Frames(r), c.frames) << c.input;
        EXPECT_EQ(r.terminal, c.terminal) << c.input;
        EXPECT_EQ(r.dropped, c.dropped) << c.input;
    }
}

TEST(FrameParser, RandomBytesNeverBreakTheNextFrame) {
    // The fixed seed makes a failure repeatable. It also matters for the result, since noise
    // ending inside an overlong frame would rightly swallow the final "~p@".
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        std::string noise(rng() % 300, 0);
        for (auto& ch : noise)
            ch = static_cast<char>(rng());
        auto r = ParseAll(noise + "~p@\r");
        // Must stop the test here, as back() on an empty vector is undefined.
        ASSERT_FALSE(r.frames.empty());
        EXPECT_EQ(r.frames.back().letter, '@');
        EXPECT_EQ(r.frames.back().params, "");
        for (auto& f : r.frames)
            EXPECT_LE(f.params.size() + 1, FrameParser::kMaxFrame);
    }
}

TEST(Hex, ParsesOnlyWholeHexNumbers) {
    uint64_t v = 0;
    EXPECT_TRUE(ParseHex("a0000300", v));
    EXPECT_EQ(v, 0xa0000300u);
    EXPECT_TRUE(ParseHex("1ffffffff", v)); // 64-bit address: high part then 8 low digits
    EXPECT_EQ(v, 0x1ffffffffull);
    EXPECT_TRUE(ParseHex("ABCDEF", v));
    EXPECT_EQ(v, 0xabcdefu);
    // The last entry has 17 digits, one more than 64 bits can hold. The value left in v after a
    // failure is not checked.
    for (const char* bad : {"", "g", "12 ", "0x12", "11112222333344445"})
        EXPECT_FALSE(ParseHex(bad, v)) << bad;

    uint64_t a = 0, b = 0;
    EXPECT_TRUE(ParseHexPair("a00000d8 aaaabcde", a, b));
    EXPECT_EQ(a, 0xa00000d8u);
    EXPECT_EQ(b, 0xaaaabcdeu);
    for (const char* bad : {"a0", "a0 ", " 5", "a0 1 2", "a0 x"})
        EXPECT_FALSE(ParseHexPair(bad, a, b)) << bad;
}

TEST(Identity, FifteenFieldsInOrder) {
    EXPECT_EQ(DefaultIdentity(BoardKind::Vek7440).Format(),
              "03000000 a0000000 0 7440 480 Eeprom93CS56 AM29F40 fff00000 0 a0100000 0 0 "
              "a0200000 0 0");
    struct Case {
        BoardKind kind;
        const char* chip;
    } cases[] = {
        {BoardKind::Vek7420, "7420"}, {BoardKind::Vek7440, "7440"}, {BoardKind::Iop730, "730"}};
    for (const auto& c : cases) {
        Identity id = DefaultIdentity(c.kind);
        std::vector<std::string> fields;
        std::string s = id.Format(), f;
        // The added space closes the last field. A doubled space would push an empty field and
        // spoil the count of 15.
        for (char ch : s + " ") {
            if (ch == ' ')
                fields.push_back(f), f.clear();
            else
                f += ch;
        }
        ASSERT_EQ(fields.size(), 15u) << s;
        EXPECT_EQ(fields[0], "03000000");
        EXPECT_EQ(fields[3], c.chip);
        EXPECT_EQ(fields[4], "480");
        EXPECT_GE(EepromTypeForKeyword(fields[5]), 0) << fields[5];
        EXPECT_EQ(std::stoul(fields[9], nullptr, 16), id.eepromBuffer);
        EXPECT_EQ(std::stoul(fields[12], nullptr, 16), id.flashBuffer);
    }
    // The IOP730's EEPROM image (260 bytes) must fit its default EEPROM.
    EXPECT_GE(keltra::sim::EepromSizeBytes(static_cast<uint32_t>(
                  EepromTypeForKeyword(DefaultIdentity(BoardKind::Iop730).eepromKeyword))),
              260u);
    // keywords are exact, case included
    EXPECT_EQ(EepromTypeForKeyword("Eeprom93CS56"), 1);
    EXPECT_EQ(EepromTypeForKeyword("eeprom93cs56"), -1);
    // A default-constructed Identity must still map to EEPROM type 0.
    EXPECT_EQ(LayoutFor(BoardKind::Vek7420, Identity(), false).eepromType, 0u);
}
