// The IOP730 DMA channels: the command/status words, the moves they make and the interrupt
// status bits they set.
#include "Chip.h"

#include <gtest/gtest.h>

#include <memory>

using namespace keltra::sim;

namespace {

struct IopDma : ::testing::Test {
    HostMemory host;
    std::unique_ptr<Chip> chip;
    void SetUp() override {
        const ChipLayout& l = LayoutOf(ChipKind::Iop730);
        chip = std::make_unique<Chip>(ChipKind::Iop730, l.defaultDeviceId, kVendorId, kEepromNone);
        chip->SetHostMemory(&host);
    }
    uint32_t Reg(uint32_t o) const { return chip->ReadRegister(o); }
    void Set(uint32_t o, uint32_t v) { chip->WriteRegister(o, v); }
    uint8_t Local(uint32_t a) const {
        uint8_t b = 0;
        chip->Local().Read(a, &b, 1);
        return b;
    }
    void Fill(uint32_t at, int n, uint8_t first) {
        for (int i = 0; i < n; ++i) {
            uint8_t b = uint8_t(first + i);
            chip->Local().Write(at + uint32_t(i), &b, 1);
        }
    }
};

TEST_F(IopDma, ChannelTwoCopiesLocalMemoryAndRaisesItsInterrupt) {
    EXPECT_EQ(Reg(0x244), 0x10u); // done and disabled at reset
    Fill(0x1000, 16, 0x40);
    Set(0x240, 1u << 13); // done interrupt enable
    Set(0x248, 16);
    Set(0x24C, 0x1000);
    Set(0x250, 0x2000);
    Set(0x244, 0x3);
    EXPECT_EQ(Reg(0x244), 0x11u); // start reads 0, done 1
    for (uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ(Local(0x2000 + i), 0x40 + i) << i;
    EXPECT_EQ(Local(0x2010), 0u); // nothing beyond the count
    EXPECT_EQ(Reg(0x1B0) & 0x700u, 0x400u);
    EXPECT_EQ(Reg(0x1B8) & 0x700u, 0x400u);

    Set(0x244, 0x1 | 0x8); // clear interrupt: the status bits go, enable stays
    EXPECT_EQ(Reg(0x1B0) & 0x700u, 0u);
    EXPECT_EQ(Reg(0x1B8) & 0x700u, 0u);
    EXPECT_EQ(Reg(0x244), 0x11u);

    // Without the interrupt enable: the copy, no status bit; bytes outside the regions skipped.
    Set(0x240, 0);
    Set(0x24C, 0x000FFFF8); // the last 8 bytes of RAM 0, then nothing
    Set(0x250, 0x3000);
    Fill(0x000FFFF8, 8, 0x90);
    Set(0x244, 0x3);
    EXPECT_EQ(Local(0x3007), 0x97u);
    EXPECT_EQ(Local(0x3008), 0u);
    EXPECT_EQ(Reg(0x1B0) & 0x700u, 0u);
}

TEST_F(IopDma, ChannelsZeroAndOneMoveBetweenLocalAndHostMemory) {
    for (uint32_t i = 0; i < 8; ++i)
        host.Write(0x8000 + i, uint8_t(0xC0 + i));
    // Channel 0: PCI to local (descriptor bit 3 clear), with its interrupt.
    Set(0x200, 1u << 10);
    Set(0x208, 8);
    Set(0x20C, 0x8000);
    Set(0x210, 0x4000);
    Set(0x204, 0x3);
    EXPECT_EQ(Local(0x4007), 0xC7u);
    EXPECT_EQ(Reg(0x1B0) & 0x700u, 0x100u);
    // Channel 1: local to PCI.
    Fill(0x5000, 4, 0x11);
    Set(0x228, 4);
    Set(0x22C, 0x9000);
    Set(0x230, 0x5000);
    Set(0x234, 1u << 3);
    Set(0x224, 0x3);
    EXPECT_EQ(host.Read(0x9003), 0x14u);
    EXPECT_EQ(Reg(0x224), 0x11u);
    EXPECT_EQ(Reg(0x1B8) & 0x700u, 0x100u); // channel 1 had no interrupt enable
}

TEST_F(IopDma, AStartWithoutEnableStaysPendingUntilAborted) {
    Fill(0x1000, 4, 0x70);
    Set(0x248, 4);
    Set(0x24C, 0x1000);
    Set(0x250, 0x2000);
    Set(0x244, 0x2);
    EXPECT_EQ(Reg(0x244), 0x12u); // pending, nothing moved
    EXPECT_EQ(Local(0x2000), 0u);
    Set(0x244, 0x2 | 0x4); // abort drops it; abort and clear read 0
    EXPECT_EQ(Reg(0x244), 0x10u);
    Set(0x244, 0x2);
    Set(0x244, 0x0); // a write without start clears it too
    EXPECT_EQ(Reg(0x244), 0x10u);
    EXPECT_EQ(Local(0x2000), 0u);
}

} // namespace
