// The kernel layer's own checks: each misuse a driver can make is caught where it happens.
#include "klayer_harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// A driver whose device-control routine does whatever the test puts in `g_action`.
std::function<NTSTATUS(PDEVICE_OBJECT, PIRP)> g_action;
// Set by Entry at each load. Tests use it to reach the device without a file, for power requests,
// attaching and deletion.
PDEVICE_OBJECT g_device;

// The dispatch table takes plain function pointers, which a capturing lambda can't be, so the
// test's action is reached through a global. That global must be set before a request is sent.
NTSTATUS NTAPI Dispatch(PDEVICE_OBJECT d, PIRP irp) {
    return g_action(d, irp);
}

// Serves create, cleanup and close alike, so files open and close whatever a test does with its
// control requests.
NTSTATUS NTAPI CreateClose(PDEVICE_OBJECT, PIRP irp) {
    irp->IoStatus.Status = STATUS_SUCCESS;
    irp->IoStatus.Information = 0;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return STATUS_SUCCESS;
}

// Its power routine does what `g_power` says.
std::function<NTSTATUS(PDEVICE_OBJECT, PIRP)> g_power;

// g_power has to be set before a power request arrives, because calling an empty std::function
// throws.
NTSTATUS NTAPI DispatchPower(PDEVICE_OBJECT d, PIRP irp) {
    return g_power(d, irp);
}

// Sets no unload routine, so a test that unloads the driver must delete the device itself.
// DO_POWER_PAGABLE isn't set either, which decides the IRQL at which power requests arrive.
NTSTATUS NTAPI Entry(PDRIVER_OBJECT d, PUNICODE_STRING) {
    d->MajorFunction[IRP_MJ_DEVICE_CONTROL] = Dispatch;
    d->MajorFunction[IRP_MJ_POWER] = DispatchPower;
    d->MajorFunction[IRP_MJ_CREATE] = CreateClose;
    d->MajorFunction[IRP_MJ_CLOSE] = CreateClose;
    d->MajorFunction[IRP_MJ_CLEANUP] = CreateClose;
    UNICODE_STRING name;
    RtlInitUnicodeString(&name, L"\\Device\\Probe");
    NTSTATUS st = IoCreateDevice(d, 16, &name, FILE_DEVICE_UNKNOWN, 0, FALSE, &g_device);
    // The flag is cleared only after success, since g_device points to a new device only then.
    if (NT_SUCCESS(st)) g_device->Flags &= ~DO_DEVICE_INITIALIZING;
    return st;
}

// Hands st back so that a dispatch routine can return exactly the status it completed with. It
// returns the parameter and doesn't read the IRP again, which no longer belongs to the driver
// after IoCompleteRequest.
NTSTATUS Complete(PIRP irp, NTSTATUS st, ULONG_PTR info) {
    irp->IoStatus.Status = st;
    irp->IoStatus.Information = info;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return st;
}

// Gives each test a freshly reset layer with the probe driver loaded and one file open on its
// device. The reset at the end also clears away what a deliberately broken request left behind.
class KlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        kl::Reset();
        NTSTATUS st;
        driver = kl::LoadDriver(Entry, &st);
        ASSERT_EQ(st, STATUS_SUCCESS);
        ASSERT_EQ(kl::Open(L"\\Device\\Probe", &file), STATUS_SUCCESS);
    }
    void TearDown() override { kl::Reset(); }

    // Runs `action` as the device-control routine; returns the rule it broke, or "".
    std::string Run(std::function<NTSTATUS(PDEVICE_OBJECT, PIRP)> action, ULONG in = 8,
                    ULONG out = 8) {
        g_action = std::move(action);
        // One spare byte keeps data() a usable pointer when a length is 0. The lengths passed on
        // are still the exact ones.
        std::vector<uint8_t> a(in + 1, 1), b(out + 1, 0);
        ULONG n;
        // The layer reports a broken rule by throwing BugCheck, which may pass through the driver
        // routine on its way here.
        try {
            kl::Ioctl(file, 0x222000, a.data(), in, b.data(), out, &n);
        } catch (const kl::BugCheck& e) {
            return e.rule;
        }
        return "";
    }

    PDRIVER_OBJECT driver = nullptr;
    kl::File* file = nullptr;
};

