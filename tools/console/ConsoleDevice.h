// What the console needs from the program's connection: the mode and chip of the current
// device, the library calls of the console (statuses, 512 = success) and the device-access
// operations (TRUE = success; FALSE in mode none, where there is no access object).
// The program implements it over the application object; tests over a fake board.
#pragma once

#include <cstdint>

#include "AppTypes.h"

namespace keltra::console {

constexpr uint32_t kApiSuccess = 512;
constexpr uint32_t kNotMapped = 0xFFFFFFFFu;
constexpr int kBaseAddressCount = 7;

class ConsoleDevice {
public:
    virtual ~ConsoleDevice() = default;

    virtual ConnectionMode Mode() const = 0;
    virtual ChipType Chip() const = 0;

    // Library calls for the current device handle.
    virtual uint32_t BaseAddressesGet(uint32_t addresses[kBaseAddressCount]) = 0;
    virtual uint32_t CommonBufferGet(uint32_t* virtualAddress, uint32_t* physicalAddress,
                                     uint32_t* size) = 0;
    // width 0, 1, 2 = byte, word, long word.
    virtual uint32_t IoPortRead(uint32_t port, uint32_t width, uint32_t* value) = 0;
    virtual uint32_t IoPortWrite(uint32_t port, uint32_t width, uint32_t value) = 0;
    virtual uint32_t SdkVersion(uint8_t* major, uint8_t* minor, uint8_t* revision) = 0;

    // Device-access operations of the current connection.
    virtual bool RegisterRead(uint32_t offset, uint32_t* value) = 0;
    virtual bool RegisterWrite(uint32_t offset, uint32_t value) = 0;
    virtual bool PciConfigRead(uint32_t offset, uint32_t* value) = 0;
    virtual bool PciConfigWrite(uint32_t offset, uint32_t value) = 0;
    // Serial mode: the monitor's memory operations; width 1, 2 or 4.
    virtual bool MemoryRead(uint32_t address, uint32_t* value, int width) = 0;
    virtual bool MemoryWrite(uint32_t address, uint32_t value, int width) = 0;

    // The serial link's command-active flag, set while d, reg and pci commands run.
    virtual void SetCommandActive(bool) {}
};

// Single machine loads and stores of 1, 2 or 4 bytes at an address of the program's own
// memory. The program's accessor is guarded: a fault at its own instructions returns false.
class MemoryAccessor {
public:
    virtual ~MemoryAccessor() = default;
    virtual bool Load(uint32_t address, int width, uint32_t* value) = 0;
    virtual bool Store(uint32_t address, int width, uint32_t value) = 0;
};

} // namespace keltra::console
