#include "ConsoleParser.h"

#include <cctype>
#include <cstdlib>

namespace keltra::console {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

int Decimal(const std::string& s) {
    return int(std::strtol(s.c_str(), nullptr, 10));
}

} // namespace

std::string PrepareLine(const std::string& raw) {
    std::string line = Trim(raw);
    for (char& c : line)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    size_t plus = line.find('+');
    if (plus != std::string::npos) {
        std::string before = line.substr(0, plus), after = line.substr(plus + 1);
        while (!before.empty() && IsBlank(before.back()))
            before.pop_back();
        size_t lead = 0;
        while (lead < after.size() && IsBlank(after[lead]))
            ++lead;
        line = before + "+" + after.substr(lead);
    }
    if (line.size() > kMaxLine) line.resize(kMaxLine);
    return line;
}

std::vector<std::string> SplitBlocks(const std::string& line) {
    std::vector<std::string> blocks;
    size_t start = 0;
    while (start <= line.size()) {
        size_t end = line.find(';', start);
        if (end == std::string::npos) end = line.size();
        if (end > start) blocks.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return blocks;
}

std::vector<std::string> SplitTokens(const std::string& block) {
    std::vector<std::string> tokens;
    std::string cur;
    auto flush = [&] {
        if (!cur.empty() && tokens.size() < kMaxTokens) tokens.push_back(cur);
        cur.clear();
    };
    for (char c : block) {
        if (c == ' ' || c == '\t' || c == ',' || c == '\n')
            flush();
        else
            cur += c;
    }
    flush();
    return tokens;
}

BlockPlan PlanBlock(const std::vector<std::string>& blocks, size_t u, bool repeat) {
    BlockPlan p;
    p.tokens = SplitTokens(blocks[u]);
    p.repeat = repeat;
    const int s = int(p.tokens.size());
    int r = -1;
    for (int i = 0; i < s; ++i)
        if (p.tokens[i] == "r") {
            r = i;
            break;
        }
    if (r >= 0 && u != 1) p.repeat = true; // the second block may be the previous one's marker
    bool countGiven = false;
    if (p.repeat && r >= 0 && s == r + 2) {
        p.count = Decimal(p.tokens[s - 1]);
        countGiven = true;
    }
    p.argc = !p.repeat ? s : countGiven ? s - 2 : s - 1;
    if (s > 1 && p.tokens[0] == "help") {
        if (s == 2 || s == 3) {
            p.argc = s;
            p.repeat = false;
        }
        if (s == 3 && p.tokens[2] == "r") {
            p.argc = 2;
            p.repeat = true;
            p.count = -1;
        }
        if (s == 4 && p.tokens[2] == "r") {
            p.count = Decimal(p.tokens[3]);
            if (p.count != -1) {
                p.argc = 2;
                p.repeat = true;
            }
        }
    }
    // A following block whose first token is "r" repeats this one.
    if (u + 1 < blocks.size()) {
        std::vector<std::string> next = SplitTokens(blocks[u + 1]);
        if (!next.empty() && next[0] == "r") {
            p.repeat = true;
            p.count = next.size() == 2 ? Decimal(next[1]) : -1;
        }
    }
    return p;
}

} // namespace keltra::console
