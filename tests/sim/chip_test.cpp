/*
 * Drives the chip model through its configuration space, its registers, its local memory and its
 * EEPROM, and checks which bits each path may change. Most tests run a table of cases over several
 * chip kinds, each on a fresh chip from Make, whose EEPROM image matches its own reset values. To
 * load chosen values, a test puts them in the EEPROM with SetEepromValue and then reloads, either
 * by a direct call or through the control register. BitBang reaches the same EEPROM through the
 * serial lines in that register, one clock at a time. The later tests cover reset sequences, the
 * local side's wider write access and the release of the board's processor.
 */
#include "Chip.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace keltra::sim;

namespace {

// Asks Make for the EEPROM type of the chip's layout. It has to differ from the real type values,
// including kEepromNone, which a test passes to get a chip without an EEPROM.
constexpr uint32_t kKindDefault = 0xFFu;

// A chip as on a default board: EEPROM image made from the reset values, then powered on.
std::unique_ptr<Chip> Make(ChipKind kind, uint32_t eepromType = kKindDefault) {
    const ChipLayout& l = LayoutOf(kind);
    auto chip =
        std::make_unique<Chip>(kind, l.defaultDeviceId, kVendorId,
                               eepromType == kKindDefault ? l.defaultEepromType : eepromType);
    // Storing comes before the power-on reset because the reset loads from the EEPROM, and an
    // image of all FFh counts as not present.
    chip->StoreRegistersToEeprom();
    chip->PowerOnReset();
    return chip;
}

// Sets a 32-bit EEPROM value (high half first) without going through a register.
void SetEepromValue(Chip& chip, uint32_t offset, uint32_t value) {
    // Each half is stored with its low byte first: 12345678h becomes the bytes 34 12 78 56, which
    // is word 1234h at the offset and 5678h two bytes later. The registers keep their old values
    // until the next reload.
    uint8_t bytes[4] = {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24),
                        static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    chip.WriteEeprom(offset, bytes, 4);
}

} // namespace

TEST(SimChip, IdentificationRegistersTellTheChipsApart) {
    // The upper half of register 70h names the 7420 and 7440. Where it is 0, the upper half of E8h
    // decides: 0730h for the IOP730 and 0 for the 7460.
    struct Case {
        ChipKind kind;
        uint32_t high70, highE8;
    } cases[] = {
        {ChipKind::Pci7420, 0x7420, 0},
        {ChipKind::Pci7440, 0x7440, 0},
        {ChipKind::Iop730, 0, 0x0730},
        {ChipKind::Pci7460, 0, 0},
    };
    for (const Case& c : cases) {
        auto chip = Make(c.kind);
        SCOPED_TRACE(ChipKindName(c.kind));
        EXPECT_EQ(c.high70, chip->ReadRegister(0x70) >> 16);
        if (c.high70 == 0) {
            EXPECT_EQ(c.highE8, chip->ReadRegister(0xE8) >> 16);
        }
        // Read-only: a write changes nothing.
        uint32_t before = chip->ReadRegister(c.kind == ChipKind::Iop730 ? 0xE8 : 0x70);
        chip->WriteRegister(c.kind == ChipKind::Iop730 ? 0xE8 : 0x70, 0);
        EXPECT_EQ(before, chip->ReadRegister(c.kind == ChipKind::Iop730 ? 0xE8 : 0x70));
        EXPECT_EQ(LayoutOf(c.kind).defaultDeviceId, chip->ReadConfig(0) >> 16);
        EXPECT_EQ(kVendorId, chip->ReadConfig(0) & 0xFFFF);
    }
}

// In one write, some bits clear on a 1, some take the written value and the rest ignore it.
// Writing 00C2FFFFh over 00C04C06h clears bits 23:22, sets bit 17 and leaves the low half alone,
// which gives 00024C06h. Writing 0 to a status bit keeps it, so 00020000h over 00C05806h gives
// 00C25806h.
TEST(SimChip, WriteOneToClearStatusBitsAndReadOnlyBits) {
    // The hot-swap and power-management status bits are set by the EEPROM load here.
    struct Case {
        ChipKind kind;
        uint32_t eepromOffset; // where the EEPROM holds the register
        uint32_t configOffset;
        uint32_t loaded;
        uint32_t write;
        uint32_t expected;
    } cases[] = {
        // 7440 hot swap: bits 23:22 W1C, 17 and 19 writable, the rest read-only.
        {ChipKind::Pci7440, 0x54, 0x48, 0x00C04C06, 0x00000000, 0x00C04C06},
        {ChipKind::Pci7440, 0x54, 0x48, 0x00C04C06, 0x00400000, 0x00804C06},
        {ChipKind::Pci7440, 0x54, 0x48, 0x00C04C06, 0x00C2FFFF, 0x00024C06},
        // 7460 power management: bit 15 W1C, power state writable.
        {ChipKind::Pci7460, 0x1C, 0x44, 0x00008000, 0x00000003, 0x00008003},
        {ChipKind::Pci7460, 0x1C, 0x44, 0x00008000, 0x00008000, 0x00000000},
        // 7460 hot swap.
        {ChipKind::Pci7460, 0x20, 0x48, 0x00C04C06, 0x00800000, 0x00404C06},
        // IOP730 hot swap at 54h and power management at 44h.
        {ChipKind::Iop730, 0xF8, 0x54, 0x00C05806, 0x00C00000, 0x00005806},
        {ChipKind::Iop730, 0xF8, 0x54, 0x00C05806, 0x00020000, 0x00C25806},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << ChipKindName(c.kind) << " cfg " << std::hex
                                        << c.configOffset << " write " << c.write);
        auto chip = Make(c.kind);
        // The EEPROM is the way in for the starting value, since a configuration write can clear
        // the status bits but not set them.
        SetEepromValue(*chip, c.eepromOffset, c.loaded);
        chip->ReloadFromEeprom();
        // Stops the case if the load did not take, because the result of the write would then say
        // nothing.
        ASSERT_EQ(c.loaded, chip->ReadConfig(c.configOffset));
        chip->WriteConfig(c.configOffset, c.write);
        EXPECT_EQ(c.expected, chip->ReadConfig(c.configOffset));
    }
}

