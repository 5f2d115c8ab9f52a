// User views of the BARs: exactly the device's memory BARs, below 4 GB, recorded per handle
// and process; unmap, cleanup (also from another process) and revocation at stop and removal
// undo precisely what was mapped; faults and foreign callers map nothing.
#include "fixture.h"

#include <algorithm>

using namespace board;

namespace {

// All ones in an answer slot means that the BAR has no user view. It stands both for a BAR that
// can never be mapped and for a request that was refused.
const uint32_t kNone = 0xFFFFFFFF;

// The tests switch processes, so the fixture keeps the one in which the handle was opened and
// counts views there unless told otherwise.
class MappingTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        process = kl::CurrentProcess();
    }
    // Returns the seven address slots, one for each BAR number, from byte 44 of the answer on:
    // slot 0 is at 44, slot 6 at 44 + 4 * 6 = 68. Success and the full size are expected even when
    // nothing gets mapped, so a caller must look at the slots and not at the status.
    std::vector<uint32_t> Map(kl::File* file = nullptr) {
        Params p;
        ULONG n = 0;
        EXPECT_EQ(Call(file ? file : f, IOCTL_BAR_MAP_USER, p, &n), STATUS_SUCCESS);
        EXPECT_EQ(n, IOCTL_PARAM_SIZE);
        std::vector<uint32_t> va;
        for (unsigned k = 0; k < 7; k++)
            va.push_back(p.Get(44 + 4 * k));
        return va;
    }
    // An unmap succeeds and returns no bytes whether or not an address matched, so its effect
    // shows only in ViewCount and in the pool blocks.
    void Unmap(const std::vector<uint32_t>& va) {
        Params p;
        for (unsigned k = 0; k < 7; k++)
            p.Set(44 + 4 * k, va[k]);
        // Starts at a value other than 0, so that a count the request never wrote would fail the
        // check below.
        ULONG n = 7;
        EXPECT_EQ(Call(f, IOCTL_BAR_UNMAP_USER, p, &n), STATUS_SUCCESS);
        EXPECT_EQ(n, 0u);
    }
    // A null argument stands for the fixture's own process, not for the current one.
    size_t ViewCount(PEPROCESS p = nullptr) { return kl::Views(p ? p : process).size(); }

    PEPROCESS process = nullptr;
};

TEST_F(MappingTest, EachMemoryBarGetsOneViewOfExactlyItselfBelow4GB) {
    std::vector<uint32_t> va = Map();
    const struct {
        unsigned bar;
        uint64_t physical;
        uint32_t size;
    } memory[] = {{0, kBar0, kBar0Size},
                  {2, kSpace0, kSpace0Size},
                  {3, kSpace1, kSpace1Size},
                  {6, kRom, kRomSize}};
    for (unsigned k : {1u, 4u, 5u})
        EXPECT_EQ(va[k], kNone) << k; // ports and no resource
    auto views = kl::Views(process);
    ASSERT_EQ(views.size(), 4u);
    for (auto& m : memory) {
        SCOPED_TRACE(m.bar);
        ASSERT_NE(va[m.bar], kNone);
        // Views are looked up by their base address, so the test does not depend on the order in
        // which they were made.
        auto it = std::find_if(views.begin(), views.end(),
                               [&](const kl::View& v) { return v.base == va[m.bar]; });
        ASSERT_NE(it, views.end());
        EXPECT_EQ(it->physical, m.physical);
        EXPECT_EQ(it->size, m.size);
        EXPECT_EQ(it->inherit, ViewUnmap);
        EXPECT_EQ(it->protect, (ULONG)(PAGE_READWRITE | PAGE_NOCACHE));
        // The end may equal 4 GB exactly: the last byte is then at FFFFFFFFh, which still fits a
        // 32-bit slot.
        EXPECT_LE(it->base + it->size, 0x100000000ULL);
    }
    EXPECT_EQ(kl::PoolBlocks(PCI7470_POOL_TAG), 1u); // the record
}

