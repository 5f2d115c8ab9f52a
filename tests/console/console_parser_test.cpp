// Lines into blocks and tokens; the repeat marker and its count.
#include <gtest/gtest.h>

#include "ConsoleParser.h"

using namespace keltra::console;

namespace {

// Puts "|" between the parts so that a whole list compares as one string and a failure prints
// readably. An empty list gives "".
std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& t : v)
        s += (s.empty() ? "" : "|") + t;
    return s;
}

TEST(ConsoleParser, PreparedLines) {
    EXPECT_EQ(PrepareLine("  DB S0  "), "db s0");
    // Blanks around the plus go, so the address expression stays one token when the line is split.
    EXPECT_EQ(PrepareLine("db s0 + 10"), "db s0+10");
    EXPECT_EQ(PrepareLine("db s0 + 10 + 4"), "db s0+10 + 4"); // only the first '+'
    EXPECT_EQ(PrepareLine("   "), "");
    EXPECT_EQ(PrepareLine(std::string(150, 'a')).size(), 100u);
}

TEST(ConsoleParser, BlocksAndTokens) {
    // Empty blocks between or after semicolons are dropped, so block indexes count the non-empty
    // ones.
    EXPECT_EQ(Join(SplitBlocks("db 100;;r 5;")), "db 100|r 5");
    EXPECT_EQ(Join(SplitTokens("eb 1000,1  2\n3")), "eb|1000|1|2|3");
    EXPECT_EQ(SplitTokens("a b c d e f g h i j k l").size(), 10u); // eleven and more: ten
    EXPECT_TRUE(SplitTokens(" , ").empty());
}

// The expected plan for one block of a line. argc counts the tokens the command itself gets, and a
// count of -1 means that no number was given.
struct PlanCase {
    const char* line;
    size_t block;
    const char* tokens;
    int argc, count;
    bool repeat;
};

TEST(ConsoleParser, RepeatPlans) {
    // In "db 100 r 3" the tokens keep r and 3, but argc stops at 2, before the marker. After help,
    // an r in second place is the argument, so "help r" runs once while "help db r" repeats.
    const PlanCase cases[] = {
        {"db 100", 0, "db|100", 2, -1, false},
        {"db 100 r 3", 0, "db|100|r|3", 2, 3, true},
        {"db 100 r", 0, "db|100|r", 2, -1, true},
        {"db 100;r", 0, "db|100", 2, -1, true},
        {"db 100;r", 1, "r", 1, -1, false},
        {"db 100;r 5", 0, "db|100", 2, 5, true},
        {"db 100;r 5", 1, "r|5", 2, -1, false},
        {"help r", 0, "help|r", 2, -1, false},
        {"help db r", 0, "help|db|r", 2, -1, true},
        {"help db r 4", 0, "help|db|r|4", 2, 4, true},
        {"s0 + 10", 0, "s0+10", 1, -1, false},
        // The next block repeats this one only when its first token is "r".
        {"db 100;ver 1", 0, "db|100", 2, -1, false},
        {"db 100;eb 2000 r 3", 0, "db|100", 2, -1, false},
        {"a b c d e f g h i j k", 0, "a|b|c|d|e|f|g|h|i|j", 10, -1, false},
    };
    for (const PlanCase& c : cases) {
        // Each line passes through preparation and splitting first, so the plans rest on the same
        // text a typed line would give.
        std::vector<std::string> blocks = SplitBlocks(PrepareLine(c.line));
        BlockPlan p = PlanBlock(blocks, c.block, false);
        EXPECT_EQ(Join(p.tokens), c.tokens) << c.line;
        EXPECT_EQ(p.argc, c.argc) << c.line;
        EXPECT_EQ(p.count, c.count) << c.line;
        EXPECT_EQ(p.repeat, c.repeat) << c.line;
    }
}

} // namespace
