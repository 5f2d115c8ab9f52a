// A fake board for the console tests: memory windows at made-up 32-bit addresses, ports,
// registers, configuration space, a serial mode and injectable failures.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ConsoleDevice.h"
#include "ConsoleScreen.h"

namespace keltra::console::test {

// Backs chosen address ranges with byte vectors and records the accesses made to them. An access
// succeeds when it lies wholly inside one region and its first address is not in the faulting set.
class FakeMemory : public MemoryAccessor {
public:
    struct Region {
        uint32_t base;
        std::vector<uint8_t> bytes;
    };
    std::vector<Region> regions;
    std::set<uint32_t> faulting; // addresses whose access faults
    // Both counters include attempts that fail, and widths holds loads and stores in one list in
    // the order they came. A test that checks them clears them first.
    int loads = 0, stores = 0;
    std::vector<int> widths;

    void Add(uint32_t base, uint32_t size) {
        regions.push_back({base, std::vector<uint8_t>(size)});
    }
    // The sum is taken in 64 bits so that an access at the top of the address space cannot wrap:
    // 0xFFFFFFFE with width 4 ends at 0x100000002, not at 2. Returns null when no region holds the
    // whole access.
    uint8_t* At(uint32_t address, int width) {
        for (Region& r : regions)
            if (address >= r.base && uint64_t(address) + width <= r.base + r.bytes.size())
                return &r.bytes[address - r.base];
        return nullptr;
    }
    bool Load(uint32_t address, int width, uint32_t* value) override {
        ++loads;
        widths.push_back(width);
        uint8_t* p = At(address, width);
        if (!p || faulting.count(address)) return false;
        // Cleared first because a narrow load fills just the low bytes: 40 41 read with width 2
        // gives 0x00004140.
        uint32_t v = 0;
        std::memcpy(&v, p, size_t(width));
        *value = v;
        return true;
    }
    bool Store(uint32_t address, int width, uint32_t value) override {
        ++stores;
        widths.push_back(width);
        uint8_t* p = At(address, width);
        if (!p || faulting.count(address)) return false;
        std::memcpy(p, &value, size_t(width));
        return true;
    }
};

class FakeBoard : public ConsoleDevice {
public:
    ConnectionMode mode = MODE_PCI;
    ChipType chip = CHIP_7440;
    uint32_t bars[kBaseAddressCount] = {kNotMapped, kNotMapped, 0x10000000, 0x20000000,
                                        kNotMapped, kNotMapped, kNotMapped};
    // Virtual address, physical address and size in bytes, in the order CommonBufferGet hands them
    // out; 0x2000 appears in the vars table as 8 Kb.
    uint32_t hbuf[3] = {0x30000000, 0x00400000, 0x2000};
    // With a failing status the first two calls return before writing their outputs, while
    // SdkVersion fills its outputs and then returns the status.
    uint32_t barsStatus = kApiSuccess, bufferStatus = kApiSuccess, versionStatus = kApiSuccess;
    std::map<uint32_t, uint32_t> registers{
        {0x00, 0xFFFF0000}, {0xF0, 0xFFFFF000}, {0xA0, 0xFFFF0000}, {0xA8, 0xFFFFF000},
        {0xB0, 0xFFFFF000}, {0x04, 0xFFFFF000}, {0x08, 0xFFFFF000}, {0x0C, 0xFFFFF000}};
    std::map<uint32_t, uint32_t> config{{0x00, 0x90601E6B}};
    std::map<uint32_t, uint32_t> ports;
    std::set<uint32_t> badPorts;
    std::map<uint32_t, uint8_t> monitorMemory; // serial mode
    bool registerWriteOk = true;
    int refreshCalls = 0;
    // The last state set and the number of times it was switched on, so a test can see both that
    // each command switched it on and that it was switched off again.
    int commandActive = 0, commandActiveSets = 0;
    std::vector<std::string> log;
    std::function<void()> onPortRead; // runs inside each port read (a slow board)

