// Chip and configuration-space access through the I/O-control interface, against the
// simulated 7470: every refusal leaves the chip and the local bus untouched.
#include "fixture.h"

#include <algorithm>
#include <atomic>
#include <thread>

using namespace board;
using sim7470::Chip;
using sim7470::Event;
using sim7470::Variant;

namespace {

// Holds one started board and an open file on it. Results come on two levels: Call returns the
// status of the request itself, while the driver's verdict on the chip access lies in the
// parameter block. A refused register access is therefore still STATUS_SUCCESS from Call.
class ChipTest : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        fdo = AddBoard(b);
        ASSERT_NE(fdo, nullptr);
        f = OpenDevice();
        ASSERT_NE(f, nullptr);
    }
    // Bytes 4 and up of the block carry the register offset, 12 the value and 0 the driver's
    // status. The status goes out through a pointer so that callers who need only the value can
    // leave it out.
    uint32_t RegRead(uint32_t offset, uint32_t* status = nullptr) {
        Params p;
        p.Set(4, offset);
        EXPECT_EQ(Call(f, IOCTL_REGISTER_READ, p), STATUS_SUCCESS);
        if (status) *status = p.Get(0);
        return p.Get(12);
    }
    // Returns the driver's status, not a value, so a refusal can be compared directly.
    uint32_t RegWrite(uint32_t offset, uint32_t value) {
        Params p;
        p.Set(4, offset).Set(12, value);
        EXPECT_EQ(Call(f, IOCTL_REGISTER_WRITE, p), STATUS_SUCCESS);
        return p.Get(0);
    }
    // Counts the register writes in the chip's log. Equal counts before and after a request show
    // that the refusal wrote nothing.
    size_t RegisterWrites() const {
        size_t n = 0;
        for (auto& e : b.chip.events)
            n += e.kind == Event::RegisterWrite;
        return n;
    }

    Board b;
    PDEVICE_OBJECT fdo = nullptr;
    kl::File* f = nullptr;
};

TEST_F(ChipTest, StartRecordsTheBarsAndTheIds) {
    PDEVICE_EXTENSION x = Ext(fdo);
    EXPECT_EQ(x->State, DeviceStarted);
    EXPECT_EQ(x->Locator.VendorId, 0x1E6Bu);
    EXPECT_EQ(x->Locator.DeviceId, 0x7470u);
    // Only memory BARs get a mapping. I/O BARs 1 and 5 have a size but none, and BAR4 has neither.
    struct {
        unsigned bar;
        uint32_t size;
        bool io, mapped;
    } cases[] = {{0, kBar0Size, false, true},   {1, kIoBarSize, true, false},
                 {2, kSpace0Size, false, true}, {3, kSpace1Size, false, true},
                 {4, 0, false, false},          {5, 0x100, true, false},
                 {6, kRomSize, false, true}};
    for (auto& c : cases) {
        Params p;
        p.Set(4, c.bar);
        EXPECT_EQ(Call(f, IOCTL_BAR_SIZE_GET, p), STATUS_SUCCESS);
        EXPECT_EQ(p.Get(8), c.size) << c.bar;
        EXPECT_EQ(x->Bar[c.bar].IsIoSpace, c.io) << c.bar;
        EXPECT_EQ(BarMapped(&x->Bar[c.bar]), c.mapped) << c.bar;
    }
    // 7 is the first index past the table; the two large values would be negative as signed
    // numbers. The size field is filled beforehand, so the 0 read back must have been written by
    // the driver.
    for (uint32_t index : {7u, 0x80000000u, 0xFFFFFFFFu}) {
        Params p;
        p.Set(4, index).Set(8, 0x12345678);
        EXPECT_EQ(Call(f, IOCTL_BAR_SIZE_GET, p), STATUS_SUCCESS);
        EXPECT_EQ(p.Get(8), 0u) << index;
    }
    Params p;
    EXPECT_EQ(Call(f, IOCTL_DEVICE_LOCATOR_GET, p), STATUS_SUCCESS);
    DEVICE_LOCATOR loc;
    // The locator starts at byte 12 of the parameter block, so it is copied out rather than read
    // through a cast pointer.
    std::memcpy(&loc, &p.b[12], sizeof loc);
    EXPECT_EQ(loc.DeviceId, 0x7470u);
    EXPECT_EQ(loc.VendorId, 0x1E6Bu);
    EXPECT_STREQ(loc.Name, "Pci7470-0");
}

TEST_F(ChipTest, RegisterReadAndWriteCheckTheOffset) {
    b.chip.SetRegister(0x28, 0xCAFEF00D);
    // The registers end at 0x50, which makes 0x54 the first offset refused; 0x02 is refused for
    // its alignment. 0x10028 is cut to 16 bits and therefore reads register 0x28.
    struct {
        uint32_t offset;
        uint32_t status;
    } cases[] = {{0x28, StatusSuccess},         {0x50, StatusSuccess},
                 {0x00, StatusSuccess},         {0x54, StatusInvalidRegister},
                 {0x02, StatusInvalidRegister}, {0xFFFC, StatusInvalidRegister},
                 {0x10028, StatusSuccess}}; // u16 field
    for (auto& c : cases) {
        uint32_t status = 0;
        uint32_t v = RegRead(c.offset, &status);
        EXPECT_EQ(status, c.status) << std::hex << c.offset;
        if (c.status != StatusSuccess) {
            // A refused read hands back all ones in place of a register value.
            EXPECT_EQ(v, 0xFFFFFFFFu);
        } else if ((c.offset & 0xFFFF) == 0x28) {
            EXPECT_EQ(v, 0xCAFEF00Du);
        }
    }
    size_t before = RegisterWrites();
    EXPECT_EQ(RegWrite(0x54, 1), (uint32_t)StatusInvalidRegister);
    EXPECT_EQ(RegWrite(0x29, 1), (uint32_t)StatusInvalidRegister);
    EXPECT_EQ(RegisterWrites(), before);
    EXPECT_EQ(RegWrite(0x2C, 0x11223344), (uint32_t)StatusSuccess);
    EXPECT_EQ(b.chip.Register(0x2C), 0x11223344u);
}

