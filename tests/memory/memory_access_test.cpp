// The Memory Display's accesses on the console's variables and window table, on the console
// tests' fake board: the spaces it offers, faults inside a window, writes that read first,
// the monitor's answers over the serial link, nothing in mode none.
#include "MemoryItemAccess.h"

#include <gtest/gtest.h>

#include "FakeBoard.h"

using namespace memblock;
using keltra::console::ConsoleVariables;
using keltra::console::kNotMapped;
using keltra::console::test::FakeBoard;
using keltra::console::test::FakeMemory;

namespace {

class SerialBoard : public FakeBoard {
public:
    std::set<uint32_t> refused; // monitor writes answered with a failure
    bool MemoryWrite(uint32_t address, uint32_t value, int width) override {
        if (refused.count(address)) return false;
        return FakeBoard::MemoryWrite(address, value, width);
    }
};

struct Rig {
    SerialBoard board;
    FakeMemory memory;
    ConsoleVariables vars{board, memory};
    CConsoleItemAccess access{vars, board};
    Rig() {
        memory.Add(0x10000000, 0x10000);
        memory.Add(0x20000000, 0x1000);
        memory.Add(0x30000000, 0x2000);
        vars.Refresh();
    }
};

TEST(MemoryAccess, SpacesAreTheMappedVariablesWithTheirWindows) {
    Rig rig;
    MemorySpace s[kSpaceCount];
    MemorySpaces(rig.vars, s);
    EXPECT_EQ(s[0].base, 0x10000000u);
    EXPECT_EQ(s[0].size, 0x10000u);
    EXPECT_EQ(s[1].base, 0x20000000u);
    EXPECT_EQ(s[1].size, 0x1000u);
    EXPECT_EQ(s[2].base, kNotMapped);
    EXPECT_EQ(s[3].base, kNotMapped);
    EXPECT_EQ(s[4].base, 0x30000000u);
    EXPECT_EQ(s[4].size, 0x2000u);
}

TEST(MemoryAccess, AFaultInARowStopsTheDisplayAndTheBlockIsNotWritten) {
    Rig rig;
    for (uint32_t i = 0; i < 0x200; i += 4)
        rig.access.Write(0x10000000 + i, 32, 0x01010101u * (i / 4));
    rig.memory.faulting.insert(0x10000070); // row 7
    DumpResult r = DisplayBlock(rig.access, 0x10000000, 32, false, 0xFFFFFFFFu);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.message, "Invalid address: 0x10000070");
    EXPECT_EQ(r.lines.size(), 8u);
    EXPECT_FALSE(r.blockValid);
    const int stores = rig.memory.stores;
    EXPECT_FALSE(WriteBlock(rig.access, r, 32));
    EXPECT_EQ(rig.memory.stores, stores);

    // A write reads its item first: a fault there stores nothing.
    rig.memory.loads = 0;
    EXPECT_FALSE(rig.access.Write(0x10000070, 32, 5));
    EXPECT_EQ(rig.memory.loads, 1);
    EXPECT_EQ(rig.memory.stores, stores);
    // Outside every window: refused before any access.
    uint32_t v = 0;
    EXPECT_FALSE(rig.access.Read(0x10010000, 8, v));
    EXPECT_FALSE(rig.access.Write(0x1000FFFE, 32, 0));
    EXPECT_EQ(rig.memory.loads, 1);
}

TEST(MemoryAccess, SerialWritesReportTheMonitorsAnswer) {
    Rig rig;
    rig.board.mode = MODE_SERIAL;
    rig.vars.Refresh();
    ASSERT_TRUE(rig.access.Write(0x2000, 16, 0xBEEF));
    uint32_t v = 0;
    ASSERT_TRUE(rig.access.Read(0x2000, 8, v));
    EXPECT_EQ(v, 0xEFu);
    DumpResult r = DisplayBlock(rig.access, 0x2000, 8, true, SerialLimit(0x0B03));
    ASSERT_TRUE(r.blockValid);
    EXPECT_EQ(r.lines[0].substr(0, 17), "00002000:  ef be ");
    rig.board.refused.insert(0x2010);
    EXPECT_FALSE(WriteBlock(rig.access, r, 32));
    EXPECT_EQ(rig.memory.loads + rig.memory.stores, 0); // never the program's own memory
}

TEST(MemoryAccess, ModeNoneDoesNoAccess) {
    Rig rig;
    rig.board.mode = MODE_NONE;
    uint32_t v = 0;
    EXPECT_FALSE(rig.access.Read(0x10000000, 8, v));
    EXPECT_FALSE(rig.access.Write(0x10000000, 8, 1));
    EXPECT_EQ(rig.memory.loads + rig.memory.stores, 0);
}

} // namespace
