// Not a test: prints what the driver costs on the simulated board. Register accesses of the
// interrupt path, the start and power changes; interrupt round trips per second beside the
// same register accesses made directly; the EEPROM's virtual time against the part's floor;
// configuration requests per by-slot request among ten devices; views per map request.
#include "board.h"
#include "eeprom_port.h"

#include <chrono>
#include <cstdio>
#include <memory>

using namespace board;
using sim7470::Chip;

namespace {

// Fresh sets this and Start uses it, so a scenario has to call Fresh before it starts a board.
PDRIVER_OBJECT g_driver;

void Fresh() {
    kl::Reset();
    NTSTATUS st;
    g_driver = kl::LoadDriver(DriverEntry, &st);
}

void Start(Board& b) {
    b.Install();
    kl::AddDevice(g_driver, b.pdo);
    kl::StartDevice(b.pdo, b.Resources(), b.Resources());
}

kl::File* Open(int n) {
    kl::File* f = nullptr;
    std::wstring name = L"\\DosDevices\\Pci7470-" + std::to_wstring(n);
    kl::Open(name, &f);
    return f;
}

// Bit 0 of mask becomes bit 25 of the field at offset 0, and bit 1 becomes bit 13 of the field at
// offset 4; mask 2 thus gives 0 and 0x2000. The request is asynchronous and p's buffer is both its
// input and its output, so p has to live until the request is collected.
kl::Request* Wait(kl::File* f, unsigned mask, Params& p) {
    p.Set(0, (mask & 1) ? 1u << 25 : 0).Set(4, (mask & 2) ? 1u << 13 : 0);
    kl::Request* r = nullptr;
    ULONG n;
    kl::IoctlAsync(f, IOCTL_INTERRUPT_WAIT, p.b.data(), p.Size(), p.b.data(), p.Size(), &n, &r);
    return r;
}

size_t Sum(const std::map<uint32_t, size_t>& m) {
    size_t n = 0;
    for (auto& [k, v] : m)
        n += v;
    return n;
}

void InterruptCounts() {
    Fresh();
    Board b, other(1);
    Start(b);
    Start(other);
    const uint32_t ic = Chip::kIntCsr;
    b.chip.SetRegister(ic, Chip::kIcPciEnable | Chip::kIcEnable1 | Chip::kIcPolarity1 |
                               Chip::kIcSelect1);
    // Drops what the start counted, so that the figures below belong to the interrupt alone.
    b.reads.clear();
    b.writes.clear();
    b.chip.SetLocalInterrupt(1, true);
    // The DPC does not run until RunDpcs below, which lets the two halves of the interrupt path be
    // counted apart.
    kl::Interrupt(kVector);
    std::printf("claimed interrupt: %zu reads, %zu writes of 4Ch (goal 1 + 1)\n", b.reads[ic],
                b.writes[ic]);
    b.reads.clear();
    b.writes.clear();
    kl::RunDpcs();
    std::printf("DPC: %zu reads, %zu writes of 4Ch (the Part's sequence: 2 reads, up to 3 "
                "writes)\n",
                b.reads[ic], b.writes[ic]);
    // Now the other board raises the shared vector while b has no new edge, so b's routine has to
    // look and decline. The counts are summed over all registers, since a decline should cost one
    // read and nothing elsewhere.
    other.chip.SetRegister(ic, Chip::kIcPciEnable | Chip::kIcEnable2);
    other.chip.SetLocalInterrupt(2, true);
    b.reads.clear();
    b.writes.clear();
    kl::Interrupt(kVector);
    std::printf("declined shared interrupt: %zu reads, %zu writes (goal 1 + 0)\n", Sum(b.reads),
                Sum(b.writes));
    kl::RunDpcs();

    Board c(2);
    c.Install();
    kl::AddDevice(g_driver, c.pdo);
    // Taken after AddDevice, so the difference printed below covers the start alone.
    size_t ports = kl::StrayPorts().size();
    kl::StartDevice(c.pdo, c.Resources(), c.Resources());
    std::printf("start: %zu stray port accesses (goal 0)\n", kl::StrayPorts().size() - ports);

    // Two system changes follow, sleep and wake, hence the division by 2.0: two requests print as
    // 1.0, three as 1.5.
    size_t before = kl::PowerIrpsRequested();
    kl::Power(b.pdo, IRP_MN_SET_POWER, SystemPowerState, PowerSystemSleeping3);
    kl::Power(b.pdo, IRP_MN_SET_POWER, SystemPowerState, PowerSystemWorking);
    std::printf("device requests per system power change: %.1f (goal 1)\n",
                (kl::PowerIrpsRequested() - before) / 2.0);
}

// Times n passes of post, edge, interrupt, DPC and collect on board 0 while otherWaits requests
// stay pending on board 1. Comparing runs with different otherWaits shows whether waits on one
// device slow down another.
void RoundTrips(size_t otherWaits) {
    Fresh();
    Board b, other(1);
    Start(b);
    Start(other);
    kl::File* f = Open(0);
    kl::File* g = Open(1);
    std::vector<std::unique_ptr<Params>> parked;
    std::vector<kl::Request*> others;
    for (size_t i = 0; i < otherWaits; i++) {
        parked.push_back(std::make_unique<Params>());
        others.push_back(Wait(g, 2, *parked.back()));
    }
    const uint32_t edge =
        Chip::kIcPciEnable | Chip::kIcEnable1 | Chip::kIcPolarity1 | Chip::kIcSelect1;
    b.chip.SetRegister(Chip::kIntCsr, edge);
    const int n = 20000;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; i++) {
        Params p;
        kl::Request* r = Wait(f, 1, p);
        // The previous pass left the line high, so it has to fall first for the next call to make
        // a new edge.
        b.chip.SetLocalInterrupt(1, false);
        b.chip.SetLocalInterrupt(1, true);
        kl::Interrupt(kVector);
        kl::RunDpcs();
        ULONG got;
        kl::Collect(r, &got);
    }
    double driver =
        n / std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // The floor: the same register accesses made directly through the layer's mapping.
    PHYSICAL_ADDRESS pa;
    pa.QuadPart = (LONGLONG)b.Mem(kBar0);
    auto* regs = (PUCHAR)MmMapIoSpace(pa, kBar0Size, MmNonCached);
    auto* ic = (volatile ULONG*)(regs + Chip::kIntCsr);
    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; i++) {
        b.chip.SetLocalInterrupt(1, false);
        b.chip.SetLocalInterrupt(1, true);
        ULONG v = READ_REGISTER_ULONG(ic);
        // Mask, clear the edge, unmask: the first write drops the PCI enable bit and the third
        // puts it back for the next pass. No request, interrupt dispatch or DPC is involved, so
        // the ratio shows what those add.
        WRITE_REGISTER_ULONG(ic, v & ~Chip::kIcPciEnable);
        v = READ_REGISTER_ULONG(ic);
        WRITE_REGISTER_ULONG(ic, v | Chip::kIcEdgeClear1);
        v = READ_REGISTER_ULONG(ic);
        WRITE_REGISTER_ULONG(ic, v | Chip::kIcPciEnable);
    }
    double floor = n / std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    MmUnmapIoSpace(regs, kBar0Size);
    std::printf("round trips/s with %zu waits on the other board: %.0f; floor %.0f; ratio %.2f\n",
                otherWaits, driver, floor, driver / floor);
    // No interrupt will complete the parked waits, so they are cancelled before being collected;
    // their buffers in parked live until the function returns.
    kl::CancelIo(g);
    for (kl::Request* r : others) {
        ULONG got;
        kl::Collect(r, &got);
    }
    kl::Close(f);
    kl::Close(g);
}

