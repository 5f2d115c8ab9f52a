// Interrupts of the simulated 7470: the ISR's claim on the shared line, the DPC's
// acknowledgement, interrupt waits with their cancellation and cleanup, the enable, disable
// and status requests, and the register changes that must not be lost to the ISR.
#include "fixture.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

using namespace board;
using sim7470::Chip;

namespace {

// A local source interrupts only when this bit and its own enable are both set.
constexpr uint32_t kPci = Chip::kIcPciEnable;
constexpr uint32_t kEn1 = Chip::kIcEnable1, kEn2 = Chip::kIcEnable2;
constexpr uint32_t kPol1 = Chip::kIcPolarity1, kPol2 = Chip::kIcPolarity2;
constexpr uint32_t kSel1 = Chip::kIcSelect1, kSel2 = Chip::kIcSelect2;

// Interrupt descriptor words of the parameter block.
constexpr uint32_t kDescPci = 1u << 24, kDescLocal1 = 1u << 25, kDescLocal2 = 1u << 13;

// Requests go through the driver, while the interrupt lines and the control register are set
// directly on the simulated chip. No interrupt reaches the driver until a test calls Interrupt or
// Pump, or turns preemption on.
class InterruptTest : public BoardTest {
protected:
    // A wait for the local interrupts of the mask (1, 2); it stays pending or ends at once.
    struct Wait {
        // Null when the request ended at once; status is then final. Otherwise status is
        // STATUS_PENDING, and End fetches the real one.
        kl::Request* pending = nullptr;
        NTSTATUS status = 0;
        Params p;
        ULONG returned = 0;
    };
    // Local 1 is a bit of word 0 and local 2 a bit of word 1, so mask 3 sets one bit in each. The
    // block serves as input and output, so an answer overwrites the descriptor. Without a file the
    // fixture's handle is used.
    Wait StartWait(unsigned mask, kl::File* file = nullptr) {
        Wait w;
        w.p.Set(0, (mask & 1) ? kDescLocal1 : 0).Set(4, (mask & 2) ? kDescLocal2 : 0);
        w.status = kl::IoctlAsync(file ? file : f, IOCTL_INTERRUPT_WAIT, w.p.b.data(), w.p.Size(),
                                  w.p.b.data(), w.p.Size(), &w.returned, &w.pending);
        return w;
    }
    // The wait must be done already. If it is not, the check fails and STATUS_PENDING is returned
    // rather than collecting an unfinished request. Clearing pending keeps the request from being
    // collected twice.
    NTSTATUS End(Wait& w) {
        EXPECT_TRUE(w.pending && kl::Done(w.pending));
        if (!w.pending || !kl::Done(w.pending)) return STATUS_PENDING;
        NTSTATUS st = kl::Collect(w.pending, &w.returned);
        w.pending = nullptr;
        return st;
    }
    // Does nothing for a wait that has no pending request. A wait that had already ended with
    // success fails the check, so this also proves that no interrupt ended it.
    void CancelAndEnd(Wait& w) {
        if (!w.pending) return;
        if (!kl::Done(w.pending)) kl::Cancel(w.pending);
        EXPECT_EQ(End(w), STATUS_CANCELLED);
    }
    // The request itself must succeed; what the driver thinks of it is the word at the given
    // offset, which is returned.
    uint32_t Request(ULONG code, uint32_t word0, uint32_t word1, unsigned at = 36) {
        Params p;
        p.Set(0, word0).Set(4, word1);
        EXPECT_EQ(Call(f, code, p), STATUS_SUCCESS);
        return p.Get(at);
    }
    // Reads the simulated chip directly, so it also works while the driver refuses requests.
    uint32_t IntCsr() { return b.chip.Register(Chip::kIntCsr); }
};

TEST_F(InterruptTest, TheIsrClaimsOnlyAnEnabledActiveSourceAndTheDpcAcknowledgesIt) {
    struct Case {
        const char* name;
        uint32_t intcsr;
        bool line1, line2, unplugged;
        bool claimed;
        uint32_t after; // bits 0, 3 and 6 once the DPC has run
        uint32_t last;  // LastInterrupts
    } cases[] = {
        {"PCI interrupt disabled", kEn1, true, false, false, false, kEn1, 0},
        {"no status set", kPci | kEn1 | kEn2, false, false, false, false, kPci | kEn1 | kEn2, 0},
        {"active but not enabled", kPci | kEn2, true, false, false, false, kPci | kEn2, 0},
        {"local 1 level", kPci | kEn1 | kEn2, true, false, false, true, kPci | kEn2, 1},
        {"local 2 level", kPci | kEn1 | kEn2, false, true, false, true, kPci | kEn1, 2},
        {"both level", kPci | kEn1 | kEn2, true, true, false, true, kPci, 3},
        {"local 1 edge", kPci | kEn1 | kPol1 | kSel1, true, false, false, true, kPci | kEn1, 1},
        {"local 2 edge", kPci | kEn2 | kPol2 | kSel2, false, true, false, true, kPci | kEn2, 2},
        {"polarity without select", kPci | kEn2 | kPol2, false, true, false, true, kPci, 2},
        {"board gone", kPci | kEn1, true, false, true, false, kPci | kEn1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A marker no DPC would store; it must survive in the cases where nothing is claimed.
        Ext(fdo)->LastInterrupts = 0xDEAD;
        // Both lines drop before the register is written and rise after it, so an edge case sees
        // its edge under the new settings and nothing remains from the case before.
        b.chip.SetLocalInterrupt(1, false);
        b.chip.SetLocalInterrupt(2, false);
        b.chip.SetRegister(Chip::kIntCsr, c.intcsr);
        b.chip.SetLocalInterrupt(1, c.line1);
        b.chip.SetLocalInterrupt(2, c.line2);
        b.chip.SetUnplugged(c.unplugged);
        // Interrupt returns the index of the routine that claimed the interrupt, or a negative
        // number if none did.
        EXPECT_EQ(kl::Interrupt(kVector) >= 0, c.claimed);
        EXPECT_EQ(kl::QueuedDpcs(), c.claimed ? 1u : 0u);
        if (c.claimed) {
            EXPECT_EQ(IntCsr() & kPci, 0u); // the chip stops interrupting
        }
        // The ISR has turned kPci off; the DPC acknowledges the sources and turns it on again.
        kl::RunDpcs();
        b.chip.SetUnplugged(false);
        EXPECT_EQ(IntCsr() & (kPci | kEn1 | kEn2), c.after);
        EXPECT_EQ(Ext(fdo)->LastInterrupts, c.claimed ? c.last : 0xDEADu);
        if (c.claimed) {
            EXPECT_FALSE(b.chip.InterruptAsserted()); // acknowledged
        }
    }
    // The status request reports the last DPC's sources; a board gone is not claimed.
    EXPECT_EQ(kl::UnclaimedInterrupts(), 0u); // no line was asserted and left unclaimed
    Ext(fdo)->LastInterrupts = 3;
    Params p;
    // Filled with ones so that both words must be replaced entirely, not merely have bits added.
    p.Set(0, 0xFFFFFFFF).Set(4, 0xFFFFFFFF);
    EXPECT_EQ(Call(f, IOCTL_INTERRUPT_STATUS_GET, p), STATUS_SUCCESS);
    EXPECT_EQ(p.Get(0), kDescLocal1);
    EXPECT_EQ(p.Get(4), kDescLocal2);
    EXPECT_EQ(p.Get(36), (uint32_t)StatusSuccess);
}

TEST_F(InterruptTest, WaitsEndByTheirSourcesOnlyAndAMaskOfZeroOnlyByCancel) {
    b.chip.SetRegister(Chip::kIntCsr, kPci | kEn1 | kEn2);
    Wait one = StartWait(1), two = StartWait(2), both = StartWait(3), none = StartWait(0);
    for (Wait* w : {&one, &two, &both, &none}) {
        ASSERT_EQ(w->status, STATUS_PENDING);
        ASSERT_NE(w->pending, nullptr);
    }
    b.chip.SetLocalInterrupt(1, true);
    // One interrupt ends every wait whose mask holds its source: here the wait for local 1 and the
    // one for both. The latter does not stay for local 2.
    EXPECT_EQ(kl::Pump(), 1u);
    EXPECT_EQ(End(one), STATUS_SUCCESS);
    EXPECT_EQ(one.returned, 0u); // nothing written back
    EXPECT_EQ(End(both), STATUS_SUCCESS);
    EXPECT_FALSE(kl::Done(two.pending));
    EXPECT_FALSE(kl::Done(none.pending));

    // Local 1 is disabled now; while it stays active a new wait ends only after an enable.
    Wait again = StartWait(1);
    // The DPC dropped the enable of local 1, so the active line causes no interrupt and the new
    // wait stays.
    EXPECT_EQ(kl::Pump(), 0u);
    EXPECT_FALSE(kl::Done(again.pending));
    // The line is still active, so the enable alone brings the next interrupt; no new edge is
    // needed.
    EXPECT_EQ(Request(IOCTL_INTERRUPT_ENABLE, kDescLocal1, 0), (uint32_t)StatusSuccess);
    EXPECT_EQ(kl::Pump(), 1u);
    EXPECT_EQ(End(again), STATUS_SUCCESS);

    b.chip.SetLocalInterrupt(2, true);
    EXPECT_EQ(kl::Pump(), 1u);
    // This wait was queued before the first interrupt and has outlived two that were not its own.
    EXPECT_EQ(End(two), STATUS_SUCCESS);
    EXPECT_FALSE(kl::Done(none.pending));
    CancelAndEnd(none);
    // The pool block of each wait must be gone, whether an interrupt or a cancel ended it.
    EXPECT_EQ(kl::PoolBlocks(PCI7470_POOL_TAG), 0u);
}

TEST_F(InterruptTest, EnableAndDisableChangeOnlyTheirBitsAndAreRefusedInD3AndBeforeStart) {
    b.chip.SetRegister(Chip::kIntCsr, kPci | kPol1 | kSel2);
    // The polarity and select bits have to survive each change, which shows that the driver
    // modifies the register rather than writing it whole.
    EXPECT_EQ(Request(IOCTL_INTERRUPT_DISABLE, kDescPci, 0), (uint32_t)StatusSuccess);
    EXPECT_EQ(IntCsr(), kPol1 | kSel2);
    EXPECT_EQ(Request(IOCTL_INTERRUPT_ENABLE, kDescPci | kDescLocal1, kDescLocal2),
              (uint32_t)StatusSuccess);
    EXPECT_EQ(IntCsr(), kPci | kEn1 | kEn2 | kPol1 | kSel2);
    EXPECT_EQ(Request(IOCTL_INTERRUPT_DISABLE, kDescLocal1, 0), (uint32_t)StatusSuccess);
    EXPECT_EQ(IntCsr(), kPci | kEn2 | kPol1 | kSel2);

    // Set directly in the extension, so no power request runs. The refusal shows in word 36 while
    // the request itself still succeeds.
    Ext(fdo)->PowerState = PowerDeviceD3;
    EXPECT_EQ(Request(IOCTL_INTERRUPT_ENABLE, kDescLocal1, 0), (uint32_t)StatusPowerDown);
    EXPECT_EQ(IntCsr(), kPci | kEn2 | kPol1 | kSel2);
    // Waits and the status need neither power nor a start.
    Wait w = StartWait(1);
    EXPECT_EQ(w.status, STATUS_PENDING);
    EXPECT_EQ(Request(IOCTL_INTERRUPT_STATUS_GET, 0, 0), (uint32_t)StatusSuccess);
    CancelAndEnd(w);
    Ext(fdo)->PowerState = PowerDeviceD0;

    Board idle(1);
    AddBoard(idle, false);
    kl::File* g = OpenDevice(L"\\DosDevices\\Pci7470-1");
    Params p;
    p.Set(0, kDescLocal1);
    EXPECT_EQ(Call(g, IOCTL_INTERRUPT_ENABLE, p), STATUS_SUCCESS);
    // Before the start no registers are mapped, so the enable is refused and the chip's register
    // stays zero.
    EXPECT_EQ(p.Get(36), (uint32_t)StatusInvalidAddress);
    EXPECT_EQ(idle.chip.Register(Chip::kIntCsr), 0u);
}

TEST_F(InterruptTest, AWaitCancelledBeforeItIsQueuedEndsAtOnce) {
    kl::CancelOnArrival(true);
    Wait w = StartWait(1);
    kl::CancelOnArrival(false);
    // The request ends inside the dispatch, so there is nothing to collect and no block may stay
    // allocated.
    EXPECT_EQ(w.status, STATUS_CANCELLED);
    EXPECT_EQ(w.pending, nullptr);
    EXPECT_EQ(kl::PoolBlocks(PCI7470_POOL_TAG), 0u);
}

// A cancel after every spin-lock release of the wait's queueing and of the DPC that ends it:
// each wait is completed exactly once (the layer catches a second completion), and none is
// left behind.
TEST_F(InterruptTest, ACancelAtAnyPointOfQueueingOrCompletionEndsTheWaitOnce) {
    // Each round cancels at one release later than the last. Where a round has fewer releases than
    // at, no cancel happens and the wait ends by its interrupt.
    for (int at = 1; at <= 12; at++) {
        SCOPED_TRACE(at);
        int releases = 0;
        // The hook refers to local variables of this round, so it is removed below before they go
        // out of scope.
        kl::AfterSpinLockRelease([&] {
            if (++releases == at) kl::CancelInFlight();
        });
        b.chip.SetLocalInterrupt(1, false);
        // The DPC of the round before dropped the enable, so the register is set anew.
        b.chip.SetRegister(Chip::kIntCsr, kPci | kEn1);
        Wait w = StartWait(1);
        b.chip.SetLocalInterrupt(1, true);
        kl::Pump();
        kl::AfterSpinLockRelease(nullptr);
        // With nothing pending the cancel came during queueing, and the dispatch itself returned
        // the status. Otherwise interrupt and cancel compete, and either may win.
        if (w.pending) {
            ASSERT_TRUE(kl::Done(w.pending));
            NTSTATUS st = End(w);
            EXPECT_TRUE(st == STATUS_SUCCESS || st == STATUS_CANCELLED) << std::hex << st;
        } else {
            EXPECT_EQ(w.status, STATUS_CANCELLED);
        }
        EXPECT_EQ(kl::PoolBlocks(PCI7470_POOL_TAG), 0u);
    }
}

TEST_F(InterruptTest, NoMemoryForAWaitAnswers553AtOnce) {
    kl::FailNext(kl::Fault::Pool);
    Wait w = StartWait(1);
    // The failure is not a request status: the request succeeds, returns the whole block and
    // carries the driver's status in word 0.
    EXPECT_EQ(w.status, STATUS_SUCCESS);
    EXPECT_EQ(w.pending, nullptr);
    EXPECT_EQ(w.returned, IOCTL_PARAM_SIZE);
    EXPECT_EQ(w.p.Get(0), (uint32_t)StatusNoResources);
}

TEST_F(InterruptTest, CleanupCancelsTheWaitsOfItsOwnHandleOnly) {
    kl::File* other = nullptr;
    // Opened without OpenDevice, so the handle is not in files and may be closed here without a
    // second close in TearDown.
    ASSERT_EQ(kl::Open(L"\\DosDevices\\Pci7470-0", &other), STATUS_SUCCESS);
    Wait mine = StartWait(1, other), theirs = StartWait(1);
    ASSERT_EQ(mine.status, STATUS_PENDING);
    // The close must succeed with a wait pending. The wait queued through the fixture's handle
    // belongs to the same device but has to stay.
    EXPECT_EQ(kl::Close(other), STATUS_SUCCESS);
    EXPECT_EQ(End(mine), STATUS_CANCELLED); // the handle's close follows
    EXPECT_FALSE(kl::Done(theirs.pending));
    CancelAndEnd(theirs);
}

// An interrupt delivered at each register access made below the device level, one point at
// a time: the enable, disable and register-write requests and the DPC leave the register as
// one after the other would, and the one interrupt is claimed once.
TEST_F(InterruptTest, AnInterruptAtAnyRegisterAccessLosesNoRegisterChange) {
    // Each case starts with local 1 enabled and active, and the level interrupt removes kEn1
    // wherever it falls. Enabling local 2 therefore always ends as kPci and kEn2; a stale
    // write-back would bring kEn1 back or lose kEn2.
    struct Case {
        const char* name;
        ULONG code;
        uint32_t word0, word1; // descriptor, or offset and value of a register write
        uint32_t after;        // bits 0, 3 and 6 at the end
    } cases[] = {
        {"disable", IOCTL_INTERRUPT_DISABLE, 0, kDescLocal2, kPci},
        {"enable", IOCTL_INTERRUPT_ENABLE, 0, kDescLocal2, kPci | kEn2},
        {"register write", IOCTL_REGISTER_WRITE, Chip::kIntCsr, kPci | kEn1 | kEn2, kPci | kEn2},
    };
    for (const Case& c : cases) {
        for (int at = 1; at <= 4; at++) {
            SCOPED_TRACE(std::string(c.name) + " at access " + std::to_string(at));
            // The claim counter runs on over all rounds, so only the difference counts.
            size_t claims = kl::Connections().at(0).claims;
            b.chip.SetLocalInterrupt(1, false);
            b.chip.SetRegister(Chip::kIntCsr, kPci | kEn1);
            Wait w = StartWait(1);
            // Raised before preemption is set, so the interrupt is waiting when the request makes
            // its first register access.
            b.chip.SetLocalInterrupt(1, true);
            kl::SetPreemption(at);
            Params p;
            // A register write has another layout: offset in word 4 and value in word 12.
            if (c.code == IOCTL_REGISTER_WRITE)
                p.Set(4, c.word0).Set(12, c.word1);
            else
                p.Set(0, c.word0).Set(4, c.word1);
            EXPECT_EQ(Call(f, c.code, p), STATUS_SUCCESS);
            kl::SetPreemption(0);
            // Delivers the interrupt if the request made fewer accesses than at, and runs the DPC
            // either way.
            kl::Pump();
            EXPECT_EQ(kl::Connections().at(0).claims - claims, 1u);
            EXPECT_EQ(IntCsr() & (kPci | kEn1 | kEn2), c.after);
            EXPECT_EQ(End(w), STATUS_SUCCESS);
        }
    }
}

TEST_F(InterruptTest, ADisabledSourceStillActiveLeavesTheSharedLineToTheOtherDevice) {
    Board other(1);
    PDEVICE_OBJECT otherFdo = AddBoard(other);
    ASSERT_NE(otherFdo, nullptr);
    b.chip.SetRegister(Chip::kIntCsr, kPci | kEn1);
    EXPECT_EQ(Request(IOCTL_INTERRUPT_DISABLE, kDescLocal1, 0), (uint32_t)StatusSuccess);
    // The status of local 1 is set, so an ISR that looked only at the status would claim the other
    // board's interrupt.
    b.chip.SetLocalInterrupt(1, true); // still active, but disabled
    other.chip.SetRegister(Chip::kIntCsr, kPci | kEn2);
    other.chip.SetLocalInterrupt(2, true);
    ASSERT_EQ(kl::Connections().size(), 2u);
    // The routines are asked in the order they were connected, so the first board's has already
    // declined when the second one claims.
    EXPECT_EQ(kl::Interrupt(kVector), 1); // the second device's routine
    kl::RunDpcs();
    EXPECT_EQ(Ext(otherFdo)->LastInterrupts, 2u);
    EXPECT_EQ(Ext(fdo)->LastInterrupts, 0u);
    EXPECT_EQ(kl::Connections()[0].claims, 0u);
}

TEST_F(InterruptTest, TheStartConnectsTheInterruptAsAssigned) {
    ASSERT_EQ(kl::Connections().size(), 1u);
    const kl::Connection& c = kl::Connections()[0];
    EXPECT_EQ(c.context, Ext(fdo));
    EXPECT_EQ(c.vector, kVector);
    EXPECT_EQ(c.irql, kIrql);
    EXPECT_EQ(c.syncIrql, kIrql);
    EXPECT_EQ(c.mode, LevelSensitive);
    EXPECT_TRUE(c.shared);
    EXPECT_EQ(c.affinity, 1u);
    EXPECT_FALSE(c.floatingSave);
    EXPECT_FALSE(c.ownLock);
    EXPECT_TRUE(c.connected);
    // Set by the start itself; the test has not written the register.
    EXPECT_TRUE(IntCsr() & kPci);
    Params p;
    EXPECT_EQ(Call(f, IOCTL_DEVICE_LOCATOR_GET, p), STATUS_SUCCESS);
    // The locator begins at byte 12 of the block, with the bus at its offset 8 and the slot at 12.
    EXPECT_EQ(p.Get(12 + 8), kBusNumber);
    EXPECT_EQ(p.Get(12 + 12), kSlot);
    EXPECT_TRUE(kl::StrayPorts().empty());
    // Bus and slot were found without any access through the configuration ports.
    EXPECT_EQ(b.bus.dataAccesses, 0u);
    EXPECT_EQ(b.bus.address, 0u);
}

// Uses no fixture, because BoardTest would have started the board before a fault could be armed or
// a resource removed. Loading, leak check and unloading are therefore done here for each case.
TEST(InterruptStart, LatchedModeNoInterruptConnectFailureAndNoBusNumber) {
    struct Case {
        const char* name;
        int flags; // raw interrupt flags; -1: no interrupt resource
        bool failConnect, failBus;
        size_t connections;
    } cases[] = {
        {"latched", CM_RESOURCE_INTERRUPT_LATCHED, false, false, 1},
        {"no interrupt", -1, false, false, 0},
        {"connect fails", 0, true, false, 0},
        {"no bus number", 0, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kl::Reset();
        NTSTATUS st;
        PDRIVER_OBJECT driver = kl::LoadDriver(DriverEntry, &st);
        {
            // The board lives in a scope of its own, so its device must be gone before the
            // driver's device list is checked below.
            Board b;
            b.Install();
            ASSERT_EQ(kl::AddDevice(driver, b.pdo), STATUS_SUCCESS);
            auto raw = b.Resources(), tr = b.Resources();
            if (c.flags < 0) {
                // The interrupt is the last entry of both the raw and the translated list, and
                // they must stay in step.
                raw.pop_back();
                tr.pop_back();
            } else {
                raw.back().Flags = (USHORT)c.flags;
            }
            // Armed after AddDevice, so the faults meet the start. The start must succeed in all
            // four cases.
            if (c.failConnect) kl::FailNext(kl::Fault::ConnectInterrupt);
            if (c.failBus) kl::FailNext(kl::Fault::BusNumber);
            EXPECT_EQ(kl::StartDevice(b.pdo, raw, tr), STATUS_SUCCESS);
            size_t connected = 0;
            for (auto& k : kl::Connections())
                connected += k.connected;
            EXPECT_EQ(connected, c.connections);
            if (c.flags == CM_RESOURCE_INTERRUPT_LATCHED) {
                EXPECT_EQ(kl::Connections()[0].mode, Latched);
            }
            bool logged = false;
            for (auto& e : kl::EventLog())
                logged |= e.id == (ULONG)MSG_INTERRUPT_CONNECT_FAILED &&
                          e.object == b.pdo->AttachedDevice;
            EXPECT_EQ(logged, c.failConnect);
            auto* x = (PDEVICE_EXTENSION)b.pdo->AttachedDevice->DeviceExtension;
            EXPECT_EQ(x->Locator.BusNumber, c.failBus ? 0u : kBusNumber);
            EXPECT_EQ(x->Locator.SlotNumber, c.failBus ? 0u : kSlot);
            // The PCI enable is turned on only when a routine is connected; otherwise the chip
            // could hold a shared line that nobody answers.
            EXPECT_EQ((b.chip.Register(Chip::kIntCsr) & kPci) != 0, c.connections == 1);
            // Without an interrupt a wait pends until it is cancelled.
            kl::File* f = nullptr;
            ASSERT_EQ(kl::Open(L"\\DosDevices\\Pci7470-0", &f), STATUS_SUCCESS);
            // The test sets the enable itself here, so in the cases without a connection it is the
            // missing routine, not the register, that leaves the wait pending.
            b.chip.SetRegister(Chip::kIntCsr, kPci | kEn1);
            b.chip.SetLocalInterrupt(1, true);
            Params p;
            p.Set(0, kDescLocal1);
            kl::Request* r = nullptr;
            ULONG n = 0;
            EXPECT_EQ(kl::IoctlAsync(f, IOCTL_INTERRUPT_WAIT, p.b.data(), p.Size(), p.b.data(),
                                     p.Size(), &n, &r),
                      STATUS_PENDING);
            kl::Pump();
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(kl::Done(r), c.connections == 1);
            if (!kl::Done(r)) kl::Cancel(r);
            EXPECT_EQ(kl::Collect(r, &n), c.connections == 1 ? STATUS_SUCCESS : STATUS_CANCELLED);
            kl::Close(f);
        }
        EXPECT_EQ(driver->DeviceObject, nullptr);
        EXPECT_EQ(kl::LeakReport(), "");
        kl::UnloadDriver(driver);
    }
    kl::Reset();
}

} // namespace

namespace {

// Threads queue and cancel waits on their own handles while another delivers interrupts; the
// run ends in a stop, a start and a surprise removal. Every wait completes exactly once (the
// layer catches a second completion) and none is left behind.
TEST_F(InterruptTest, ThreadedWaitsCancelsAndInterruptsEndEachWaitOnce) {
    // An edge source keeps its enable after the DPC, so interrupts can go on without an enable
    // request between them.
    const uint32_t edge = kPci | kEn1 | kPol1 | kSel1;
    b.chip.SetRegister(Chip::kIntCsr, edge);
    std::atomic<bool> stop{false};
    std::atomic<int> ended{0}, started{0};
    std::string failure;
    std::mutex failureMu;
    // Keeps the first message from any thread. The threads catch their exceptions and report
    // through this, because one leaving a thread function would end the process.
    auto fail = [&](const std::string& what) {
        std::lock_guard<std::mutex> g(failureMu);
        if (failure.empty()) failure = what;
    };
    std::thread interrupts([&] {
        try {
            bool level = false;
            while (!stop) {
                // The line must fall before it can give another edge, so only every second round
                // raises it.
                level = !level;
                b.chip.SetLocalInterrupt(1, level);
                kl::Interrupt(kVector);
                kl::RunDpcs();
                std::this_thread::yield();
            }
        } catch (const std::exception& e) {
            fail(e.what());
        }
    });
    std::vector<std::thread> waiters;
    for (int t = 0; t < 3; t++) {
        waiters.emplace_back([&, t] {
            try {
                kl::File* own = nullptr;
                if (kl::Open(L"\\DosDevices\\Pci7470-0", &own) != STATUS_SUCCESS) {
                    fail("open");
                    return;
                }
                for (int i = 0; i < 150; i++) {
                    Wait w = StartWait(1, own);
                    started++;
                    if (!w.pending) { // an interrupt came before the dispatch returned
                        if (w.status != STATUS_SUCCESS) fail("status");
                        ended++;
                        continue;
                    }
                    // Cancels one wait in three, shifted by the thread: thread 0 cancels at i = 0,
                    // thread 1 at i = 2. The interrupt may win the race, so both final statuses
                    // are accepted.
                    if ((i + t) % 3 == 0) kl::Cancel(w.pending);
                    // After five seconds the wait is cancelled instead, so one that no interrupt
                    // reaches does not hold up the run.
                    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                    while (!kl::Done(w.pending) && std::chrono::steady_clock::now() < until)
                        std::this_thread::yield();
                    if (!kl::Done(w.pending)) kl::Cancel(w.pending);
                    NTSTATUS st = kl::Collect(w.pending, &w.returned);
                    if (st != STATUS_SUCCESS && st != STATUS_CANCELLED) fail("status");
                    ended++;
                }
                kl::Close(own);
            } catch (const std::exception& e) {
                fail(e.what());
            }
        });
    }
    // The waiters are joined first, while interrupts still arrive. Stopped earlier, the waits not
    // cancelled would have to run into their time limit.
    for (auto& w : waiters)
        w.join();
    stop = true;
    interrupts.join();
    EXPECT_EQ(failure, "");
    // Differs if a waiter left its loop between starting a wait and collecting it.
    EXPECT_EQ(ended.load(), started.load());

    // Waits pending across a stop and start, then a surprise removal ends them.
    Wait across = StartWait(1);
    EXPECT_EQ(kl::PnpRequest(b.pdo, IRP_MN_STOP_DEVICE), STATUS_SUCCESS);
    EXPECT_EQ(kl::StartDevice(b.pdo, b.Resources(), b.Resources()), STATUS_SUCCESS);
    EXPECT_FALSE(kl::Done(across.pending));
    EXPECT_EQ(kl::PnpRequest(b.pdo, IRP_MN_SURPRISE_REMOVAL), STATUS_SUCCESS);
    // A removal ends the wait with its own status, so a caller can tell it from a cancel.
    EXPECT_EQ(End(across), STATUS_DELETE_PENDING);
    EXPECT_EQ(kl::PoolBlocks(PCI7470_POOL_TAG), 0u);
}

} // namespace