TEST_F(KlayerTest, RequestCompletionMisuse) {
    // Rows with a rule name commit that one misuse, and the last row commits none and must give
    // "". Run offers 8 output bytes, so Information 9 is one too many and 8 is the largest
    // allowed.
    struct {
        const char* rule;
        std::function<NTSTATUS(PDEVICE_OBJECT, PIRP)> action;
    } cases[] = {
        {"MULTIPLE_IRP_COMPLETE_REQUESTS",
         [](PDEVICE_OBJECT, PIRP irp) {
             Complete(irp, STATUS_SUCCESS, 0);
             return Complete(irp, STATUS_SUCCESS, 0);
         }},
        {"CANCEL_ROUTINE_SET",
         [](PDEVICE_OBJECT, PIRP irp) {
             // The routine is still set at completion. A driver has to take it back first with
             // IoSetCancelRoutine(irp, nullptr).
             IoSetCancelRoutine(irp, [](PDEVICE_OBJECT, PIRP) {});
             return Complete(irp, STATUS_SUCCESS, 0);
         }},
        {"IRP_NOT_COMPLETED", [](PDEVICE_OBJECT, PIRP) { return STATUS_SUCCESS; }},
        {"PENDING_NOT_MARKED", [](PDEVICE_OBJECT, PIRP) { return STATUS_PENDING; }},
        {"STATUS_MISMATCH",
         [](PDEVICE_OBJECT, PIRP irp) {
             Complete(irp, STATUS_SUCCESS, 0);
             return STATUS_UNSUCCESSFUL;
         }},
        {"INFORMATION_TOO_LARGE",
         [](PDEVICE_OBJECT, PIRP irp) { return Complete(irp, STATUS_SUCCESS, 9); }},
        {"INFORMATION_ON_ERROR",
         [](PDEVICE_OBJECT, PIRP irp) { return Complete(irp, STATUS_INVALID_PARAMETER, 4); }},
        {"IRQL_NOT_RESTORED",
         [](PDEVICE_OBJECT, PIRP irp) {
             // Static because the routine returns with the lock held, and the lock must not vanish
             // with the stack frame.
             static KSPIN_LOCK lock;
             KIRQL old;
             KeInitializeSpinLock(&lock);
             KeAcquireSpinLock(&lock, &old);
             return Complete(irp, STATUS_SUCCESS, 0);
         }},
        {"", [](PDEVICE_OBJECT, PIRP irp) { return Complete(irp, STATUS_SUCCESS, 8); }},
    };
    // All rows share one loaded driver and one file, so the layer must be usable again after each
    // broken rule, including the one that leaves the IRQL raised.
    for (auto& c : cases)
        EXPECT_EQ(Run(c.action), c.rule) << c.rule;
}