TEST(SimChip, StatusErrorBitsAreLatchedByTheChipAndClearedByWritingOne) {
    // 04h bits 31:27 and 24 on every chip; 44h bit 15; the hot-swap ENUM# bits 23:22.
    struct Case {
        ChipKind kind;
        uint32_t offset;
        uint32_t latch;
    } cases[] = {
        {ChipKind::Pci7420, 0x04, 0xF9000000}, {ChipKind::Pci7440, 0x04, 0xF9000000},
        {ChipKind::Pci7460, 0x04, 0xF9000000}, {ChipKind::Iop730, 0x04, 0xF9000000},
        {ChipKind::Pci7440, 0x44, 0x00008000}, {ChipKind::Pci7440, 0x48, 0x00C00000},
        {ChipKind::Pci7460, 0x48, 0x00C00000}, {ChipKind::Iop730, 0x54, 0x00C00000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << ChipKindName(c.kind) << std::hex << " " << c.offset);
        auto chip = Make(c.kind);
        const uint32_t before = chip->ReadConfig(c.offset);
        // Stands for an event inside the chip: it sets status bits that a configuration write can
        // only clear.
        ASSERT_TRUE(chip->LatchConfigStatus(c.offset, c.latch));
        EXPECT_EQ(before | c.latch, chip->ReadConfig(c.offset));
        // Writing the dword back as read with the status bits 0 keeps them.
        chip->WriteConfig(c.offset, (before | c.latch) & ~c.latch);
        EXPECT_EQ(c.latch, chip->ReadConfig(c.offset) & c.latch);
        // A 1 clears only its own bit.
        const uint32_t low = c.latch & (0u - c.latch);
        // c.latch & (0 - c.latch) keeps only the lowest set bit: F9000000h gives 01000000h. The
        // write has a 1 in that status bit and 0 in the others, so F8000000h must remain.
        chip->WriteConfig(c.offset, (chip->ReadConfig(c.offset) & ~c.latch) | low);
        EXPECT_EQ(c.latch & ~low, chip->ReadConfig(c.offset) & c.latch);
        // Only status bits can be latched.
        EXPECT_FALSE(chip->LatchConfigStatus(c.offset, 0x1));
        // FCh is no status register, so even a mask that is valid elsewhere is refused.
        EXPECT_FALSE(chip->LatchConfigStatus(0xFC, c.latch));
    }
}

TEST(SimChip, ReadOnlyRegisterBits) {
    struct Case {
        ChipKind kind;
        bool config;
        uint32_t offset;
        // In A8h these are the done bits of the two DMA channels, 4 and 12, which are set at reset
        // and must survive a write of 0.
        uint32_t readOnly; // bits a write of all ones and all zeros must leave
    } cases[] = {
        {ChipKind::Pci7420, false, 0x68, 0xFFF0E000}, {ChipKind::Pci7420, false, 0x6C, 0x98020000},
        {ChipKind::Pci7420, false, 0xA8, 0x00001010}, {ChipKind::Iop730, false, 0x84, 0x00230000},
        {ChipKind::Iop730, false, 0x204, 0xFFFFFFF0}, {ChipKind::Iop730, false, 0x1C0, 0xFFFFFFFF},
        {ChipKind::Pci7440, true, 0x00, 0xFFFFFFFF},  {ChipKind::Pci7440, true, 0x08, 0xFFFFFFFF},
        {ChipKind::Pci7460, true, 0x0C, 0xFFFFFF00},  {ChipKind::Iop730, true, 0x1C, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << ChipKindName(c.kind) << std::hex << " " << c.offset);
        auto chip = Make(c.kind);
        auto read = [&] {
            return c.config ? chip->ReadConfig(c.offset) : chip->ReadRegister(c.offset);
        };
        auto write = [&](uint32_t v) {
            c.config ? chip->WriteConfig(c.offset, v) : chip->WriteRegister(c.offset, v);
        };
        // Only the bits in the mask are compared; the others may change with the writes. Setting
        // bit 30 or 29 by accident would reset or reload the chip and spoil the comparison.
        uint32_t before = read() & c.readOnly;
        write(0xFFFFFFFF & ~0x60000000u); // never the reset or reload bits
        EXPECT_EQ(before, read() & c.readOnly);
        write(0);
        EXPECT_EQ(before, read() & c.readOnly);
    }
}

TEST(SimChip, BaseAddressRegistersAnswerTheirSize) {
    // The usual PCI sizing method: write all ones and see which address bits stick. FFF00000h
    // negated is 100000h, or 1 MB. In FFFFFF01h, bit 0 marks I/O space; without it, FFFFFF00h
    // negated gives 100h bytes.
    auto chip = Make(ChipKind::Pci7420);
    chip->WriteConfig(0x18, 0xFFFFFFFF);
    EXPECT_EQ(0xFFF00000u, chip->ReadConfig(0x18)); // 1 MB local space 0
    chip->WriteConfig(0x14, 0xFFFFFFFF);
    EXPECT_EQ(0xFFFFFF01u, chip->ReadConfig(0x14)); // 256 bytes of I/O
}

