#include <gtest/gtest.h>

#include "monitor/BoardModel.h"

using namespace keltra::monitor;

namespace {

// Where the host reads a local register (PCI offset) over the serial link.
uint32_t HostRegisterAddress(BoardKind kind, uint32_t off) {
    if (kind == BoardKind::Iop730) return off;
    if (off == 0x78) return 0xC0;
    if (off == 0x7C) return 0xC4;
    return off + 0x80;
}

// ... and a configuration word.
uint32_t HostConfigAddress(BoardKind kind, uint32_t off) {
    if (kind == BoardKind::Iop730) return off + 0x300;
    if (kind == BoardKind::Vek7440 && off >= 0x40 && off <= 0x50) return off + 0x140;
    return off;
}

BoardLayout MakeLayout(BoardKind kind, bool bigEndian = false) {
    BoardLayout l;
    l.kind = kind;
    l.registerBase = 0xA0000000;
    l.flashBase = 0xFFF80000;
    l.flashSize = 0x80000;
    l.bigEndian = bigEndian;
    return l;
}

void ExpectSameChips(Board& a, Board& b, const std::string& what) {
    for (uint32_t off = 0; off < a.Chip().RegisterBytes(); off += 4)
        ASSERT_EQ(a.Chip().ReadRegister(off), b.Chip().ReadRegister(off)) << what << " reg " << off;
    for (uint32_t off = 0; off < 0x100; off += 4)
        ASSERT_EQ(a.Chip().ReadConfig(off), b.Chip().ReadConfig(off)) << what << " cfg " << off;
}

} // namespace

// A write through the IOP's address must do to the chip exactly what the same local-side write
// at the PCI offset does, and a read must return what the chip holds there.
TEST(Board, RegisterWindowMatchesTheHostsOffsetMapping) {
    for (BoardKind kind : {BoardKind::Vek7420, BoardKind::Vek7440, BoardKind::Iop730}) {
        Board viaIop(MakeLayout(kind)), direct(MakeLayout(kind));
        const std::string name = BoardName(kind);
        // The IOP730's window holds its registers below 300h, its configuration words above.
        const uint32_t registers = kind == BoardKind::Iop730 ? 0x300 : 0x100;
        for (uint32_t off = 0; off < registers; off += 4) {
            // The host's rule sends 40h and 44h to the places of 78h and 7Ch.
            if (kind != BoardKind::Iop730 && (off == 0x40 || off == 0x44)) continue;
            const uint32_t v = 0xA500u | off;
            viaIop.Write(0xA0000000 + HostRegisterAddress(kind, off), 4, v);
            direct.Chip().WriteRegisterLocal(off, v);
            ExpectSameChips(viaIop, direct, name);
            ASSERT_EQ(viaIop.Read(0xA0000000 + HostRegisterAddress(kind, off), 4),
                      direct.Chip().ReadRegister(off))
                << name << " " << off;
        }
        const uint32_t lastConfig = kind == BoardKind::Iop730    ? 0x5C
                                    : kind == BoardKind::Vek7440 ? 0x50
                                                                 : 0x3C;
        for (uint32_t off = 0; off <= lastConfig; off += 4) {
            const uint32_t v = 0x5A00u | off;
            viaIop.Write(0xA0000000 + HostConfigAddress(kind, off), 4, v);
            direct.Chip().WriteConfigLocal(off, v);
            ExpectSameChips(viaIop, direct, name + " config");
            ASSERT_EQ(viaIop.Read(0xA0000000 + HostConfigAddress(kind, off), 4),
                      direct.Chip().ReadConfig(off))
                << name << " config " << off;
        }
        // DetectChipType's word
        const uint32_t idAddress = kind == BoardKind::Iop730 ? 0x300 : 0;
        EXPECT_EQ(viaIop.Read(0xA0000000 + idAddress, 4), ChipIdWord(kind)) << name;
    }
    // The 7420 has no configuration words at 180h-190h.
    Board b(MakeLayout(BoardKind::Vek7420));
    EXPECT_EQ(Board::Decode(BoardKind::Vek7420, 0x180).space, Board::Space::None);
    b.Write(0xA0000180, 4, 5);
    EXPECT_EQ(b.Read(0xA0000180, 4), 0u);
}