TEST_F(KlayerTest, BufferedIoCopiesBackOnlyOnSuccess) {
    g_action = [](PDEVICE_OBJECT, PIRP irp) {
        PIO_STACK_LOCATION st = IoGetCurrentIrpStackLocation(irp);
        auto& p = st->Parameters.DeviceIoControl;
        EXPECT_NE(irp->AssociatedIrp.SystemBuffer, nullptr);
        auto* b = (uint8_t*)irp->AssociatedIrp.SystemBuffer;
        EXPECT_EQ(b[0], 0x42); // input copied in
        // The second input byte chooses the outcome, so one action serves both halves of the test.
        NTSTATUS status = b[1] ? STATUS_SUCCESS : STATUS_UNSUCCESSFUL;
        // Overwrites the system buffer over the longer of the two lengths. With Information 3,
        // out[0] to out[2] become 0x77 and out[3] keeps its 0, which shows that the copy stops at
        // Information.
        std::memset(b, 0x77,
                    p.OutputBufferLength > p.InputBufferLength ? p.OutputBufferLength
                                                               : p.InputBufferLength);
        return Complete(irp, status, NT_SUCCESS(status) ? 3 : 0);
    };
    uint8_t in[16] = {0x42, 1}, out[32];
    std::memset(out, 0, sizeof out);
    ULONG n = 0;
    // Output longer than input: the system buffer holds the longer one (ASan would see more).
    EXPECT_EQ(kl::Ioctl(file, 0x222000, in, 2, out, 32, &n), STATUS_SUCCESS);
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(out[2], 0x77);
    EXPECT_EQ(out[3], 0);
    // Now the action fails. The buffer is filled with 0x77 just the same, but none of it may reach
    // the caller.
    in[1] = 0;
    std::memset(out, 0, sizeof out);
    EXPECT_EQ(kl::Ioctl(file, 0x222000, in, 16, out, 4, &n), STATUS_UNSUCCESSFUL);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(out[0], 0);
}

TEST(KlayerChecks, IrqlAndLockRules) {
    kl::Reset();
    KSPIN_LOCK lock;
    KeInitializeSpinLock(&lock);
    KIRQL old;
    KEVENT ev;
    // The event starts signaled, so a wait on it would end at once. What is refused below is the
    // IRQL, not a wait that could never finish.
    KeInitializeEvent(&ev, NotificationEvent, TRUE);
    LARGE_INTEGER ms;
    // Negative means relative, in units of 100 ns: 10000 units are 1 ms.
    ms.QuadPart = -10000;
    // Does for direct calls what Run does for requests: gives the name of the broken rule, or "".
    auto rule = [](const std::function<void()>& f) -> std::string {
        try {
            f();
        } catch (const kl::BugCheck& e) {
            return e.rule;
        }
        return "";
    };
    // Raises the IRQL to DISPATCH_LEVEL, and the checks up to the release depend on it staying
    // there. A refused call must therefore change neither the IRQL nor the lock.
    KeAcquireSpinLock(&lock, &old);
    EXPECT_EQ(KeGetCurrentIrql(), DISPATCH_LEVEL);
    EXPECT_EQ(rule([&] { KeWaitForSingleObject(&ev, Executive, KernelMode, FALSE, nullptr); }),
              "IRQL_NOT_LESS_OR_EQUAL");
    EXPECT_EQ(rule([&] { KeDelayExecutionThread(KernelMode, FALSE, &ms); }),
              "IRQL_NOT_LESS_OR_EQUAL");
    EXPECT_EQ(rule([&] {
                  // The mutex is initialized first so that the IRQL is the only rule its
                  // acquisition breaks.
                  FAST_MUTEX m;
                  ExInitializeFastMutex(&m);
                  ExAcquireFastMutex(&m);
              }),
              "IRQL_NOT_LESS_OR_EQUAL");
    EXPECT_EQ(rule([&] { ExAllocatePoolWithTag(PagedPool, 8, 0x74736554u); }),
              "IRQL_NOT_LESS_OR_EQUAL");
    // The refused second acquisition gets the same `old`. It must not overwrite it, because the
    // release below uses it to return to PASSIVE_LEVEL.
    EXPECT_EQ(rule([&] { KeAcquireSpinLock(&lock, &old); }), "SPIN_LOCK_ALREADY_OWNED");
    // A zero-timeout wait is allowed at dispatch level.
    LARGE_INTEGER zero;
    zero.QuadPart = 0;
    EXPECT_EQ(KeWaitForSingleObject(&ev, Executive, KernelMode, FALSE, &zero), STATUS_SUCCESS);
    KeReleaseSpinLock(&lock, old);
    EXPECT_EQ(KeGetCurrentIrql(), PASSIVE_LEVEL);
    EXPECT_EQ(rule([&] { KeReleaseSpinLock(&lock, PASSIVE_LEVEL); }), "SPIN_LOCK_NOT_OWNED");

    FAST_MUTEX m;
    // Zeroed memory stands for a mutex that never went through ExInitializeFastMutex.
    std::memset(&m, 0, sizeof m);
    EXPECT_EQ(rule([&] { ExAcquireFastMutex(&m); }), "FAST_MUTEX_NOT_INITIALIZED");
    ExInitializeFastMutex(&m);
    ExAcquireFastMutex(&m);
    // A fast mutex raises the IRQL only to APC_LEVEL, and its release brings it back.
    EXPECT_EQ(KeGetCurrentIrql(), APC_LEVEL);
    EXPECT_EQ(rule([&] { ExAcquireFastMutex(&m); }), "FAST_MUTEX_RECURSION");
    ExReleaseFastMutex(&m);
    EXPECT_EQ(KeGetCurrentIrql(), PASSIVE_LEVEL);
    kl::Reset();
}