TEST(SimChip, SoftwareResetLosesWhatTheResetRoutineSaves) {
    struct Case {
        ChipKind kind;
        uint32_t control;
        uint32_t hotSwap; // ~0u: none
    } cases[] = {
        {ChipKind::Pci7420, 0x6C, ~0u},
        {ChipKind::Pci7440, 0x6C, 0x48},
        {ChipKind::Iop730, 0x80, 0x54},
        {ChipKind::Pci7460, 0x50, 0x48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ChipKindName(c.kind));
        auto chip = Make(c.kind);
        // The 7460 has no mailboxes, so they are used only where the count is not 0.
        if (chip->MailboxCount()) chip->WriteMailbox(0, 0xCAFEF00D);
        // Changes only the interrupt line in the low byte; the other three bytes are written back
        // as read.
        chip->WriteConfig(0x3C, (chip->ReadConfig(0x3C) & ~0xFFu) | 0x05);
        if (c.hotSwap != ~0u) chip->WriteConfig(c.hotSwap, chip->ReadConfig(c.hotSwap) | 0x20000);
        // Clears bits 30 and 29, reset and reload, so that writing this value back triggers
        // neither.
        uint32_t ctl = chip->ReadRegister(c.control) & 0x9FFFFFFF;

        // A reset takes two writes: bit 30 stays set until software clears it, unlike the reload
        // bit, which clears itself.
        chip->WriteRegister(c.control, ctl | 0x40000000);
        EXPECT_TRUE(chip->ReadRegister(c.control) & 0x40000000) << "reset bit held";
        chip->WriteRegister(c.control, ctl);
        EXPECT_FALSE(chip->ReadRegister(c.control) & 0x40000000);

        if (chip->MailboxCount()) {
            EXPECT_EQ(0u, chip->ReadMailbox(0));
        }
        // The reset undoes the mailbox, the interrupt line and hot-swap bit 17. These are values a
        // reset routine has to save first and write back afterwards.
        EXPECT_NE(0x05u, chip->ReadConfig(0x3C) & 0xFF);
        if (c.hotSwap != ~0u) {
            EXPECT_EQ(0u, chip->ReadConfig(c.hotSwap) & 0x20000);
        }
        // The EEPROM-present bit follows the EEPROM, not the write.
        EXPECT_TRUE(chip->ReadRegister(c.control) & 0x10000000);
    }
}

TEST(SimChip, ReloadBitFillsRegistersFromTheEeprom) {
    struct Case {
        ChipKind kind;
        uint32_t control;
        uint32_t eepromOffset;
        bool config;
        uint32_t reg;
    } cases[] = {
        {ChipKind::Pci7420, 0x6C, 0x0C, false, 0x78}, // mailbox 0
        {ChipKind::Pci7440, 0x6C, 0x48, false, 0xF0}, // space 1 range
        {ChipKind::Pci7440, 0x6C, 0x04, true, 0x08},  // class code / revision
        {ChipKind::Pci7460, 0x50, 0x64, false, 0x3C}, // chip select 0
        {ChipKind::Pci7460, 0x50, 0x0C, true, 0x2C},  // subsystem IDs
        {ChipKind::Iop730, 0x80, 0x60, false, 0x100}, // memory controller
        {ChipKind::Iop730, 0x80, 0xCC, false, 0x180}, // mailbox 0
        {ChipKind::Iop730, 0x80, 0xE4, true, 0x3C},   // interrupt line etc.
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << ChipKindName(c.kind) << std::hex << " " << c.reg);
        auto chip = Make(c.kind);
        SetEepromValue(*chip, c.eepromOffset, 0x12345678);
        auto read = [&] { return c.config ? chip->ReadConfig(c.reg) : chip->ReadRegister(c.reg); };
        // Shows that changing the EEPROM alone does not touch the registers, so the match below
        // must come from the reload bit.
        EXPECT_NE(0x12345678u, read());
        uint32_t ctl = chip->ReadRegister(c.control) & 0x9FFFFFFF;
        chip->WriteRegister(c.control, ctl | 0x20000000);
        // A load also reaches registers that writes cannot change, such as the 7440's class code
        // at 08h.
        EXPECT_EQ(0x12345678u, read());
        EXPECT_FALSE(chip->ReadRegister(c.control) & 0x20000000) << "reload bit clears itself";
    }
}

TEST(SimChip, BlankOrMissingEepromIsNotPresentAndNotLoaded) {
    auto chip = Make(ChipKind::Pci7420);
    chip->WriteMailbox(0, 0x11111111);
    std::vector<uint8_t> blank(chip->GetEeprom().SizeBytes(), 0xFF);
    chip->LoadEepromContents(blank);
    EXPECT_FALSE(chip->EepromPresent());
    EXPECT_FALSE(chip->ReadRegister(0x6C) & 0x10000000);
    // The reload bit is set as usual, but with a blank EEPROM nothing is loaded, so mailbox 0
    // keeps its value instead of turning into all ones.
    chip->WriteRegister(0x6C, (chip->ReadRegister(0x6C) & 0x9FFFFFFF) | 0x20000000);
    EXPECT_EQ(0x11111111u, chip->ReadMailbox(0));

    // With no part fitted, the present bit in the control register is clear just as it is for a
    // blank one.
    auto none = Make(ChipKind::Pci7440, kEepromNone);
    EXPECT_FALSE(none->GetEeprom().Fitted());
    EXPECT_FALSE(none->ReadRegister(0x6C) & 0x10000000);
}

