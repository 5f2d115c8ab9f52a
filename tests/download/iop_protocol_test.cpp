// The host's mailbox protocol against the simulated boards' monitor program, over the
// simulated VekApi, on a fake clock.
#include "IopDownload.h"
#include "IopVekLink.h"

#include "AppTypes.h"
#include "RecordingWindow.h"
#include "VekApi.h"
#include "VekSim.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace iopproto;

namespace {

// Open looks boards up by bus and slot with wildcard ids, so these locations must agree with the
// Target constants below.
const char* const kBus = "board iop730 device=0730 bus=1 slot=10\n"
                         "board 7440 device=0B04 bus=1 slot=11\n"
                         "board 7420 device=0B03 bus=2 slot=4\n";

// Pairs a board's location with the chip-specific addresses the tests need. The location picks the
// board in the simulator, and chipType tells the link and ResetAccess which register layout
// applies.
struct Target {
    U32 bus, slot;
    int chipType;
    U32 control; // control register
    // Local bus address where the FLASH starts. Job offsets are relative to it, so a job at
    // 0x10000 on the IOP730 is read back at 0xFFF90000.
    U32 flashBase;
    // Must name the part the simulated board carries: programming with another device code ends in
    // IOP_STATUS_WRONG_DEVICE, which FlashJobFailures provokes on purpose.
    U32 flashDevice;
};
const Target kIop730{1, 10, CHIP_IOP730, 0x80, 0xFFF80000u, FLASH_AT49LV040};
const Target k7440{1, 11, CHIP_7440, 0x6C, 0xFFF00000u, FLASH_AT49LV040};
const Target k7420{2, 4, CHIP_7420, 0x6C, 0xFFF00000u, FLASH_AM29F040};

// Resets the IOP the way the program does: the reset bit (and on the IOP730 the CPU hold bit)
// set, then cleared.
class ResetAccess : public CDeviceAccess {
public:
    explicit ResetAccess(const Target& t) : t_(t) {}
    BOOL ResetIop(VEK_HANDLE h, BOOL) override {
        U32 st = 0;
        // The mask differs by chip because the IOP730 also needs bit 0 raised along with the reset
        // bit.
        const U32 hold = t_.chipType == CHIP_IOP730 ? 0x40000001u : 0x40000000u;
        // Both writes are built from c, so the remaining control bits survive and the reset bit
        // really rises even if it was left set. On the 7440 a register of 0x6000000F gives c =
        // 0x0000000F, then writes of 0x4000000F and 0x0000000F.
        const U32 c = VekRegisterRead(h, t_.control, &st) & ~(hold | 0x20000000u);
        VekRegisterWrite(h, t_.control, c | hold);
        VekRegisterWrite(h, t_.control, c);
        return st == ApiSuccess;
    }

private:
    Target t_;
};

// Advanced only by FakeSleep and zeroed by SetUp, so timeouts of minutes cost no real time and
// elapsed time can be compared exactly.
DWORD g_clockMs = 0;
void FakeSleep(DWORD ms) {
    g_clockMs += ms;
}

using Window = RecordingWindow;

// gtest runs SetUp once per test, and a test then calls Open for the board it wants. Tests that
// loop over boards call SetUp again themselves, to reload the bus and restart the clock before the
// next Open.
class IopProtocol : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(ApiSuccess, VekSimLoadBus(kBus, ""));
        g_clockMs = 0;
    }
    // Selects the board by location and builds the link on it. The access object has to exist
    // first because the link is constructed from it. Knob, Report and ReadLocal work on the board
    // opened last, so they need this call before them.
    void Open(const Target& t) {
        target = t;
        DEVICE_LOCATOR l;
        std::memset(&l, 0, sizeof l);
        l.DeviceId = l.VendorId = VEK_ANY;
        l.BusNumber = t.bus;
        l.SlotNumber = t.slot;
        ASSERT_EQ(ApiSuccess, VekPciDeviceOpen(&l, &handle));
        access = std::make_unique<ResetAccess>(t);
        link = std::make_unique<CVekIopLink>(handle, t.chipType, *access, &FakeSleep);
    }
    // Changes one setting of the simulated board's monitor, such as the poll on which it answers.
    // It addresses the board by bus and slot, not through the device handle.
    void Knob(const char* name, U32 value) {
        ASSERT_EQ(ApiSuccess, VekSimIopSet(target.bus, target.slot, name, value));
    }
    // Uses EXPECT because gtest's ASSERT macros need a function returning void. The report is
    // zero-filled first, so a failed query reads as no job and no start.
    VEK_SIM_IOP_REPORT Report() {
        VEK_SIM_IOP_REPORT r{};
        EXPECT_EQ(ApiSuccess, VekSimIopGetReport(target.bus, target.slot, &r));
        return r;
    }
    // Reads in byte-wide accesses, so odd lengths such as 0x1003 can be compared exactly with the
    // image.
    std::vector<BYTE> ReadLocal(U32 address, U32 count) {
        std::vector<BYTE> bytes(count);
        EXPECT_EQ(ApiSuccess,
                  VekBusIopRead(handle, 0, address, 1, bytes.data(), count, VekAccess8Bit));
        return bytes;
    }
    Target target{};
    VEK_HANDLE handle = 0;
    // Declared before link so that link, destroyed in reverse order, goes first.
    std::unique_ptr<ResetAccess> access;
    std::unique_ptr<CVekIopLink> link;
    Window window;
};

