// The Memory Display's item reads and writes on the program's connection: over PCI the
// console's guarded accesses into the mapped windows (a write reads its item first, so a
// fault stops it before the store), over the serial link the monitor's memory operations
// with their answers; none in mode none.
#pragma once

#include "ConsoleVariables.h"
#include "MemoryBlock.h"

namespace memblock {

class CConsoleItemAccess : public CItemAccess {
public:
    CConsoleItemAccess(keltra::console::ConsoleVariables& variables,
                       keltra::console::ConsoleDevice& device)
        : m_variables(variables), m_device(device) {}
    bool Read(uint32_t address, int width, uint32_t& value) override;
    bool Write(uint32_t address, int width, uint32_t value) override;

private:
    keltra::console::ConsoleVariables& m_variables;
    keltra::console::ConsoleDevice& m_device;
};

// The base address of each space of the window (S0-S3, the DMA buffer), kNotMapped when
// the space is not enabled, and the size of its mapped window (0 when none).
struct MemorySpace {
    const char* window; // its name in the console's window table
    uint32_t base;
    uint32_t size;
};
constexpr int kSpaceCount = 5;
void MemorySpaces(const keltra::console::ConsoleVariables& variables,
                  MemorySpace spaces[kSpaceCount]);

} // namespace memblock