TEST_F(ChipTest, RegisterBlockCopiesExactlyTheCount) {
    // Each register repeats its own number in all four bytes, 0x01010101 at offset 0 and
    // 0x02020202 at 4, so a byte taken from the wrong register shows.
    for (uint32_t o = 0; o < 0x54; o += 4)
        b.chip.SetRegister(o, 0x01010101u * (o / 4 + 1));
    // The limit is 0x54: 0x40 + 20 ends exactly there, while 0x44 + 17 ends at 0x55 and is
    // refused. A count of 5 ends inside a register and must still copy just 5 bytes. An empty read
    // is allowed at 0x54 but not beyond it.
    struct {
        uint32_t offset, count, status;
    } cases[] = {{0x40, 20, StatusSuccess},   {0x44, 17, StatusInvalidRegister},
                 {0x00, 0x54, StatusSuccess}, {0x00, 5, StatusSuccess},
                 {0x10, 0, StatusSuccess},    {0x02, 4, StatusInvalidRegister},
                 {0x54, 0, StatusSuccess},    {0x58, 0, StatusInvalidRegister}};
    for (auto& c : cases) {
        Params p(c.count);
        p.Set(4, c.offset).Set(8, c.count);
        ULONG n = 0;
        EXPECT_EQ(Call(f, IOCTL_REGISTER_READ_BLOCK, p, &n), STATUS_SUCCESS);
        EXPECT_EQ(p.Get(0), c.status) << std::hex << c.offset << " " << c.count;
        if (c.status != StatusSuccess) {
            // After a refusal only the parameter block is returned, without a data area.
            EXPECT_EQ(n, IOCTL_PARAM_SIZE);
            continue;
        }
        EXPECT_EQ(n, IOCTL_PARAM_SIZE + c.count);
        for (uint32_t i = 0; i < c.count; i++)
            EXPECT_EQ(p.Data()[i], (uint8_t)b.chip.RegisterRead(c.offset + i, 1)) << i;
    }
    // A count that wraps when rounded up is refused by the accessor itself.
    uint8_t small[4];
    // 0xFFFFFFFD + 3 wraps to 0 in 32 bits, so a check made on the rounded count would take it for
    // an empty read.
    EXPECT_EQ(ChipRegisterReadBlock(Ext(fdo), 0, 0xFFFFFFFD, small), (ULONG)StatusInvalidRegister);
    // A data area shorter than the count is refused before anything is read.
    Params p(19);
    p.Set(8, 20);
    // Starts at a nonzero value so that the 0 expected below must have been set by the request.
    ULONG n = 5;
    EXPECT_EQ(Call(f, IOCTL_REGISTER_READ_BLOCK, p, &n), STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(n, 0u);
}

// One local space request and its expected status. A size of 0, 1 or 2 means accesses of one, two
// or four bytes. With remap 0 the address is an offset into the space; otherwise it is a local bus
// address that the window is moved to.
struct SpaceCase {
    uint32_t space, address;
    uint8_t remap;
    uint32_t count, size, status;
};

// The bounds check has to cope with wrapping: 0xFFFFFFF0 + 0x20 is 0x10 in 32 bits, which would
// look like the start of the space. Address and count must both be multiples of the access width,
// and a count of 0 is refused.
TEST_F(ChipTest, LocalSpaceReadChecksSpaceSizeAlignmentAndBounds) {
    const SpaceCase cases[] = {
        {0, 0x0000, 0, 16, 2, StatusSuccess},
        {0, 0xFFF0, 0, 16, 2, StatusSuccess}, // ends at the end of the space
        {0, 0xFFF0, 0, 17, 0, StatusInvalidSize},
        {0, 0x0001, 0, 2, 1, StatusInvalidAddress},
        {0, 0x0000, 0, 3, 1, StatusInvalidSize},
        {0, 0x0002, 0, 4, 2, StatusInvalidAddress},
        {0, 0x0000, 0, 6, 2, StatusInvalidSize},
        {0, 0x0000, 0, 0, 0, StatusInvalidSize},
        {0, 0x0000, 0, 4, 3, StatusInvalidAccessType},
        {4, 0x0000, 0, 4, 0, StatusInvalidSpace},
        {9, 0x0000, 0, 4, 0, StatusInvalidSpace},
        {2, 0x0000, 0, 4, 0, StatusInvalidAddress}, // BAR4 has no resource
        {3, 0x0000, 0, 4, 0, StatusInvalidAddress}, // an I/O space has no mapping
        {1, 0x0FF0, 0, 16, 2, StatusSuccess},
        {1, 0x1000, 0, 4, 2, StatusInvalidSize},
        {0, 0xFFFFFFF0, 0, 0x20, 0, StatusInvalidSize}, // address + count wraps
        {0, 0xFFFFFFF0, 1, 0x20, 0, StatusInvalidSize},
        {10, 0x0000, 0, 16, 2, StatusSuccess},
        {10, 0xFFFC, 0, 8, 2, StatusInvalidSize},
    };
    for (uint32_t a = 0; a < 0x20000; a += 0x100)
        b.chip.SetLocalByte(a + 7, (uint8_t)(a >> 8));
    for (auto& c : cases) {
        // Cleared for each case, so an empty log afterwards speaks for this request alone.
        b.chip.localLog.clear();
        size_t writes = RegisterWrites();
        Params p(c.count);
        p.Set(4, c.space).Set(8, c.address).Set(20, c.count).Set(24, c.size);
        p.b[12] = c.remap;
        ULONG n = 0;
        EXPECT_EQ(Call(f, IOCTL_LOCAL_SPACE_READ, p, &n), STATUS_SUCCESS);
        EXPECT_EQ(p.Get(0), c.status) << c.space << " " << std::hex << c.address << " " << c.count;
        if (c.status != StatusSuccess) {
            EXPECT_TRUE(b.chip.localLog.empty());
            EXPECT_EQ(RegisterWrites(), writes);
            EXPECT_EQ(n, IOCTL_PARAM_SIZE);
            continue;
        }
        EXPECT_EQ(n, IOCTL_PARAM_SIZE + c.count);
        for (uint32_t i = 0; i < c.count; i++) {
            // The chip model translates the offset itself, so the expected byte follows the remap
            // register in force after the request.
            uint32_t local = b.chip.LocalAddress(c.space, c.address + i);
            EXPECT_EQ(p.Data()[i], b.chip.LocalByte(local)) << i;
        }
    }
}

TEST_F(ChipTest, RemappedAccessMovesTheWindowAtBoundariesAndRestoresIt) {
    // Space 1: a 4 KB window, remap 00100001h.
    for (uint32_t i = 0; i < 16; i++)
        b.chip.SetLocalByte(0x00200FF8 + i, (uint8_t)(0xA0 + i));
    b.chip.events.clear();
    Params p(16);
    // The 16 bytes run from 0x00200FF8 to 0x00201007 and cross a 4 KB boundary, so 8 bytes come
    // from each of two window positions.
    p.Set(4, 1).Set(8, 0x00200FF8).Set(20, 16).Set(24, 1);
    p.b[12] = 1;
    EXPECT_EQ(Call(f, IOCTL_LOCAL_SPACE_READ, p), STATUS_SUCCESS);
    EXPECT_EQ(p.Get(0), (uint32_t)StatusSuccess);
    for (uint32_t i = 0; i < 16; i++)
        EXPECT_EQ(p.Data()[i], 0xA0 + i);
    std::vector<uint32_t> remaps;
    for (auto& e : b.chip.events)
        if (e.kind == Event::RegisterWrite && e.offset == 0x18) remaps.push_back(e.value);
    // Two moves and then the old value. Bit 0 stays set in all three writes, as it was in the
    // original remap value.
    EXPECT_EQ(remaps, (std::vector<uint32_t>{0x00200001, 0x00201001, 0x00100001}));
    EXPECT_EQ(b.chip.Register(0x18), 0x00100001u);
}

TEST_F(ChipTest, RangeRegisterRewrittenByTheCallerNeverReachesPastTheMapping) {
    // A range of 0 claims a 256 MB window behind the 4 KB BAR of space 1.
    ASSERT_EQ(RegWrite(0x04, 0x00000000), (uint32_t)StatusSuccess);
    // 0x0FFC + 8 is 0x1004 and passes the 4 KB mapping. The remapped cases would fit the claimed
    // 256 MB window, yet their offsets in it lie beyond the mapped 0x1000 bytes, so they are
    // refused too.
    const SpaceCase cases[] = {
        {1, 0x2000, 0, 4, 2, StatusInvalidSize}, {1, 0x0FFC, 0, 8, 2, StatusInvalidSize},
        {1, 0x1000, 1, 4, 2, StatusInvalidSize}, {1, 0x0000, 1, 0x2000, 2, StatusInvalidSize},
        {1, 0x0FF0, 0, 16, 2, StatusSuccess},
    };
    for (auto& c : cases) {
        b.chip.localLog.clear();
        Params p(c.count);
        p.Set(4, c.space).Set(8, c.address).Set(20, c.count).Set(24, c.size);
        p.b[12] = c.remap;
        EXPECT_EQ(Call(f, IOCTL_LOCAL_SPACE_READ, p), STATUS_SUCCESS);
        EXPECT_EQ(p.Get(0), c.status) << std::hex << c.address << " " << c.count;
        if (c.status != StatusSuccess) {
            EXPECT_TRUE(b.chip.localLog.empty());
        }
    }
    // A 16-byte window: a remapped 64-byte read moves it four times, always inside the BAR.
    ASSERT_EQ(RegWrite(0x04, 0xFFFFFFF0), (uint32_t)StatusSuccess);
    b.chip.localLog.clear();
    Params p(64);
    p.Set(4, 1).Set(8, 0x300).Set(20, 64).Set(24, 2);
    p.b[12] = 1;
    EXPECT_EQ(Call(f, IOCTL_LOCAL_SPACE_READ, p), STATUS_SUCCESS);
    EXPECT_EQ(p.Get(0), (uint32_t)StatusSuccess);
    // 64 bytes in four-byte accesses make 16 entries, four for each 16-byte window position. Entry
    // 4 is thus the first after the second move, at 0x310.
    ASSERT_EQ(b.chip.localLog.size(), 16u);
    EXPECT_EQ(b.chip.localLog[4].address, 0x310u);
}

TEST_F(ChipTest, LocalSpaceWriteReachesTheLocalBus) {
    Params p(8);
    p.Set(4, 0).Set(8, 0x100).Set(20, 8).Set(24, 0);
    for (int i = 0; i < 8; i++)
        p.Data()[i] = (uint8_t)(0x30 + i);
    ULONG n = 0;
    EXPECT_EQ(Call(f, IOCTL_LOCAL_SPACE_WRITE, p, &n), STATUS_SUCCESS);
    EXPECT_EQ(p.Get(0), (uint32_t)StatusSuccess);
    // A write returns only the parameter block, though its input carried 8 data bytes behind it.
    EXPECT_EQ(n, IOCTL_PARAM_SIZE);
    for (uint32_t i = 0; i < 8; i++)
        EXPECT_EQ(b.chip.LocalByte(0x100 + i), 0x30 + i);
    // Input shorter than its count: refused, nothing written.
    b.chip.localLog.clear();
    // The block announces 8 bytes but only 4 follow it.
    Params q(4);
    q.Set(4, 0).Set(8, 0x200).Set(20, 8).Set(24, 0);
    EXPECT_EQ(Call(f, IOCTL_LOCAL_SPACE_WRITE, q, &n), STATUS_BUFFER_TOO_SMALL);
    EXPECT_TRUE(b.chip.localLog.empty());
}

// A port request must lie wholly inside one of the device's own port ranges. kIoBar + 0xFE with
// four bytes would end at 0x102, past the 0x100 ports, and the CF8h pair is refused although board
// 0 registers it with the layer.
TEST_F(ChipTest, PortsOnlyInsideTheDevicesOwnRanges) {
    b.chip.SetRegister(0x28, 0x87654321);
    struct {
        uint32_t port, size, status, value;
    } cases[] = {
        {kIoBar + 0x28, 2, StatusSuccess, 0x87654321},
        {kIoBar + 0x2A, 1, StatusSuccess, 0x8765},
        {kIoBar + 0x2B, 0, StatusSuccess, 0x87},
        {kIoBar + 0xFE, 2, StatusInvalidAddress, 0}, // runs past the range
        {kIoBar + 0x100, 0, StatusInvalidAddress, 0},
        {kIoBar - 1, 0, StatusInvalidAddress, 0},
        {0x80, 0, StatusInvalidAddress, 0},
        {0xCF8, 2, StatusInvalidAddress, 0},
        {0x64, 0, StatusInvalidAddress, 0},
        {kIoBar, 3, StatusInvalidSize, 0},
    };
    // The value's place in the block depends on the access size: a byte at 28, a word at 30, four
    // bytes at 32.
    static const unsigned at[3] = {28, 30, 32};
    for (auto& c : cases) {
        Params p;
        p.Set(8, c.port).Set(24, c.size);
        EXPECT_EQ(Call(f, IOCTL_IO_PORT_READ, p), STATUS_SUCCESS);
        EXPECT_EQ(p.Get(0), c.status) << std::hex << c.port;
        if (c.status == StatusSuccess) {
            uint32_t v = 0;
            // Copies 1, 2 or 4 bytes into a zeroed word, so the upper bytes compare as zero. The
            // register holds 0x87654321, low byte first, so the word at 0x2A is 0x8765 and the
            // byte at 0x2B is 0x87.
            std::memcpy(&v, &p.b[at[c.size]], 1u << c.size);
            EXPECT_EQ(v, c.value) << std::hex << c.port;
        }
    }
    // The same cases as writes. The accepted ones store zeros, because the byte and word fields of
    // a new block are zero as well.
    for (auto& c : cases) {
        Params w;
        w.Set(8, c.port).Set(24, c.size).Set(32, 0);
        EXPECT_EQ(Call(f, IOCTL_IO_PORT_WRITE, w), STATUS_SUCCESS);
        EXPECT_EQ(w.Get(0), c.status) << std::hex << c.port;
    }
    EXPECT_TRUE(kl::StrayPorts().empty());
    Params w;
    w.Set(8, kIoBar + 0x2C).Set(24, 1);
    // Byte 30 is the low half of the word, so the register receives 0x1234.
    w.b[30] = 0x34;
    w.b[31] = 0x12;
    EXPECT_EQ(Call(f, IOCTL_IO_PORT_WRITE, w), STATUS_SUCCESS);
    EXPECT_EQ(b.chip.Register(0x2C) & 0xFFFF, 0x1234u);
}

TEST_F(ChipTest, RequestsBeforeStartOrInD3AreRefused) {
    Board idle(1);
    // The device is added but not started, so its file opens while no BAR is mapped yet.
    PDEVICE_OBJECT other = AddBoard(idle, false);
    ASSERT_NE(other, nullptr);
    kl::File* g = OpenDevice(L"\\DosDevices\\Pci7470-1");
    // Sends a register read, a chip type query and a reset, and checks that none of them reaches
    // the chip. The reset has no status field to check, so the empty event log is the evidence
    // there.
    auto check = [&](kl::File* h, Board& board, uint32_t refusal) {
        board.chip.events.clear();
        Params p;
        p.Set(4, 0x50).Set(12, 0x1234);
        EXPECT_EQ(Call(h, IOCTL_REGISTER_READ, p), STATUS_SUCCESS);
        EXPECT_EQ(p.Get(0), refusal);
        EXPECT_EQ(p.Get(12), 0xFFFFFFFFu);
        Params t;
        t.Set(8, 0xAABBCCDD).Set(16, 0x55);
        EXPECT_EQ(Call(h, IOCTL_CHIP_TYPE_GET, t), STATUS_SUCCESS);
        EXPECT_EQ(t.Get(36), refusal);
        // On refusal the caller's own values must come back unchanged, not a made-up type or
        // revision.
        EXPECT_EQ(t.Get(8), 0xAABBCCDDu);
        EXPECT_EQ(t.Get(16), 0x55u);
        Params r;
        ULONG n = 0;
        EXPECT_EQ(Call(h, IOCTL_BOARD_RESET, r, &n), STATUS_SUCCESS);
        EXPECT_EQ(n, IOCTL_PARAM_SIZE);
        EXPECT_TRUE(board.chip.events.empty());
    };
    check(g, idle, StatusInvalidAddress);
    // The state is set directly in the extension, without a power request, so only the check in
    // the request path is tested.
    Ext(fdo)->PowerState = PowerDeviceD3;
    check(f, b, StatusPowerDown);
    Params level;
    // Level 2 is refused and leaves the device in D3. Level 1, the value of PowerDeviceD0, brings
    // it back, and register reads work again.
    level.Set(20, 2);
    EXPECT_EQ(Call(f, IOCTL_POWER_LEVEL_SET, level), STATUS_SUCCESS);
    EXPECT_EQ(level.Get(36), (uint32_t)StatusInvalidPowerState);
    EXPECT_EQ(Ext(fdo)->PowerState, (ULONG)PowerDeviceD3);
    level.Set(20, 1);
    EXPECT_EQ(Call(f, IOCTL_POWER_LEVEL_SET, level), STATUS_SUCCESS);
    EXPECT_EQ(level.Get(36), (uint32_t)StatusSuccess);
    uint32_t status = 0;
    RegRead(0x50, &status);
    EXPECT_EQ(status, (uint32_t)StatusSuccess);
    Params get;
    EXPECT_EQ(Call(f, IOCTL_POWER_LEVEL_GET, get), STATUS_SUCCESS);
    EXPECT_EQ(get.Get(20), 1u);
    EXPECT_EQ(get.Get(36), (uint32_t)StatusSuccess);
}

TEST_F(ChipTest, UnknownCodesAndShortBuffersFailWithoutWritingAnything) {
    // The low two bits of a control code are its transfer method. A known function with another
    // method is a different code and must be refused like an unknown one.
    for (ULONG code : {PCI7470_CODE(0x8FF), PCI7470_CODE(0x827), IOCTL_REGISTER_READ | 3u,
                       IOCTL_REGISTER_READ | 1u, 0x00220000u}) {
        // The output is filled with 0xEE so that a single byte written on the refused request
        // would show.
        std::vector<uint8_t> in(IOCTL_PARAM_SIZE, 0x11), out(IOCTL_PARAM_SIZE, 0xEE);
        ULONG n = 7;
        EXPECT_EQ(
            kl::Ioctl(f, code, in.data(), (ULONG)in.size(), out.data(), (ULONG)out.size(), &n),
            STATUS_NOT_IMPLEMENTED)
            << std::hex << code;
        EXPECT_EQ(n, 0u);
        EXPECT_EQ(out, std::vector<uint8_t>(IOCTL_PARAM_SIZE, 0xEE));
    }
    // The parameter block takes 92 bytes in both directions, so 91 on either side is already too
    // short.
    struct {
        ULONG in, out;
    } shorts[] = {{91, 92}, {92, 91}, {0, 0}, {0, 92}};
    for (auto& s : shorts) {
        std::vector<uint8_t> in(92, 0), out(92, 0xEE);
        ULONG n = 7;
        EXPECT_EQ(kl::Ioctl(f, IOCTL_REGISTER_READ, in.data(), s.in, out.data(), s.out, &n),
                  STATUS_BUFFER_TOO_SMALL);
        EXPECT_EQ(n, 0u);
    }
}

TEST_F(ChipTest, BootOfRegisterBlockFallsBackTo256Bytes) {
    Board small(2);
    small.Install();
    pdos.push_back(small.pdo);
    // The board is added by hand rather than through AddBoard, because the fault has to be armed
    // between adding and starting it.
    ASSERT_EQ(kl::AddDevice(driver, small.pdo), STATUS_SUCCESS);
    kl::FailNext(kl::Fault::MapIoSpace); // the full BAR0 mapping
    EXPECT_EQ(kl::StartDevice(small.pdo, small.Resources(), small.Resources()), STATUS_SUCCESS);
    PDEVICE_EXTENSION x = Ext(small.pdo->AttachedDevice);
    EXPECT_EQ(x->Bar[0].Size, 256u);
    ULONG status;
    // Register 0x28 lies within the first 256 bytes, so the smaller mapping still serves it.
    small.chip.SetRegister(0x28, 0x5);
    EXPECT_EQ(ChipRegisterRead(x, 0x28, &status), 5u);
    EXPECT_EQ(status, (ULONG)StatusSuccess);
}

TEST_F(ChipTest, StartFailuresLeaveNothingMapped) {
    struct {
        kl::Fault fault;
        // The number of matching calls to let pass, then the number to fail. BAR0 needs two
        // failures, since the driver tries again with 256 bytes after the first.
        int skip, count;
        NTSTATUS status;
    } cases[] = {
        {kl::Fault::ConfigRead, 0, 1, STATUS_UNSUCCESSFUL},
        {kl::Fault::AllocateIrp, 0, 1, STATUS_INSUFFICIENT_RESOURCES},
        {kl::Fault::MapIoSpace, 0, 2, STATUS_INSUFFICIENT_RESOURCES}, // BAR0, even 256 bytes
    };
    unsigned n = 3;
    for (auto& c : cases) {
        // Each case takes a new board number, which gives it addresses and a slot of its own
        // beside the board of the fixture.
        auto bd = std::make_unique<Board>(n++);
        bd->Install();
        pdos.push_back(bd->pdo);
        ASSERT_EQ(kl::AddDevice(driver, bd->pdo), STATUS_SUCCESS);
        // The fixture's board already has mappings, so the test compares with this count and not
        // with zero.
        size_t before = kl::Mappings();
        kl::FailNext(c.fault, c.skip, c.count);
        EXPECT_EQ(kl::StartDevice(bd->pdo, bd->Resources(), bd->Resources()), c.status);
        EXPECT_EQ(kl::Mappings(), before);
        // A failed start falls back to the added state, from which the device can still be
        // removed.
        EXPECT_EQ(Ext(bd->pdo->AttachedDevice)->State, DeviceAdded);
        // Leftover faults must not hit the removal that follows.
        kl::ClearFaults();
        EXPECT_EQ(kl::PnpRequest(bd->pdo, IRP_MN_REMOVE_DEVICE), STATUS_SUCCESS);
    }
}

TEST_F(ChipTest, FailedBar0MappingUndoesTheMappingsMadeBeforeIt) {
    Board bd(3);
    bd.Install();
    pdos.push_back(bd.pdo);
    ASSERT_EQ(kl::AddDevice(driver, bd.pdo), STATUS_SUCCESS);
    auto res = bd.Resources();
    std::reverse(res.begin(), res.end()); // BAR0 comes last
    size_t before = kl::Mappings();
    kl::FailNext(kl::Fault::MapIoSpace, 3, 2); // ROM, space 1, space 0 mapped; BAR0 not
    EXPECT_EQ(kl::StartDevice(bd.pdo, res, res), STATUS_INSUFFICIENT_RESOURCES);
    // The count can only match if the three mappings that succeeded were released again.
    EXPECT_EQ(kl::Mappings(), before);
}

TEST_F(ChipTest, MappedAtTheTranslatedAddressMatchedByTheRawOne) {
    const uint64_t shift = 0x100000000ULL; // the CPU sees the bus 4 GB higher
    Board bd(4);
    bd.Install(shift);
    pdos.push_back(bd.pdo);
    ASSERT_EQ(kl::AddDevice(driver, bd.pdo), STATUS_SUCCESS);
    // The first list holds bus addresses, the second those the CPU uses. The BARs in configuration
    // space contain bus addresses, so the driver has to find the BAR with the first and map with
    // the second.
    ASSERT_EQ(kl::StartDevice(bd.pdo, bd.Resources(), bd.Resources(shift)), STATUS_SUCCESS);
    PDEVICE_EXTENSION x = Ext(bd.pdo->AttachedDevice);
    EXPECT_EQ(x->Bar[0].PhysLow, (ULONG)bd.Mem(kBar0));
    EXPECT_EQ(x->Bar[0].PhysHigh, 0u);
    bd.chip.SetRegister(0x28, 0x600D);
    ULONG status;
    // Install placed the registers only at the shifted address, so a correct value proves that
    // this is the one mapped.
    EXPECT_EQ(ChipRegisterRead(x, 0x28, &status), 0x600Du);
    EXPECT_EQ(status, (ULONG)StatusSuccess);
}

TEST_F(ChipTest, RestartWithoutAPortRangeForgetsIt) {
    EXPECT_EQ(kl::PnpRequest(b.pdo, IRP_MN_STOP_DEVICE), STATUS_SUCCESS);
    auto res = b.Resources();
    // Resources lists BAR0 first and the I/O BAR second, hence index 1.
    res.erase(res.begin() + 1); // the I/O BAR
    ASSERT_EQ(kl::StartDevice(b.pdo, res, res), STATUS_SUCCESS);
    Params size;
    size.Set(4, 1);
    EXPECT_EQ(Call(f, IOCTL_BAR_SIZE_GET, size), STATUS_SUCCESS);
    EXPECT_EQ(size.Get(8), 0u);
    Params p;
    p.Set(8, kIoBar + 0x28).Set(24, 2);
    // The simulated ports are still there, so the refusal must come from the driver having dropped
    // the old range at the restart.
    EXPECT_EQ(Call(f, IOCTL_IO_PORT_READ, p), STATUS_SUCCESS);
    EXPECT_EQ(p.Get(0), (uint32_t)StatusInvalidAddress);
}

TEST_F(ChipTest, StopUnmapsAndStartMapsAgain) {
    EXPECT_EQ(kl::PnpRequest(b.pdo, IRP_MN_STOP_DEVICE), STATUS_SUCCESS);
    // Only the fixture's board exists in this test, so the count must fall to zero.
    EXPECT_EQ(kl::Mappings(), 0u);
    uint32_t status = 0;
    RegRead(0x50, &status);
    EXPECT_EQ(status, (uint32_t)StatusInvalidAddress);
    // The file opened before the stop stays in use, and reads through it succeed again after this
    // start.
    EXPECT_EQ(kl::StartDevice(b.pdo, b.Resources(), b.Resources()), STATUS_SUCCESS);
    RegRead(0x50, &status);
    EXPECT_EQ(status, (uint32_t)StatusSuccess);
}

TEST_F(ChipTest, ConfigurationWriteReportsTheBusDriversFailure) {
    // The bus driver's own status comes back, not one the driver makes up.
    ULONG before = b.chip.ConfigRead32(0x3C);
    // Chooses the status for the failures injected below, one for a write and one for a read.
    kl::FailConfigWith(STATUS_DEVICE_NOT_READY);
    kl::FailNext(kl::Fault::ConfigWrite);
    // Changes only the lowest byte, the interrupt line, so the comparison with the old value shows
    // whether the write landed.
    ULONG v = (before & ~0xFFu) | 0x0C;
    EXPECT_EQ(BusConfigWrite(fdo, &v, 0x3C, 4), STATUS_DEVICE_NOT_READY);
    EXPECT_EQ(b.chip.ConfigRead32(0x3C), before);
    kl::FailNext(kl::Fault::ConfigRead);
    uint8_t buf[8];
    EXPECT_EQ(BusConfigRead(fdo, buf, 0x00, 4), STATUS_DEVICE_NOT_READY);
    // Once the bus driver succeeds the write lands.
    v = (before & ~0xFFu) | 0x0B;
    EXPECT_EQ(BusConfigWrite(fdo, &v, 0x3C, 4), STATUS_SUCCESS);
    EXPECT_EQ(b.chip.ConfigRead32(0x3C) & 0xFF, 0x0Bu);
    // A transfer the bus driver cuts short is a failure too.
    EXPECT_EQ(BusConfigRead(fdo, buf, 0xFC, 8), STATUS_UNSUCCESSFUL);
    // 0xF8 + 8 ends exactly at the 256-byte limit, while 0xFC + 8 in the line before runs 4 bytes
    // past it and comes back short.
    EXPECT_EQ(BusConfigRead(fdo, buf, 0xF8, 8), STATUS_SUCCESS);
}

struct ProbeCase {
    Variant variant;
    uint32_t type;
    uint8_t revision;
};

// Derives from DriverTest and not ChipTest because each case has to start a board of its own
// variant.
class ProbeTest : public DriverTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(ProbeTest, ChipTypeFromRegister04AndTheIdentificationRegisters) {
    Board bd(GetParam().variant);
    ASSERT_NE(AddBoard(bd), nullptr);
    // A known value is put into register 0x04 because the probe goes through it; the last check
    // needs it back unchanged.
    bd.chip.SetRegister(0x04, 0x0000F001);
    kl::File* h = OpenDevice();
    Params p;
    // The revision replaces only the low byte of its field, so 0xAABBCC00 becomes 0xAABBCC01 for
    // revision 1. The type replaces its whole field, which is 0 for an unknown chip.
    p.Set(8, 0xAABBCC00).Set(16, 0x12345678);
    EXPECT_EQ(Call(h, IOCTL_CHIP_TYPE_GET, p), STATUS_SUCCESS);
    EXPECT_EQ(p.Get(36), (uint32_t)StatusSuccess);
    EXPECT_EQ(p.Get(16), GetParam().type);
    EXPECT_EQ(p.Get(8), 0xAABBCC00u | GetParam().revision);
    EXPECT_EQ(bd.chip.Register(0x04), 0x0000F001u); // restored
}

INSTANTIATE_TEST_SUITE_P(Variants, ProbeTest,
                         ::testing::Values(ProbeCase{Variant::Chip7470, 0x7470, 1},
                                           ProbeCase{Variant::Chip7472, 0x7472, 1},
                                           ProbeCase{Variant::Chip7460, 0x7460, 1},
                                           ProbeCase{Variant::Chip7420, 0x7420, 0x0A},
                                           ProbeCase{Variant::Chip7440, 0x7440, 2},
                                           ProbeCase{Variant::Chip730, 0x0730, 4},
                                           ProbeCase{Variant::Unknown, 0, 0}));

class ResetTest : public ChipTest {
protected:
    // Returns the writes to control register 0x50 with their times, so the tests can check both
    // the bit sequence and the pause between two writes.
    std::vector<std::pair<uint32_t, uint64_t>> ControlWrites() const {
        std::vector<std::pair<uint32_t, uint64_t>> r;
        for (auto& e : b.chip.events)
            if (e.kind == Event::RegisterWrite && e.offset == 0x50) r.push_back({e.value, e.time});
        return r;
    }
    void Reset() {
        // Drops the events of the test's preparation, so only writes made by the reset itself are
        // counted.
        b.chip.events.clear();
        Params p;
        ULONG n = 0;
        EXPECT_EQ(Call(f, IOCTL_BOARD_RESET, p, &n), STATUS_SUCCESS);
        EXPECT_EQ(n, IOCTL_PARAM_SIZE);
    }
};

TEST_F(ResetTest, WithoutEepromOnlyTheSoftwareResetIsPulsed) {
    b.chip.SetRegister(0x50, 0x6000000F); // reload and reset bits left set
    Reset();
    auto w = ControlWrites();
    ASSERT_EQ(w.size(), 2u);
    // The mask hides bits that don't matter here. Of the two bits left set beforehand, the reload
    // bit 0x20000000 must be gone from the first write, or the pulse would start a reload as well;
    // the low bits 0x0F are carried through.
    EXPECT_EQ(w[0].first & 0x7000FFFF, 0x4000000Fu);
    EXPECT_EQ(w[1].first & 0x7000FFFF, 0x0000000Fu);
    // Times are in units of 100 ns, so 100 ms is 100 x 10000.
    EXPECT_EQ(w[1].second - w[0].second, 100u * 10000); // 100 ms
    ASSERT_EQ(kl::Delays().size(), 1u);
    EXPECT_FALSE(kl::Delays()[0].alertable);
    for (auto& e : b.chip.events)
        EXPECT_NE(e.kind, Event::Reload);
}

TEST_F(ResetTest, WithEepromReloadsAndRestoresInterruptState) {
    b.chip.SetEepromPresent(true);
    // The interrupt register and, below, the interrupt line get values of their own, because the
    // reset has to save them before the reload and put them back after it.
    b.chip.SetRegister(0x4C, 0x00000041);
    b.chip.SetRegister(0x00, 0xFFFFFF00); // changed since the EEPROM load
    uint8_t line = 0x0B;
    b.chip.ConfigWrite(0x3C, &line, 1);
    b.chip.ConfigSet(0x04, 0xF8000007); // error bits set, command 7
    Reset();
    auto w = ControlWrites();
    // Two pulses: the software reset lasting 100 ms, then the reload lasting 10 ms. The bits are
    // never set together.
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[0].first & 0x60000000, 0x40000000u);
    EXPECT_EQ(w[1].first & 0x60000000, 0u);
    EXPECT_EQ(w[2].first & 0x60000000, 0x20000000u);
    EXPECT_EQ(w[3].first & 0x60000000, 0u);
    EXPECT_EQ(w[1].second - w[0].second, 100u * 10000);
    EXPECT_EQ(w[3].second - w[2].second, 10u * 10000);
    // The value comes from the reload image set in the Board constructor, which shows that the
    // reload really ran.
    EXPECT_EQ(b.chip.Register(0x00), 0xFFFF0000u); // reloaded
    EXPECT_EQ(b.chip.Register(0x4C), 0x00000041u);
    EXPECT_EQ(b.chip.ConfigRead32(0x3C) & 0xFF, 0x0Bu);
    EXPECT_EQ(b.chip.ConfigRead32(0x04), 0x00000007u); // error bits cleared, command kept
    std::vector<uint32_t> command;
    for (auto& e : b.chip.events)
        if (e.kind == Event::ConfigWrite && e.offset == 0x04) command.push_back(e.value);
    // Status bits in the upper half are cleared by writing ones. The first write does that with a
    // command of 0, and the second restores command 7.
    EXPECT_EQ(command, (std::vector<uint32_t>{0xF8000000, 0xF8000007}));
}

} // namespace

