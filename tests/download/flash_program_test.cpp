// Host FLASH programming on the JEDEC chip model, on a simulated clock.
#include "FlashProgram.h"

#include "AppTypes.h"
#include "RecordingWindow.h"
#include "FlashChip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace iopproto;
using keltra::sim::FlashChip;
using keltra::sim::FlashChipKind;
using keltra::sim::FlashTiming;

namespace {

// Simulated time in microseconds, shared by every rig in the file. Only ChipBus accesses and
// explicit additions move it; calls made straight on the chip leave it standing still.
uint64_t g_us = 0; // every bus access takes 1 us

class ChipBus : public CFlashBus {
public:
    explicit ChipBus(FlashChip& chip) : chip_(chip) {}
    // The clock moves before the chip is asked, so a poll loop makes time pass by reading. An
    // offset past the chip still costs its microsecond and reads as FFh.
    uint8_t Read8(uint32_t offset) override {
        ++g_us;
        return offset < Size() ? chip_.Read(offset) : 0xFF;
    }
    void Write8(uint32_t offset, uint8_t value) override {
        ++g_us;
        if (offset < Size()) chip_.Write(offset, value);
    }
    uint32_t Size() const override { return FlashChip::kSize; }

private:
    FlashChip& chip_;
};

using Window = RecordingWindow;

// Short but not zero: a byte program lasts two bus accesses, so the status polls still meet a busy
// chip.
FlashTiming Fast() {
    FlashTiming t;
    t.byteUs = 2;
    t.sectorUs = 50;
    t.chipUs = 100;
    return t;
}

// The chip is declared before the bus because the bus keeps a reference to it. The job points at
// members of this same object, so a copied Rig would still drive the original's bus and window.
struct Rig {
    explicit Rig(FlashChipKind kind, FlashTiming t = Fast())
        : chip(kind, t, [] { return g_us; }), bus(chip) {
        g_us = 0;
        job.bus = &bus;
        job.window = &window;
        // Whole milliseconds, rounded down: 1999 us reads as 1 ms. The job therefore measures its
        // limits on the simulated clock and not in real time.
        job.nowMs = [] { return g_us / 1000; };
    }
    FlashChip chip;
    ChipBus bus;
    Window window;
    FlashJob job;
};

// The i >> 8 term makes successive 256-byte pages differ, so data written to the wrong page fails
// the comparison. With seed 1, byte 0 is 01h and byte 256 is 00h.
std::vector<BYTE> Pattern(size_t n, unsigned seed) {
    std::vector<BYTE> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<BYTE>((i * 13 + seed) ^ (i >> 8));
    return v;
}

TEST(FlashChipModel, IdsUnlockDecodingProgramAndResets) {
    struct Case {
        FlashChipKind kind;
        WORD id;
        bool shortUnlock; // 555h/2AAh also unlocks
    } cases[] = {{FlashChipKind::Am29f040, 0x01A4, true},
                 {FlashChipKind::Am29lv040b, 0x014F, true},
                 {FlashChipKind::At49lv040, 0x1F13, false},
                 {FlashChipKind::Absent, 0xFFFF, false}};
    for (const Case& c : cases) {
        Rig rig(c.kind);
        EXPECT_EQ(c.id, ReadFlashId(rig.bus)) << c.id;
        // Autoselect by the short addresses.
        rig.chip.Write(0x555, 0xAA);
        rig.chip.Write(0x2AA, 0x55);
        rig.chip.Write(0x555, 0x90);
        // The absent chip is left out because its reads give FFh, which equals the low byte of
        // FFFFh and would look like a successful unlock.
        if (c.kind != FlashChipKind::Absent) {
            // Address 1 gives the device code, the low byte of the ID: A4h for 01A4h. A chip that
            // ignores the short addresses must not show it.
            EXPECT_EQ(c.shortUnlock, rig.chip.Read(1) == (c.id & 0xFF)) << c.id;
        }
        // AAh 55h F0h leaves autoselect.
        rig.chip.Write(0x5555, 0xAA);
        rig.chip.Write(0x2AAA, 0x55);
        rig.chip.Write(0x5555, 0xF0);
        EXPECT_EQ(0xFF, rig.chip.Read(1));
    }
    // Programming clears bits only.
    Rig rig(FlashChipKind::Am29f040);
    // Both values go to the same byte with no erase between them: F0h AND 3Ch leaves 30h.
    for (BYTE value : {BYTE(0xF0), BYTE(0x3C)}) {
        rig.chip.Write(0x5555, 0xAA);
        rig.chip.Write(0x2AAA, 0x55);
        rig.chip.Write(0x5555, 0xA0);
        rig.chip.Write(0x100, value);
        // Direct chip writes take no simulated time, so the 2 us byte time has to be stepped over
        // by hand before the next unlock sequence.
        g_us += 10;
    }
    EXPECT_EQ(0x30, rig.chip.Read(0x100));
}

TEST(FlashChipModel, BusyStatusBits) {
    FlashTiming slow;
    // The clock stands still during the two reads below, so both fall inside the 100 us busy time.
    slow.byteUs = 100;
    Rig rig(FlashChipKind::At49lv040, slow);
    rig.chip.Write(0x5555, 0xAA);
    rig.chip.Write(0x2AAA, 0x55);
    rig.chip.Write(0x5555, 0xA0);
    rig.chip.Write(0x40, 0x80);
    const uint8_t a = rig.chip.Read(0x40), b = rig.chip.Read(0x40);
    EXPECT_EQ(0, a & 0x80);        // DQ7: the data bit's complement
    EXPECT_NE(a & 0x40, b & 0x40); // DQ6 toggles
    // Exactly the byte time: the chip must be ready, and return the data, once 100 us have passed.
    g_us += 100;
    EXPECT_EQ(0x80, rig.chip.Read(0x40));
}

TEST(FlashProgram, SectorDeviceErasesOnlyTheSectorsTouched) {
    Rig rig(FlashChipKind::Am29f040);
    // Starting from all zeros makes an erase visible, and programming alone could not turn any of
    // these bits back to 1.
    std::fill(rig.chip.Array().begin(), rig.chip.Array().end(), 0x00);
    std::vector<BYTE> data = Pattern(0x20000, 1);
    // 20000h bytes from 10000h cover the 64 KB sectors 1 and 2. The bytes checked at FFFFh and
    // 30000h are the nearest neighbours on each side.
    ASSERT_TRUE(ProgramFlashDevice(rig.job, FLASH_AM29F040, 0x10000, 0x20000, data.data()));
    const auto& a = rig.chip.Array();
    EXPECT_TRUE(std::equal(data.begin(), data.end(), a.begin() + 0x10000));
    EXPECT_EQ(0x00, a[0xFFFF]);  // sector 0 kept
    EXPECT_EQ(0x00, a[0x30000]); // sector 3 kept
    EXPECT_TRUE(rig.window.Has("Flash ID: 01A4h"));
    EXPECT_TRUE(rig.window.Has("Programming FLASH through PCI...."));
}

TEST(FlashProgram, ChipEraseKeepsWhatLiesOutsideTheImage) {
    Rig rig(FlashChipKind::At49lv040);
    std::vector<BYTE> before = Pattern(FlashChip::kSize, 7);
    // The chip gets its own copy, so patching the expected image later does not alter the array
    // under test.
    rig.chip.Array() = before;
    std::vector<BYTE> data = Pattern(0x10000, 3);
    // This device is erased as a whole, so the 448 KB below 70000h must be saved before the erase
    // and programmed again afterwards.
    ASSERT_TRUE(ProgramFlashDevice(rig.job, FLASH_AT49LV040, 0x70000, 0x10000, data.data()));
    std::copy(data.begin(), data.end(), before.begin() + 0x70000);
    EXPECT_EQ(before, rig.chip.Array());
}

TEST(FlashProgram, IdsAcceptedByDevice) {
    EXPECT_TRUE(FlashIdAccepted(FLASH_AM29F040, 0x01A4));
    EXPECT_FALSE(FlashIdAccepted(FLASH_AM29F040, 0xFFFF));
    EXPECT_FALSE(FlashIdAccepted(FLASH_AM29F040, 0x1F13));
    // For these two devices the ID stops nothing, not even FFFFh from an empty socket. A missing
    // chip is then caught only by the polling or the verify.
    for (DWORD dev : {DWORD(FLASH_AM29LV040B), DWORD(FLASH_AT49LV040)})
        for (WORD id : {WORD(0x014F), WORD(0x1F13), WORD(0xFFFF)})
            EXPECT_TRUE(FlashIdAccepted(dev, id));
    EXPECT_FALSE(FlashIdAccepted(FLASH_MBM29LV160, 0x01A4));

    Rig rig(FlashChipKind::Absent);
    std::vector<BYTE> data = Pattern(16, 1);
    EXPECT_FALSE(ProgramFlashDevice(rig.job, FLASH_AM29F040, 0, 16, data.data()));
    EXPECT_TRUE(rig.window.Has("ERROR: Invalid or unsupported Flash ID (FFFFh)"));
}

TEST(FlashProgram, AbsentChipIsAcceptedButFails) {
    Rig rig(FlashChipKind::Absent);
    // FFh agrees with 80h in bit 7, so the poll ends as if the byte were done and the verify has
    // to find the difference.
    std::vector<BYTE> data(64, 0x80); // bit 7 set: data polling alone would pass
    EXPECT_FALSE(ProgramFlashDevice(rig.job, FLASH_AT49LV040, 0, 64, data.data()));
    EXPECT_TRUE(rig.window.Has("ERROR: FLASH verify failed at offset 00000h"));
    Rig rig2(FlashChipKind::Absent);
    // 12h has bit 7 clear while the empty bus returns it set, so here the poll itself fails and
    // the other message appears.
    std::vector<BYTE> low(64, 0x12);
    EXPECT_FALSE(ProgramFlashDevice(rig2.job, FLASH_AT49LV040, 0, 64, low.data()));
    EXPECT_TRUE(rig2.window.Has("ERROR: FLASH did not complete at offset 00000h"));
}

TEST(FlashProgram, Dq5AndStuckBusyEndThePolls) {
    {
        Rig rig(FlashChipKind::Am29f040);
        rig.chip.InjectFailure();
        std::vector<BYTE> data = Pattern(32, 2);
        EXPECT_FALSE(ProgramFlashDevice(rig.job, FLASH_AM29F040, 0x20000, 32, data.data()));
        EXPECT_TRUE(rig.window.Has("ERROR: FLASH did not complete at offset 20000h"));
        EXPECT_LT(g_us, 1000u); // DQ5 ended it at once
    }
    {
        Rig rig(FlashChipKind::Am29f040);
        rig.chip.SetStuckBusy(true);
        std::vector<BYTE> data = Pattern(32, 2);
        EXPECT_FALSE(ProgramFlashDevice(rig.job, FLASH_AM29F040, 0x20000, 32, data.data()));
        EXPECT_TRUE(rig.window.Has("ERROR: FLASH did not complete at offset 20000h"));
        // A chip that stays busy without raising DQ5 is ended by the time limit alone. The new Rig
        // set the clock back to zero, so g_us holds just this attempt's time.
        EXPECT_GE(g_us / 1000, kSectorLimitMs);
    }
}

TEST(FlashProgram, CancelAndRangeChecks) {
    Rig rig(FlashChipKind::At49lv040);
    rig.window.cancelAtPump = 3;
    std::vector<BYTE> data = Pattern(0x4000, 5);
    EXPECT_FALSE(ProgramFlashDevice(rig.job, FLASH_AT49LV040, 0, 0x4000, data.data()));
    EXPECT_TRUE(rig.window.Has("*** User Cancelled ***"));

    Rig r2(FlashChipKind::Am29f040);
    // The sum wraps in 32 bits: FFFFFFF0h + 20h = 10h. A range check that merely adds offset and
    // size would let this through.
    EXPECT_FALSE(ProgramSectorFlash(r2.job, 0xFFFFFFF0u, 0x20, data.data()));
    EXPECT_TRUE(r2.window.Has("ERROR: Image exceeds FLASH limit - Offset is too large"));
    // A new rig's chip reads FFh throughout, so an unchanged array shows that the refusal came
    // before any byte was programmed.
    EXPECT_EQ(std::vector<BYTE>(FlashChip::kSize, 0xFF), r2.chip.Array());
}

} // namespace
