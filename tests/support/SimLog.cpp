/*
 * Turns the simulator's text log into lines a test can filter, and puts the simulator into a known
 * state: a loaded bus, no injected failures and an empty log.
 */
#include "SimLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace simlog {

std::vector<std::string> Lines() {
    U32 needed = 0;
    VekSimGetLog(nullptr, 0, &needed);
    // The extra byte keeps the buffer non-empty and terminated, so strlen below finds an end even
    // when needed is 0.
    std::string buf(needed + 1, '\0');
    VekSimGetLog(&buf[0], U32(buf.size()), &needed);
    buf.resize(std::strlen(buf.c_str()));
    std::vector<std::string> lines;
    std::istringstream in(buf);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

void Clear() {
    VekSimClearLog();
}

std::vector<std::string> Matching(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& l : Lines())
        if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
    return out;
}

void LoadBus(const char* text) {
    ASSERT_EQ(VekSimLoadBus(text, nullptr), U32(ApiSuccess)) << text;
    VekSimClearInjections();
    // Cleared last, so anything logged by the load stays out of the test's lines.
    Clear();
}

void LoadDefaultBus() {
    // A path that does not exist: the default bus.
    VekSimLoadBusFile("Z:\\nonexistent\\keltra-test-bus.txt");
    VekSimClearInjections();
    Clear();
}

} // namespace simlog
