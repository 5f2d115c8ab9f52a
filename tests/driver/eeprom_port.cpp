/*
 * Each change of the lines is first logged as clock phases and frame bits, then passed to the wire
 * model unless a write cycle is running; the model's callback starts such a cycle by setting the
 * time until which Busy holds.
 */
#include "eeprom_port.h"

namespace board {

EepromPort::EepromPort(uint32_t type, std::function<uint64_t()> clock, uint64_t cycle,
                       uint64_t minPhase)
    : eeprom(type), cycleTime(cycle), clock_(std::move(clock)),
      wire_(eeprom, [this] { busyUntil_ = clock_() + cycleTime; }), minPhase_(minPhase) {}

bool EepromPort::Busy() const {
    return clock_() < busyUntil_;
}

void EepromPort::Lines(bool clock, bool select, bool dataIn) {
    uint64_t now = clock_();
    if (select && clock != clockLine_) {
        if (now - lastEdge_ < minPhase_) shortPhases++;
        lastEdge_ = now;
    }
    if (select && clock && !clockLine_) {
        unsigned frameBits = eeprom.Type() == keltra::sim::kEeprom93CS46 ? 9 : 11;
        if (current_.bits || dataIn) { // the frame starts with its start bit
            // Later bits are counted but not kept: 27 clocks on a 93CS66 leave bits at 27 and
            // first with 11.
            if (current_.bits < frameBits) current_.first = current_.first << 1 | dataIn;
            current_.bits++;
        }
    }
    if (select_ && !select) {
        if (current_.bits) frames.push_back(current_);
        current_ = {0, 0};
    }
    if (select && !select_) lastEdge_ = now;
    select_ = select;
    clockLine_ = clock;
    if (!Busy()) wire_.Drive(select, clock, dataIn);
}

bool EepromPort::DataOut() {
    if (Busy()) return !select_;
    return wire_.DataOut();
}

} // namespace board