TEST(KlayerChecks, PoolAccountingPerTagAndBadFrees) {
    kl::Reset();
    // Tags read from the lowest byte up: 4C 65 61 6B spells Leak. In the same way 0x206D6457 is
    // reported as 'Wdm ' with its trailing space.
    const ULONG tag = 0x6B61654C; // 'Leak'
    void* a = ExAllocatePoolWithTag(NonPagedPool, 10, tag);
    void* b = ExAllocatePoolWithTag(NonPagedPool, 20, tag);
    void* c = ExAllocatePoolWithTag(NonPagedPool, 5, 0x206D6457);
    EXPECT_EQ(kl::PoolBlocks(tag), 2u);
    EXPECT_EQ(kl::PoolBytes(tag), 30u);
    std::string report = kl::LeakReport();
    EXPECT_NE(report.find("'Leak': 2 blocks, 30 bytes"), std::string::npos) << report;
    EXPECT_NE(report.find("'Wdm ': 1 blocks, 5 bytes"), std::string::npos) << report;
    // A free with the wrong tag is refused and the block stays allocated, so the correct free that
    // follows still works.
    EXPECT_THROW(ExFreePoolWithTag(a, 0x206D6457), kl::BugCheck);
    ExFreePoolWithTag(a, tag);
    EXPECT_THROW(ExFreePoolWithTag(a, tag), kl::BugCheck); // twice
    // ExFreePool names no tag and is accepted for a tagged block.
    ExFreePool(b);
    ExFreePoolWithTag(c, 0x206D6457);
    EXPECT_EQ(kl::LeakReport(), "");
    // A tag of zero is refused, as it would leave the block without an owner in the report.
    EXPECT_THROW(ExAllocatePoolWithTag(NonPagedPool, 4, 0), kl::BugCheck);
    kl::Reset();
}

TEST(KlayerChecks, FaultsFailTheChosenCalls) {
    kl::Reset();
    // Lets 1 call through and then fails 2, so of four allocations the second and third return
    // null and the fourth works again.
    kl::FailNext(kl::Fault::Pool, 1, 2);
    std::vector<bool> got;
    for (int i = 0; i < 4; i++) {
        void* p = ExAllocatePoolWithTag(NonPagedPool, 4, 0x74736554u);
        got.push_back(p != nullptr);
        if (p) ExFreePool(p);
    }
    EXPECT_EQ(got, (std::vector<bool>{true, false, false, true}));
    kl::Reset();
}

// Reads return the offset they were made at, which shows where an access landed. Writes keep only
// the last value.
struct Regs : kl::MmioTarget {
    ULONG last = 0;
    ULONG Read(uint64_t o, unsigned) override { return (ULONG)o; }
    void Write(uint64_t, unsigned, ULONG v) override { last = v; }
};

