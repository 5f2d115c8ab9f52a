// Command line of keltra-monitor.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "monitor/Monitor.h"

namespace keltra::monitor {

struct Options {
    BoardKind board = BoardKind::Iop730;
    std::string link; // publish the pty slave here
    std::string tty;  // or use this terminal
    double baud = 0;  // pacing, bits per second (0: unpaced)
    bool bigEndian = false;
    std::string eepromFile;
    // Configuration status bits the chip latches at start (offset, bits), as their events do.
    std::vector<std::pair<uint32_t, uint32_t>> latchConfig;
    std::string xmSave;
    std::string logFile;
    std::string pidFile;
    bool verbose = false;
    bool quiet = false;
    double lifetime = 0; // seconds; 0: until a signal
    double idleExit = 0; // seconds without input; 0: never
    bool help = false;
    MonitorConfig monitor;
};

// Fills `options` from argv (argv[0] skipped); false with a message on bad input.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error);
std::string HelpText();

} // namespace keltra::monitor
