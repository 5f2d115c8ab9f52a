// The 7420/7440 DMA channels, the interrupt status bits derived from them and the doorbells,
// and the board side's doorbell writes.
#include "Chip.h"

#include <gtest/gtest.h>

#include <memory>

using namespace keltra::sim;

namespace {

struct BridgeDma : ::testing::TestWithParam<ChipKind> {
    HostMemory host;
    std::unique_ptr<Chip> chip;
    void SetUp() override {
        const ChipLayout& l = LayoutOf(GetParam());
        chip = std::make_unique<Chip>(GetParam(), l.defaultDeviceId, kVendorId, kEepromNone);
        chip->SetHostMemory(&host);
    }
    // Channel registers: mode, PCI address, local address, size, descriptor pointer.
    void Setup(int ch, uint32_t mode, uint32_t pci, uint32_t local, uint32_t size, uint32_t desc) {
        uint32_t base = ch == 0 ? 0x80 : 0x94;
        const uint32_t v[] = {mode, pci, local, size, desc};
        for (int i = 0; i < 5; ++i)
            chip->WriteRegister(base + 4 * i, v[i]);
    }
    uint32_t A8() const { return chip->ReadRegister(0xA8); }
    uint8_t Local(uint32_t a) const {
        uint8_t b = 0;
        chip->Local().Read(a, &b, 1);
        return b;
    }
};

TEST_P(BridgeDma, StartMovesTheDataInTheDescriptorsDirection) {
    EXPECT_EQ(A8(), 0x1010u); // both channels done and disabled at reset
    for (uint32_t i = 0; i < 16; ++i)
        host.Write(0x10000 + i, uint8_t(0xA0 + i));
    // PCI to local on channel 0.
    Setup(0, 0, 0x10000, 0x200, 16, 0);
    chip->WriteRegister(0xA8, 0x1); // enable only: nothing moves
    EXPECT_EQ(Local(0x200), 0u);
    chip->WriteRegister(0xA8, 0x3); // enable + start
    EXPECT_EQ(A8(), 0x1011u);       // start reads 0, done again
    for (uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ(Local(0x200 + i), 0xA0 + i) << i;
    EXPECT_EQ(Local(0x210), 0u); // exactly Transfer Size bytes

    // Local to PCI on channel 1; outside local memory reads FFh.
    Setup(1, 0, 0x20000, 0x1FC, 8, 0x8);
    chip->WriteRegister(0xA8, 0x0301);
    EXPECT_EQ(A8(), 0x1111u);
    EXPECT_EQ(host.Read(0x20004), 0xA0u); // local 200h
    EXPECT_EQ(host.Read(0x20000), 0x00u); // local 1FCh: RAM, never written
    Setup(1, 0, 0x30000, 0x7FFFFFF0u, 4, 0x8);
    chip->WriteRegister(0xA8, 0x0301);
    EXPECT_EQ(host.Read(0x30000), 0xFFu);

    // A start on a disabled channel does nothing.
    Setup(0, 0, 0x10000, 0x400, 4, 0);
    chip->WriteRegister(0xA8, 0x2);
    EXPECT_EQ(Local(0x400), 0u);
    EXPECT_EQ(A8() & 0xFF, 0x10u);
}

TEST_P(BridgeDma, AHeldChannelRunsPausesResumesAndAborts) {
    host.Write(0x10000, 0x5A);
    Setup(0, 0, 0x10000, 0x300, 1, 0);
    chip->HoldDmaChannel(0, true);
    chip->WriteRegister(0xA8, 0x3);
    EXPECT_TRUE(chip->DmaRunning(0));
    EXPECT_EQ(A8() & 0xFF, 0x01u);  // in progress: done 0
    chip->WriteRegister(0xA8, 0x0); // enable cleared: paused
    EXPECT_EQ(A8() & 0xFF, 0x00u);
    chip->HoldDmaChannel(0, false);
    EXPECT_TRUE(chip->DmaRunning(0)); // paused channels wait for their enable
    EXPECT_EQ(Local(0x300), 0u);
    chip->WriteRegister(0xA8, 0x1); // resumes and ends
    EXPECT_FALSE(chip->DmaRunning(0));
    EXPECT_EQ(A8() & 0xFF, 0x11u);
    EXPECT_EQ(Local(0x300), 0x5Au);

    // Abort stops a held transfer, sets done and moves nothing.
    Setup(0, 0, 0x10000, 0x304, 1, 0);
    chip->HoldDmaChannel(0, true);
    chip->WriteRegister(0xA8, 0x3);
    chip->WriteRegister(0xA8, 0x5);
    EXPECT_FALSE(chip->DmaRunning(0));
    EXPECT_EQ(A8() & 0xFF, 0x11u);
    chip->HoldDmaChannel(0, false);
    EXPECT_EQ(Local(0x304), 0u);
}

TEST_P(BridgeDma, InterruptWhenDoneAndChaining) {
    Setup(1, 1u << 10, 0x10000, 0x300, 4, 0);
    chip->WriteRegister(0xA8, 0x0300);
    EXPECT_EQ(chip->ReadRegister(0x68) & (3u << 21), 1u << 22);
    chip->WriteRegister(0xA8, 0x0900); // clear interrupt (enable dropped too)
    EXPECT_EQ(chip->ReadRegister(0x68) & (3u << 21), 0u);
    Setup(0, 1u << 10, 0x10000, 0x300, 4, 0);
    chip->WriteRegister(0xA8, 0x0003);
    EXPECT_EQ(chip->ReadRegister(0x68) & (3u << 21), 1u << 21);

    // Chaining mode: done at once, nothing moved, no interrupt.
    host.Write(0x40000, 0x77);
    Setup(1, 1u << 9, 0x40000, 0x500, 1, 0);
    chip->HoldDmaChannel(1, true);
    chip->WriteRegister(0xA8, 0x0301);
    EXPECT_FALSE(chip->DmaRunning(1));
    EXPECT_EQ(A8() & 0xFF00, 0x1100u);
    EXPECT_EQ(Local(0x500), 0u);
}

TEST_P(BridgeDma, DoorbellsSetTheirStatusBitsAndTheLocalSideHasItsOwnMeaning) {
    EXPECT_EQ(chip->ReadRegister(0x68) & ((1u << 13) | (1u << 20)), 0u);
    chip->WriteRegister(0x68, 0xFFFFFFFFu); // the derived bits cannot be written
    EXPECT_EQ(chip->ReadRegister(0x68) & ((1u << 13) | (1u << 20) | (3u << 21)), 0u);

    // Local side: a write ORs into 64h; from PCI a 1 clears it.
    chip->WriteRegisterLocal(0x64, 0x5);
    chip->WriteRegisterLocal(0x64, 0x2);
    EXPECT_EQ(chip->ReadRegister(0x64), 0x7u);
    EXPECT_TRUE(chip->ReadRegister(0x68) & (1u << 13));
    chip->WriteRegister(0x64, 0x7);
    EXPECT_EQ(chip->ReadRegister(0x64), 0u);
    EXPECT_FALSE(chip->ReadRegister(0x68) & (1u << 13));

    // PCI side: a write ORs into 60h; the local side clears the bits it writes as 1.
    chip->WriteRegister(0x60, 0x30);
    EXPECT_TRUE(chip->ReadRegister(0x68) & (1u << 20));
    chip->WriteRegisterLocal(0x60, 0x10);
    EXPECT_EQ(chip->ReadRegister(0x60), 0x20u);
    chip->WriteRegisterLocal(0x60, 0x20);
    EXPECT_FALSE(chip->ReadRegister(0x68) & (1u << 20));

    // Other registers: the same meaning from both sides.
    chip->WriteRegisterLocal(0x48, 0x1234);
    EXPECT_EQ(chip->ReadRegister(0x48), 0x1234u);
}

INSTANTIATE_TEST_SUITE_P(Bridges, BridgeDma,
                         ::testing::Values(ChipKind::Pci7420, ChipKind::Pci7440));

} // namespace