namespace {

TEST_F(ChipTest, RequestsOfOneDeviceAreSerialisedAroundTheWindowMove) {
    // Two threads read across a window boundary of space 1 in different places; each moves
    // the window, so an interleaving would hand one thread the other's data.
    const uint32_t base[2] = {0x00200FF8, 0x00300FF8};
    for (int t = 0; t < 2; t++)
        for (uint32_t i = 0; i < 16; i++)
            b.chip.SetLocalByte(base[t] + i, (uint8_t)(t * 0x80 + i));
    // The threads only count mismatches, and the one comparison is made after both have been
    // joined.
    std::atomic<int> bad{0};
    auto worker = [&](int t) {
        for (int n = 0; n < 300; n++) {
            Params p(16);
            // Each read crosses a 4 KB boundary 8 bytes in, so a request moves the window twice
            // and restores it once. The two data sets differ in bit 7, which reveals bytes from
            // the other thread's window.
            p.Set(4, 1).Set(8, base[t]).Set(20, 16).Set(24, 0);
            p.b[12] = 1;
            if (Call(f, IOCTL_LOCAL_SPACE_READ, p) != STATUS_SUCCESS || p.Get(0) != StatusSuccess)
                bad++;
            for (uint32_t i = 0; i < 16; i++)
                if (p.Data()[i] != (uint8_t)(t * 0x80 + i)) bad++;
        }
    };
    std::thread a(worker, 0), c(worker, 1);
    a.join();
    c.join();
    EXPECT_EQ(bad.load(), 0);
    // After 600 requests the remap register must hold its starting value. A request that saved the
    // other's moved window would have left that behind.
    EXPECT_EQ(b.chip.Register(0x18), 0x00100001u);
}

} // namespace
