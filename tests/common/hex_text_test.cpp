/*
 * Checks the hex digit helpers against tables of inputs: the value of one character, the scan of a
 * leading digit run, the clamp to 32 bits and the parse of a whole text under a digit limit. Each
 * output variable is preset, so a case also shows whether the helper wrote to it.
 */
#include <gtest/gtest.h>

#include <string>

#include "HexText.h"

using namespace keltra;

TEST(HexText, DigitValuesOfEveryCharacter) {
    const std::string lower = "0123456789abcdef", upper = "0123456789ABCDEF";
    for (int c = -128; c < 128; ++c) {
        const char ch = char(c);
        // NUL is kept out of the lookup and must give -1 like other characters that are no digits.
        size_t at = ch ? lower.find(ch) : std::string::npos;
        if (at == std::string::npos && ch) at = upper.find(ch);
        EXPECT_EQ(HexDigitValue(ch), at == std::string::npos ? -1 : int(at)) << c;
    }
}

TEST(HexText, ScanStopsAtTheFirstOtherCharacterAndSaturates) {
    struct Case {
        std::string text;
        size_t digits;
        uint64_t value;
    } cases[] = {
        {"", 0, 0},
        {"x1", 0, 0},
        {"1aF ", 3, 0x1AF},
        {"00000000dead", 12, 0xDEAD},
        {"ffffffffffffffff", 16, 0xFFFFFFFFFFFFFFFFull},
        {"10000000000000000", 17, 0xFFFFFFFFFFFFFFFFull}, // would wrap to 0
        {std::string(40, '1') + "g", 40, 0xFFFFFFFFFFFFFFFFull},
    };
    for (const Case& c : cases) {
        // No row expects 99, so the rows with no digits prove that the scan writes 0 instead of
        // leaving the output alone.
        uint64_t v = 99;
        EXPECT_EQ(ScanHexDigits(c.text, v), c.digits) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    EXPECT_EQ(SaturateTo32(0x100000000ull), 0xFFFFFFFFu);
    EXPECT_EQ(SaturateTo32(0xFFFFFFFEull), 0xFFFFFFFEu);
}

TEST(HexText, WholeTextWithinItsDigitLimit) {
    struct Case {
        const char* text;
        size_t maxDigits;
        bool ok;
        uint64_t value;
    } cases[] = {
        {"a0000300", 8, true, 0xA0000300},
        {"123456789", 8, false, 7},
        {"123456789", 9, true, 0x123456789},
        {"", 8, false, 7},
        {"12 ", 8, false, 7},
        {"0x12", 8, false, 7},
        {"-1", 8, false, 7},
        {"FFFFFFFFFFFFFFFF", 16, true, 0xFFFFFFFFFFFFFFFFull},
    };
    for (const Case& c : cases) {
        uint64_t v = 7;
        EXPECT_EQ(ParseHexDigits(c.text, c.maxDigits, v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text; // untouched on failure
    }
}