// The factor 7 is odd, so the bytes repeat only after 256 positions and a shifted or dropped block
// shows up. Pattern(1001, 3) ends in 7003 mod 256 = 0x5B, which can't be mistaken for zero
// padding.
std::vector<BYTE> Pattern(size_t n, unsigned seed) {
    std::vector<BYTE> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<BYTE>(i * 7 + seed);
    return v;
}

// One poll costs 200 ms: an answer on the 2nd poll takes 400 ms, and one on the 41st takes 8200 ms
// and is the last that counts. An answer due on the 42nd fails after the same 8200 ms as a board
// that never answers.
TEST_F(IopProtocol, ReadyWaitCountsPollsOnEveryChipWithMailboxes) {
    struct Case {
        const Target* t;
        U32 readyPolls;
        bool neverReady;
        BOOL ok;
        DWORD ms;
    } cases[] = {
        {&kIop730, 2, false, TRUE, 400}, {&k7440, 41, false, TRUE, 8200},
        {&k7420, 41, false, TRUE, 8200}, {&kIop730, 42, false, FALSE, 8200},
        {&k7440, 1, true, FALSE, 8200},
    };
    for (const Case& c : cases) {
        SetUp();
        Open(*c.t);
        Knob("readyPolls", c.readyPolls);
        Knob("neverReady", c.neverReady);
        EXPECT_EQ(c.ok, WaitIopReady(*link)) << c.t->chipType << " " << c.readyPolls;
        EXPECT_EQ(c.ms, g_clockMs) << c.t->chipType << " " << c.readyPolls;
        // The handle is closed before the next round loads the bus again.
        VekPciDeviceClose(handle);
    }
}

TEST_F(IopProtocol, ReadyNeedsTheResetAfterTheDownloadWord) {
    Open(k7440);
    // The word written with no reset after it: the monitor never looks at it.
    ASSERT_EQ(ApiSuccess, VekRegisterMailboxWrite(handle, 6, IOPW_PCI_DOWNLOAD));
    // Five polls are more than the monitor needs once it runs, so an unchanged word shows that it
    // hasn't looked at the mailbox.
    U32 st = 0;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(IOPW_PCI_DOWNLOAD, VekRegisterMailboxRead(handle, 6, &st));
    // Mailboxes 2-7 survive the reset; 0 and 1 do not need to.
    ASSERT_EQ(ApiSuccess, VekRegisterMailboxWrite(handle, 3, 0x12345678));
    ASSERT_TRUE(access->ResetIop(handle, FALSE));
    EXPECT_EQ(0x12345678u, VekRegisterMailboxRead(handle, 3, &st));
    // The order of these two reads matters. The first poll after the reset still returns the
    // host's own word, and the monitor's answer appears on the second.
    EXPECT_EQ(IOPW_PCI_DOWNLOAD, VekRegisterMailboxRead(handle, 6, &st));
    EXPECT_EQ(IOPW_READY, VekRegisterMailboxRead(handle, 6, &st));
}