    ConnectionMode Mode() const override { return mode; }
    ChipType Chip() const override { return chip; }
    uint32_t BaseAddressesGet(uint32_t out[kBaseAddressCount]) override {
        // Counted before the status check, so a refresh that fails is counted too.
        ++refreshCalls;
        if (barsStatus != kApiSuccess) return barsStatus;
        std::memcpy(out, bars, sizeof bars);
        return kApiSuccess;
    }
    uint32_t CommonBufferGet(uint32_t* v, uint32_t* p, uint32_t* s) override {
        if (bufferStatus != kApiSuccess) return bufferStatus;
        *v = hbuf[0];
        *p = hbuf[1];
        *s = hbuf[2];
        return kApiSuccess;
    }
    uint32_t IoPortRead(uint32_t port, uint32_t width, uint32_t* value) override {
        if (onPortRead) onPortRead();
        // Logged before the refusal check, so a failed access leaves an entry as well. Port, width
        // and value are written in decimal.
        log.push_back("in " + std::to_string(port) + " " + std::to_string(width));
        // A port that was never set reads as 0, since the map lookup below creates it. The width
        // is logged but does not cut the value.
        if (mode == MODE_NONE || badPorts.count(port)) return 0x201;
        *value = ports[port];
        return kApiSuccess;
    }
    uint32_t IoPortWrite(uint32_t port, uint32_t width, uint32_t value) override {
        log.push_back("out " + std::to_string(port) + " " + std::to_string(width) + " " +
                      std::to_string(value));
        if (mode == MODE_NONE || badPorts.count(port)) return 0x201;
        ports[port] = value;
        return kApiSuccess;
    }
    uint32_t SdkVersion(uint8_t* a, uint8_t* b, uint8_t* c) override {
        *a = 3;
        *b = 0;
        *c = 2;
        return versionStatus;
    }
    bool RegisterRead(uint32_t offset, uint32_t* value) override {
        // Reading an offset without an entry fails, whereas a write creates the entry, so a later
        // read of that offset succeeds.
        if (mode == MODE_NONE || !registers.count(offset)) return false;
        *value = registers[offset];
        return true;
    }
    bool RegisterWrite(uint32_t offset, uint32_t value) override {
        if (mode == MODE_NONE || !registerWriteOk) return false;
        registers[offset] = value;
        return true;
    }
    bool PciConfigRead(uint32_t offset, uint32_t* value) override {
        if (mode == MODE_NONE || !config.count(offset)) return false;
        *value = config[offset];
        return true;
    }
    bool PciConfigWrite(uint32_t offset, uint32_t value) override {
        if (mode == MODE_NONE || !registerWriteOk) return false;
        config[offset] = value;
        return true;
    }
    bool MemoryRead(uint32_t address, uint32_t* value, int width) override {
        // Monitor memory answers in serial mode alone. The lowest address holds the lowest byte,
        // so 12 34 read with width 2 gives 0x3412, and bytes never written read as 0.
        if (mode != MODE_SERIAL) return false;
        uint32_t v = 0;
        for (int i = 0; i < width; ++i)
            v |= uint32_t(monitorMemory[address + i]) << (8 * i);
        *value = v;
        return true;
    }
    bool MemoryWrite(uint32_t address, uint32_t value, int width) override {
        if (mode != MODE_SERIAL) return false;
        for (int i = 0; i < width; ++i)
            monitorMemory[address + i] = uint8_t(value >> (8 * i));
        return true;
    }
    void SetCommandActive(bool on) override {
        commandActive = on;
        if (on) ++commandActiveSets;
    }
};

// The screen's lines from 0 to the cursor line, trailing blanks removed, joined by '\n'.
inline std::string ScreenText(const ConsoleScreen& s) {
    // The separator goes before each line but the first, so a final '\n' in the result means that
    // the cursor stands on an empty line.
    std::string out;
    for (int i = 0; i <= s.CursorLine(); ++i) {
        if (i) out += '\n';
        out += s.LineText(i);
    }
    return out;
}

} // namespace keltra::console::test