TEST(KlayerChecks, MappingsRouteToTheDeviceAndFaultOutsideIt) {
    kl::Reset();
    Regs regs;
    kl::AddPhysical(0xFEB00000, 0x100, &regs);
    PHYSICAL_ADDRESS pa;
    // The mapping begins 0x10 into a device of 0x100 bytes. A length of 0x100 would end at 0x110
    // and is refused, while 0x20 ends at 0x30 and fits.
    pa.QuadPart = 0xFEB00010;
    EXPECT_EQ(MmMapIoSpace(pa, 0x100, MmNonCached), nullptr); // past the device
    auto* va = (PUCHAR)MmMapIoSpace(pa, 0x20, MmNonCached);
    ASSERT_NE(va, nullptr);
    // The device sees offsets from its own start, not from the mapping's: 0x10 + 8 = 0x18.
    EXPECT_EQ(READ_REGISTER_ULONG((volatile ULONG*)(va + 8)), 0x18u);
    WRITE_REGISTER_USHORT((volatile USHORT*)(va + 2), 0xBEEF);
    EXPECT_EQ(regs.last, 0xBEEFu);
    // Four bytes from 0x1E end at 0x22, past the 0x20 that were mapped.
    EXPECT_THROW(READ_REGISTER_ULONG((volatile ULONG*)(va + 0x1E)), kl::BugCheck);
    EXPECT_THROW(READ_REGISTER_ULONG((volatile ULONG*)(va + 2)), kl::BugCheck); // misaligned
    // The length must be the one that was mapped. The refused call leaves the mapping in place, as
    // the leak report then confirms.
    EXPECT_THROW(MmUnmapIoSpace(va, 0x10), kl::BugCheck);
    EXPECT_NE(kl::LeakReport().find("mappings not undone"), std::string::npos);
    // The mapping is no memory: a direct dereference faults at once.
    EXPECT_DEATH((void)*(volatile ULONG*)va, "");
    // A death test runs its statement in a child process, so the mapping is still whole here and
    // can be undone.
    MmUnmapIoSpace(va, 0x20);
    EXPECT_EQ(kl::Mappings(), 0u);
    kl::Reset();
}

TEST(KlayerChecks, StrayPortsAreLoggedAndDevicesDetachBeforeDeletion) {
    kl::Reset();
    // Nothing answers at this port, so the read gives all ones. Both accesses are logged in order,
    // the read as entry 0 and the write as entry 1.
    EXPECT_EQ(READ_PORT_UCHAR((PUCHAR)0x80), 0xFF);
    WRITE_PORT_ULONG((PULONG)0xCF8, 0x80000000);
    ASSERT_EQ(kl::StrayPorts().size(), 2u);
    EXPECT_TRUE(kl::StrayPorts()[1].write);
    // Port numbers have 16 bits, so 0x10000 is the first one out of range.
    EXPECT_THROW(READ_PORT_UCHAR((PUCHAR)0x10000), kl::BugCheck);

    NTSTATUS st;
    PDRIVER_OBJECT d = kl::LoadDriver(Entry, &st);
    PDEVICE_OBJECT pdo = kl::CreatePdo(nullptr);
    ASSERT_EQ(IoAttachDeviceToDeviceStack(g_device, pdo), pdo);
    // Attaching makes the upper stack one deeper than the device below it: 1 + 1 = 2.
    EXPECT_EQ(g_device->StackSize, 2);
    // Neither deletion nor unloading may go ahead while the device is attached. The order that
    // works is detach, delete, unload.
    EXPECT_THROW(IoDeleteDevice(g_device), kl::BugCheck);
    EXPECT_THROW(kl::UnloadDriver(d), kl::BugCheck);
    // Takes the lower device, the one attached to, and not the driver's own.
    IoDetachDevice(pdo);
    IoDeleteDevice(g_device);
    kl::UnloadDriver(d);
    kl::Reset();
}

} // namespace

