// Simulated 7470 bridge: configuration space, local registers, local spaces behind the
// range and remap registers, the control and interrupt registers, and a small PCI bus that
// answers the CF8h/CFCh configuration ports.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace sim7470 {

enum class Variant { Chip7470, Chip7472, Chip7460, Chip7420, Chip7440, Chip730, Unknown };

// The dword interface a bus scan sees of each function.
struct ConfigFunction {
    virtual ~ConfigFunction() = default;
    virtual uint32_t ConfigRead32(unsigned offset) = 0;
    virtual void ConfigWrite32(unsigned offset, uint32_t value, uint32_t byteMask) = 0;
};

// The EEPROM lines of the control register (bits 24-27); a serial EEPROM model plugs in here.
struct EepromPort {
    virtual ~EepromPort() = default;
    virtual void Lines(bool clock, bool select, bool dataIn) = 0;
    virtual bool DataOut() = 0;
};

struct Event {
    enum Kind { RegisterWrite, ConfigWrite, Reset, Reload } kind;
    uint32_t offset;
    uint32_t value;
    uint64_t time;
};

struct LocalAccess {
    uint32_t address;
    unsigned width;
    bool write;
    uint32_t value;
};

class Chip : public ConfigFunction {
public:
    static constexpr uint16_t kVendor = 0x1E6B;
    static constexpr unsigned kSpaceRom = 10;
    // Local register offsets.
    enum : uint32_t { kIntCsr = 0x4C, kControl = 0x50 };
    // Interrupt control/status register bits.
    enum : uint32_t {
        kIcEnable1 = 1u << 0,
        kIcPolarity1 = 1u << 1,
        kIcStatus1 = 1u << 2,
        kIcEnable2 = 1u << 3,
        kIcPolarity2 = 1u << 4,
        kIcStatus2 = 1u << 5,
        kIcPciEnable = 1u << 6,
        kIcSelect1 = 1u << 8,
        kIcSelect2 = 1u << 9,
        kIcEdgeClear1 = 1u << 10,
        kIcEdgeClear2 = 1u << 11,
    };
    // Control register bits.
    enum : uint32_t {
        kCtlClock = 1u << 24,
        kCtlSelect = 1u << 25,
        kCtlDataIn = 1u << 26,
        kCtlDataOut = 1u << 27,
        kCtlPresent = 1u << 28,
        kCtlReload = 1u << 29,
        kCtlReset = 1u << 30,
    };

    explicit Chip(Variant variant = Variant::Chip7470);

    // Configuration space (256 bytes); byte access for the bus driver.
    uint32_t ConfigRead32(unsigned offset) override;
    void ConfigWrite32(unsigned offset, uint32_t value, uint32_t byteMask) override;
    unsigned ConfigRead(unsigned offset, void* buffer, unsigned length);
    unsigned ConfigWrite(unsigned offset, const void* buffer, unsigned length);
    // Sets a configuration dword as the system assigned it (no write masks).
    void ConfigSet(unsigned offset, uint32_t value);
    // Gives BAR k (0-5, 6 = ROM) a size, for the read-only low bits and sizing.
    void SetBarSize(unsigned bar, uint32_t size, bool io);

    // Local registers through BAR0 or the I/O BAR.
    uint32_t RegisterRead(uint32_t offset, unsigned width);
    void RegisterWrite(uint32_t offset, unsigned width, uint32_t value);
    uint32_t Register(uint32_t offset) const { return regs_[(offset & 0xFF) / 4]; }
    void SetRegister(uint32_t offset, uint32_t value) { regs_[(offset & 0xFF) / 4] = value; }

    // A local space through its BAR: space 0-3 or kSpaceRom; offset inside the BAR.
    uint32_t SpaceRead(unsigned space, uint64_t offset, unsigned width);
    void SpaceWrite(unsigned space, uint64_t offset, unsigned width, uint32_t value);
    uint32_t LocalAddress(unsigned space, uint64_t offset) const;

    // The local bus behind the spaces.
    uint8_t LocalByte(uint32_t address) const;
    void SetLocalByte(uint32_t address, uint8_t value);
    std::vector<LocalAccess> localLog;

    // Control register inputs and the values an EEPROM reload restores.
    void SetEepromPresent(bool present);
    void AttachEeprom(EepromPort* port) { eeprom_ = port; }
    void SetReloadImage(uint32_t offset, uint32_t value) { reload_[offset] = value; }

    // Local interrupt inputs 1 and 2 and the PCI interrupt output (INTA#). An input in edge
    // mode (polarity and select set) latches its status on becoming active until the edge
    // clear is written; in level mode the status follows the input.
    void SetLocalInterrupt(int line, bool active);
    bool InterruptAsserted() const;
    // A board pulled out: reads give all ones, writes are lost, INTA# is released.
    void SetUnplugged(bool unplugged);

    std::vector<Event> events;
    std::function<uint64_t()> clock;

private:
    void PowerOnRegisters();
    void Log(Event::Kind kind, uint32_t offset, uint32_t value);
    uint32_t SpaceMask(unsigned space) const;
    void MemoryAccess(uint32_t address, unsigned width, bool write, uint32_t* value);

    Variant variant_;
    std::array<uint8_t, 256> config_{};
    std::array<uint32_t, 64> writable_{}; // write masks per configuration dword
    std::array<uint32_t, 64> clearOnOne_{};
    std::array<uint32_t, 64> regs_{};
    bool EdgeMode(int i) const;
    bool LocalStatus(int i) const;

    bool line_[2] = {false, false};
    bool latch_[2] = {false, false};
    bool unplugged_ = false;
    bool present_ = false;
    EepromPort* eeprom_ = nullptr;
    std::map<uint32_t, uint32_t> reload_;
    std::unordered_map<uint32_t, std::array<uint8_t, 4096>> pages_;
};

// A plain configuration function of another device on the bus.
class PlainFunction : public ConfigFunction {
public:
    PlainFunction(uint16_t vendor, uint16_t device);
    uint32_t ConfigRead32(unsigned offset) override { return dw_[(offset & 0xFC) / 4]; }
    void ConfigWrite32(unsigned offset, uint32_t value, uint32_t byteMask) override;
    void Set(unsigned offset, uint32_t value) { dw_[(offset & 0xFC) / 4] = value; }

private:
    std::array<uint32_t, 64> dw_{};
};

// Configuration mechanism #1: address port CF8h, data ports CFCh-CFFh (port offsets 0-7).
class Bus {
public:
    void Attach(unsigned bus, unsigned device, unsigned function, ConfigFunction* f);
    uint32_t In(unsigned portOffset, unsigned width);
    void Out(unsigned portOffset, unsigned width, uint32_t value);
    uint32_t address = 0;
    unsigned dataAccesses = 0;

private:
    ConfigFunction* Target() const;
    std::map<uint32_t, ConfigFunction*> functions_;
};

} // namespace sim7470