// Each step checks that an address counts only if it is recorded for that very slot, and that the
// record lives until its last view is gone.
TEST_F(MappingTest, UnmapUndoesOnlyRecordedAddressesAndKeepsTheRest) {
    std::vector<uint32_t> va = Map();
    // Foreign addresses, and the right ones in the wrong slots, touch nothing.
    Unmap({0x12340000, kNone, 0x1000, kNone, kNone, kNone, 0x7FFF0000});
    std::vector<uint32_t> shifted(7, kNone);
    // This is a valid address of view 0, but given in slot 2. Matching by address alone would
    // wrongly undo view 0 here.
    shifted[2] = va[0];
    Unmap(shifted);
    EXPECT_EQ(ViewCount(), 4u);
    // Part of the array: that view goes, the record keeps the others.
    std::vector<uint32_t> part(7, kNone);
    part[3] = va[3];
    Unmap(part);
    EXPECT_EQ(ViewCount(), 3u);
    Unmap(part); // a second time: nothing left to undo there
    EXPECT_EQ(ViewCount(), 3u);
    // Slot 3 still carries the address undone earlier. It must be skipped while the other three
    // views go, and only then is the record freed.
    Unmap(va);
    EXPECT_EQ(ViewCount(), 0u);
    EXPECT_EQ(kl::PoolBlocks(PCI7470_POOL_TAG), 0u);
}

TEST_F(MappingTest, CleanupUndoesEveryRecordOfTheHandleInItsOwnProcess) {
    kl::File* other = nullptr;
    ASSERT_EQ(kl::Open(L"\\DosDevices\\Pci7470-0", &other), STATUS_SUCCESS);
    // One handle may hold several records. With three maps of four views each the process has 12
    // views; closing this handle must take 8 of them and two of the three records.
    Map(other);
    Map(other);
    Map(); // another handle's
    EXPECT_EQ(ViewCount(), 12u);
    // The last close comes from another process (a duplicated handle).
    PEPROCESS elsewhere = kl::NewProcess();
    // Cleanup cannot rely on the current process here: the views have to be undone in the process
    // the record names, or they would stay behind.
    kl::SetCurrentProcess(elsewhere);
    EXPECT_EQ(kl::Close(other), STATUS_SUCCESS);
    kl::SetCurrentProcess(process);
    EXPECT_EQ(ViewCount(), 4u);
    EXPECT_EQ(ViewCount(elsewhere), 0u);
    EXPECT_EQ(kl::PoolBlocks(PCI7470_POOL_TAG), 1u);
}

TEST_F(MappingTest, ARequestNotFromTheCurrentProcessMapsAndUnmapsNothing) {
    std::vector<uint32_t> va = Map();
    PEPROCESS worker = kl::NewProcess();
    // From here on requests are dispatched in a process other than the one that sent them. Both
    // map and unmap still report success, so only the slots and the counts show that nothing was
    // done.
    kl::DispatchInProcess(worker);
    EXPECT_EQ(Map(), std::vector<uint32_t>(7, kNone));
    // These addresses are valid and recorded, so the process is the only reason for the unmap to
    // leave them alone.
    Unmap(va);
    kl::DispatchInProcess(nullptr);
    EXPECT_EQ(ViewCount(worker), 0u);
    EXPECT_EQ(ViewCount(), 4u);
}

TEST_F(MappingTest, StopAndRemovalRevokeTheViewsAndAStartedDeviceMapsAgain) {
    Map();
    EXPECT_EQ(kl::PnpRequest(b.pdo, IRP_MN_QUERY_STOP_DEVICE), STATUS_SUCCESS);
    // The pending stop refuses new views but leaves the existing four, since it may still be
    // cancelled. They go only with the stop itself.
    EXPECT_EQ(Map(), std::vector<uint32_t>(7, kNone)); // a stop has begun
    EXPECT_EQ(ViewCount(), 4u);
    EXPECT_EQ(kl::PnpRequest(b.pdo, IRP_MN_STOP_DEVICE), STATUS_SUCCESS);
    EXPECT_EQ(ViewCount(), 0u);
    EXPECT_EQ(kl::PoolBlocks(PCI7470_POOL_TAG), 0u);
    EXPECT_EQ(kl::StartDevice(b.pdo, b.Resources(), b.Resources()), STATUS_SUCCESS);
    std::vector<uint32_t> va = Map();
    EXPECT_NE(va[0], kNone);
    EXPECT_EQ(ViewCount(), 4u);
    // The handle is still open and its views were not unmapped by the caller, so the removal
    // itself has to undo them and free the record.
    EXPECT_EQ(kl::PnpRequest(b.pdo, IRP_MN_REMOVE_DEVICE), STATUS_SUCCESS);
    EXPECT_EQ(ViewCount(), 0u);
    EXPECT_EQ(kl::PoolBlocks(PCI7470_POOL_TAG), 0u);
}