TEST_F(IopProtocol, PciRamDownloadLoadsPadsAndStarts) {
    Open(kIop730);
    // An odd size goes out as whole words, the tail zero-padded.
    std::vector<BYTE> image = Pattern(1001, 3);
    // The four bytes from offset 1000 are made nonzero beforehand, so zeros found there later must
    // come from the download. 1001 bytes go out as 251 words, 1004 bytes, of which the last three
    // are padding.
    std::vector<BYTE> before(4, 0xEE);
    ASSERT_EQ(ApiSuccess,
              VekBusIopWrite(handle, 0, 0x20000 + 1000, 1, before.data(), 4, VekAccess8Bit));
    ASSERT_TRUE(DownloadRamPci(*link, window, image.data(), 1001, 0x20000, 0x20040));
    EXPECT_EQ(image, ReadLocal(0x20000, 1001));
    EXPECT_EQ((std::vector<BYTE>{image[1000], 0, 0, 0}), ReadLocal(0x20000 + 1000, 4));
    VEK_SIM_IOP_REPORT r = Report();
    EXPECT_EQ(1u, r.started);
    EXPECT_EQ(0x20040u, r.entry);
    EXPECT_TRUE(window.Has("   Download Address: 00020000h"));
    EXPECT_TRUE(window.Has("   CPU Entry Point: 00020040h"));
    EXPECT_TRUE(window.Has("Starting IOP RAM Application...."));
}

TEST_F(IopProtocol, PciRamDownloadFailuresSayWhere) {
    Open(kIop730);
    std::vector<BYTE> image = Pattern(64, 1);
    Knob("neverReady", 1);
    EXPECT_FALSE(DownloadRamPci(*link, window, image.data(), 64, 0x1000, 0x1000));
    EXPECT_TRUE(window.Has("ERROR: Unable to execute PCI download protocol."));
    EXPECT_EQ(0u, Report().started);

    Knob("neverReady", 0);
    // A fresh window for each stage keeps an earlier message from satisfying the next Has check.
    window = Window();
    // No RAM at that address: the bus write fails, nothing starts.
    EXPECT_FALSE(DownloadRamPci(*link, window, image.data(), 64, 0x20000000, 0x20000000));
    EXPECT_TRUE(window.Has("ERROR: PCI data download failed"));
    EXPECT_EQ(0u, Report().started);

    window = Window();
    // The cancel is set before the call and the clock must stay at 0, so it has to be noticed
    // before the first wait.
    window.m_bCancel = TRUE;
    g_clockMs = 0;
    EXPECT_FALSE(DownloadRamPci(*link, window, image.data(), 64, 0x1000, 0x1000));
    EXPECT_TRUE(window.Has("*** User Cancelled ***"));
    EXPECT_EQ(0u, g_clockMs);
}

TEST_F(IopProtocol, IopProgramsAndReadsItsFlash) {
    for (const Target* t : {&kIop730, &k7420}) {
        SetUp();
        Open(*t);
        // The size is not a multiple of four on purpose: the job must report 0x1003 bytes, not a
        // rounded count.
        std::vector<BYTE> image = Pattern(0x1003, 9);
        ASSERT_TRUE(IopFlashProgram(*link, window, image.data(), 0x1003, 0x10000, t->flashDevice))
            << t->chipType;
        EXPECT_EQ(image, ReadLocal(t->flashBase + 0x10000, 0x1003));
        VEK_SIM_IOP_REPORT r = Report();
        EXPECT_EQ(IOP_DOORBELL_FLASH_PROGRAM, r.jobCode);
        EXPECT_EQ(0x10000u, r.jobOffset);
        EXPECT_EQ(0x1003u, r.jobSize);
        EXPECT_EQ(t->flashDevice, r.jobDevice);
        // The progress text must be cleared once the job ends. The timeout test checks the same
        // after a failure.
        EXPECT_EQ("", window.status);

        std::vector<BYTE> back(0x1003, 0);
        ASSERT_TRUE(IopFlashRead(*link, window, back.data(), 0x1003, 0x10000));
        EXPECT_EQ(image, back);
        EXPECT_EQ(IOP_DOORBELL_FLASH_READ, Report().jobCode);
        VekPciDeviceClose(handle);
    }
}