TEST(SimChip, DefaultEepromImageReloadsTheSameRegisters) {
    for (ChipKind kind :
         {ChipKind::Pci7420, ChipKind::Pci7440, ChipKind::Pci7460, ChipKind::Iop730}) {
        SCOPED_TRACE(ChipKindName(kind));
        auto chip = Make(kind);
        std::vector<uint32_t> regs, cfg;
        for (uint32_t o = 0; o < chip->RegisterBytes(); o += 4)
            regs.push_back(chip->ReadRegister(o));
        for (uint32_t o = 0; o < 0x100; o += 4)
            cfg.push_back(chip->ReadConfig(o));
        // The image was made from these same registers, so reloading it must change nothing. A
        // field stored at one offset but loaded from another would show up as a changed dword.
        chip->ReloadFromEeprom();
        for (uint32_t o = 0; o < chip->RegisterBytes(); o += 4)
            EXPECT_EQ(regs[o / 4], chip->ReadRegister(o)) << std::hex << o;
        for (uint32_t o = 0; o < 0x100; o += 4)
            EXPECT_EQ(cfg[o / 4], chip->ReadConfig(o)) << std::hex << o;
    }
    auto iop = Make(ChipKind::Iop730);
    EXPECT_EQ(kIop730ClockBcd, iop->GetEeprom().Value(0x100));
}

TEST(SimChip, BridgeEepromWordFourByteOrderDiffersBetween7420And7440) {
    // Word 4 = 1234h: the 7440 holds Max Latency in its high byte, the 7420 Min Grant.
    for (auto [kind, expected] :
         {std::pair{ChipKind::Pci7440, 0x1234u}, {ChipKind::Pci7420, 0x3412u}}) {
        auto chip = Make(kind);
        uint8_t word[2] = {0x34, 0x12};
        chip->WriteEeprom(0x08, word, 2);
        chip->ReloadFromEeprom();
        // The upper half of 3Ch holds Min Grant in its low byte and Max Latency in its high byte.
        // The 7440 takes word 1234h as it stands; the 7420 swaps the bytes, so the same word reads
        // 3412h.
        EXPECT_EQ(expected, chip->ReadConfig(0x3C) >> 16) << ChipKindName(kind);
    }
}

TEST(SimChip, IopControlBitsFourAndTwentyThreeDoNotSurviveReset) {
    auto chip = Make(ChipKind::Iop730);
    uint32_t c = chip->ReadRegister(0x80) & 0x9FFFFFFF;
    chip->WriteRegister(0x80, c | 0x00800011);
    EXPECT_EQ(0x00800011u, chip->ReadRegister(0x80) & 0x00800011);
    // c was read before bits 4 and 23 were set, so neither this write nor the next carries them.
    // Bit 0 is in both writes and is therefore the one left at the end.
    chip->WriteRegister(0x80, c | 0x40000001);
    chip->WriteRegister(0x80, c | 1);
    EXPECT_EQ(0x00000001u, chip->ReadRegister(0x80) & 0x00800011);
}

TEST(SimChip, Pci7460PowerManagementDataComesFromTheHiddenRegisters) {
    auto chip = Make(ChipKind::Pci7460);
    SetEepromValue(*chip, 0x80, 0x44332211); // data select bytes
    SetEepromValue(*chip, 0x84, 0x000000E4); // scale pairs 0, 1, 2, 3
    chip->ReloadFromEeprom();
    // Selects 0, 3, 4 and 7 use bytes 0 to 3 of the data value and bit pairs 0 to 3 of the scale
    // value. E4h is 11 10 01 00 in binary, so select 3 gives data 22h and scale 1. Select 1 has no
    // data behind it and reads 0 for both.
    struct Case {
        uint32_t select, data, scale;
    } cases[] = {{0, 0x11, 0}, {3, 0x22, 1}, {4, 0x33, 2}, {7, 0x44, 3}, {1, 0, 0}};
    for (const Case& c : cases) {
        // The select field starts at bit 9. The same register then returns the data in bits 31:24
        // and the scale in bits 14:13.
        chip->WriteConfig(0x44, c.select << 9);
        uint32_t v = chip->ReadConfig(0x44);
        EXPECT_EQ(c.data, v >> 24) << c.select;
        EXPECT_EQ(c.scale, (v >> 13) & 3) << c.select;
    }
}

TEST(SimChip, VpdReadsAndWritesTheEeprom) {
    auto chip = Make(ChipKind::Pci7440);
    int changes = 0;
    chip->SetEepromListener([&] { ++changes; });
    chip->WriteConfig(0x4C, 0x00000000 | (0x0C << 16)); // read EEPROM bytes 0C-0F
    EXPECT_TRUE(chip->ReadConfig(0x4C) & 0x80000000) << "flag set when the data is ready";
    uint8_t bytes[4];
    chip->ReadEeprom(0x0C, bytes, 4);
    // The data register holds the byte at the lowest EEPROM address in its lowest bits.
    EXPECT_EQ(static_cast<uint32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24),
              chip->ReadConfig(0x50));

    // The data has to be in place first, because the write to 4Ch with bit 31 set starts the
    // transfer. The flag works the opposite way to a read: it goes in as 1 and turns to 0 when the
    // write is finished.
    chip->WriteConfig(0x50, 0xA1B2C3D4);
    chip->WriteConfig(0x4C, 0x80000000 | (0x40 << 16));
    EXPECT_FALSE(chip->ReadConfig(0x4C) & 0x80000000) << "flag clear when written";
    chip->ReadEeprom(0x40, bytes, 4);
    EXPECT_EQ(0xD4, bytes[0]);
    EXPECT_EQ(0xA1, bytes[3]);
    // One notification for the whole four-byte write, and none for the read.
    EXPECT_EQ(1, changes);
}

