// Prints the Memory Display's time for one block at 8 bits (256 bytes and the preview row:
// 272 items): over PCI on the simulated 7440's space 0 in ms and accesses, on its home RAM and
// moved onto the FLASH chip (a trapped window), and over the serial
// link to the monitor paced at 115200 baud against the serial layer's own reads of the same
// items and against the line time of its exchanges.
// Run it under Wine: tests/wine/winerun.sh --plain memory_bench.exe
#include <cstdio>
#include <string>

#include "ConsoleAccess.h"
#include "ConsoleVariables.h"
#include "Keltra.h"
#include "MemoryBlock.h"
#include "MemoryItemAccess.h"
#include "SerialTestSupport.h"
#include "SimLog.h"
#include "VekApi.h"

namespace {

// Milliseconds from the performance counter. The origin is arbitrary, so only differences between
// two calls mean anything.
double Now() {
    LARGE_INTEGER f, c;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&c);
    return double(c.QuadPart) * 1000.0 / double(f.QuadPart);
}

// Passes every access on and counts the reads, including those that fail. It does not own the
// inner access, which must outlive it.
class CountingAccess : public memblock::CItemAccess {
public:
    explicit CountingAccess(memblock::CItemAccess& inner) : m_inner(inner) {}
    bool Read(uint32_t a, int w, uint32_t& v) override {
        ++reads;
        return m_inner.Read(a, w, v);
    }
    bool Write(uint32_t a, int w, uint32_t v) override { return m_inner.Write(a, w, v); }
    long reads = 0;

private:
    memblock::CItemAccess& m_inner;
};

constexpr int kCom = 6;
constexpr DWORD kBaud = 115200;

// Points the global theApp at the simulated board before the console variables are built and
// refreshed, and puts it back to no connection at the end so that SerialBlock starts from a clean
// state.
void PciBlock() {
    simlog::LoadBus("board 7440 bus=1 slot=11\n");
    if (!theApp.ScanForDevices()) {
        std::printf("pci: no simulated board\n");
        return;
    }
    theApp.m_nConnectionMode = MODE_PCI;
    theApp.m_pDeviceAccess = &theApp.m_PciAccess;
    keltra::console::ConsoleVariables vars(keltra::console::ProgramConsoleDevice(),
                                           keltra::console::GuardedMemory());
    vars.Refresh();
    memblock::CConsoleItemAccess access(vars, keltra::console::ProgramConsoleDevice());
    CountingAccess counted(access);
    const uint32_t s0 = vars.Values().s[0];
    auto run = [&](const char* what) {
        constexpr int kBlocks = 200;
        // Set back for each run, so that the average belongs to one window. With all items read,
        // 200 blocks make 54,400 reads, or 272 a block.
        counted.reads = 0;
        const double t0 = Now();
        // The call stands left of && ok, so every block is displayed even after one failed and the
        // average still covers 200 blocks.
        bool ok = true;
        for (int i = 0; i < kBlocks; ++i)
            ok = memblock::DisplayBlock(counted, s0 + 0x100u * uint32_t(i), 8, false, 0xFFFFFFFFu)
                     .blockValid &&
                 ok;
        const double ms = (Now() - t0) / kBlocks;
        std::printf("pci: one block at 8 bits on %s %.3f ms, %ld accesses a block (%s)\n", what, ms,
                    counted.reads / kBlocks, ok ? "all read" : "FAILED");
    };
    run("space 0 (its home RAM, plain memory)");
    // Space 0 onto the FLASH chip at FFF00000h: every access traps.
    const VEK_HANDLE h = theApp.m_hDevice;
    U32 st = 0;
    // The three registers are saved before any is changed and written back after the second run.
    // That run uses the same s0, since only what lies behind the window moves.
    const U32 r04 = VekRegisterRead(h, 0x04, &st), r0c = VekRegisterRead(h, 0x0C, &st),
              r18 = VekRegisterRead(h, 0x18, &st);
    VekRegisterWrite(h, 0x04, 0xFFF00001);
    VekRegisterWrite(h, 0x0C, r0c | 0x10);
    VekRegisterWrite(h, 0x18, r18 & ~3u);
    run("space 0 moved onto the FLASH chip (a trapped window)");
    VekRegisterWrite(h, 0x04, r04);
    VekRegisterWrite(h, 0x0C, r0c);
    VekRegisterWrite(h, 0x18, r18);
    theApp.m_nConnectionMode = MODE_NONE;
    theApp.m_pDeviceAccess = nullptr;
}

void SerialBlock() {
    LineCountingSerial serial(kCom);
    ptyrig::NativePeer monitor;
    // The monitor has to be running before Connect is tried, and || keeps that order: a failed
    // start skips the connection.
    if (!monitor.Start(MonitorCommand(kCom, "--board iop730 --baud " + std::to_string(kBaud))) ||
        !serial.Connect()) {
        std::printf("serial: no monitor on COM%d\n", kCom);
        return;
    }
    theApp.m_pDeviceAccess = &serial;
    theApp.m_nConnectionMode = MODE_SERIAL;
    keltra::console::ConsoleVariables vars(keltra::console::ProgramConsoleDevice(),
                                           keltra::console::GuardedMemory());
    vars.Refresh();
    memblock::CConsoleItemAccess access(vars, keltra::console::ProgramConsoleDevice());
    CountingAccess counted(access);
    // Cleared after Refresh, so the count covers the exchanges of this one block and nothing sent
    // while setting up.
    serial.bytes = 0;
    double t0 = Now();
    const auto r = memblock::DisplayBlock(counted, 0x1000, 8, true, 0x1FFFEFFu);
    const double block = Now() - t0;
    // Ten bits go over the line for each byte: start, eight data and stop. At 115200 baud, 1152
    // bytes take 100 ms.
    const double line = double(serial.bytes) * 10.0 * 1000.0 / double(kBaud);
    // Copied now, because the comparison reads below go through the same serial object and would
    // add to its count.
    const long bytes = serial.bytes;
    t0 = Now();
    DWORD v = 0;
    // One byte per counted item: with 272 items this covers 1000h-110Fh, the same addresses as the
    // block and its preview row.
    for (DWORD a = 0x1000; a < 0x1000 + uint32_t(counted.reads); ++a)
        serial.MemoryRead(0, a, &v, 1);
    const double layer = Now() - t0;
    std::printf("serial: one block at 8 bits at %lu baud %.0f ms (%s, %ld items), the serial "
                "layer's own %ld reads %.0f ms, ratio %.2f (at most 1.1); line time of its %ld "
                "bytes %.0f ms (%.2f x)\n",
                (unsigned long)kBaud, block, r.blockValid ? "read" : "FAILED", counted.reads,
                counted.reads, layer, block / layer, bytes, line, block / line);
    // theApp holds a pointer to the local serial object, so it is cleared before that object goes
    // away.
    theApp.m_pDeviceAccess = nullptr;
    theApp.m_nConnectionMode = MODE_NONE;
    serial.ClosePort();
    monitor.Stop();
}

} // namespace

int main() {
    PciBlock();
    SerialBlock();
    return 0;
}
