// Reading the simulated VekApi's access log in tests.
#pragma once

#include <string>
#include <vector>

#include "VekSim.h"

namespace simlog {

// The log's lines since the last Clear.
std::vector<std::string> Lines();
void Clear();
// Lines that start with the prefix.
std::vector<std::string> Matching(const std::string& prefix);
// Loads a bus from bus-file text without a state folder; fails the test on error.
void LoadBus(const char* text);
// The default bus of the program.
void LoadDefaultBus();

} // namespace simlog