TEST(SimChip, MailboxesAndDoorbells) {
    auto chip = Make(ChipKind::Pci7420);
    chip->WriteRegister(0x48, 0x22222222); // mailbox 2 by register
    EXPECT_EQ(0x22222222u, chip->ReadMailbox(2));
    chip->WriteMailbox(1, 0x11111111);
    // Mailboxes 0 and 1 of the 7420 sit at 78h and 7Ch, apart from mailbox 2 at 48h, so an offset
    // cannot be worked out from the number alone.
    EXPECT_EQ(0x11111111u, chip->ReadRegister(0x7C));

    // Ringing ORs bits in: 1h and then 4h leave 5h, and clearing 1h leaves 4h. In the other
    // direction, a PCI write to 64h clears what it writes as 1, so 10h takes 30h down to 20h.
    chip->WriteRegister(0x60, 0x1); // PCI side rings: bits accumulate
    chip->RingPciToLocalDoorbell(0x4);
    EXPECT_EQ(0x5u, chip->PciToLocalDoorbell());
    chip->ClearPciToLocalDoorbell(0x1);
    EXPECT_EQ(0x4u, chip->ReadRegister(0x60));

    chip->RingLocalToPciDoorbell(0x30); // PCI side clears by writing 1
    chip->WriteRegister(0x64, 0x10);
    EXPECT_EQ(0x20u, chip->ReadRegister(0x64));

    auto iop = Make(ChipKind::Iop730);
    iop->WriteMailbox(7, 7);
    // On the IOP730 the mailboxes are consecutive from 180h: number 7 is at 180h + 7 * 4 = 19Ch.
    EXPECT_EQ(7u, iop->ReadRegister(0x19C));
    EXPECT_EQ(0, Make(ChipKind::Pci7460)->MailboxCount());
}

TEST(SimChip, NarrowWritesTouchOnlyTheirBytes) {
    auto chip = Make(ChipKind::Pci7420);
    chip->RingLocalToPciDoorbell(0x00000101);
    chip->WriteRegister(0x64, 0x00000001, 0x000000FF); // clears byte 0 only
    EXPECT_EQ(0x00000100u, chip->ReadRegister(0x64));
    chip->WriteRegister(0x48, 0xAABBCCDD);
    // The third argument is a mask of the bits that take part. Only the third byte is replaced, so
    // AABBCCDDh becomes AAEECCDDh.
    chip->WriteRegister(0x48, 0x00EE0000, 0x00FF0000);
    EXPECT_EQ(0xAAEECCDDu, chip->ReadRegister(0x48));
}

TEST(SimChip, LocalMemoryRegions) {
    auto chip = Make(ChipKind::Iop730);
    uint32_t v = 0x12345678, back = 0;
    EXPECT_TRUE(chip->Local().Write(0x1000, &v, 4));
    EXPECT_TRUE(chip->Local().Read(0x1000, &back, 4));
    EXPECT_EQ(v, back);
    // The BAR region and local memory share the same storage, so a write from one side is seen at
    // once from the other.
    EXPECT_EQ(back, *reinterpret_cast<uint32_t*>(chip->BarRegion(0)->data + 0x1000));
    // Four bytes from FFFFEh would end at 100001h, two bytes past the 1 MB region. The access is
    // refused although its first half is inside.
    EXPECT_FALSE(chip->Local().Read(0x000FFFFE, &back, 4)) << "crosses the end of space 0";
    EXPECT_FALSE(chip->Local().Read(0x20000000, &back, 4)) << "nothing there";
    LocalRegion* flash = chip->BarRegion(1);
    ASSERT_NE(nullptr, flash);
    EXPECT_EQ(0xFFF80000u, flash->base);
    // The last dword below 4 GB. The region's end does not fit in 32 bits, so a range check that
    // adds base and size in 32-bit arithmetic would wrap to 0 and reject it.
    EXPECT_TRUE(chip->Local().Read(0xFFFFFFFC, &back, 4));
    EXPECT_EQ(0xFFFFFFFFu, back) << "FLASH starts erased";

    // Returning true claims the write, and the region then leaves its own bytes alone. The comma
    // expression counts the call before it gives that answer.
    struct Hook final : FlashHook {
        int writes = 0;
        bool OnFlashWrite(uint32_t, const uint8_t*, size_t) override { return ++writes, true; }
    } hook;
    chip->Local().SetFlashHook(&hook);
    EXPECT_TRUE(chip->Local().Write(0xFFF80000, &v, 4));
    EXPECT_EQ(1, hook.writes);
    EXPECT_EQ(0xFFu, flash->data[0]) << "the hook took the write";
}

TEST(SimChip, RegisterOffsetsOutsideTheSpace) {
    auto chip = Make(ChipKind::Pci7420);
    // 100h lies beyond the 7420's registers, while 6Eh is inside them but not on a dword boundary.
    // The IOP730's space reaches further, so 250h is valid there.
    EXPECT_FALSE(chip->IsRegisterOffset(0x100));
    EXPECT_FALSE(chip->IsRegisterOffset(0x6E));
    EXPECT_EQ(0u, chip->ReadRegister(0x100));
    chip->WriteRegister(0x100, 1); // ignored, no crash
    EXPECT_TRUE(Make(ChipKind::Iop730)->IsRegisterOffset(0x250));
}

