// Host FLASH programming of 512 KB through VekApi.dll's trapped window against the chip's
// modelled busy time, and Read Binary of 512 KB in MB/s.
//
//   bench_host_flash [byteUs sectorUs]     (defaults: the boards' 10 us a byte, 1 s a sector)
#include "HostFlashVek.h"

#include "AppTypes.h"
#include "VekApi.h"
#include "VekSim.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace iopproto;

namespace {

// Times the programming of a 512 KB image into a simulated host FLASH and then its reading back,
// and prints the programming time against the busy time the chip was told to have. Both transfers
// share one link, target and window. The ratio is only printed; the exit code depends on both
// transfers succeeding and the data matching.
class Window : public CDownloadWindow {
public:
    void SetStatus(const char*, BOOL) override {}
    void PumpMessages() override {}
    void AddMessage(const char* text) override { std::printf("  %s\n", text); }
};

// Given to the link as its sleep function, so pauses requested through it add nothing to the
// measured time.
void NoSleep(DWORD) {}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int main(int argc, char** argv) {
    // Both times must be given; with a single argument both defaults apply.
    const unsigned byteUs = argc > 2 ? unsigned(std::atoi(argv[1])) : 10;
    const unsigned sectorUs = argc > 2 ? unsigned(std::atoi(argv[2])) : 1000000;
    char bus[200];
    std::snprintf(bus, sizeof bus,
                  "board 7420 device=0B02 bus=2 slot=4 flashbyteus=%u flashsectorus=%u\n", byteUs,
                  sectorUs);
    if (VekSimLoadBus(bus, nullptr) != ApiSuccess) return 1;
    VekSimSetLogging(0);
    DEVICE_LOCATOR l;
    std::memset(&l, 0, sizeof l);
    l.DeviceId = l.VendorId = VEK_ANY;
    // Bus and slot have to match the bus text above, since the IDs are left as wildcards.
    l.BusNumber = 2;
    l.SlotNumber = 4;
    VEK_HANDLE h{};
    if (VekPciDeviceOpen(&l, &h) != ApiSuccess) return 1;
    CDeviceAccess access;
    CVekFlashLink link(h, access, NoSleep);
    Window window;
    // 0xFFF80000 plus the 0x80000 bytes of the image ends exactly at the top of the 32-bit address
    // space.
    FlashTarget t{CHIP_7420, BOARD_7420_TVB_401B, FLASH_AM29F040, 0xFFF80000, FLASH_ACCESS_HOST};

    std::vector<BYTE> image(0x80000);
    // A fixed seed gives the same image on every run.
    std::mt19937 rng(7);
    for (BYTE& b : image)
        b = static_cast<BYTE>(rng() % 255); // never FFh: every byte is programmed
    auto start = std::chrono::steady_clock::now();
    const BOOL ok = ProgramFlashPci(link, t, window, image.data(), DWORD(image.size()), 0);
    const double programmed = Seconds(start);
    // Eight sectors of 64 KB: by default 8 s of erasing plus 524288 x 10 us, about 13.24 s.
    const double modelled = (8.0 * sectorUs + double(image.size()) * byteUs) / 1e6;
    std::printf("host FLASH programming of 512 KB (Am29F040, %u us a byte, %u us a sector): "
                "%.2f s, modelled busy time %.2f s, ratio %.2f (limit 2.00)%s\n",
                byteUs, sectorUs, programmed, modelled, programmed / modelled, ok ? "" : " FAILED");

    std::vector<BYTE> back(0x80000);
    start = std::chrono::steady_clock::now();
    const BOOL read = ReadFlash(link, t, window, 0, back.data());
    const double readSeconds = Seconds(start);
    std::printf("Read Binary of 512 KB: %.3f s, %.1f MB/s, %s\n", readSeconds, 0.5 / readSeconds,
                read && back == image ? "equal to the image" : "DIFFERENT");
    VekPciDeviceClose(h);
    return ok && read && back == image ? 0 : 1;
}
