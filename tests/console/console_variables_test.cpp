// Console variables by mode and chip, the window table, expressions and guarded memory.
#include <gtest/gtest.h>

#include "ConsoleVariables.h"
#include "FakeBoard.h"

using namespace keltra::console;
using namespace keltra::console::test;

namespace {

// Tests ConsoleVariables with a fake board that supplies mode, chip and registers, and a fake
// memory that counts each load and store. SetUp does the first Refresh, which turns the board's
// values into variables and windows. A test then edits the board and calls Refresh, or marks the
// variables stale, to bring the change in. The memory counters show whether a refused access got
// as far as the memory.
struct VarsFixture : ::testing::Test {
    // vars is built from board and memory, and members are constructed in declaration order, so it
    // has to stay below them.
    FakeBoard board;
    FakeMemory memory;
    ConsoleVariables vars{board, memory};
    void SetUp() override {
        // Each region is larger than its window: only the window table stops an access.
        memory.Add(0x10000000, 0x20000);
        memory.Add(0x20000000, 0x2000);
        memory.Add(0x30000000, 0x4000);
        ASSERT_TRUE(vars.Refresh());
    }
};

// An expression is one term or two joined by a single plus; a term is a bare hex number or a
// variable name in either case. Sums wrap at 32 bits: ffffffff+2 is 100000001h, which leaves 1.
TEST_F(VarsFixture, ExpressionsEvaluate) {
    struct Case {
        const char* text;
        bool ok;
        uint32_t value;
    } cases[] = {
        {"s0+100", true, 0x10000100},
        {"S0", true, 0x10000000},
        {"HBUF", true, 0x30000000},
        {"1000", true, 0x1000},
        {"ffffffff+2", true, 1},
        {"10+s1", true, 0x20000010},
        {"1g", false, 0},
        {"", false, 0},
        {"s0+", false, 0},
        {"+1", false, 0},
        {"1+2+3", false, 0},
        {"-1", false, 0},
        {"(1)", false, 0},
        {"s4", false, 0},
    };
    for (const Case& c : cases) {
        // No case expects 0xDEAD, so a call that reports success without storing a result is
        // caught.
        uint32_t v = 0xDEAD;
        EXPECT_EQ(vars.EvaluateExpression(c.text, &v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST_F(VarsFixture, SerialModeKnowsNoVariables) {
    // No Refresh follows: the values loaded by SetUp are still there, and the names are refused
    // because of the mode at the time of the call.
    board.mode = MODE_SERIAL;
    uint32_t v = 0;
    EXPECT_FALSE(vars.EvaluateExpression("s0", &v));
    EXPECT_FALSE(vars.EvaluateExpression("s0+10", &v));
    EXPECT_TRUE(vars.EvaluateExpression("1000", &v));
    EXPECT_EQ(v, 0x1000u);
}

TEST_F(VarsFixture, VariablesByChip) {
    VariableValues v = vars.Values();
    EXPECT_EQ(v.s[0], 0x10000000u);
    EXPECT_EQ(v.s[1], 0x20000000u);
    EXPECT_EQ(v.vek, kNotMapped);
    EXPECT_EQ(v.hbufSize, 0x2000u);
    EXPECT_EQ(vars.CurrentAddress(), 0x30000000u); // the HBuf address

    board.chip = CHIP_IOP730;
    // On this chip bars[0] feeds both vek and s0, while s2 takes bars[2], which still holds
    // 0x10000000.
    board.bars[0] = 0x40000000;
    board.bars[1] = 0x50000000;
    ASSERT_TRUE(vars.Refresh());
    v = vars.Values();
    EXPECT_EQ(v.vek, 0x40000000u);
    EXPECT_EQ(v.s[0], 0x40000000u);
    EXPECT_EQ(v.vekIo, kNotMapped);
    EXPECT_EQ(v.s[1], 0x50000000u);
    EXPECT_EQ(v.s[2], 0x10000000u);

    // An unknown chip keeps the variables; a failing call changes nothing.
    board.chip = CHIP_UNKNOWN;
    board.bars[0] = 0x12345678;
    ASSERT_TRUE(vars.Refresh());
    EXPECT_EQ(vars.Values().vek, 0x40000000u);
    // A known chip again, so that the refusal comes from barsStatus alone.
    board.chip = CHIP_7440;
    board.barsStatus = 0x201;
    EXPECT_FALSE(vars.Refresh());
    EXPECT_EQ(vars.Values().vek, 0x40000000u);

    // Other modes: Vek becomes current, HBuf not mapped.
    board.mode = MODE_NONE;
    // barsStatus is not cleared before this call: Refresh has to succeed in MODE_NONE all the
    // same.
    ASSERT_TRUE(vars.Refresh());
    EXPECT_EQ(vars.Values().hbufVirtual, kNotMapped);
    EXPECT_EQ(vars.Values().hbufSize, 0u);
    EXPECT_EQ(vars.CurrentAddress(), 0x40000000u);
}

TEST_F(VarsFixture, WindowsComeFromTheRangeRegisters) {
    std::vector<MappedWindow> w = vars.Windows();
    ASSERT_EQ(w.size(), 3u);
    EXPECT_STREQ(w[0].name, "s0");
    // The size is the two's complement of the range mask: FFFF0000h inverted is FFFFh, plus one is
    // 10000h.
    EXPECT_EQ(w[0].size, 0x10000u); // FFFF0000h
    EXPECT_EQ(w[1].size, 0x1000u);  // FFFFF000h at F0h
    EXPECT_STREQ(w[2].name, "HBuf");
    EXPECT_EQ(w[2].size, 0x2000u);

    board.chip = CHIP_IOP730;
    board.bars[0] = 0x10000000;
    board.bars[1] = 0x20000000;
    // An unmapped base adds no window, which keeps the count at three.
    board.bars[2] = kNotMapped;
    board.registers[0xA0] = 0xFFF00000; // 1 MB
    ASSERT_TRUE(vars.Refresh());
    w = vars.Windows();
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0].size, 0x100000u);
    EXPECT_EQ(w[1].size, 0x1000u);
}

TEST_F(VarsFixture, AccessesStayInsideTheWindows) {
    uint32_t v = 0;
    // The last byte of s0: 0x10000000 + 0x10000 - 1. A successful write also moves the current
    // address there.
    EXPECT_EQ(vars.WriteMemory(0x1000FFFF, 0x5A, 1), MemoryResult::Ok);
    EXPECT_EQ(vars.CurrentAddress(), 0x1000FFFFu);
    EXPECT_EQ(vars.ReadMemory(0x1000FFFF, &v, 1), MemoryResult::Ok);
    EXPECT_EQ(v, 0x5Au);
    const int loads = memory.loads, stores = memory.stores;
    // One byte past the window, a word across its end, and nothing mapped at all.
    EXPECT_EQ(vars.ReadMemory(0x10010000, &v, 1), MemoryResult::InvalidAddress);
    // The first byte is inside but the second would be at 0x10010000; the whole access has to fit.
    EXPECT_EQ(vars.ReadMemory(0x1000FFFF, &v, 2), MemoryResult::InvalidAddress);
    EXPECT_EQ(vars.WriteMemory(0x10010000, 1, 1), MemoryResult::InvalidAddress);
    EXPECT_EQ(vars.ReadMemory(0x00001000, &v, 4), MemoryResult::InvalidAddress);
    EXPECT_EQ(memory.loads, loads);
    EXPECT_EQ(memory.stores, stores);
    EXPECT_EQ(vars.CurrentAddress(), 0x1000FFFFu); // a refused write leaves it
    EXPECT_EQ(memory.At(0x10010000, 1)[0], 0);
}

TEST_F(VarsFixture, OneMachineAccessOfTheWidth) {
    memory.widths.clear();
    uint32_t v = 0;
    ASSERT_EQ(vars.WriteMemory(0x10000010, 0x11223344, 4), MemoryResult::Ok);
    ASSERT_EQ(vars.ReadMemory(0x10000012, &v, 2), MemoryResult::Ok);
    // Bytes lie in memory as 44 33 22 11, so the two at offset 2 read as 0x1122.
    EXPECT_EQ(v, 0x1122u);
    EXPECT_EQ(memory.widths, (std::vector<int>{4, 2}));
}

TEST_F(VarsFixture, AFaultInsideAWindowIsAnInvalidAddress) {
    memory.faulting.insert(0x10000020);
    uint32_t v = 7;
    EXPECT_EQ(vars.ReadMemory(0x10000020, &v, 4), MemoryResult::InvalidAddress);
    // A failed read leaves the caller's word alone.
    EXPECT_EQ(v, 7u);
    EXPECT_EQ(vars.WriteMemory(0x10000020, 1, 4), MemoryResult::InvalidAddress);
}

TEST_F(VarsFixture, ModeNoneRefusesEveryAddress) {
    board.mode = MODE_NONE;
    ASSERT_TRUE(vars.Refresh());
    uint32_t v = 0;
    EXPECT_EQ(vars.ReadMemory(0x10000000, &v, 1), MemoryResult::InvalidAddress);
    EXPECT_EQ(vars.WriteMemory(0x10000000, 1, 1), MemoryResult::InvalidAddress);
    EXPECT_EQ(memory.loads + memory.stores, 0);
}

TEST_F(VarsFixture, StaleVariablesRefreshOnceBeforeTheNextAccess) {
    const int calls = board.refreshCalls;
    board.bars[2] = 0x20000000; // the board came back with s0 elsewhere
    vars.MarkStale();
    // Set after MarkStale on purpose: the pending refresh replaces 0x1234 with the HBuf address.
    vars.SetCurrentAddress(0x1234);
    uint32_t v = 0;
    // This address was already in s1's window, so the refresh shows in the call count and in s[0],
    // not in this result.
    EXPECT_EQ(vars.ReadMemory(0x20000000, &v, 1), MemoryResult::Ok);
    EXPECT_EQ(vars.ReadMemory(0x20000001, &v, 1), MemoryResult::Ok);
    EXPECT_EQ(board.refreshCalls, calls + 1);
    EXPECT_EQ(vars.Values().s[0], 0x20000000u);
    EXPECT_EQ(vars.CurrentAddress(), 0x30000000u); // HBuf after the refresh
    EXPECT_FALSE(vars.IsStale());
}

TEST_F(VarsFixture, SerialModeUsesTheMonitor) {
    board.mode = MODE_SERIAL;
    // 0x1000 lies in no window; serial mode does not consult the table or touch mapped memory.
    EXPECT_EQ(vars.WriteMemory(0x1000, 0xBEEF, 2), MemoryResult::Ok);
    uint32_t v = 0;
    EXPECT_EQ(vars.ReadMemory(0x1000, &v, 2), MemoryResult::Ok);
    EXPECT_EQ(v, 0xBEEFu);
    EXPECT_EQ(memory.loads + memory.stores, 0);
}

} // namespace