namespace {

// The bit sequences a driver uses on the control register's EEPROM lines.
class BitBang {
public:
    // frameShift is the number of address bits beyond six. A command is a start bit, two opcode
    // bits and the address: 9 bits for the 93CS46 and, with a shift of 2, 11 bits for the 93CS56
    // and 93CS66.
    BitBang(Chip& chip, uint32_t control, int frameShift)
        : chip_(chip), ctl_(control), s_(frameShift) {}

    uint16_t ReadWord(uint32_t word) {
        // 180h is the start bit and opcode 10, read, above a six-bit address: word 5 is sent as 1
        // 10 000101. Send leaves the chip selected, so the data follows within the same command.
        Send((0x180u << s_) | word, 9 + s_);
        Write(Read() | kDi);
        uint16_t v = 0;
        for (int i = 0; i < 16; ++i) {
            // Each clock brings out one bit, highest first. The line is sampled after the pulse
            // and shifted in from the right.
            Clock();
            v = static_cast<uint16_t>((v << 1) | ((Read() >> 27) & 1));
        }
        Write(Read() & ~kLines);
        return v;
    }

    void WriteWord(uint32_t word, uint16_t value) {
        // Opcode 00 with address bits 11 enables writing; without it the part ignores the write
        // command that follows. The matching disable command, with address bits 00, is sent at the
        // end.
        Send(0x130u << s_, 9 + s_);
        Send((0x140u << s_) | word, 9 + s_);
        uint32_t d = (Read() & ~(kClk | kDi | kDo)) | kCs;
        for (int i = 15; i >= 0; --i) {
            Write(d | (((value >> i) & 1) ? kDi : 0));
            Clock();
        }
        // Dropping chip select after the last data bit starts the programming. Selecting the part
        // again makes its data output show ready, which the loop waits for.
        Write(d & ~kCs);
        Write(d);
        int polls = 0;
        // The limit keeps the test from hanging if ready never comes; the word read back later
        // would then show the failure.
        while (!(Read() & kDo) && ++polls < 10000) {
        }
        Send(0x100u << s_, 9 + s_);
        Write(Read() & ~kLines);
    }

private:
    static constexpr uint32_t kClk = 1u << 24, kCs = 1u << 25, kDi = 1u << 26, kDo = 1u << 27;
    static constexpr uint32_t kLines = kClk | kCs | kDi | kDo;
    // Reset and reload are masked both when reading and when writing, so no pin change can set
    // them by accident.
    uint32_t Read() { return chip_.ReadRegister(ctl_) & ~0x60000000u; }
    void Write(uint32_t v) { chip_.WriteRegister(ctl_, v & ~0x60000000u); }
    void Clock() {
        // Rising edge, then falling edge, with the other lines held. The data line must already be
        // set, because the part takes it in on the rising edge.
        uint32_t v = Read();
        Write(v | kClk);
        Write(v & ~kClk);
    }
    void Send(uint32_t frame, int n) {
        uint32_t c = Read() & ~kLines;
        // The low level on chip select ends the previous command, so the next 1 bit is taken as a
        // start bit.
        Write(c);
        Write(c | kCs);
        for (int i = n - 1; i >= 0; --i) {
            Write(c | kCs | (((frame >> i) & 1) ? kDi : 0));
            Clock();
        }
    }
    Chip& chip_;
    uint32_t ctl_;
    int s_;
};

} // namespace

TEST(SimChip, EepromLinesOfTheControlRegister) {
    struct Case {
        ChipKind kind;
        uint32_t eepromType, control;
        int shift;
    } cases[] = {
        {ChipKind::Pci7420, kEeprom93CS46, 0x6C, 0},
        {ChipKind::Pci7440, kEeprom93CS56, 0x6C, 2},
        {ChipKind::Pci7460, kEeprom93CS66, 0x50, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ChipKindName(c.kind));
        auto chip = Make(c.kind, c.eepromType);
        int changes = 0;
        chip->SetEepromListener([&] { ++changes; });
        BitBang pins(*chip, c.control, c.shift);
        // The image read through the chip object is the reference for the image read through the
        // pins.
        EXPECT_EQ(chip->GetEeprom().Word(0), pins.ReadWord(0));
        EXPECT_EQ(chip->GetEeprom().Word(5), pins.ReadWord(5));
        pins.WriteWord(5, 0xBEEF);
        EXPECT_EQ(0xBEEF, chip->GetEeprom().Word(5));
        EXPECT_EQ(0xBEEF, pins.ReadWord(5));
        // The enable and disable commands and all the reads cause no notification; only the stored
        // word does.
        EXPECT_EQ(1, changes);
        // The last word uses the whole address field: 63 on the 128-byte 93CS46 sets all six
        // address bits, so a frame shifted wrongly would hit another word.
        uint32_t last = chip->GetEeprom().SizeBytes() / 2 - 1;
        pins.WriteWord(last, 0x1234);
        EXPECT_EQ(0x1234, chip->GetEeprom().Word(last));
    }
}

