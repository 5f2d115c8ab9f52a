// Cost of simulated register reads through VekApi: one read, and a read-all of 64 registers.
#include "VekApi.h"
#include "VekSim.h"

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

// Averages over all rounds with the clock read only twice, so the loop's own cost is part of the
// result. rounds must be above zero.
template <typename F> double NanosecondsPer(int rounds, F&& f) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        f();
    auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - start).count() / rounds;
}

} // namespace

int main() {
    if (VekSimLoadBus("board 7420 bus=2 slot=4\n", nullptr) != ApiSuccess) return 1;
    DEVICE_LOCATOR l;
    std::memset(&l, 0, sizeof l);
    // No filter on IDs or position: the bus holds a single board, so the open can only find that
    // one.
    l.DeviceId = l.VendorId = l.BusNumber = l.SlotNumber = VEK_ANY;
    VEK_HANDLE h = 0;
    if (VekPciDeviceOpen(&l, &h) != ApiSuccess) return 1;
    // Stores to a volatile cannot be dropped, so each read's result counts as used.
    volatile U32 sink = 0;
    for (int logging = 1; logging >= 0; --logging) {
        VekSimSetLogging(static_cast<U32>(logging));
        U32 status = 0;
        double one = NanosecondsPer(200000, [&] { sink = VekRegisterRead(h, 0x70, &status); });
        U32 block[64];
        // The size is in bytes: 256 for 64 registers of 4 bytes.
        double all = NanosecondsPer(20000, [&] { VekRegisterReadAll(h, 0, sizeof block, block); });
        double loop = NanosecondsPer(20000, [&] {
            for (U32 i = 0; i < 64; ++i)
                sink = VekRegisterRead(h, 4 * i, &status);
        });
        std::printf("log %s: one register read %.0f ns; read-all of 64 registers %.0f ns; "
                    "64 single reads %.0f ns\n",
                    logging ? "on " : "off", one, all, loop);
        // Empties the log that the logging pass filled before the next pass is timed.
        VekSimClearLog();
    }
    (void)sink;
    return 0;
}
