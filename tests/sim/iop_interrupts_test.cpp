// The IOP730 interrupt status registers: bit 11 follows the doorbells, the other read-only
// status bits follow their events.
#include "Chip.h"

#include <gtest/gtest.h>

using namespace keltra::sim;

namespace {

struct IopInterrupts : ::testing::Test {
    Chip chip{ChipKind::Iop730, LayoutOf(ChipKind::Iop730).defaultDeviceId, kVendorId, kEepromNone};
    uint32_t Reg(uint32_t o) const { return chip.ReadRegister(o); }
};

TEST_F(IopInterrupts, BitElevenFollowsEachDoorbell) {
    constexpr uint32_t kBit11 = 1u << 11;
    EXPECT_EQ(Reg(0x1B0) & kBit11, 0u);
    EXPECT_EQ(Reg(0x1B8) & kBit11, 0u);

    // Local to PCI (1A4h): the board rings, the PCI side clears by writing 1s.
    chip.RingLocalToPciDoorbell(0x30);
    EXPECT_EQ(Reg(0x1B0) & kBit11, kBit11);
    EXPECT_EQ(Reg(0x1B8) & kBit11, 0u);
    chip.WriteRegister(0x1A4, 0x10);
    EXPECT_EQ(Reg(0x1B0) & kBit11, kBit11); // one bit still rung
    chip.WriteRegister(0x1A4, 0x20);
    EXPECT_EQ(Reg(0x1B0) & kBit11, 0u);

    // PCI to local (1A0h): a PCI write rings, the board takes it.
    chip.WriteRegister(0x1A0, 0x1);
    EXPECT_EQ(Reg(0x1B8) & kBit11, kBit11);
    EXPECT_EQ(Reg(0x1B0) & kBit11, 0u);
    chip.ClearPciToLocalDoorbell(0x1);
    EXPECT_EQ(Reg(0x1B8) & kBit11, 0u);

    // The event cannot set it, and a write of the changeable bits leaves it to the doorbell.
    EXPECT_FALSE(chip.SetInterruptStatus(0x1B0, kBit11, true));
    chip.WriteRegister(0x1B8, 0xFFFFFFFF);
    EXPECT_EQ(Reg(0x1B8), 0x0031E0C8u);
}

TEST_F(IopInterrupts, EventsRaiseAndDropOnlyReadOnlyStatusBits) {
    EXPECT_TRUE(chip.SetInterruptStatus(0x1B0, 0x000F3000, true));
    EXPECT_EQ(Reg(0x1B0), 0x000F3000u);
    chip.WriteRegister(0x1B0, 0x000F3001); // the PCI side changes bit 0 only
    EXPECT_EQ(Reg(0x1B0), 0x000F3001u);
    EXPECT_TRUE(chip.SetInterruptStatus(0x1B0, 0x00001000, false));
    EXPECT_EQ(Reg(0x1B0), 0x000F2001u);
    EXPECT_TRUE(chip.SetInterruptStatus(0x1B8, 0xFF000036, true));
    EXPECT_EQ(Reg(0x1B8), 0xFF000036u);

    struct Bad {
        uint32_t offset, bits;
    } bad[] = {
        {0x1B0, 0x00000001}, // writable
        {0x1B8, 0x00000008}, // writable
        {0x1B8, 0x00400000}, // no status there
        {0x1B4, 0x00000100}, // an enable register
        {0x1B0, 0},
    };
    for (const Bad& b : bad) {
        EXPECT_FALSE(chip.SetInterruptStatus(b.offset, b.bits, true)) << std::hex << b.bits;
    }
    EXPECT_EQ(Reg(0x1B0), 0x000F2001u);
    EXPECT_EQ(Reg(0x1B8), 0xFF000036u);

    Chip bridge{ChipKind::Pci7440, LayoutOf(ChipKind::Pci7440).defaultDeviceId, kVendorId,
                kEepromNone};
    EXPECT_FALSE(bridge.SetInterruptStatus(0x1B0, 0x100, true));
}

} // namespace
