// The loads and stores the window handler carries out, and what a window shows.
#include "WindowDecode.h"

#include <gtest/gtest.h>

#include <vector>

using namespace keltra::vekapi;

namespace {

TEST(WindowDecode, MovesOfOneTwoAndFourBytes) {
    struct Case {
        std::vector<uint8_t> code;
        bool ok;
        int length, size;
        bool store;
        int reg;
        bool highByte, zeroExtend;
    } cases[] = {
        {{0x0F, 0xB6, 0x01}, true, 3, 1, false, 0, false, true},        // movzbl (%rcx),%eax
        {{0x0F, 0xB7, 0x01}, true, 3, 2, false, 0, false, true},        // movzwl (%rcx),%eax
        {{0x8B, 0x01}, true, 2, 4, false, 0, false, true},              // movl (%rcx),%eax
        {{0x88, 0x11}, true, 2, 1, true, 2, false, false},              // movb %dl,(%rcx)
        {{0x66, 0x89, 0x11}, true, 3, 2, true, 2, false, false},        // movw %dx,(%rcx)
        {{0x89, 0x11}, true, 2, 4, true, 2, false, false},              // movl %edx,(%rcx)
        {{0x8A, 0x61, 0x10}, true, 3, 1, false, 0, true, false},        // movb 0x10(%rcx),%ah
        {{0x44, 0x8A, 0x04, 0x24}, true, 4, 1, false, 8, false, false}, // movb (%rsp),%r8b
        {{0x45, 0x0F, 0xB6, 0x84, 0x08, 0x00, 0x01, 0x00, 0x00},
         true,
         9,
         1,
         false,
         8,
         false,
         true}, // movzbl 0x100(%r8,%rcx),%r8d
        {{0x8B, 0x05, 1, 2, 3, 4}, true, 6, 4, false, 0, false, true}, // rip-relative
        {{0x48, 0x8B, 0x01}, false, 0, 0, false, 0, false, false},     // 64-bit
        {{0x8B, 0xC1}, false, 0, 0, false, 0, false, false},           // register to register
        {{0xF3, 0xA4}, false, 0, 0, false, 0, false, false},           // rep movsb
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.code));
        std::vector<uint8_t> code = c.code;
        code.resize(16, 0x90);
        MemoryInstruction in;
        ASSERT_EQ(c.ok, DecodeMemoryInstruction(code.data(), &in));
        if (!c.ok) continue;
        EXPECT_EQ(c.length, in.length);
        EXPECT_EQ(c.size, in.size);
        EXPECT_EQ(c.store, in.store);
        EXPECT_EQ(c.reg, in.reg);
        EXPECT_EQ(c.highByte, in.highByte);
        EXPECT_EQ(c.zeroExtend, in.zeroExtend);
    }
}

TEST(WindowDecode, ImmediatesAndRegisterMerging) {
    const uint8_t movb[] = {0xC6, 0x00, 0xAA, 0x90};                   // movb $0xAA,(%rax)
    const uint8_t movl[] = {0xC7, 0x40, 0x08, 0x78, 0x56, 0x34, 0x12}; // movl $..,8(%rax)
    MemoryInstruction in;
    ASSERT_TRUE(DecodeMemoryInstruction(movb, &in));
    EXPECT_EQ(3, in.length);
    EXPECT_EQ(0xAAu, StoredValue(in, 0));
    ASSERT_TRUE(DecodeMemoryInstruction(movl, &in));
    EXPECT_EQ(7, in.length);
    EXPECT_EQ(0x12345678u, StoredValue(in, 0));

    const uint8_t movw[] = {0x66, 0x8B, 0x01};
    ASSERT_TRUE(DecodeMemoryInstruction(movw, &in));
    EXPECT_EQ(0x111122223333ABCDull, LoadIntoRegister(in, 0x1111222233334444ull, 0xABCD))
        << "a 16-bit load keeps the rest";
    const uint8_t movah[] = {0x8A, 0x21};
    ASSERT_TRUE(DecodeMemoryInstruction(movah, &in));
    EXPECT_EQ(0x11115A44ull, LoadIntoRegister(in, 0x11113344ull, 0x5A));
    EXPECT_EQ(0x33u, StoredValue(in, 0x11113344ull));
    const uint8_t movl32[] = {0x8B, 0x01};
    ASSERT_TRUE(DecodeMemoryInstruction(movl32, &in));
    EXPECT_EQ(0xA401ull, LoadIntoRegister(in, 0xFFFFFFFFFFFFFFFFull, 0xA401));
}

TEST(WindowDecode, WindowsFollowTheRemapRegisters) {
    using keltra::sim::Chip;
    using keltra::sim::ChipKind;
    Chip c(ChipKind::Pci7440, 0x0B04, 0x1E6B, keltra::sim::kEeprom93CS56,
           keltra::sim::HeapAllocator(), 0xFFF00000);
    c.PowerOnReset();
    WindowMap m;
    ASSERT_TRUE(MapOfWindow(c, 2, &m));
    EXPECT_TRUE(ShowsHomeRam(m, *c.BarRegion(2)));
    EXPECT_FALSE(m.flashCycles) << "32-bit bus at reset";
    c.WriteRegister(0x04, 0xFFF00001);
    c.WriteRegister(0x18, c.ReadRegister(0x18) & ~3u);
    ASSERT_TRUE(MapOfWindow(c, 2, &m));
    EXPECT_FALSE(ShowsHomeRam(m, *c.BarRegion(2)));
    EXPECT_EQ(0xFFF01234u, m.Local(0x1234));
    EXPECT_FALSE(m.flashCycles) << "the TVB-860 also needs the byte lane";
    c.WriteRegister(0x0C, c.ReadRegister(0x0C) | 0x10);
    ASSERT_TRUE(MapOfWindow(c, 2, &m));
    EXPECT_TRUE(m.flashCycles);
    c.WriteRegister(0x04, 0x00000000);
    ASSERT_TRUE(MapOfWindow(c, 2, &m));
    EXPECT_FALSE(m.enabled);

    Chip iop(ChipKind::Iop730, 0x0730, 0x1E6B, keltra::sim::kEeprom93CS66);
    iop.PowerOnReset();
    ASSERT_TRUE(MapOfWindow(iop, 0, &m));
    EXPECT_TRUE(m.enabled) << "A4h's enable bit is not decoded";
    EXPECT_TRUE(ShowsHomeRam(m, *iop.BarRegion(0)));
    ASSERT_TRUE(MapOfWindow(iop, 1, &m));
    EXPECT_FALSE(ShowsHomeRam(m, *iop.BarRegion(1))) << "FLASH is never plain";
    EXPECT_FALSE(MapOfWindow(iop, 3, &m));
}

} // namespace
