// Host FLASH programming and reading over the simulated VekApi: the window set up and put back
// through the registers, the board's JEDEC chip behind it.
#include "HostFlashVek.h"
#include "IopVekLink.h"

#include "AppTypes.h"
#include "RecordingWindow.h"
#include "VekApi.h"
#include "VekSim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace iopproto;

namespace {

// Busy times near zero; the 7440 TVB-860 (FLASH at FFF00000h), the 7420 TVB-401B (FFF80000h)
// and the IOP730 (FFF80000h, space 1).
const char* const kBus = "board iop730 device=0730 bus=1 slot=10 flashbyteus=0 flashsectorus=0 "
                         "flashchipus=0\n"
                         "board 7440 device=0B04 bus=1 slot=11 flashchip=am29f040 flashbyteus=0 "
                         "flashsectorus=0 flashchipus=0\n"
                         "board 7420 device=0B02 bus=2 slot=4 flashbyteus=0 flashsectorus=0 "
                         "flashchipus=0\n";

// Bus and slot must match a line of kBus: they select the device to open and also the chip array
// that the simulator hands out. The target is what the programming code is told about the board.
struct Board {
    U32 bus, slot;
    FlashTarget target;
};
Board Iop730() {
    return {1, 10, {CHIP_IOP730, BOARD_IOP730_TVB, FLASH_AT49LV040, 0xFFF80000, FLASH_ACCESS_HOST}};
}
Board B7440() {
    return {1, 11, {CHIP_7440, BOARD_7440_TVB_860, FLASH_AM29F040, 0xFFF00000, FLASH_ACCESS_HOST}};
}
Board B7420() {
    return {2, 4, {CHIP_7420, BOARD_7420_TVB_401B, FLASH_AM29F040, 0xFFF80000, FLASH_ACCESS_HOST}};
}

// Records the reset calls in order instead of touching the board, and reports success so that the
// programming goes on.
class Access : public CDeviceAccess {
public:
    BOOL ResetIop(VEK_HANDLE, BOOL hold) override {
        calls.push_back(hold ? "hold" : "release");
        return TRUE;
    }
    std::vector<std::string> calls;
};

void NoSleep(DWORD) {}

// Global because Busy is a plain function with no object to write to. SetUp empties it, so the
// entries belong to one test or one reloaded case.
std::vector<std::string> g_busy;
void Busy(uint32_t, uint32_t size, bool busy) {
    g_busy.push_back(std::string(busy ? "busy " : "free ") + std::to_string(size));
}

// The window as the board decodes it: the remap register's address bits, then the local bus
// (what VekApi.dll's trapped windows do on Windows).
class RemapBus : public CFlashBus {
public:
    RemapBus(VEK_HANDLE h, int chip, DWORD inside, DWORD size)
        : h_(h), chip_(chip), inside_(inside), size_(size) {}
    // The value starts as FFh, which is what an offset beyond the window returns. Each access is a
    // single 8-bit cycle, as the chip's command sequences need one bus cycle per byte.
    uint8_t Read8(uint32_t o) override {
        uint8_t v = 0xFF;
        if (o < size_) VekBusIopRead(h_, 0, Local(o), 1, &v, 1, VekAccess8Bit);
        return v;
    }
    void Write8(uint32_t o, uint8_t v) override {
        if (o < size_) VekBusIopWrite(h_, 0, Local(o), 1, &v, 1, VekAccess8Bit);
    }
    uint32_t Size() const override { return size_; }

private:
    U32 Reg(U32 off) {
        U32 st = 0;
        return VekRegisterRead(h_, off, &st);
    }
    // Reads the registers on every access, so the bus follows whatever the code under test has
    // just written or restored. The range mask selects which address bits come from the remap
    // register and which from the offset. With range FFF00000h, remap FFF00001h and inside_
    // 80000h, offset 5555h becomes FFF85555h. The low four bits are masked off because they are
    // not address bits.
    U32 Local(uint32_t o) {
        const bool iop = chip_ == CHIP_IOP730;
        const U32 range = Reg(iop ? 0xA8 : 0x00) & ~0xFu;
        const U32 remap = Reg(iop ? 0xAC : 0x04) & ~0xFu;
        return (remap & range) | ((inside_ + o) & ~range);
    }
    VEK_HANDLE h_;
    int chip_;
    DWORD inside_, size_;
};

// Stands between the programming code and the real link: register writes are noted and passed on,
// while the mapped window is replaced by a RemapBus.
class Link : public CVekFlashLink {
public:
    Link(VEK_HANDLE h, Access& a, int chip)
        : CVekFlashLink(h, a, NoSleep, Busy), h_(h), chip_(chip) {}
    // Noted before it is forwarded, so an attempted write counts even if the call below fails.
    // Writing FFF00001h to register 04h gives "4 FFF00001".
    BOOL RegisterWrite(DWORD offset, DWORD value) override {
        char line[40];
        std::snprintf(line, sizeof line, "%X %08X", unsigned(offset), unsigned(value));
        writes.push_back(line);
        return CVekFlashLink::RegisterWrite(offset, value);
    }
    // Compares whole strings, so the format passed in must be the one RegisterWrite uses; any
    // other spelling of the same numbers finds nothing.
    bool Wrote(const char* format, unsigned offset, unsigned value) const {
        char line[40];
        std::snprintf(line, sizeof line, format, offset, value);
        return std::find(writes.begin(), writes.end(), line) != writes.end();
    }
    std::vector<std::string> writes;
    std::unique_ptr<CFlashBus> OpenWindow(DWORD address, DWORD size) override {
        DWORD bars[kFlashBarCount] = {};
        BaseAddresses(bars);
        // The IOP730 has its window at index 1, the two bridge boards at index 2. Subtracting that
        // base from the requested address gives the FLASH's distance into the window, for example
        // 80000h on the 7420.
        const DWORD window = bars[chip_ == CHIP_IOP730 ? 1 : 2];
        return std::make_unique<RemapBus>(h_, chip_, address - window, size);
    }

private:
    VEK_HANDLE h_;
    int chip_;
};

// The shifted term changes every 512 bytes, so blocks that would otherwise repeat are told apart.
// With seed 3, byte 0 is 03h and byte 512 is 02h.
std::vector<BYTE> Pattern(size_t n, unsigned seed) {
    std::vector<BYTE> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<BYTE>((i * 7 + seed) ^ (i >> 9));
    return v;
}

class HostFlash : public ::testing::Test {
protected:
    // Reloading the bus gives each test fresh boards, so registers or chip contents changed by one
    // test do not reach the next.
    void SetUp() override {
        ASSERT_EQ(ApiSuccess, VekSimLoadBus(kBus, nullptr));
        VekSimSetLogging(0);
        g_busy.clear();
    }
    // The IDs are wildcards, so bus and slot alone pick the board. The caller has to close the
    // handle.
    VEK_HANDLE Open(const Board& b) {
        DEVICE_LOCATOR loc{};
        loc.BusNumber = b.bus;
        loc.SlotNumber = b.slot;
        loc.DeviceId = loc.VendorId = VEK_ANY;
        VEK_HANDLE h{};
        EXPECT_EQ(ApiSuccess, VekPciDeviceOpen(&loc, &h));
        return h;
    }
    // Takes the 512 KB straight from the simulator, not through the bridge window. A wrong remap
    // therefore cannot hide itself by affecting the write and the check alike.
    std::vector<BYTE> Chip(const Board& b) {
        std::vector<BYTE> a(0x80000);
        EXPECT_EQ(ApiSuccess, VekSimFlashArray(b.bus, b.slot, 0, 0, a.data(), U32(a.size())));
        return a;
    }
    // The third argument gives the direction: 1 stores into the chip, 0 in Chip() reads from it.
    void SetChip(const Board& b, std::vector<BYTE> a) {
        EXPECT_EQ(ApiSuccess, VekSimFlashArray(b.bus, b.slot, 1, 0, a.data(), U32(a.size())));
    }
    static U32 Reg(VEK_HANDLE h, U32 off) {
        U32 st = 0;
        return VekRegisterRead(h, off, &st);
    }
    RecordingWindow window;
    Access access;
};

TEST_F(HostFlash, SectorDeviceProgramsTheTouchedSectorsAndRestoresTheRegisters) {
    for (const Board& b : {B7440(), B7420()}) {
        SCOPED_TRACE(b.target.boardType);
        // The window keeps its messages, so without a new one the first board's lines would
        // satisfy the checks for the second.
        window = RecordingWindow();
        VEK_HANDLE h = Open(b);
        std::vector<BYTE> before = Pattern(0x80000, 3);
        SetChip(b, before);
        // Taken before the link does anything; these are the values that must be back in place at
        // the end.
        const U32 r04 = Reg(h, 0x04), r18 = Reg(h, 0x18), r0c = Reg(h, 0x0C);
        Link link(h, access, b.target.chipType);
        const std::vector<BYTE> data = Pattern(0x20000, 99);
        ASSERT_TRUE(
            ProgramFlashPci(link, b.target, window, data.data(), DWORD(data.size()), 0x10000));
        EXPECT_TRUE(window.Has("Flash ID: 01A4h"));
        EXPECT_TRUE(window.Has("Restoring VEK chip settings..."));
        std::vector<BYTE> want = before;
        std::fill(want.begin() + 0x10000, want.begin() + 0x30000, BYTE(0xFF));
        // The image fills both sectors exactly, from 10000h up to 30000h, so everything else must
        // still hold the old pattern.
        std::copy(data.begin(), data.end(), want.begin() + 0x10000);
        EXPECT_TRUE(Chip(b) == want) << "sectors 1 and 2 only";
        EXPECT_EQ(r04, Reg(h, 0x04));
        EXPECT_EQ(r18, Reg(h, 0x18));
        EXPECT_EQ(r0c, Reg(h, 0x0C));
        // Address bits of the FLASH base down to 1 MB, plus the enable bit. Both boards give
        // FFF00001h, since FFF80000h loses its 80000h here and gets it back from the position
        // within the window.
        EXPECT_TRUE(link.Wrote("%X %08X", 0x04, (b.target.flashBase & 0xFFF00000u) | 1));
        // Just the low two bits are cleared; the others must keep the values the board had, so the
        // expected number is derived from the saved register.
        EXPECT_TRUE(link.Wrote("%X %08X", 0x18, r18 & ~3u));
        // The byte lane only on the TVB-860.
        EXPECT_EQ(b.target.boardType == BOARD_7440_TVB_860,
                  link.Wrote("%X %08X", 0x0C, r0c | 0x10));
        VekPciDeviceClose(h);
    }
    // FFF00000h at the 7440's window start, FFF80000h half-way into the 7420's.
    EXPECT_EQ(
        (std::vector<std::string>{"busy 1048576", "free 1048576", "busy 524288", "free 524288"}),
        g_busy);
}

TEST_F(HostFlash, ChipEraseDeviceKeepsWhatLiesOutsideTheImageOnTheIop730) {
    const Board b = Iop730();
    VEK_HANDLE h = Open(b);
    std::vector<BYTE> before = Pattern(0x80000, 5);
    SetChip(b, before);
    Link link(h, access, b.target.chipType);
    FlashTarget t = b.target;
    // Set on a copy, so the later ReadFlash with b.target runs without the reset request.
    t.resetIop = TRUE;
    // On the IOP730 the remap register is at ACh, where the bridge boards have it at 04h.
    const U32 acBefore = Reg(h, 0xAC);
    const std::vector<BYTE> data = Pattern(0x10000, 42);
    ASSERT_TRUE(ProgramFlashPci(link, t, window, data.data(), DWORD(data.size()), 0x70000));
    EXPECT_TRUE(window.Has("Flash ID: 1F13h"));
    std::vector<BYTE> want = before;
    std::copy(data.begin(), data.end(), want.begin() + 0x70000);
    EXPECT_TRUE(Chip(b) == want);
    EXPECT_EQ(acBefore, Reg(h, 0xAC));
    // The IOP must be held once and let go once, in that order; a missing release would leave it
    // stopped after programming.
    EXPECT_EQ((std::vector<std::string>{"hold", "release"}), access.calls);

    // Read Binary at 70000h: 64 KB, what the chip holds.
    std::vector<BYTE> read(0x10000);
    // ReadFlash takes no length: it reads from the offset to the end of the chip, so the buffer
    // must hold 80000h - 70000h = 10000h bytes.
    ASSERT_TRUE(ReadFlash(link, b.target, window, 0x70000, read.data()));
    EXPECT_TRUE(read == data);
    EXPECT_TRUE(window.Has("Reading FLASH through PCI...."));
    EXPECT_EQ(acBefore, Reg(h, 0xAC));
    VekPciDeviceClose(h);
}

TEST_F(HostFlash, RefusedSetUpsWriteNoRegister) {
    // Each case spoils one precondition of the window. Range FFFC0000h spans 40000h bytes, below
    // the 512 KB minimum. Range FFF80000h spans just 512 KB, and a FLASH at FFFC0000h starts
    // 40000h into it, so its upper half would fall outside.
    struct Case {
        const char* name;
        U32 reg, value; // written before the attempt
        DWORD flashBase;
        const char* message;
    } cases[] = {
        {"256 KB space", 0x00, 0xFFFC0000, 0xFFF80000,
         "ERROR: Local Space range is too small (min = 512k)"},
        {"disabled", 0x04, 0x00000000, 0xFFF80000,
         "ERROR: Local Space is disabled - cannot access FLASH"},
        {"does not fit", 0x00, 0xFFF80000, 0xFFFC0000,
         "ERROR: FLASH does not fit in the Local Space window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called again by hand so that the register spoiled by the previous case is reset and
        // g_busy is empty.
        SetUp();
        window = RecordingWindow();
        Board b = B7420();
        b.target.flashBase = c.flashBase;
        VEK_HANDLE h = Open(b);
        // Goes straight to the API and not through the link, so this preparation does not appear
        // in link.writes.
        VekRegisterWrite(h, c.reg, c.value);
        Link link(h, access, b.target.chipType);
        const std::vector<BYTE> before = Chip(b);
        std::vector<BYTE> data(16, 0x12);
        EXPECT_FALSE(ProgramFlashPci(link, b.target, window, data.data(), 16, 0));
        EXPECT_TRUE(window.Has(c.message));
        EXPECT_TRUE(window.Has("ERROR: Unable to initialize for FLASH access"));
        // The checks must all come before the first write: a refused set-up then has nothing to
        // restore.
        EXPECT_TRUE(link.writes.empty());
        EXPECT_TRUE(Chip(b) == before);
        EXPECT_TRUE(g_busy.empty());
        VekPciDeviceClose(h);
    }
}

TEST_F(HostFlash, FailuresAreReportedAndTheRegistersStillGoBack) {
    const Board b = B7440();
    // The cases fail at different stages. An AT49LV040 target accepts the absent chip's FFFFh and
    // gets as far as the verify, while an AM29F040 target is stopped at the ID. The last two are
    // refused for the device type and the access method.
    struct Case {
        const char* name;
        const char* knob;
        FlashTarget target;
        const char* message;
    } cases[] = {
        {"DQ5", "fail", b.target, "ERROR: FLASH did not complete at offset 00000h"},
        {"absent chip",
         nullptr,
         {CHIP_7440, BOARD_7440_TVB_860, FLASH_AT49LV040, 0xFFF00000, FLASH_ACCESS_HOST},
         "ERROR: FLASH verify failed at offset 00000h"},
        {"wrong ID",
         nullptr,
         {CHIP_7440, BOARD_7440_TVB_860, FLASH_AM29F040, 0xFFF00000, FLASH_ACCESS_HOST},
         "ERROR: Invalid or unsupported Flash ID (FFFFh)"},
        {"unsupported device",
         nullptr,
         {CHIP_7440, BOARD_7440_TVB_860, FLASH_MBM29LV160, 0xFFF00000, FLASH_ACCESS_HOST},
         "ERROR: Unable to program FLASH - type selected is unsupported"},
        {"no access",
         nullptr,
         {CHIP_7440, BOARD_7440_TVB_860, FLASH_AM29F040, 0xFFF00000, FLASH_ACCESS_NONE},
         "ERROR: Unsupported Flash Access Method - operation aborted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window = RecordingWindow();
        const std::string name = c.name;
        std::string bus = kBus;
        if (name == "absent chip" || name == "wrong ID")
            bus.replace(bus.find("flashchip=am29f040"), 18, "flashchip=absent");
        // Loading the bus anew for every case also removes a failure switched on for the one
        // before.
        ASSERT_EQ(ApiSuccess, VekSimLoadBus(bus.c_str(), nullptr));
        VEK_HANDLE h = Open(b);
        if (c.knob) VekSimFlashSet(b.bus, b.slot, c.knob, 1);
        const U32 r04 = Reg(h, 0x04), r18 = Reg(h, 0x18), r0c = Reg(h, 0x0C);
        Link link(h, access, CHIP_7440);
        // The absent chip's FFh still differs from DAh, so the verify is what reports it.
        std::vector<BYTE> data(0x100, 0xDA); // bit 7 set: data polling passes on FFh
        EXPECT_FALSE(ProgramFlashPci(link, c.target, window, data.data(), 0x100, 0));
        EXPECT_TRUE(window.Has(c.message));
        // Checked for every case, whether it failed in the middle of programming or before the
        // window was set up.
        EXPECT_EQ(r04, Reg(h, 0x04));
        EXPECT_EQ(r18, Reg(h, 0x18));
        EXPECT_EQ(r0c, Reg(h, 0x0C));
        VekPciDeviceClose(h);
    }
}

TEST_F(HostFlash, ReadFlashChecksTheOffsetAndReadsThroughTheIop) {
    const Board b = B7420();
    VEK_HANDLE h = Open(b);
    Link link(h, access, CHIP_7420);
    std::vector<BYTE> buffer(0x80000);
    // 80000h is the first offset past the 512 KB chip, so this tests the exact edge of the range.
    EXPECT_FALSE(ReadFlash(link, b.target, window, 0x80000, buffer.data()));
    EXPECT_TRUE(window.Has("ERROR: Offset is too large - exceeds FLASH limit"));
    FlashTarget none = b.target;
    none.flashAccess = FLASH_ACCESS_NONE;
    EXPECT_FALSE(ReadFlash(link, none, window, 0, buffer.data()));
    EXPECT_TRUE(window.Has("ERROR: Unsupported Flash Access Method - operation aborted."));

    std::vector<BYTE> chip = Pattern(0x80000, 11);
    SetChip(b, chip);
    // From offset 0 the whole chip is read, which is why the buffer is 80000h bytes long.
    ASSERT_TRUE(ReadFlash(link, b.target, window, 0, buffer.data()));
    EXPECT_TRUE(buffer == chip);
    VekPciDeviceClose(h);
}

} // namespace
