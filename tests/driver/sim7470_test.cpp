// The simulated 7470 on its own: configuration bits, register variants, windows, the bus.
#include "chip7470.h"

#include <gtest/gtest.h>

using namespace sim7470;

TEST(Sim7470, ConfigurationWriteMasksAndWriteOneToClear) {
    Chip c;
    // ConfigSet stores the value as it is, past the write masks that ConfigWrite32 applies, so the
    // status bits can start out set.
    c.ConfigSet(0x04, 0xF8000000 | 0x02800000);
    c.ConfigWrite32(0x04, 0x40000007, 0xFFFFFFFF); // clear bit 30, set command bits
    // FA800000h less bit 30 is BA800000h, and the three command bits make it BA800007h. The other
    // status bits were written as 0 and therefore stay set.
    EXPECT_EQ(c.ConfigRead32(0x04), 0xBA800007u);
    c.ConfigWrite32(0x00, 0x12345678, 0xFFFFFFFF); // ids are read only
    EXPECT_EQ(c.ConfigRead32(0x00), 0x74701E6Bu);
    c.SetBarSize(0, 0x1000, false);
    c.ConfigWrite32(0x10, 0xFFFFFFFF, 0xFFFFFFFF); // sizing
    // A BAR of 1000h bytes keeps its low 12 bits at 0, so all ones written read back as FFFFF000h;
    // software gets the size from that.
    EXPECT_EQ(c.ConfigRead32(0x10), 0xFFFFF000u);
    uint8_t b[4];
    // Only bytes FEh and FFh are left in the 256-byte space, so a read of four is cut to two.
    EXPECT_EQ(c.ConfigRead(0xFE, b, 4), 2u);
}

TEST(Sim7470, Register04HighBitsStickOnlyOutsideThe7470Family) {
    for (auto [v, sticks] : {std::pair{Variant::Chip7470, false},
                             {Variant::Chip7460, false},
                             {Variant::Chip7420, true},
                             {Variant::Unknown, true}}) {
        Chip c(v);
        // The same value goes to each variant: the 7470 and the 7460 keep only bit 0, the other
        // two also keep bits 31 to 28.
        c.RegisterWrite(0x04, 4, 0xF0000001);
        EXPECT_EQ(c.Register(0x04), sticks ? 0xF0000001u : 0x00000001u);
    }
}

TEST(Sim7470, WindowsFollowRangeAndRemap) {
    Chip c;
    c.SetRegister(0x00, 0xFFFF0000); // 64 KB memory space
    c.SetRegister(0x14, 0x00340001); // base 340000h, enable bit
    // The range FFFF0000h leaves the low 16 bits of the offset, and the remap supplies the base
    // without its enable bit: 340000h + 1234h = 341234h.
    EXPECT_EQ(c.LocalAddress(0, 0x1234), 0x00341234u);
    c.SpaceWrite(0, 0x10, 4, 0xA1B2C3D4);
    EXPECT_EQ(c.LocalByte(0x00340010), 0xD4);
    // Bytes lie low end first from 340010h: D4, C3, B2, A1. The two at offset 12h therefore read
    // as A1B2h.
    EXPECT_EQ(c.SpaceRead(0, 0x12, 2), 0xA1B2u);
    c.SetRegister(0x10, 0xFFFFF8FF); // ROM: bits 10-0 are no part of the mask
    c.SetRegister(0x24, 0x00500000);
    // With bits 10 to 0 left out, the window is 2 KB and offset 7FFh passes whole. If they
    // counted, the mask would let through only 700h.
    EXPECT_EQ(c.LocalAddress(Chip::kSpaceRom, 0x7FF), 0x005007FFu);
}

TEST(Sim7470, ResetAndReloadOfTheControlRegister) {
    Chip c;
    c.SetReloadImage(0x00, 0xFFF00000);
    c.SetRegister(0x00, 0x12345670);
    c.RegisterWrite(0x50, 4, Chip::kCtlReload);
    EXPECT_EQ(c.Register(0x00), 0x12345670u); // no EEPROM, nothing to reload
    c.SetEepromPresent(true);
    EXPECT_TRUE(c.RegisterRead(0x50, 4) & Chip::kCtlPresent);
    c.RegisterWrite(0x50, 4, 0);
    c.RegisterWrite(0x50, 4, Chip::kCtlReset);
    // A reset clears the register to 0 and does not load the image, although an EEPROM is present;
    // that takes the separate reload below.
    EXPECT_EQ(c.Register(0x00), 0u);
    c.RegisterWrite(0x50, 4, Chip::kCtlReload);
    EXPECT_EQ(c.Register(0x00), 0xFFF00000u);
}