// The port and the measurements both use kl::Now, so the results are in the layer's 100 ns units
// and not in host time.
void EepromTimes() {
    Fresh();
    Board b;
    const uint64_t cycle = 50000; // 5 ms
    EepromPort port(keltra::sim::kEeprom93CS66, kl::Now, cycle);
    b.chip.AttachEeprom(&port);
    b.chip.SetEepromPresent(true);
    Start(b);
    kl::File* f = Open(0);
    Params p(512);
    p.Set(8, 512).Set(24, 2);
    std::vector<uint8_t> out(p.Size());
    ULONG n;
    b.reads.clear();
    b.writes.clear();
    uint64_t t0 = kl::Now();
    kl::Ioctl(f, IOCTL_EEPROM_READ, p.b.data(), p.Size(), out.data(), p.Size(), &n);
    uint64_t read = kl::Now() - t0;
    // Both counters were cleared after the start, and 512 bytes are 256 words. The division drops
    // the fraction: 21800 accesses print as 85.
    size_t perWord = (b.reads[Chip::kControl] + b.writes[Chip::kControl]) / 256;
    // Floor: 256 words x (1 ms + the edges at 1 us: 11 frame bits and 16 data bits, 2 each).
    uint64_t readFloor = 256 * (10000 + (11 + 16) * 2 * 10);
    t0 = kl::Now();
    kl::Ioctl(f, IOCTL_EEPROM_WRITE, p.b.data(), p.Size(), out.data(), p.Size(), &n);
    uint64_t write = kl::Now() - t0;
    // One write cycle plus 1 ms for each word: 256 * 60000 = 15360000 units, printed as 1536.0 ms
    // after the division by 1e4.
    uint64_t writeFloor = 256 * (cycle + 10000);
    std::printf("93CS66 read: %.1f ms, floor %.1f ms, ratio %.3f; control accesses per word %zu "
                "(the bare sequence without read-backs: about 85)\n",
                read / 1e4, readFloor / 1e4, (double)read / readFloor, perWord);
    std::printf("93CS66 write: %.1f ms, floor %.1f ms, ratio %.3f\n", write / 1e4, writeFloor / 1e4,
                (double)write / writeFloor);
    kl::Close(f);
    // The chip holds a pointer to port, which is destroyed before b because it was declared later,
    // so it is detached first.
    b.chip.AttachEeprom(nullptr);
}

