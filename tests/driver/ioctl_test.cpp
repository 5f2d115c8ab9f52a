// The I/O-control interface as a whole: every code's answer with minimal buffers, in D0 and
// in D3; short buffers; configuration by bus and slot across devices; device find; the
// serial EEPROM through the control register.
#include "eeprom_port.h"
#include "fixture.h"

#include <algorithm>
#include <map>

using namespace board;
using sim7470::Chip;

namespace {

// Sends I/O-control requests to the driver and reads its answers out of a parameter block of 92
// bytes, addressed as 32-bit words by byte offset. The outcome often sits in a word of the block
// while the request itself returns STATUS_SUCCESS, so the tests check both, along with the byte
// count. A table of codes with fixed answers drives the first test and lends its codes to the
// second, which checks buffer lengths. The later tests add a second board beside the fixture's, to
// show that bus, slot and name pick the device and not the handle used.
class IoctlTest : public BoardTest {
protected:
};

// Plays two parts below: in a locator filter it matches anything, and in an answer it is the value
// given where there was nothing to read.
const uint32_t kOnes = 0xFFFFFFFF;

// One row is a function number with the words its answer must hold. Words that a row doesn't name
// must come back as the caller sent them.
struct Unsupported {
    unsigned function;
    // Byte offsets of the words expected in D3: 559 at d3At and all ones at d3ValueAt. A d3At of
    // -1 means that D3 changes nothing and `answer` holds in both states.
    int d3At, d3ValueAt; // -1: none
    std::vector<std::pair<unsigned, uint32_t>> answer;
};

// Reading a row: 0x870 in D0 puts 533 at offset 36 and all ones at offset 8. In D3 it puts 559 at
// 36 and leaves offset 8 alone, since its d3ValueAt is -1.
const Unsupported kUnsupported[] = {
    {0x823, 0, 12, {{0, 533}, {12, kOnes}}},
    {0x824, 0, -1, {{0, 533}}},
    {0x825, 0, 12, {{0, 533}, {12, kOnes}}},
    {0x826, 0, -1, {{0, 533}}},
    {0x850, 0, -1, {{0, 533}}},
    {0x851, 0, -1, {{0, 533}}},
    {0x852, 0, -1, {{0, 533}}},
    {0x853, 0, -1, {{0, 533}}},
    {0x870, 36, -1, {{36, 533}, {8, kOnes}}},
    {0x871, 36, -1, {{36, 533}}},
    {0x872, 36, -1, {{36, 533}, {8, kOnes}}},
    {0x873, 36, -1, {{36, 533}}},
    {0x884, 36, -1, {{36, 533}, {32, 0}}},
    {0x885, 36, -1, {{36, 533}}},
    {0x890, 0, -1, {{0, 533}}},
    {0x891, 0, -1, {{0, 533}}},
    {0x892, 0, -1, {{0, 533}}},
    {0x8A0, 0, -1, {{0, 533}}},
    {0x8A1, 0, -1, {{0, 533}}},
    {0x8A2, 0, -1, {{0, 533}}},
    {0x8C0, 0, -1, {{0, 533}}},
    {0x8C1, 0, -1, {{0, 533}}},
    {0x8C2, -1, -1, {{0, 563}, {8, 0xFF}}},
    {0x8C3, -1, -1, {{0, 563}, {8, 0xFF}}},
    {0x8C4, -1, -1, {{0, 563}, {8, 0xFF}}},
    {0x8C5, -1, -1, {{36, 533}, {8, kOnes}}},
    {0x8C6, -1, -1, {{36, 533}}},
    {0x8C7, -1, -1, {{36, 533}, {8, kOnes}}},
    {0x8C8, -1, -1, {{0, 577}, {8, 0xFF}}},
    {0x8C9, -1, -1, {{0, 577}, {8, 0xFF}}},
    {0x8CA, -1, -1, {{0, 564}, {8, 0xFF}}},
    {0x8CB, -1, -1, {{0, 564}, {8, 0xFF}}},
    {0x8CD, -1, -1, {{0, 564}, {8, kOnes}}},
    {0x8CE, -1, -1, {{0, 564}}},
};

TEST_F(IoctlTest, UnsupportedCodesGiveTheirFixedAnswersAndNeverTouchTheChip) {
    // Ties the table to its length, so a row lost in an edit fails here instead of going untested.
    ASSERT_EQ(std::size(kUnsupported), 34u);
    for (bool d3 : {false, true}) {
        // The state is written straight into the device extension. No power request is sent, so
        // the test depends only on how the driver reads this field.
        Ext(fdo)->PowerState = d3 ? PowerDeviceD3 : PowerDeviceD0;
        for (const Unsupported& u : kUnsupported) {
            SCOPED_TRACE(std::hex);
            // The added 0x10000 marks the D3 pass in a failure trace: 0x823 shows up as 0x10823.
            SCOPED_TRACE(u.function + (d3 ? 0x10000u : 0));
            // Both chip logs are measured before the call. Equal sizes afterwards are the proof
            // that the driver answered without any logged access.
            size_t events = b.chip.events.size(), local = b.chip.localLog.size();
            Params p;
            // A recognizable pattern in all 23 words makes a stray write visible, even one that
            // stores zero.
            for (unsigned o = 0; o < IOCTL_PARAM_SIZE; o += 4)
                p.Set(o, 0x5A5A5A5A);
            ULONG n = 0;
            EXPECT_EQ(Call(f, PCI7470_CODE(u.function), p, &n), STATUS_SUCCESS);
            EXPECT_EQ(n, IOCTL_PARAM_SIZE);
            std::map<unsigned, uint32_t> want;
            // The D3 answer replaces the D0 one and isn't added to it. For 0x823 the 533 at offset
            // 0 gives way to 559, with all ones at 12.
            if (d3 && u.d3At >= 0) {
                want[u.d3At] = 559;
                if (u.d3ValueAt >= 0) want[u.d3ValueAt] = kOnes;
            } else {
                for (auto& [at, v] : u.answer)
                    want[at] = v;
            }
            for (unsigned o = 0; o < IOCTL_PARAM_SIZE; o += 4)
                EXPECT_EQ(p.Get(o), want.count(o) ? want[o] : 0x5A5A5A5Au) << "word at " << o;
            EXPECT_EQ(b.chip.events.size(), events);
            EXPECT_EQ(b.chip.localLog.size(), local);
        }
    }
    // The last pass left D3 in the extension.
    Ext(fdo)->PowerState = PowerDeviceD0;
}

// Every code: a buffer one byte short of the parameter block in either direction is refused
// with nothing written; with the block it is answered (a wait stays pending).
TEST_F(IoctlTest, EveryCodeNeedsTheWholeBlockBothWays) {
    std::vector<ULONG> codes = {
        IOCTL_PCI_CONFIG_READ,    IOCTL_PCI_CONFIG_WRITE,    IOCTL_DEVICE_FIND,
        IOCTL_DEVICE_FIND_FIRST,  IOCTL_BAR_SIZE_GET,        IOCTL_DEVICE_LOCATOR_GET,
        IOCTL_COMMON_BUFFER_MAP,  IOCTL_COMMON_BUFFER_UNMAP, IOCTL_REGISTER_READ,
        IOCTL_REGISTER_WRITE,     IOCTL_REGISTER_READ_BLOCK, IOCTL_INTERRUPT_WAIT,
        IOCTL_INTERRUPT_ENABLE,   IOCTL_INTERRUPT_DISABLE,   IOCTL_INTERRUPT_STATUS_GET,
        IOCTL_LOCAL_SPACE_READ,   IOCTL_LOCAL_SPACE_WRITE,   IOCTL_IO_PORT_READ,
        IOCTL_IO_PORT_WRITE,      IOCTL_POWER_LEVEL_SET,     IOCTL_POWER_LEVEL_GET,
        IOCTL_EEPROM_READ,        IOCTL_EEPROM_WRITE,        IOCTL_EEPROM_PRESENT,
        IOCTL_DRIVER_VERSION_GET, IOCTL_CHIP_TYPE_GET,       IOCTL_BOARD_RESET,
    };
    for (auto& u : kUnsupported)
        codes.push_back(PCI7470_CODE(u.function));
    for (ULONG code : codes) {
        SCOPED_TRACE(std::hex);
        SCOPED_TRACE(code);
        // Only one length is short at a time, so a driver that checked just the input or just the
        // output would fail one of the two pairs.
        for (auto [in, out] : {std::pair{91u, 92u}, {92u, 91u}}) {
            // The 0xEE fill and the 7 in n are there to be disturbed: the output must keep its
            // fill, and the count must be set to 0.
            std::vector<uint8_t> a(in, 0), o(out, 0xEE);
            ULONG n = 7;
            EXPECT_EQ(kl::Ioctl(f, code, a.data(), in, o.data(), out, &n), STATUS_BUFFER_TOO_SMALL);
            EXPECT_EQ(n, 0u);
            EXPECT_EQ(o, std::vector<uint8_t>(out, 0xEE));
        }
        Params p;
        p.Set(8, 0).Set(24, 7); // counts and types that need no data area
        std::vector<uint8_t> o(p.Size());
        ULONG n = 0;
        kl::Request* r = nullptr;
        // Sent asynchronously because the interrupt wait stays pending. Its final status comes
        // from Collect after the cancel, whereas the other codes have theirs in st.
        NTSTATUS st = kl::IoctlAsync(f, code, p.b.data(), p.Size(), o.data(), p.Size(), &n, &r);
        if (code == IOCTL_INTERRUPT_WAIT) {
            ASSERT_NE(r, nullptr);
            kl::Cancel(r);
            EXPECT_EQ(kl::Collect(r, &n), STATUS_CANCELLED);
        } else if (code == IOCTL_DEVICE_FIND_FIRST) {
            EXPECT_EQ(st, STATUS_NO_SUCH_DEVICE); // ids 0 match no device
        } else {
            EXPECT_EQ(st, STATUS_SUCCESS);
        }
    }
}

TEST_F(IoctlTest, ConfigurationBySlotReachesTheDeviceThereWhicheverHandleAsks) {
    Board other(1);
    PDEVICE_OBJECT otherFdo = AddBoard(other);
    ASSERT_NE(otherFdo, nullptr);
    // Different values at the same offset show which of the two devices answered.
    other.chip.ConfigSet(0x2C, 0x12345678);
    b.chip.ConfigSet(0x2C, 0x0BADF00D);
    Params p;
    // Offset 4 takes the register, 20 the bus and 24 the slot. The status comes back at 0 and the
    // value at 8.
    p.Set(4, 0x2C).Set(20, kBusNumber).Set(24, kSlot + 1);
    EXPECT_EQ(Call(f, IOCTL_PCI_CONFIG_READ, p), STATUS_SUCCESS);
    EXPECT_EQ(p.Get(0), (uint32_t)StatusSuccess);
    EXPECT_EQ(p.Get(8), 0x12345678u);

    Params w;
    w.Set(4, 0x3C).Set(8, 0x0A).Set(20, kBusNumber).Set(24, kSlot + 1);
    EXPECT_EQ(Call(f, IOCTL_PCI_CONFIG_WRITE, w), STATUS_SUCCESS);
    EXPECT_EQ(w.Get(0), (uint32_t)StatusSuccess);
    EXPECT_EQ(other.chip.ConfigRead32(0x3C) & 0xFF, 0x0Au);
    // The board whose handle was used must stay unchanged, otherwise the write went to the wrong
    // device.
    EXPECT_EQ(b.chip.ConfigRead32(0x3C) & 0xFF, 0x00u);

    // The 64 extra bytes receive the configuration header behind the block: 92 + 64 = 156, the
    // count expected below. Register 0x2C therefore lands at offset 92 + 44 = 136.
    Params all(64);
    all.Set(20, kBusNumber).Set(24, kSlot);
    ULONG n = 0;
    EXPECT_EQ(Call(f, IOCTL_PCI_CONFIG_READ_ALL, all, &n), STATUS_SUCCESS);
    EXPECT_EQ(n, 156u);
    EXPECT_EQ(all.Get(0), (uint32_t)StatusSuccess);
    EXPECT_EQ(all.Get(92), 0x74701E6Bu);
    EXPECT_EQ(all.Get(92 + 0x2C), 0x0BADF00Du);

    // No device there, a failed read, a failed write.
    struct Case {
        ULONG code;
        unsigned slot;
        // Used only when inject is true. The slot 9 rows fail without it because no device is
        // there.
        kl::Fault fault;
        bool inject;
    } cases[] = {
        {IOCTL_PCI_CONFIG_READ, 9, kl::Fault::ConfigRead, false},
        {IOCTL_PCI_CONFIG_READ, kSlot, kl::Fault::ConfigRead, true},
        {IOCTL_PCI_CONFIG_WRITE, 9, kl::Fault::ConfigWrite, false},
        {IOCTL_PCI_CONFIG_WRITE, kSlot, kl::Fault::ConfigWrite, true},
        {IOCTL_PCI_CONFIG_READ_ALL, 9, kl::Fault::ConfigRead, false},
        {IOCTL_PCI_CONFIG_READ_ALL, kSlot, kl::Fault::ConfigRead, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " slot " + std::to_string(c.slot));
        if (c.inject) kl::FailNext(c.fault);
        Params q(64);
        // Fills the data area with a nonzero pattern, so the zeros checked after a failed read of
        // the whole header must have been written by the driver.
        for (unsigned o = 92; o < 156; o += 4)
            q.Set(o, 0x77777777);
        q.Set(4, 0).Set(8, 0x55).Set(20, kBusNumber).Set(24, c.slot);
        EXPECT_EQ(Call(f, c.code, q, &n), STATUS_SUCCESS);
        EXPECT_EQ(q.Get(0), (uint32_t)StatusConfigAccessFailed);
        if (c.code == IOCTL_PCI_CONFIG_READ) {
            EXPECT_EQ(q.Get(8), kOnes);
        }
        if (c.code == IOCTL_PCI_CONFIG_READ_ALL) {
            EXPECT_EQ(n, 156u);
            for (unsigned o = 92; o < 156; o += 4)
                EXPECT_EQ(q.Get(o), 0u);
        }
        // Keeps a fault that the call didn't use up from hitting the next case.
        kl::ClearFaults();
    }
    // A device being removed is passed over.
    Ext(otherFdo)->Removing = 1;
    // p still names the second board's slot, so the request that succeeded at the start must now
    // fail.
    EXPECT_EQ(Call(f, IOCTL_PCI_CONFIG_READ, p), STATUS_SUCCESS);
    EXPECT_EQ(p.Get(0), (uint32_t)StatusConfigAccessFailed);
    Ext(otherFdo)->Removing = 0;
}

// Fills the filter at offsets 12 to 43. A null name leaves 16 zero bytes, which match any name,
// and a name of 16 characters fills the field with no terminating NUL.
void SetLocator(Params& p, uint32_t dev, uint32_t ven, uint32_t bus, uint32_t slot,
                const char* name) {
    p.Set(12, dev).Set(16, ven).Set(20, bus).Set(24, slot);
    std::memset(&p.b[28], 0, 16);
    if (name) std::memcpy(&p.b[28], name, std::min<size_t>(16, std::strlen(name)));
}

// Offset 8 carries an index in and a count out. The count covers matches up to the one asked for:
// with two boards, index 0 gives 1 and index 1 gives 2. Index 80001 is past the end, so it gives
// the total of 2 and leaves the filter as it was. Names match regardless of case.
TEST_F(IoctlTest, DeviceFindCountsAndCopiesAsCallersScanWithIt) {
    Board other(1);
    ASSERT_NE(AddBoard(other), nullptr);
    struct Case {
        uint32_t index;
        const char* name;
        uint32_t count;
        uint32_t slot; // of the locator at 12 afterwards; kOnes: filter unchanged
    } cases[] = {
        {80001, nullptr, 2, kOnes},     {1, nullptr, 2, kSlot + 1}, {0, nullptr, 1, kSlot},
        {0, "pCI7470-1", 1, kSlot + 1}, {0, "Pci7470-7", 0, kOnes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + (c.name ? c.name : ""));
        Params p;
        SetLocator(p, kOnes, kOnes, kOnes, kOnes, c.name);
        p.Set(8, c.index);
        EXPECT_EQ(Call(f, IOCTL_DEVICE_FIND, p), STATUS_SUCCESS);
        EXPECT_EQ(p.Get(8), c.count);
        EXPECT_EQ(p.Get(24), c.slot);
        if (c.slot != kOnes) {
            EXPECT_EQ(p.Get(12), 0x7470u);
            EXPECT_EQ(p.Get(16), 0x1E6Bu);
        }
    }
    // A name of 16 characters without NUL: compared over its 16 bytes only.
    Params full;
    SetLocator(full, kOnes, kOnes, kOnes, kOnes, "PCI7470-1XXXXXXX");
    // Fills the rest of the block, 44 to 91, with nonzero bytes, so no NUL follows the name
    // anywhere in it.
    std::memset(&full.b[44], 'Z', 48);
    EXPECT_EQ(Call(f, IOCTL_DEVICE_FIND, full), STATUS_SUCCESS);
    EXPECT_EQ(full.Get(8), 0u);

    Params first;
    SetLocator(first, kOnes, 0x1E6B, kBusNumber, kSlot + 1, nullptr);
    EXPECT_EQ(Call(f, IOCTL_DEVICE_FIND_FIRST, first), STATUS_SUCCESS);
    // Building the string needs a NUL after the name. The nine characters leave room for one in
    // the 16-byte field.
    EXPECT_EQ(std::string((const char*)&first.b[28]), "Pci7470-1");
    Params none;
    SetLocator(none, 0x9999, kOnes, kOnes, kOnes, nullptr);
    ULONG n = 7;
    EXPECT_EQ(Call(f, IOCTL_DEVICE_FIND_FIRST, none, &n), STATUS_NO_SUCH_DEVICE);
    EXPECT_EQ(n, 0u);
}

// Mapping reports success and returns the full block, so a caller can tell that there is no buffer
// only from the words at 76, 80 and 84. Unmapping succeeds too but returns no bytes.
TEST_F(IoctlTest, CommonBufferIsNeverThere) {
    Params p;
    ULONG n = 0;
    EXPECT_EQ(Call(f, IOCTL_COMMON_BUFFER_MAP, p, &n), STATUS_SUCCESS);
    EXPECT_EQ(n, 92u);
    EXPECT_EQ(p.Get(76), kOnes);
    EXPECT_EQ(p.Get(80), kOnes);
    EXPECT_EQ(p.Get(84), 0u);
    EXPECT_EQ(Call(f, IOCTL_COMMON_BUFFER_UNMAP, p, &n), STATUS_SUCCESS);
    EXPECT_EQ(n, 0u);
}

} // namespace
