// Register layout of the simulated chips: register blocks, configuration headers, base-address
// windows, local regions and the EEPROM load map. The values live in ResetValues.cpp.
#pragma once

#include "LocalMemory.h"

#include <cstddef>
#include <cstdint>

namespace keltra::sim {

enum class ChipKind { None, Pci7420, Pci7440, Pci7460, Iop730 };

// Name used in bus files ("7420", "7440", "7460", "iop730", "none").
const char* ChipKindName(ChipKind kind);

enum RegFlags : uint32_t {
    kRegSetOnWrite = 1u << 0, // a write ORs the value in (PCI-to-local doorbell)
    kRegSoftReset = 1u << 1,  // configuration register the software reset returns to its value
    kRegBoardId = 1u << 2,    // reset value is the board's device ID << 16 | vendor ID
};

// One 32-bit register. Bits outside `writable` are read-only; bits in `w1c` are status bits a
// write of 1 clears; bits in `pulse` act when written as 1 and always read 0.
struct RegDesc {
    uint32_t offset;
    uint32_t reset;
    uint32_t writable;
    uint32_t w1c;
    uint32_t pulse;
    uint32_t flags;
    const char* name;
    uint32_t localOnly = 0; // bits only the board's processor writes (WriteRegisterLocal)
};

enum class BarUse { None, RegistersMemory, RegistersIo, Region };

struct BarDesc {
    BarUse use;
    const char* region; // local region a Region window shows
};

struct RegionDesc {
    const char* name;
    uint32_t base;
    uint32_t size;
    RegionKind kind;
};

enum class EepromTarget : uint8_t { Config, Local, Hidden };

// One EEPROM field the configuration reload copies into a register.
struct EepromMapEntry {
    uint16_t eepromOffset; // byte offset
    uint8_t width;         // 16 or 32 bits
    EepromTarget target;
    uint16_t regOffset; // register (or hidden register index for Hidden)
    uint8_t shift;      // bit position of the field in the register
    bool swapBytes;     // the two bytes of a 16-bit field are stored the other way round
};

struct ChipLayout {
    ChipKind kind;
    uint32_t registerBytes;     // PCI-view local register space
    uint32_t configHeaderBytes; // what a configuration read-all returns
    const RegDesc* registers;
    size_t registerCount;
    const RegDesc* config;
    size_t configCount;
    uint32_t controlOffset; // software reset, reload, EEPROM present bits; ~0u: none
    uint32_t mailboxOffsets[8];
    int mailboxCount;
    uint32_t pciToLocalDoorbell; // ~0u: none
    uint32_t localToPciDoorbell;
    uint32_t pmcsrOffset;   // configuration offset of the power-management control/status
    uint32_t hotSwapOffset; // configuration offset of the hot-swap control
    uint32_t vpdOffset;     // configuration offset of the VPD address register (data follows)
    BarDesc bars[6];
    const RegionDesc* regions;
    size_t regionCount;
    uint32_t flashBase; // default FLASH base; ~0u: no FLASH
    const EepromMapEntry* eepromMap;
    size_t eepromMapCount;
    uint32_t eepromImageBytes;  // bytes the configuration reload reads
    uint32_t defaultEepromType; // EEPROM fitted on the kind's default board
    uint16_t defaultDeviceId;
    const char* defaultLocation; // driver instance name prefix
    int cpuRegisterCount;
};

// 7420/7440 run-time and DMA registers with side effects (BridgeDma.cpp).
constexpr uint32_t kBridgeIntCtrlStatus = 0x68;
constexpr uint32_t kBridgeDmaCommand = 0xA8;

constexpr uint32_t kControlPresentBit = 1u << 28;
constexpr uint32_t kControlReloadBit = 1u << 29;
constexpr uint32_t kControlResetBit = 1u << 30;
constexpr uint32_t kDefaultFlashSize = 0x80000;
constexpr uint32_t kVendorId = 0x1E6B;

const ChipLayout& LayoutOf(ChipKind kind);

// IOP730 EEPROM value at 100h: the clock in kHz as BCD (66.666 MHz).
constexpr uint32_t kIop730ClockBcd = 0x00066666;

} // namespace keltra::sim
