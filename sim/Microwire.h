// Bit-level protocol of a 93CS46/56/66 serial EEPROM (16-bit organisation), driven through
// the chip select, clock and data-in lines; data-out answers reads and the ready status.
//
// Use: call Drive(cs, clock, dataIn) whenever software changes the lines (for the bridges,
// on every write of the control register), then read DataOut(). The frame is a start bit 1,
// a two-bit opcode and the word address (6 bits on a 93CS46, 8 on the others). Supported:
// read (10), write (01), erase (11), write enable (00 11...), write disable (00 00...).
// Writes and erases take place when chip select drops and are ready at once.
#pragma once

#include "Eeprom.h"

#include <cstdint>
#include <functional>

namespace keltra::sim {

class MicrowireEeprom {
public:
    MicrowireEeprom(Eeprom& eeprom, std::function<void()> changed)
        : eeprom_(eeprom), changed_(std::move(changed)) {}

    void Drive(bool chipSelect, bool clock, bool dataIn);
    bool DataOut() const { return dataOut_; }
    // Address bits of the fitted part; 0 for parts without this protocol.
    int AddressBits() const;

private:
    enum class State { Idle, Command, ReadData, WriteData };
    void OnRisingEdge(bool dataIn);
    void EndOfCommand();

    Eeprom& eeprom_;
    std::function<void()> changed_;
    bool cs_ = false, clock_ = false, dataOut_ = true;
    bool writeEnabled_ = false;
    State state_ = State::Idle;
    uint32_t shift_ = 0;
    int bits_ = 0;
    uint32_t address_ = 0;
    uint16_t data_ = 0;
    bool pendingWrite_ = false, pendingErase_ = false;
};

} // namespace keltra::sim