namespace {

// The request that Hold has parked. CancelHeld sets it back to null, which is how the test sees
// that the cancel routine ran.
PIRP g_held;

// Entered with the cancel spin lock held. It releases the lock with the IRQL saved in the IRP
// before completing, because a request must not be completed under a spin lock.
VOID NTAPI CancelHeld(PDEVICE_OBJECT, PIRP irp) {
    IoReleaseCancelSpinLock(irp->CancelIrql);
    g_held = nullptr;
    Complete(irp, STATUS_CANCELLED, 0);
}

// The IRP is marked pending before STATUS_PENDING is returned; the two must go together or the
// layer reports PENDING_NOT_MARKED.
NTSTATUS Hold(PDEVICE_OBJECT, PIRP irp) {
    IoSetCancelRoutine(irp, CancelHeld);
    IoMarkIrpPending(irp);
    g_held = irp;
    return STATUS_PENDING;
}

TEST_F(KlayerTest, PendingRequestsCompleteLaterOrAreCancelled) {
    g_action = Hold;
    uint8_t in[8] = {}, out[8] = {};
    kl::Request* r = nullptr;
    ULONG n = 0;
    EXPECT_EQ(kl::IoctlAsync(file, 0x222000, in, 8, out, 8, &n, &r), STATUS_PENDING);
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(kl::Done(r));
    // Completed by the driver later, with data: copied back at collection.
    PIRP irp = g_held;
    ASSERT_NE(irp, nullptr);
    // Getting CancelHeld back proves that cancellation hasn't claimed the request, so the driver
    // may complete it. With the routine still set, completion would break CANCEL_ROUTINE_SET.
    EXPECT_EQ(IoSetCancelRoutine(irp, nullptr), CancelHeld);
    ((uint8_t*)irp->AssociatedIrp.SystemBuffer)[0] = 0x5A;
    Complete(irp, STATUS_SUCCESS, 1);
    EXPECT_TRUE(kl::Done(r));
    EXPECT_EQ(kl::Collect(r, &n), STATUS_SUCCESS);
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(out[0], 0x5A);
    // Cancelled: the routine runs with the cancel spin lock held and completes it.
    kl::Request* s = nullptr;
    EXPECT_EQ(kl::IoctlAsync(file, 0x222000, in, 8, out, 8, &n, &s), STATUS_PENDING);
    EXPECT_EQ(kl::PendingCount(file), 1u);
    EXPECT_EQ(kl::Close(file), STATUS_SUCCESS); // close waits for the request
    // The file is still usable for this call because the earlier close can't finish while a
    // request is pending.
    kl::CancelIo(file);
    EXPECT_EQ(g_held, nullptr);
    EXPECT_EQ(kl::Collect(s, &n), STATUS_CANCELLED);
    EXPECT_EQ(n, 0u);
    // The file is closed and its last request collected, so the fixture's pointer is dropped.
    file = nullptr;
}

} // namespace