TEST(SimChip, EepromWritesNeedTheWriteEnableCommand) {
    auto chip = Make(ChipKind::Pci7420, kEeprom93CS46);
    // The chip gives out its EEPROM as const. The cast lets the wire model work directly on the
    // chip's own part, past the control register.
    Eeprom& e = const_cast<Eeprom&>(chip->GetEeprom());
    uint16_t before = e.Word(3);
    MicrowireEeprom wire(e, nullptr);
    auto frame = [&](uint32_t bits, int n) {
        // The arguments are chip select, clock and data in. Data is set while the clock is low and
        // taken when it rises.
        wire.Drive(true, false, false);
        for (int i = n - 1; i >= 0; --i) {
            bool b = (bits >> i) & 1;
            wire.Drive(true, false, b);
            wire.Drive(true, true, b);
        }
    };
    // 25 bits: nine of command and address, then the 16 data bits of 1111h. The deselect that
    // follows would start the programming if writing were enabled.
    frame((0x140u << 16 | 3u << 16 | 0x1111u), 25); // write word 3 without enable
    wire.Drive(false, false, false);
    EXPECT_EQ(before, e.Word(3));
}

TEST(SimChip, ResetRoutineSequencesKeepWhatTheyRestore) {
    // The program's reset sequences save, pulse reset and reload, then restore; the chip must
    // end with the saved values (and the IOP's bits 4 and 23, and bit 0 when held).
    for (bool hold : {false, true}) {
        for (ChipKind kind : {ChipKind::Pci7440, ChipKind::Iop730, ChipKind::Pci7460}) {
            SCOPED_TRACE(testing::Message() << ChipKindName(kind) << " hold " << hold);
            auto chip = Make(kind);
            const uint32_t hs = kind == ChipKind::Iop730 ? 0x54 : 0x48;
            const uint32_t ctl = LayoutOf(kind).controlOffset;
            // Puts recognizable values in the places that a reset returns to their defaults, so
            // that a missing restore shows up below.
            chip->WriteConfig(0x3C, (chip->ReadConfig(0x3C) & ~0xFFu) | 0x07);
            chip->WriteConfig(hs, chip->ReadConfig(hs) | 0x00080000);
            chip->WriteConfig(0x44, 0x00000002);
            if (chip->MailboxCount()) {
                chip->WriteMailbox(0, 0xAAAA0000);
                chip->WriteMailbox(1, 0xBBBB0000);
            }
            if (kind == ChipKind::Pci7460) chip->WriteRegister(0x4C, 0x00000041);
            if (kind == ChipKind::Iop730)
                chip->WriteRegister(ctl, chip->ReadRegister(ctl) | 0x00800010);

            uint32_t r = chip->ReadRegister(ctl);
            uint32_t keep = r & 0x00800010;
            // For the IOP730 the mask also takes out bits 23, 4 and 0. Bits 23 and 4 are kept
            // aside and ORed back at the end, while bit 0 is decided by each write of the
            // sequence.
            uint32_t c = kind == ChipKind::Iop730 ? r & 0x9F7FFFEE : r & 0x9FFFFFFF;
            // Without a present EEPROM the reload step would do nothing.
            ASSERT_TRUE(c & 0x10000000);
            uint32_t m0 = chip->ReadMailbox(0), m1 = chip->ReadMailbox(1);
            uint32_t s3c = chip->ReadConfig(0x3C), sHs = chip->ReadConfig(hs);
            uint32_t s44 = chip->ReadConfig(0x44), s4c = chip->ReadRegister(0x4C);
            if (kind == ChipKind::Iop730) {
                // The IOP730 goes from reset straight to reload with bit 0 set throughout, and
                // only the last write decides whether it stays set. The other chips end the reset
                // with a write of its own before the reload.
                chip->WriteRegister(ctl, c | 0x40000001);
                chip->WriteRegister(ctl, c | 0x20000001);
                chip->WriteRegister(ctl, hold ? c | 1 : c);
            } else {
                chip->WriteRegister(ctl, c | 0x40000000);
                chip->WriteRegister(ctl, c);
                chip->WriteRegister(ctl, c | 0x20000000);
                // The 7460 sequence ends with the reload write; a check below relies on the reload
                // bit having cleared itself.
                if (kind != ChipKind::Pci7460) chip->WriteRegister(ctl, c);
            }
            chip->WriteConfig(0x3C, s3c);
            if (chip->MailboxCount()) {
                chip->WriteMailbox(0, m0);
                chip->WriteMailbox(1, m1);
            }
            // Bits 23:22 clear when written as 1, so they are masked to 0 and a pending status is
            // not wiped by the restore. Bit 17 is left out as well. Bit 15 of 44h gets the same
            // treatment next.
            chip->WriteConfig(hs, sHs & 0xFF3DFFFF);
            chip->WriteConfig(0x44, s44 & ~0x8000u);
            if (kind == ChipKind::Pci7460) chip->WriteRegister(0x4C, s4c & ~0xC00u);
            if (kind == ChipKind::Iop730) chip->WriteRegister(ctl, chip->ReadRegister(ctl) | keep);

            EXPECT_EQ(0x07u, chip->ReadConfig(0x3C) & 0xFF);
            EXPECT_EQ(0x00080000u, chip->ReadConfig(hs) & 0x00080000);
            EXPECT_EQ(0x2u, chip->ReadConfig(0x44) & 0x3);
            if (chip->MailboxCount()) {
                EXPECT_EQ(0xAAAA0000u, chip->ReadMailbox(0));
                EXPECT_EQ(0xBBBB0000u, chip->ReadMailbox(1));
            }
            if (kind == ChipKind::Pci7460) {
                EXPECT_EQ(0x41u, chip->ReadRegister(0x4C));
                EXPECT_EQ(0u, chip->ReadRegister(ctl) & 0x60000000) << "reload bit not left set";
            }
            if (kind == ChipKind::Iop730) {
                EXPECT_EQ(0x00800010u, chip->ReadRegister(ctl) & 0x00800010);
                EXPECT_EQ(hold ? 1u : 0u, chip->ReadRegister(ctl) & 1);
            }
        }
    }
}