TEST(Board, NarrowRegisterAccessesUseByteLanes) {
    Board b(MakeLayout(BoardKind::Vek7440));
    b.SetMailbox(6, 0x11223344);
    EXPECT_EQ(b.Read(0xA00000D8, 1), 0x44u);
    EXPECT_EQ(b.Read(0xA00000DB, 1), 0x11u);
    EXPECT_EQ(b.Read(0xA00000DA, 2), 0x1122u);
    b.Write(0xA00000D9, 1, 0xAB);
    EXPECT_EQ(b.Mailbox(6), 0x1122AB44u);
    b.Write(0xA00000DA, 2, 0xCDEF);
    EXPECT_EQ(b.Mailbox(6), 0xCDEFAB44u);
    EXPECT_EQ(b.Chip().ReadRegister(0x58), 0xCDEFAB44u); // mailbox 6 = 58h
}

TEST(Board, MemoryByteOrderAndFlash) {
    for (bool be : {false, true}) {
        Board b(MakeLayout(BoardKind::Iop730, be));
        b.Write(0x1000, 4, 0x11223344); // the chip's RAM at 0
        auto bytes = b.ReadBytes(0x1000, 4);
        std::vector<uint8_t> expect = be ? std::vector<uint8_t>{0x11, 0x22, 0x33, 0x44}
                                         : std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11};
        EXPECT_EQ(bytes, expect);
        EXPECT_EQ(b.Read(0x1000, 2), be ? 0x1122u : 0x3344u);
        EXPECT_EQ(b.Read(0x1003, 1), be ? 0x44u : 0x11u);
        EXPECT_EQ(b.Read(0x7FFF0000, 4), 0u); // untouched RAM outside the chip's regions
        b.Write(0x7FFF0002, 2, 0xBEEF);
        EXPECT_EQ(b.Read(0x7FFF0002, 2), 0xBEEFu);
    }
    Board b(MakeLayout(BoardKind::Iop730));
    EXPECT_EQ(b.Read(0xFFF80010, 4), 0xFFFFFFFFu); // erased FLASH
    b.Write(0xFFF80010, 4, 0);
    EXPECT_EQ(b.Read(0xFFF80010, 4), 0xFFFFFFFFu); // plain writes do not program it
    const uint8_t data[] = {1, 2, 3};
    b.ProgramFlash(0x10, data, 3);
    EXPECT_EQ(b.Read(0xFFF80010, 4), 0xFF030201u);
    b.ProgramFlash(0x7FFFF, data, 3); // clipped at the end of the device
    EXPECT_EQ(b.Read(0xFFFFFFFF, 1), 1u);
    EXPECT_EQ(b.FlashSize(), 0x80000u);
    uint8_t chipSide[3] = {};
    b.Chip().Local().Read(0xFFF80010, chipSide, 3); // the chip model's own FLASH region
    EXPECT_EQ(chipSide[2], 3);
}

TEST(Board, SparseMemoryStopsAtItsPageLimit) {
    SparseMemory m(0, 2);
    EXPECT_TRUE(m.Write(0, 1));
    EXPECT_TRUE(m.Write(4096, 2));
    EXPECT_TRUE(m.Write(4097, 3));
    EXPECT_FALSE(m.Write(1 << 20, 4));
    EXPECT_EQ(m.Read(1 << 20), 0);
    EXPECT_EQ(m.Read(4097), 3);
    EXPECT_EQ(m.Pages(), 2u);
}

TEST(Board, CpuRegistersResetAndBounds) {
    Board b(MakeLayout(BoardKind::Iop730));
    uint32_t v = 1;
    EXPECT_TRUE(b.CpuRegister(69, v));
    EXPECT_FALSE(b.CpuRegister(70, v));
    EXPECT_FALSE(b.SetCpuRegister(70, 1));
    EXPECT_TRUE(b.SetCpuRegister(5, 0x1234));
    b.CpuRegister(5, v);
    EXPECT_EQ(v, 0x1234u);
    b.ResetCpu();
    b.CpuRegister(5, v);
    EXPECT_EQ(v, 0u);
    b.CpuRegister(50, v); // PVR keeps its reset value
    EXPECT_NE(v, 0u);
    Board bridge(MakeLayout(BoardKind::Vek7440));
    EXPECT_FALSE(bridge.CpuRegister(0, v));
}
