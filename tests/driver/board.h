// A 7470 board on the native kernel layer: the simulated chip behind its BARs, I/O ports and
// the CF8h/CFCh pair, a bus driver device object, and the driver loaded and started on it.
#pragma once

#include "chip7470.h"
#include "klayer_harness.h"
#include "pci7470.h"

#include <cstring>
#include <map>
#include <vector>

namespace board {

// Physical layout of board n as the system assigned it (board 0 shown).
constexpr uint64_t kBar0 = 0xFEB00000; // BAR0, registers, 4 KB
constexpr uint32_t kBar0Size = 0x1000;
constexpr uint32_t kIoBar = 0xC000; // BAR1, registers as ports
constexpr uint32_t kIoBarSize = 0x100;
constexpr uint64_t kSpace0 = 0xF0000000; // BAR2, local space 0, 64 KB
constexpr uint32_t kSpace0Size = 0x10000;
constexpr uint64_t kSpace1 = 0xF0010000; // BAR3, local space 1, 4 KB
constexpr uint32_t kSpace1Size = 0x1000;
constexpr uint32_t kSpace3Port = 0xC200; // BAR5, local space 3 as I/O, 256 ports
constexpr uint64_t kRom = 0xF0020000;    // expansion ROM, 64 KB
constexpr uint32_t kRomSize = 0x10000;
constexpr uint64_t kMemoryStep = 0x100000;
constexpr uint32_t kPortStep = 0x400;
constexpr unsigned kBusNumber = 2, kSlot = 5;
constexpr ULONG kVector = 0x35; // shared by every board
constexpr KIRQL kIrql = 5;

class Board : public kl::MmioTarget {
public:
    explicit Board(sim7470::Variant v = sim7470::Variant::Chip7470, unsigned n = 0);
    explicit Board(unsigned n) : Board(sim7470::Variant::Chip7470, n) {}

    uint64_t Mem(uint64_t board0) const { return board0 + n_ * kMemoryStep; }
    uint32_t Port(uint32_t board0) const { return board0 + n_ * kPortStep; }
    ~Board() override;

    // Registers the hardware and the bus driver's device object with the layer. The CPU sees
    // the memory BARs `translate` bytes above their bus addresses.
    void Install(uint64_t translate = 0);
    // The resources as the bus assigned them (raw) or as the CPU sees them (translated).
    std::vector<CM_PARTIAL_RESOURCE_DESCRIPTOR> Resources(uint64_t translate = 0) const;

    ULONG Read(uint64_t offset, unsigned width) override {
        reads[(uint32_t)offset]++;
        return chip.RegisterRead((uint32_t)offset, width);
    }
    void Write(uint64_t offset, unsigned width, ULONG value) override {
        writes[(uint32_t)offset]++;
        chip.RegisterWrite((uint32_t)offset, width, value);
    }
    // Register accesses through BAR0, per offset.
    std::map<uint32_t, size_t> reads, writes;

    sim7470::Chip chip;
    sim7470::Bus bus;
    sim7470::PlainFunction neighbour{0x1E6C, 0x1234};
    PDEVICE_OBJECT pdo = nullptr;

private:
    struct Space : kl::MmioTarget {
        Board* b;
        unsigned space;
        ULONG Read(uint64_t o, unsigned w) override { return b->chip.SpaceRead(space, o, w); }
        void Write(uint64_t o, unsigned w, ULONG v) override { b->chip.SpaceWrite(space, o, w, v); }
    };
    struct RegPorts : kl::PortTarget {
        Board* b;
        ULONG In(ULONG o, unsigned w) override { return b->chip.RegisterRead(o, w); }
        void Out(ULONG o, unsigned w, ULONG v) override { b->chip.RegisterWrite(o, w, v); }
    };
    struct SpacePorts : kl::PortTarget {
        Board* b;
        ULONG In(ULONG o, unsigned w) override { return b->chip.SpaceRead(3, o, w); }
        void Out(ULONG o, unsigned w, ULONG v) override { b->chip.SpaceWrite(3, o, w, v); }
    };
    struct BusPorts : kl::PortTarget {
        Board* b;
        ULONG In(ULONG o, unsigned w) override { return b->bus.In(o, w); }
        void Out(ULONG o, unsigned w, ULONG v) override { b->bus.Out(o, w, v); }
    };
    struct Config : kl::ConfigTarget {
        Board* b;
        ULONG ReadConfig(ULONG o, void* buf, ULONG n) override {
            return b->chip.ConfigRead(o, buf, n);
        }
        ULONG WriteConfig(ULONG o, const void* buf, ULONG n) override {
            return b->chip.ConfigWrite(o, buf, n);
        }
    };
    unsigned n_;
    int source_ = 0;
    Space space0_, space1_, rom_;
    RegPorts regPorts_;
    SpacePorts space3_;
    BusPorts busPorts_;
    Config config_;
};

// The parameter block and data area of one request.
struct Params {
    std::vector<uint8_t> b;
    explicit Params(size_t data = 0) : b(IOCTL_PARAM_SIZE + data, 0) {}
    Params& Set(unsigned offset, uint32_t v) {
        std::memcpy(&b[offset], &v, 4);
        return *this;
    }
    uint32_t Get(unsigned offset) const {
        uint32_t v;
        std::memcpy(&v, &b[offset], 4);
        return v;
    }
    uint8_t* Data() { return &b[IOCTL_PARAM_SIZE]; }
    ULONG Size() const { return (ULONG)b.size(); }
};

} // namespace board