TEST_F(IopProtocol, DoneOnThe128thPollStillCounts) {
    Open(k7440);
    std::vector<BYTE> image = Pattern(256, 5);
    // 128 polls at 1000 ms make the 128000 ms checked below. The check is a lower bound, so time
    // spent before the polling doesn't upset it.
    Knob("donePolls", 128);
    const DWORD before = g_clockMs;
    EXPECT_TRUE(IopFlashProgram(*link, window, image.data(), 256, 0, FLASH_AT49LV040));
    EXPECT_GE(g_clockMs - before, 128000u);

    // One poll later than the last that counts. The setting stays in force for the read further
    // down, which therefore times out as well and reports the same text.
    Knob("donePolls", 129);
    window = Window();
    EXPECT_FALSE(IopFlashProgram(*link, window, image.data(), 256, 0, FLASH_AT49LV040));
    EXPECT_TRUE(window.Has("ERROR: Timed out waiting for IOP to finish FLASH write"));
    EXPECT_EQ("", window.status);

    window = Window();
    std::vector<BYTE> back(256);
    EXPECT_FALSE(IopFlashRead(*link, window, back.data(), 256, 0));
    EXPECT_TRUE(window.Has("ERROR: Timed out waiting for IOP to finish FLASH write"));
}

// The first case fails before a job starts, the second has the monitor return a forced error, and
// the third forces none but names a part the IOP730 board doesn't carry. In all three the FLASH
// must still read as erased, 0xFF.
TEST_F(IopProtocol, FlashJobFailures) {
    struct Case {
        const char* knob;
        U32 value;
        U32 device;
        const char* message;
        // Set when the doorbell is never taken. Two messages are then expected, the general one
        // and the one about FLASH programming.
        bool notResponding;
    } cases[] = {
        {"doorbellNeverTaken", 1, FLASH_AT49LV040,
         "ERROR: IOP does not support local FLASH programming", true},
        {"errorStatus", 7, FLASH_AT49LV040, "ERROR: IOP reported an error while programming FLASH",
         false},
        {"errorStatus", 0, FLASH_AM29F040, "ERROR: IOP reported an error while programming FLASH",
         false},
    };
    std::vector<BYTE> image = Pattern(512, 2);
    for (const Case& c : cases) {
        SetUp();
        window = Window();
        Open(kIop730);
        Knob(c.knob, c.value);
        const DWORD before = g_clockMs;
        EXPECT_FALSE(IopFlashProgram(*link, window, image.data(), 512, 0, c.device)) << c.knob;
        EXPECT_TRUE(window.Has(c.message)) << c.knob;
        EXPECT_EQ(c.notResponding, window.Has("ERROR: IOP is not responding")) << c.knob;
        if (c.notResponding) {
            // The wait for the doorbell to be taken gives up after 1500 ms of fake time.
            EXPECT_EQ(1500u, g_clockMs - before);
        }
        // Nothing reached the FLASH.
        EXPECT_EQ(std::vector<BYTE>(512, 0xFF), ReadLocal(kIop730.flashBase, 512)) << c.knob;
        VekPciDeviceClose(handle);
    }
    // Still describes the last case, the wrong device. It must be read before SetUp loads the bus
    // again.
    EXPECT_EQ(IOP_STATUS_WRONG_DEVICE, Report().jobStatus);

    SetUp();
    window = Window();
    Open(kIop730);
    Knob("doorbellNeverTaken", 1);
    std::vector<BYTE> back(16);
    EXPECT_FALSE(IopFlashRead(*link, window, back.data(), 16, 0));
    EXPECT_TRUE(window.Has("ERROR: IOP does not support local FLASH read"));
}

