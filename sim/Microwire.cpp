/*
 * Decodes EEPROM frames from line levels, one bit per rising clock edge. Drive finds the edges and
 * hands them to OnRisingEdge, which gathers opcode and address until EndOfCommand picks the next
 * phase. A write or erase only leaves a pending flag; Drive stores the word when chip select
 * drops, if writes are enabled, and then calls changed_. The phases share bits_, which restarts at
 * 0 for each.
 */
#include "Microwire.h"

namespace keltra::sim {

int MicrowireEeprom::AddressBits() const {
    switch (eeprom_.Type()) {
    case kEeprom93CS46: return 6;
    case kEeprom93CS56:
    case kEeprom93CS66: return 8;
    default: return 0;
    }
}

void MicrowireEeprom::Drive(bool chipSelect, bool clock, bool dataIn) {
    if (AddressBits() == 0) {
        dataOut_ = true;
        return;
    }
    if (!chipSelect) {
        if (cs_ && (pendingWrite_ || pendingErase_)) {
            if (writeEnabled_) {
                eeprom_.SetWord(address_, pendingErase_ ? 0xFFFF : data_);
                if (changed_) changed_();
            }
        }
        pendingWrite_ = pendingErase_ = false;
        state_ = State::Idle;
        bits_ = 0;
        shift_ = 0;
        cs_ = false;
        // The clock is followed while deselected too, so a clock already high at selection does
        // not count as an edge.
        clock_ = clock;
        dataOut_ = true;
        return;
    }
    if (!cs_) {
        cs_ = true;
        dataOut_ = true; // ready
        state_ = State::Idle;
    }
    bool rising = clock && !clock_;
    clock_ = clock;
    if (rising) OnRisingEdge(dataIn);
}

void MicrowireEeprom::OnRisingEdge(bool dataIn) {
    const int frameBits = 2 + AddressBits();
    switch (state_) {
    case State::Idle:
        if (dataIn) {
            state_ = State::Command;
            shift_ = 0;
            bits_ = 0;
        }
        break;
    case State::Command:
        shift_ = (shift_ << 1) | (dataIn ? 1u : 0u);
        if (++bits_ == frameBits) EndOfCommand();
        break;
    case State::ReadData:
        // D15 first; a read runs on into the following words.
        dataOut_ = (data_ >> 15) & 1;
        data_ = static_cast<uint16_t>(data_ << 1);
        // After every 16 bits the next word is loaded, wrapping from the last word to word 0.
        if (++bits_ % 16 == 0) {
            address_ = (address_ + 1) % (eeprom_.SizeBytes() / 2);
            data_ = eeprom_.Word(address_);
        }
        break;
    case State::WriteData:
        data_ = static_cast<uint16_t>((data_ << 1) | (dataIn ? 1 : 0));
        // A write cut short before its 16th data bit never becomes pending and is dropped.
        if (++bits_ == 16) pendingWrite_ = true;
        break;
    }
}

void MicrowireEeprom::EndOfCommand() {
    const int addressBits = AddressBits();
    uint32_t opcode = shift_ >> addressBits;
    uint32_t address = shift_ & ((1u << addressBits) - 1);
    // Eight address bits can name more words than a part holds: with 128 words, address 85h
    // selects word 5.
    address_ = address % (eeprom_.SizeBytes() / 2);
    bits_ = 0;
    switch (opcode) {
    case 2: // read
        state_ = State::ReadData;
        data_ = eeprom_.Word(address_);
        break;
    case 1: // write
        state_ = State::WriteData;
        data_ = 0;
        break;
    case 3: // erase
        pendingErase_ = true;
        state_ = State::Idle;
        break;
    default: { // 00: the two top address bits select enable, disable
        uint32_t sub = address >> (addressBits - 2);
        if (sub == 3) writeEnabled_ = true;
        if (sub == 0) writeEnabled_ = false;
        state_ = State::Idle;
        break;
    }
    }
}

} // namespace keltra::sim
