#include "MemoryItemAccess.h"

#include <cstring>

using keltra::console::MemoryResult;

namespace memblock {

bool CConsoleItemAccess::Read(uint32_t address, int width, uint32_t& value) {
    if (m_device.Mode() == MODE_NONE) return false;
    uint32_t v = 0;
    if (m_variables.ReadMemory(address, &v, width / 8) != MemoryResult::Ok) return false;
    value = v;
    return true;
}

bool CConsoleItemAccess::Write(uint32_t address, int width, uint32_t value) {
    switch (m_device.Mode()) {
    case MODE_SERIAL: return m_device.MemoryWrite(address, value, width / 8);
    case MODE_PCI: {
        uint32_t old = 0;
        if (!Read(address, width, old)) return false;
        return m_variables.WriteMemory(address, value, width / 8) == MemoryResult::Ok;
    }
    default: return false;
    }
}

void MemorySpaces(const keltra::console::ConsoleVariables& variables,
                  MemorySpace spaces[kSpaceCount]) {
    const keltra::console::VariableValues v = variables.Values();
    const MemorySpace all[kSpaceCount] = {{"s0", v.s[0], 0},
                                          {"s1", v.s[1], 0},
                                          {"s2", v.s[2], 0},
                                          {"s3", v.s[3], 0},
                                          {"HBuf", v.hbufVirtual, 0}};
    const auto windows = variables.Windows();
    for (int i = 0; i < kSpaceCount; ++i) {
        spaces[i] = all[i];
        for (const auto& w : windows)
            if (std::strcmp(w.name, all[i].window) == 0 && w.base == all[i].base)
                spaces[i].size = w.size;
    }
}

} // namespace memblock