// The board's processor reaches bits the PCI side cannot write.
TEST(SimChip, LocalSideWritesBitsThePciSideCannot) {
    struct Case {
        ChipKind kind;
        uint32_t offset;
        uint32_t bit;
        // If true, the bit must flip on the local write; if false, it stays as it was from both
        // sides.
        bool local; // the local side may change it
    } cases[] = {
        {ChipKind::Pci7440, 0x0C, 0x00000400, true},  {ChipKind::Pci7440, 0x6C, 0x80000000, true},
        {ChipKind::Pci7420, 0x6C, 0x80000000, true},  {ChipKind::Pci7420, 0x0C, 0x00000400, false},
        {ChipKind::Pci7440, 0x18, 0x02000000, false}, {ChipKind::Pci7420, 0x18, 0x02000000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << ChipKindName(c.kind) << std::hex << " " << c.offset);
        auto chip = Make(c.kind);
        uint32_t before = chip->ReadRegister(c.offset);
        // The same value is written from both sides, so a difference in the result can only come
        // from the side. The PCI write comes first, while the bit still has its original value.
        uint32_t flipped = (before ^ c.bit) & ~0x60000000u; // never the reset or reload bits
        chip->WriteRegister(c.offset, flipped);
        EXPECT_EQ(chip->ReadRegister(c.offset) & c.bit, before & c.bit);
        chip->WriteRegisterLocal(c.offset, flipped);
        EXPECT_EQ(chip->ReadRegister(c.offset) & c.bit, (c.local ? ~before : before) & c.bit);
        // Other bits are written alike from both sides.
        EXPECT_EQ(chip->ReadRegister(c.offset) & ~c.bit & 0x000000FF, flipped & ~c.bit & 0xFF);
    }
}

namespace {

TEST(SimChip, CpuReleaseStartsTheBoardProgramOncePerReset) {
    struct Case {
        ChipKind kind;
        // hold is the set of control bits that keep the processor stopped: bit 30 alone on the
        // bridges, bits 30 and 0 on the IOP730.
        uint32_t control, hold;
        bool latch; // held by the board latch before the reset
    } cases[] = {
        {ChipKind::Pci7440, 0x6C, 0x40000000u, false},
        {ChipKind::Pci7420, 0x6C, 0x40000000u, true},
        {ChipKind::Iop730, 0x80, 0x40000001u, false},
    };
    for (const Case& c : cases) {
        auto chip = Make(c.kind);
        int releases = 0;
        chip->SetCpuReleaseListener([&] { ++releases; });
        chip->WriteMailbox(6, 0xAAAAAAAAu);
        chip->WriteMailbox(2, 0x22u);
        chip->WriteMailbox(0, 0x11u);
        if (c.latch) {
            const uint8_t one = 1;
            // A 1 at the latch address in local memory holds the processor without the control
            // register. The reset below must end this hold too.
            ASSERT_TRUE(chip->Local().Write(kCpuLatchAddress, &one, 1));
            EXPECT_TRUE(chip->CpuHeld());
        }
        const uint32_t base = chip->ReadRegister(c.control) & ~c.hold;
        chip->WriteRegister(c.control, base | c.hold);
        EXPECT_TRUE(chip->CpuHeld());
        EXPECT_EQ(0, releases);
        // The release is reported when the hold ends, not when it begins, and once only, even if
        // both the latch and the reset bit were holding.
        chip->WriteRegister(c.control, base);
        EXPECT_FALSE(chip->CpuHeld());
        EXPECT_EQ(1, releases) << ChipKindName(c.kind);
        // A write that holds nothing releases nothing.
        chip->WriteRegister(c.control, base);
        EXPECT_EQ(1, releases);
        // The protocol words survive; mailbox 0 returns to its reset value.
        EXPECT_EQ(0xAAAAAAAAu, chip->ReadMailbox(6));
        // Mailboxes 2 and 6 keep their values through the reset, so words left there before it can
        // still be read by the board program when it starts.
        EXPECT_EQ(0x22u, chip->ReadMailbox(2));
        EXPECT_NE(0x11u, chip->ReadMailbox(0));
    }
}

TEST(SimChip, OnlyTheBoardSetsThePowerManagementDataScale) {
    for (ChipKind kind : {ChipKind::Pci7440, ChipKind::Iop730}) {
        auto chip = Make(kind);
        ASSERT_TRUE(chip->LatchConfigStatus(0x44, 0x8000));
        // 6003h tries to set both scale bits, 14:13, and power state 3. Only the power state is
        // taken, and bit 15 stays because it is written as 0, which gives 8003h.
        chip->WriteConfig(0x44, 0x00006003); // PCI side: the scale stays, PME status stays
        EXPECT_EQ(chip->ReadConfig(0x44), 0x00008003u) << ChipKindName(kind);
        // From the board side the scale is writable: 4002h sets bit 14 and power state 2, and the
        // latched bit 15 remains, which gives C002h.
        chip->WriteConfigLocal(0x44, 0x00004002);
        EXPECT_EQ(chip->ReadConfig(0x44), 0x0000C002u) << ChipKindName(kind);
        chip->WriteConfigLocal(0x44, 0x00008002); // the status clears on a 1 from either side
        EXPECT_EQ(chip->ReadConfig(0x44), 0x00000002u) << ChipKindName(kind);
    }
}

} // namespace