namespace {

PIRP g_pendingIrp;

// The context must point to a std::function<void()>, since the cast has no way to check it.
BOOLEAN NTAPI Isr(PKINTERRUPT, PVOID context) {
    (*(std::function<void()>*)context)();
    return TRUE;
}

TEST_F(KlayerTest, ServiceRoutinesMayNotCompleteSignalOrTakeSpinLocks) {
    // Leaves a request pending so that the completion row has a real IRP to act on.
    g_action = [](PDEVICE_OBJECT, PIRP irp) {
        g_pendingIrp = irp;
        IoMarkIrpPending(irp);
        return STATUS_PENDING;
    };
    kl::Request* r = nullptr;
    ULONG n = 0;
    uint8_t buf[8] = {};
    ASSERT_EQ(kl::IoctlAsync(file, 0x222000, buf, 8, buf, 8, &n, &r), STATUS_PENDING);
    // Static objects can be used by the rows' lambdas without a capture.
    static KEVENT event;
    static KSPIN_LOCK lock;
    KeInitializeEvent(&event, NotificationEvent, FALSE);
    KeInitializeSpinLock(&lock);
    struct {
        const char* what;
        std::function<void()> body;
        std::string rule;
    } cases[] = {
        {"completion", [] { Complete(g_pendingIrp, STATUS_SUCCESS, 0); }, "IRQL_NOT_LESS_OR_EQUAL"},
        {"event", [] { KeSetEvent(&event, 0, FALSE); }, "IRQL_NOT_LESS_OR_EQUAL"},
        {"spin lock",
         [] {
             KIRQL old;
             KeAcquireSpinLock(&lock, &old);
         },
         "IRQL_NOT_LESS_OR_EQUAL"},
        {"DPC-level spin lock", [] { KeAcquireSpinLockAtDpcLevel(&lock); },
         "IRQL_NOT_DISPATCH_LEVEL"},
        {"a DPC",
         [] {
             // Preparing a DPC is allowed at this level, so this row expects no broken rule.
             static KDPC d;
             KeInitializeDpc(&d, nullptr, nullptr);
         },
         ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        PKINTERRUPT i = nullptr;
        // Connects at IRQL 6, above DISPATCH_LEVEL. That is why the DPC-level lock is refused too:
        // it needs exactly DISPATCH_LEVEL, hence its different rule name.
        ASSERT_EQ(IoConnectInterrupt(&i, Isr, &c.body, nullptr, 0x40, 6, 6, LevelSensitive, TRUE, 1,
                                     FALSE),
                  STATUS_SUCCESS);
        std::string rule;
        try {
            // The broken rule is thrown out of the service routine and through this call. The IRQL
            // must be back at PASSIVE_LEVEL even then.
            kl::Interrupt(0x40);
        } catch (const kl::BugCheck& e) {
            rule = e.rule;
        }
        EXPECT_EQ(rule, c.rule);
        EXPECT_EQ(KeGetCurrentIrql(), PASSIVE_LEVEL);
        // Frees the vector, so the next row's routine is the only one that its interrupt runs.
        IoDisconnectInterrupt(i);
    }
}

TEST_F(KlayerTest, PowerRequestsNeedTheNextOneStartedOnceAndNoWaitAtDispatchLevel) {
    // Sends the device one request for D3 with `f` as the power routine and returns the rule it
    // broke, or "".
    auto power = [&](std::function<NTSTATUS(PDEVICE_OBJECT, PIRP)> f) -> std::string {
        g_power = std::move(f);
        try {
            kl::Power(g_device, IRP_MN_SET_POWER, DevicePowerState, PowerDeviceD3);
        } catch (const kl::BugCheck& e) {
            return e.rule;
        }
        return "";
    };
    EXPECT_EQ(power([](PDEVICE_OBJECT, PIRP irp) { return Complete(irp, STATUS_SUCCESS, 0); }),
              "PO_START_NEXT_POWER_IRP_MISSING");
    EXPECT_EQ(power([](PDEVICE_OBJECT, PIRP irp) {
                  // PoStartNextPowerIrp is called exactly once and before completion, while the
                  // IRP still belongs to the driver. The second call here is the misuse.
                  PoStartNextPowerIrp(irp);
                  PoStartNextPowerIrp(irp);
                  return Complete(irp, STATUS_SUCCESS, 0);
              }),
              "PO_START_NEXT_POWER_IRP_TWICE");
    // Not DO_POWER_PAGABLE: the request comes at dispatch level, where nothing may wait.
    EXPECT_EQ(power([](PDEVICE_OBJECT, PIRP irp) {
                  KEVENT e;
                  // Signaled from the start, so only the missing timeout at dispatch level can be
                  // at fault.
                  KeInitializeEvent(&e, NotificationEvent, TRUE);
                  KeWaitForSingleObject(&e, Executive, KernelMode, FALSE, nullptr);
                  PoStartNextPowerIrp(irp);
                  return Complete(irp, STATUS_SUCCESS, 0);
              }),
              "IRQL_NOT_LESS_OR_EQUAL");
    // The correct sequence, which also confirms the IRQL that the previous case relies on.
    EXPECT_EQ(power([](PDEVICE_OBJECT, PIRP irp) {
                  EXPECT_EQ(KeGetCurrentIrql(), DISPATCH_LEVEL);
                  PoStartNextPowerIrp(irp);
                  return Complete(irp, STATUS_SUCCESS, 0);
              }),
              "");
}

} // namespace
