// The console variables (Vek, VekIo, s0-s3, HBuf), the table of mapped windows built with
// them, the expressions of the commands and the guarded memory operations. Shared by the
// console (both threads) and the Memory Display: every member takes the one small lock.
//
// Memory over PCI goes only into the mapped windows: an access that does not lie wholly in
// one of them (or any access in mode none) is refused as an invalid address. Over the serial
// link the monitor's memory operations are used, and no variable is known.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "ConsoleDevice.h"

namespace keltra::console {

struct VariableValues {
    uint32_t vek = 0, vekIo = 0;
    uint32_t s[4] = {0, 0, 0, 0};
    uint32_t hbufVirtual = 0, hbufPhysical = 0, hbufSize = 0;
};

// One mapped window [base, base + size).
struct MappedWindow {
    const char* name;
    uint32_t base;
    uint32_t size;
};

enum class MemoryResult {
    Ok,
    InvalidAddress, // outside the windows, faulted, or mode none
    Failed,         // the monitor's operation failed (serial mode)
};

// Program-wide: [base, base + size) is in use by a FLASH programming or read (busy) or given
// back; while busy, every ConsoleVariables refuses accesses there as invalid addresses.
void SetWindowBusy(uint32_t base, uint32_t size, bool busy);

class ConsoleVariables {
public:
    ConsoleVariables(ConsoleDevice& device, MemoryAccessor& memory);

    // Re-reads the variables and rebuilds the window table. PCI mode: false when a library
    // call fails (nothing changes); an unknown chip keeps the variables. Other modes: the
    // current address becomes Vek, HBuf is not mapped. Clears the stale flag.
    bool Refresh();
    // The next memory access refreshes first (a download may have reset the board).
    void MarkStale();
    bool IsStale() const;

    VariableValues Values() const;
    std::vector<MappedWindow> Windows() const;
    uint32_t CurrentAddress() const;
    void SetCurrentAddress(uint32_t address);

    // Case-insensitive s0 s1 s2 s3 hbuf vek vekio; false in serial mode.
    bool Lookup(const std::string& name, uint32_t* value) const;
    // A variable or non-empty hex digits.
    bool EvaluateTerm(const std::string& text, uint32_t* value) const;
    // term, or term + term (the first '+'), 32-bit wrap.
    bool EvaluateExpression(const std::string& text, uint32_t* value) const;

    // One access of `width` (1, 2, 4) bytes; refreshes first when stale. A successful write
    // makes the address current.
    MemoryResult ReadMemory(uint32_t address, uint32_t* value, int width);
    MemoryResult WriteMemory(uint32_t address, uint32_t value, int width);

    // True when [address, address + width) lies in one window.
    bool InWindow(uint32_t address, int width) const;

private:
    bool RefreshLocked();
    void BuildWindows(const uint32_t bars[kBaseAddressCount]);
    bool InWindowLocked(uint32_t address, int width) const;
    void RefreshIfStale();

    ConsoleDevice& m_device;
    MemoryAccessor& m_memory;
    mutable std::mutex m_lock;
    VariableValues m_values;
    std::vector<MappedWindow> m_windows;
    uint32_t m_current = 0;
    bool m_stale = false;
};

} // namespace keltra::console
