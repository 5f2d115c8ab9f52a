// What a window shows: the remap registers of each base-address window, and the decoding of
// the loads and stores the window handler carries out. Portable, so it is tested natively.
#pragma once

#include <cstdint>

#include "Chip.h"

namespace keltra::vekapi {

// One window's view of the local bus: local address = base | (offset & mask).
struct WindowMap {
    bool enabled = false;
    uint32_t base = 0;
    uint32_t mask = 0;
    // Byte cycles reach a FLASH part (7420/7440: an 8-bit bus; the TVB-860 boards also need
    // 0Ch bit 4, the byte lane their FLASH sits on).
    bool flashCycles = true;
    uint32_t Local(uint32_t offset) const { return base | (offset & mask); }
};

// The map of base-address window `bar`, or false when it shows no region.
bool MapOfWindow(const keltra::sim::Chip& chip, int bar, WindowMap* map);
// True when the window shows its own region exactly and that region is RAM.
bool ShowsHomeRam(const WindowMap& map, const keltra::sim::LocalRegion& region);

// A decoded MOV/MOVZX between a general register and memory (x86-64).
struct MemoryInstruction {
    int length = 0;     // bytes of the instruction
    int size = 0;       // bytes accessed: 1, 2 or 4
    bool store = false; // memory is written
    bool immediate = false;
    uint32_t value = 0;    // the immediate of a store
    int reg = 0;           // general register 0-15 (rax, rcx, rdx, rbx, rsp, rbp, rsi, rdi, r8...)
    bool highByte = false; // ah, ch, dh, bh (reg is then 0-3)
    bool zeroExtend = false; // the load replaces the whole register (MOVZX, 32-bit MOV)
};

// False for anything else (64-bit, register-only forms, other opcodes).
bool DecodeMemoryInstruction(const uint8_t* code, MemoryInstruction* out);

// Applies a load to a register's value, and the value a store writes.
uint64_t LoadIntoRegister(const MemoryInstruction& in, uint64_t reg, uint32_t loaded);
uint32_t StoredValue(const MemoryInstruction& in, uint64_t reg);

} // namespace keltra::vekapi
