// The serial EEPROM model shared with the VEK boards, on the 7470's control-register lines:
// a write cycle that takes time on the layer's clock (data out low while busy once chip
// select rises again, commands ignored meanwhile), a log of the frames sent, and a log of
// clock phases shorter than the part's minimum.
#pragma once

#include "Eeprom.h"
#include "Microwire.h"
#include "chip7470.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace board {

class EepromPort : public sim7470::EepromPort {
public:
    // Times in 100 ns units of `clock`.
    EepromPort(uint32_t type, std::function<uint64_t()> clock, uint64_t cycleTime = 0,
               uint64_t minPhase = 10);

    void Lines(bool clock, bool select, bool dataIn) override;
    bool DataOut() override;

    struct Frame {
        uint32_t bits;  // clocked in while selected
        uint32_t first; // the first 9 (93CS46) or 11 bits, start bit included
    };
    std::vector<Frame> frames;
    size_t shortPhases = 0;
    keltra::sim::Eeprom eeprom;
    uint64_t cycleTime;

private:
    bool Busy() const;

    std::function<uint64_t()> clock_;
    keltra::sim::MicrowireEeprom wire_;
    uint64_t minPhase_;
    uint64_t busyUntil_ = 0;
    uint64_t lastEdge_ = 0;
    bool select_ = false, clockLine_ = false;
    Frame current_{0, 0};
};

} // namespace board