TEST_F(IopProtocol, DownloadImageTakesThePathOfModeTargetAndAccess) {
    Open(kIop730);
    DownloadContext ctx;
    ctx.mode = LinkMode::Pci;
    ctx.chipType = CHIP_IOP730;
    ctx.boardType = BOARD_IOP730_TVB;
    ctx.flashAccess = FLASH_ACCESS_IOP;
    ctx.flashDevice = FLASH_AT49LV040;
    ctx.pci = link.get();
    ctx.window = &window;
    std::vector<BYTE> image = Pattern(0x800, 4);
    // The last argument picks the destination. With 1 the image goes to RAM at 0x4000 and is
    // started at 0x4010; with 2, as in the next call, it goes to FLASH at offset 0x8000.
    ASSERT_TRUE(DownloadImage(ctx, image.data(), 0x800, 0, 0x4000, 0x4010, 1));
    EXPECT_EQ(1u, Report().started);
    EXPECT_EQ(0x4010u, Report().entry);
    EXPECT_EQ(image, ReadLocal(0x4000, 0x800));

    ASSERT_TRUE(DownloadImage(ctx, image.data(), 0x800, 0x8000, 0, 0, 2));
    EXPECT_EQ(image, ReadLocal(kIop730.flashBase + 0x8000, 0x800));
    EXPECT_TRUE(window.Has("IOP should now be resetting...\n"));

    // Too large for the board: refused before anything is written.
    VekSimIopSet(target.bus, target.slot, "clearReports", 0);
    ctx.boardType = BOARD_7420_TVB_SH3;
    // 0x40001 is one byte over 256 KB. The message shows 256kb twice because the size is cut down
    // to whole kilobytes.
    std::vector<BYTE> big(0x40001, 0x11);
    EXPECT_FALSE(DownloadImage(ctx, big.data(), DWORD(big.size()), 0, 0, 0, 2));
    EXPECT_TRUE(window.Has("ERROR: Image (256kb) exceeds FLASH size(256kb)"));
    EXPECT_EQ(0u, Report().jobCode);

    // The larger board is put back so that the size check passes and the access method decides the
    // result.
    ctx.boardType = BOARD_IOP730_TVB;
    ctx.flashAccess = FLASH_ACCESS_NONE;
    EXPECT_FALSE(DownloadImage(ctx, image.data(), 0x800, 0, 0, 0, 2));
    EXPECT_TRUE(window.Has("ERROR: Unsupported Flash Access Method - operation aborted."));

    // A cancelled host programming warns that the FLASH may be erased.
    std::string box;
    ctx.flashAccess = FLASH_ACCESS_HOST;
    // Stands in for a user who cancels while the host is programming: the flag is set during the
    // call, so the job has already begun when it fails.
    ctx.programFlashHost = [&](const BYTE*, DWORD, DWORD) {
        window.m_bCancel = TRUE;
        return FALSE;
    };
    ctx.warningBox = [&](const char* text) { box = text; };
    EXPECT_FALSE(DownloadImage(ctx, image.data(), 0x800, 0, 0, 0, 2));
    EXPECT_EQ("Warning:  FLASH may have been erased.  Please reprogram it.", box);

    ctx.mode = LinkMode::None;
    EXPECT_FALSE(DownloadImage(ctx, image.data(), 0x800, 0, 0x4000, 0, 1));
}

// The size alone is checked before size plus offset. 0x10000 + 0x70001 is 0x80001, one byte past
// 512 KB. 0x20 + 0xFFFFFFF0 is 0x100000010, which would wrap to 0x10 in 32 bits and seem to fit.
TEST(FlashFit, SizesAndOffsetsCheckedIn64Bits) {
    struct Case {
        int board;
        DWORD size, offset;
        BOOL ok;
        const char* message;
    } cases[] = {
        {BOARD_7440_TVB_860, 0x80000, 0, TRUE, nullptr},
        {BOARD_7420_TVB_SH3, 0x40000, 0, TRUE, nullptr},
        {BOARD_7420_TVB_SH3, 0x40001, 0, FALSE, "ERROR: Image (256kb) exceeds FLASH size(256kb)"},
        {BOARD_7440_TVB_860, 0x90000, 0, FALSE, "ERROR: Image (576kb) exceeds FLASH size(512kb)"},
        {BOARD_7440_TVB_860, 0x10000, 0x70001, FALSE,
         "ERROR: Image exceeds FLASH limit - Offset is too large"},
        {BOARD_7440_TVB_860, 0x20, 0xFFFFFFF0u, FALSE,
         "ERROR: Image exceeds FLASH limit - Offset is too large"},
    };
    for (const Case& c : cases) {
        Window w;
        EXPECT_EQ(c.ok, CheckFlashFit(w, c.size, c.offset, FlashSizeOf(c.board))) << c.size;
        if (c.message) {
            EXPECT_TRUE(w.Has(c.message)) << c.message;
        }
    }
}

// The 7420 and 7440 keep mailbox n at 0x40 + 4n, so 5 gives 0x54; the IOP730 uses 0x180 + 4n, so 6
// gives 0x198. A result of 0 means the chip has no mailboxes.
TEST(SerialMailboxes, OffsetsByChip) {
    EXPECT_EQ(0x54u, SerialMailboxOffset(CHIP_7420, 5));
    EXPECT_EQ(0x5Cu, SerialMailboxOffset(CHIP_7440, 7));
    EXPECT_EQ(0x198u, SerialMailboxOffset(CHIP_IOP730, 6));
    EXPECT_EQ(0u, SerialMailboxOffset(CHIP_7460, 6));
    EXPECT_EQ(0u, SerialMailboxOffset(CHIP_UNKNOWN, 6));
}

} // namespace