void TenDevices() {
    Fresh();
    std::vector<std::unique_ptr<Board>> boards;
    for (unsigned i = 0; i < 10; i++) {
        boards.push_back(std::make_unique<Board>(i));
        Start(*boards.back());
    }
    kl::File* f = Open(0);
    std::vector<uint8_t> out(IOCTL_PARAM_SIZE);
    ULONG n;
    // Returns the configuration writes logged at board `only` and those at all the others. The
    // logs also hold earlier writes, so callers subtract a count taken before the request.
    auto configWrites = [&](size_t only) {
        size_t all = 0, there = 0;
        for (size_t i = 0; i < boards.size(); i++)
            for (auto& e : boards[i]->chip.events)
                if (e.kind == sim7470::Event::ConfigWrite) (i == only ? there : all)++;
        return std::pair<size_t, size_t>(there, all);
    };
    Params w;
    // The handle belongs to device 0 but the bus and slot name board 7, so a write that ignored
    // them would show up as "elsewhere".
    w.Set(4, 0x3C).Set(8, 9).Set(20, kBusNumber).Set(24, kSlot + 7);
    auto wBefore = configWrites(7);
    kl::Ioctl(f, IOCTL_PCI_CONFIG_WRITE, w.b.data(), w.Size(), out.data(), w.Size(), &n);
    auto wAfter = configWrites(7);
    std::printf("by-slot write among ten devices: %zu configuration writes at the target, %zu "
                "elsewhere (goal 1, 0)\n",
                wAfter.first - wBefore.first, wAfter.second - wBefore.second);
    Params find;
    for (unsigned o = 12; o < 28; o += 4)
        find.Set(o, 0xFFFFFFFF);
    find.Set(8, 80001);
    // Totals are taken over all ten boards, since a find could touch any of them and not just the
    // one behind f.
    size_t accesses = 0;
    for (auto& b : boards)
        accesses += Sum(b->reads) + Sum(b->writes);
    kl::Ioctl(f, IOCTL_DEVICE_FIND, find.b.data(), find.Size(), out.data(), find.Size(), &n);
    size_t after = 0;
    for (auto& b : boards)
        after += Sum(b->reads) + Sum(b->writes);
    // The count is read as two bytes, low byte first: 0x0A and 0x00 give 10.
    std::printf("find among ten devices: %zu chip accesses (goal 0), count %u\n", after - accesses,
                out[8] | out[9] << 8);
    Params map;
    kl::Ioctl(f, IOCTL_BAR_MAP_USER, map.b.data(), map.Size(), out.data(), map.Size(), &n);
    // This counts every view in the process, so it stands for one request only while nothing
    // earlier in the scenario has left a view mapped.
    std::printf("section views per map request: %zu (memory BARs: 4)\n",
                kl::Views(kl::CurrentProcess()).size());
    kl::Close(f);
}

} // namespace

// Results are printed and not checked, so the exit code is 0 whatever the figures. The two
// RoundTrips calls differ only in the number of parked waits.
int main() {
    InterruptCounts();
    RoundTrips(1);
    RoundTrips(1000);
    EepromTimes();
    TenDevices();
    kl::Reset();
    return 0;
}