TEST_F(MappingTest, FaultsAndViewsThatCannotBeAnsweredLeaveNothingMapped) {
    struct Case {
        const char* name;
        kl::Fault fault;
        // Number of calls let through before the fault strikes; -1 injects no fault, and the fault
        // field is then not used.
        int skip;
        bool high;
        size_t views;
        // Bit k stands for slot k. Memory BARs are 0, 2, 3 and 6, all of them 4Dh. If the second
        // view fails, slot 2 is missing and 49h remains; if the first section cannot be opened,
        // slot 0 is missing and 4Ch remains.
        uint32_t mapped; // slots answered, as a mask
    } cases[] = {
        {"no record", kl::Fault::Pool, 0, false, 0, 0},
        {"second view fails", kl::Fault::MapView, 1, false, 3, 0x49},
        {"section not opened", kl::Fault::OpenSection, 0, false, 3, 0x4C},
        {"views above 4 GB", kl::Fault::Pool, -1, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.skip >= 0) kl::FailNext(c.fault, c.skip);
        kl::PlaceViewsHigh(c.high);
        std::vector<uint32_t> va = Map();
        kl::PlaceViewsHigh(false);
        // Drops a fault that was not used up, so it cannot strike in the next case.
        kl::ClearFaults();
        uint32_t mask = 0;
        for (unsigned k = 0; k < 7; k++)
            mask |= va[k] != kNone ? 1u << k : 0;
        EXPECT_EQ(mask, c.mapped);
        EXPECT_EQ(ViewCount(), c.views);
        // A record exists only if at least one view was made; a request that maps nothing keeps no
        // pool block.
        EXPECT_EQ(kl::PoolBlocks(PCI7470_POOL_TAG), c.views ? 1u : 0u);
        Unmap(va);
        EXPECT_EQ(ViewCount(), 0u);
    }
}

// Written without the fixture, because the board's resources must be changed before the device is
// started.
TEST(MappingBars, ABarOffTheViewGranularityOrNotWholePagesIsNotMapped) {
    kl::Reset();
    NTSTATUS st;
    PDRIVER_OBJECT driver = kl::LoadDriver(DriverEntry, &st);
    {
        Board b;
        // Space 1 moved to a 4 KB boundary, space 0 given a length of part of a page.
        b.chip.ConfigSet(0x1C, 0xF0031000);
        // The moved space must agree in three places: the configuration register, the simulated
        // physical memory and the resource list given at start.
        kl::AddPhysical(0xF0031000, 0x1000, &b);
        b.Install();
        auto r = b.Resources();
        r[3].u.Generic.Start.QuadPart = 0xF0031000;
        // 8800h is eight pages of 4 KB and half a page more, so a view of whole pages would show
        // bytes beyond the BAR.
        r[2].u.Generic.Length = 0x8800;
        ASSERT_EQ(kl::AddDevice(driver, b.pdo), STATUS_SUCCESS);
        ASSERT_EQ(kl::StartDevice(b.pdo, r, r), STATUS_SUCCESS);
        kl::File* f = nullptr;
        ASSERT_EQ(kl::Open(L"\\DosDevices\\Pci7470-0", &f), STATUS_SUCCESS);
        Params p;
        std::vector<uint8_t> out(p.Size());
        ULONG n = 0;
        EXPECT_EQ(kl::Ioctl(f, IOCTL_BAR_MAP_USER, p.b.data(), p.Size(), out.data(), p.Size(), &n),
                  STATUS_SUCCESS);
        std::memcpy(p.b.data(), out.data(), n);
        // Slots 0 and 6 are still mapped: a BAR that does not qualify is left out alone and does
        // not fail the request.
        EXPECT_NE(p.Get(44), kNone);
        EXPECT_EQ(p.Get(44 + 8), kNone);
        EXPECT_EQ(p.Get(44 + 12), kNone);
        EXPECT_NE(p.Get(44 + 24), kNone);
        EXPECT_EQ(kl::Views(kl::CurrentProcess()).size(), 2u);
        // Closed without an unmap, so the count of 0 below is the work of cleanup.
        kl::Close(f);
        EXPECT_EQ(kl::Views(kl::CurrentProcess()).size(), 0u);
    }
    EXPECT_EQ(kl::LeakReport(), "");
    kl::UnloadDriver(driver);
    kl::Reset();
}

} // namespace
