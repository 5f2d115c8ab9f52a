// Splitting a typed console line into command blocks and tokens, with the repeat marker "r".
#pragma once

#include <string>
#include <vector>

namespace keltra::console {

constexpr size_t kMaxLine = 100;
constexpr size_t kMaxTokens = 10;

// Trimmed, lower-cased, blanks around the first '+' removed, at most 100 characters.
std::string PrepareLine(const std::string& raw);
// Blocks at ';' (no empty blocks).
std::vector<std::string> SplitBlocks(const std::string& line);
// Tokens at blanks, commas and line feeds; at most ten.
std::vector<std::string> SplitTokens(const std::string& block);

// How block u of a line runs: its tokens, the argument count A handed to the command (the
// repeat marker excluded), the repeat count K (-1: until stopped) and the repeat flag.
struct BlockPlan {
    std::vector<std::string> tokens;
    int argc = 0;
    int count = -1;
    bool repeat = false;
};

// `repeat` is the repeat flag as the block starts (the previous block's run clears it).
BlockPlan PlanBlock(const std::vector<std::string>& blocks, size_t u, bool repeat);

} // namespace keltra::console
