// Host FLASH under Wine through VekApi.dll's real windows: the code writes the mapped window,
// the trap handler carries the cycles to the board's JEDEC chip.
#include "HostFlashVek.h"

#include "AppTypes.h"
#include "RecordingWindow.h"
#include "VekApi.h"
#include "VekSim.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace iopproto;

namespace {

void NoSleep(DWORD) {}

TEST(HostFlashWine, ProgramsAndReadsTheChipOnBothBridgeBoards) {
    // No chip type is named, so each board comes with its default one; the expected IDs below show
    // a different chip on each. The 7420's is erased by sector and the 7440's as a whole, so one
    // loop covers both ways.
    ASSERT_EQ(ApiSuccess,
              VekSimLoadBus("board 7420 device=0B02 bus=2 slot=4 flashbyteus=0 flashsectorus=0\n"
                            "board 7440 device=0B04 bus=1 slot=11 flashbyteus=0 flashchipus=0\n",
                            nullptr));
    struct Case {
        U32 bus, slot;
        FlashTarget target;
        const char* id;
    } cases[] = {
        {2,
         4,
         {CHIP_7420, BOARD_7420_TVB_401B, FLASH_AM29F040, 0xFFF80000, FLASH_ACCESS_HOST},
         "Flash ID: 01A4h"},
        {1,
         11,
         {CHIP_7440, BOARD_7440_TVB_860, FLASH_AT49LV040, 0xFFF00000, FLASH_ACCESS_HOST},
         "Flash ID: 1F13h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        DEVICE_LOCATOR l;
        std::memset(&l, 0, sizeof l);
        l.DeviceId = l.VendorId = VEK_ANY;
        l.BusNumber = c.bus;
        l.SlotNumber = c.slot;
        VEK_HANDLE h{};
        ASSERT_EQ(ApiSuccess, VekPciDeviceOpen(&l, &h));
        // Declared before the link that is given it, so it is destroyed after the link.
        CDeviceAccess access;
        CVekFlashLink link(h, access, NoSleep);
        RecordingWindow window;
        std::vector<BYTE> image(0x3000);
        // 31 is odd, so every run of 256 bytes contains each byte value once. The first two are
        // 07h and 26h.
        for (size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<BYTE>(i * 31 + 7);
        ASSERT_TRUE(
            ProgramFlashPci(link, c.target, window, image.data(), DWORD(image.size()), 0x20000));
        EXPECT_TRUE(window.Has(c.id));
        std::vector<BYTE> chip(image.size());
        // Read from the simulator's array and not through the mapped window, so the write path is
        // checked independently of the read path.
        ASSERT_EQ(ApiSuccess,
                  VekSimFlashArray(c.bus, c.slot, 0, 0x20000, chip.data(), U32(chip.size())));
        EXPECT_TRUE(chip == image);
        // Read Binary from 7D000h: the last 12 KB.
        std::vector<BYTE> back(0x3000);
        // The length follows from the offset: 80000h - 7D000h = 3000h, which the buffer must be
        // able to hold.
        ASSERT_TRUE(ReadFlash(link, c.target, window, 0x7D000, back.data()));
        std::vector<BYTE> tail(0x3000);
        VekSimFlashArray(c.bus, c.slot, 0, 0x7D000, tail.data(), U32(tail.size()));
        EXPECT_TRUE(back == tail);
        // The handle is closed inside the loop, so each board is opened and released on its own.
        VekPciDeviceClose(h);
    }
}

} // namespace