TEST(Sim7470, InterruptOutputNeedsTheEnables) {
    Chip c;
    c.SetLocalInterrupt(1, true);
    // The status bit shows the input before anything is enabled; only the output waits for the
    // enables.
    EXPECT_TRUE(c.RegisterRead(0x4C, 4) & 4);
    EXPECT_FALSE(c.InterruptAsserted());
    c.RegisterWrite(0x4C, 4, 0x41);
    EXPECT_TRUE(c.InterruptAsserted());
}

TEST(Sim7470, BusAnswersTheConfigurationPortsPerSlot) {
    Chip c;
    c.ConfigSet(0x10, 0xFEB00000);
    PlainFunction other(0x1E6C, 0x1234);
    Bus bus;
    bus.Attach(2, 5, 0, &c);
    bus.Attach(2, 1, 0, &other);
    auto read = [&](unsigned dev, unsigned reg) {
        // The address port takes the enable bit, bus, device and register, and the data port then
        // reaches that register. Device 5, register 10h on bus 2 gives 80022810h.
        bus.Out(0, 4, 0x80000000u | 2u << 16 | dev << 11 | reg);
        return bus.In(4, 4);
    };
    EXPECT_EQ(read(5, 0x10), 0xFEB00000u);
    EXPECT_EQ(read(1, 0x00), 0x12341E6Cu);
    // No function sits in slot 7, and an empty slot reads as all ones.
    EXPECT_EQ(read(7, 0x00), 0xFFFFFFFFu);
    bus.Out(0, 4, 0x80000000u | 2u << 16 | 5u << 11 | 0x3C);
    bus.Out(4, 1, 0x0A);
    // A one-byte write to the data port changes only the lowest byte of the register selected.
    EXPECT_EQ(c.ConfigRead32(0x3C) & 0xFF, 0x0Au);
    EXPECT_EQ(bus.In(0, 4), 0x80000000u | 2u << 16 | 5u << 11 | 0x3C);
}

TEST(Sim7470, InterruptStatusLatchesInEdgeModeFollowsTheInputInLevelMode) {
    Chip c;
    const uint32_t level1 = Chip::kIcPciEnable | Chip::kIcEnable1;
    c.RegisterWrite(Chip::kIntCsr, 4, level1);
    c.SetLocalInterrupt(1, true);
    EXPECT_TRUE(c.RegisterRead(Chip::kIntCsr, 4) & Chip::kIcStatus1);
    EXPECT_TRUE(c.InterruptAsserted());
    c.SetLocalInterrupt(1, false);
    // In level mode nothing is latched: the status and INTA# drop together with the input, without
    // any clear.
    EXPECT_FALSE(c.RegisterRead(Chip::kIntCsr, 4) & Chip::kIcStatus1);
    EXPECT_FALSE(c.InterruptAsserted());

    // Local 2 in edge mode: the status holds after the input drops, until the clear pulse.
    const uint32_t edge2 =
        Chip::kIcPciEnable | Chip::kIcEnable2 | Chip::kIcPolarity2 | Chip::kIcSelect2;
    c.RegisterWrite(Chip::kIntCsr, 4, edge2);
    c.SetLocalInterrupt(2, true);
    c.SetLocalInterrupt(2, false);
    EXPECT_TRUE(c.RegisterRead(Chip::kIntCsr, 4) & Chip::kIcStatus2);
    EXPECT_TRUE(c.InterruptAsserted());
    c.RegisterWrite(Chip::kIntCsr, 4, edge2 | Chip::kIcEdgeClear2);
    EXPECT_EQ(c.RegisterRead(Chip::kIntCsr, 4), edge2); // pulse bits read 0
    EXPECT_FALSE(c.InterruptAsserted());
    // A source disabled or the PCI interrupt off keeps INTA# released.
    c.SetLocalInterrupt(2, true);
    c.RegisterWrite(Chip::kIntCsr, 4, edge2 & ~Chip::kIcPciEnable);
    EXPECT_FALSE(c.InterruptAsserted());

    c.SetUnplugged(true);
    EXPECT_EQ(c.RegisterRead(Chip::kIntCsr, 4), 0xFFFFFFFFu);
    EXPECT_EQ(c.ConfigRead32(0), 0xFFFFFFFFu);
    // An unplugged chip reads all ones and drops writes but keeps its register contents, which
    // show again once it is back.
    c.RegisterWrite(Chip::kIntCsr, 4, 0);
    c.SetUnplugged(false);
    EXPECT_EQ(c.Register(Chip::kIntCsr), edge2 & ~Chip::kIcPciEnable); // the write was lost
}
