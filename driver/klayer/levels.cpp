// Native kernel layer: interrupt levels, spin locks, fast mutexes, events, waits, DPCs.
#include "klayer_state.h"

#include <atomic>
#include <functional>
#include <chrono>
#include <condition_variable>
#include <thread>

namespace kl {

thread_local KIRQL t_irql = PASSIVE_LEVEL;
KSPIN_LOCK g_cancelLock;

namespace {

// Gives each thread a number at its first call and the same one afterwards. Numbering starts at 1
// because 0 marks a free lock or mutex.
ULONG_PTR ThreadTag() {
    static std::atomic<ULONG_PTR> next{1};
    thread_local ULONG_PTR tag = next++;
    return tag;
}

// One mutex and one condition variable serve all events, so a set wakes the waiters of other
// events too; each of them tests its own event again.
std::mutex g_waitMu;
std::condition_variable g_waitCv;

} // namespace

// Spins until the lock word changes from 0 to this thread's tag. The test for the own tag comes
// first, since a second acquire by the owner would spin forever.
void SpinAcquireRaw(PKSPIN_LOCK lock) {
    ULONG_PTR me = ThreadTag();
    if (__atomic_load_n(lock, __ATOMIC_SEQ_CST) == me)
        Violation("SPIN_LOCK_ALREADY_OWNED", "spin lock acquired twice by one thread");
    ULONG_PTR expected = 0;
    while (!__atomic_compare_exchange_n(lock, &expected, me, false, __ATOMIC_SEQ_CST,
                                        __ATOMIC_SEQ_CST)) {
        // A failed exchange stores the current owner's tag in expected. Without this reset the
        // next try would match that tag and take the lock from its owner.
        expected = 0;
        std::this_thread::yield();
    }
}

void SpinReleaseRaw(PKSPIN_LOCK lock) {
    if (__atomic_load_n(lock, __ATOMIC_SEQ_CST) != ThreadTag())
        Violation("SPIN_LOCK_NOT_OWNED", "spin lock released by a thread that does not hold it");
    __atomic_store_n(lock, 0, __ATOMIC_SEQ_CST);
}

bool SpinOwned(PKSPIN_LOCK lock) {
    return __atomic_load_n(lock, __ATOMIC_SEQ_CST) == ThreadTag();
}

namespace {
// Set while this thread runs the release hook.
thread_local bool t_inReleaseHook = false;
}

// Runs the hook installed by AfterSpinLockRelease. The hook is copied under the state lock and
// called outside it, so it may run for long or replace itself.
void AfterSpinLockReleased() {
    std::function<void()> hook;
    {
        std::lock_guard<std::recursive_mutex> g(S().mu);
        hook = S().releaseHook;
    }
    // A hook that takes and releases spin locks comes back here; without the flag it would call
    // itself without end.
    if (!hook || t_inReleaseHook) return;
    t_inReleaseHook = true;
    try {
        hook();
    } catch (...) {
        // The flag is cleared on an exception too, or this thread would skip the hook from then
        // on.
        t_inReleaseHook = false;
        throw;
    }
    t_inReleaseHook = false;
}

// Replaces the earlier hook; an empty function turns the calls off.
void AfterSpinLockRelease(std::function<void()> hook) {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    S().releaseHook = std::move(hook);
}

void CheckIrqlAtMost(KIRQL level, const char* routine) {
    if (t_irql > level)
        Violation("IRQL_NOT_LESS_OR_EQUAL",
                  std::string(routine) + " called at IRQL " + std::to_string(t_irql));
}

} // namespace kl

using namespace kl;

KIRQL KeGetCurrentIrql(void) {
    return t_irql;
}

// Raising to the current level is allowed. The caller must keep *OldIrql for the matching
// KeLowerIrql.
VOID KeRaiseIrql(KIRQL NewIrql, PKIRQL OldIrql) {
    if (NewIrql < t_irql) Violation("IRQL_NOT_GREATER_OR_EQUAL", "KeRaiseIrql to a lower level");
    *OldIrql = t_irql;
    t_irql = NewIrql;
}

VOID KeLowerIrql(KIRQL NewIrql) {
    if (NewIrql > t_irql) Violation("IRQL_NOT_LESS_OR_EQUAL", "KeLowerIrql to a higher level");
    t_irql = NewIrql;
}

VOID KeInitializeSpinLock(PKSPIN_LOCK SpinLock) {
    *SpinLock = 0;
}

VOID KeAcquireSpinLock(PKSPIN_LOCK SpinLock, PKIRQL OldIrql) {
    CheckIrqlAtMost(DISPATCH_LEVEL, "KeAcquireSpinLock");
    SpinAcquireRaw(SpinLock);
    *OldIrql = t_irql;
    // The level changes after the lock is held. When locks nest, the inner acquire saves
    // DISPATCH_LEVEL, so the inner release stays at that level and the outer one restores the
    // first.
    t_irql = DISPATCH_LEVEL;
}

VOID KeReleaseSpinLock(PKSPIN_LOCK SpinLock, KIRQL NewIrql) {
    if (!SpinOwned(SpinLock))
        Violation("SPIN_LOCK_NOT_OWNED", "spin lock released by a thread that does not hold it");
    if (t_irql != DISPATCH_LEVEL) Violation("IRQL_NOT_DISPATCH_LEVEL", "KeReleaseSpinLock");
    SpinReleaseRaw(SpinLock);
    t_irql = NewIrql;
    // The hook runs last, with the lock free and the level already back at NewIrql.
    AfterSpinLockReleased();
}

VOID KeAcquireSpinLockAtDpcLevel(PKSPIN_LOCK SpinLock) {
    if (t_irql != DISPATCH_LEVEL)
        Violation("IRQL_NOT_DISPATCH_LEVEL", "KeAcquireSpinLockAtDpcLevel");
    SpinAcquireRaw(SpinLock);
}

// Leaves the level alone, so here the hook runs at DISPATCH_LEVEL, unlike in KeReleaseSpinLock.
VOID KeReleaseSpinLockFromDpcLevel(PKSPIN_LOCK SpinLock) {
    if (t_irql != DISPATCH_LEVEL)
        Violation("IRQL_NOT_DISPATCH_LEVEL", "KeReleaseSpinLockFromDpcLevel");
    SpinReleaseRaw(SpinLock);
    AfterSpinLockReleased();
}

static const LONG kFastMutexMagic = 0x4D747846;

// Count is 1 while free and 0 while held. Contention carries a fixed mark by which
// ExAcquireFastMutex knows that the mutex was initialized.
VOID ExInitializeFastMutex(PFAST_MUTEX m) {
    m->Count = 1;
    m->Owner = 0;
    m->OldIrql = 0;
    m->Contention = kFastMutexMagic;
}

VOID ExAcquireFastMutex(PFAST_MUTEX m) {
    CheckIrqlAtMost(APC_LEVEL, "ExAcquireFastMutex");
    if (m->Contention != kFastMutexMagic)
        Violation("FAST_MUTEX_NOT_INITIALIZED", "ExAcquireFastMutex");
    if (__atomic_load_n(&m->Owner, __ATOMIC_SEQ_CST) == ThreadTag())
        Violation("FAST_MUTEX_RECURSION", "fast mutex acquired twice");
    LONG expected = 1;
    while (!__atomic_compare_exchange_n(&m->Count, &expected, 0, false, __ATOMIC_SEQ_CST,
                                        __ATOMIC_SEQ_CST)) {
        expected = 1;
        std::this_thread::yield();
    }
    __atomic_store_n(&m->Owner, ThreadTag(), __ATOMIC_SEQ_CST);
    // OldIrql lives in the mutex, not with the caller, so it may be written only once the mutex is
    // held.
    m->OldIrql = t_irql;
    t_irql = APC_LEVEL;
}

VOID ExReleaseFastMutex(PFAST_MUTEX m) {
    if (__atomic_load_n(&m->Owner, __ATOMIC_SEQ_CST) != ThreadTag())
        Violation("FAST_MUTEX_NOT_OWNED", "fast mutex released by a thread that does not hold it");
    if (t_irql != APC_LEVEL) Violation("IRQL_NOT_APC_LEVEL", "ExReleaseFastMutex");
    // Everything that belongs to the holder is finished before Count goes back to 1. From then on
    // another thread may own the mutex and write OldIrql and Owner; clearing Owner later would
    // wipe out its tag.
    KIRQL old = m->OldIrql;
    __atomic_store_n(&m->Owner, 0, __ATOMIC_SEQ_CST);
    __atomic_store_n(&m->Count, 1, __ATOMIC_SEQ_CST);
    t_irql = old;
}

VOID KeInitializeEvent(PKEVENT Event, EVENT_TYPE Type, BOOLEAN State) {
    Event->Type = Type;
    Event->SignalState = State ? 1 : 0;
}

// Returns the earlier state. The change is made under g_waitMu so that a waiter cannot miss it
// between testing the event and going to sleep.
LONG KeSetEvent(PKEVENT Event, LONG, BOOLEAN) {
    CheckIrqlAtMost(DISPATCH_LEVEL, "KeSetEvent");
    std::lock_guard<std::mutex> g(g_waitMu);
    LONG old = Event->SignalState;
    Event->SignalState = 1;
    g_waitCv.notify_all();
    return old;
}

VOID KeClearEvent(PKEVENT Event) {
    Event->SignalState = 0;
}

// Handles events only: Object is cast to PKEVENT without a check. A timeout of zero just polls and
// is allowed up to DISPATCH_LEVEL; a wait that may block needs APC_LEVEL or below.
NTSTATUS KeWaitForSingleObject(PVOID Object, KWAIT_REASON, KPROCESSOR_MODE, BOOLEAN,
                               PLARGE_INTEGER Timeout) {
    if (!Timeout || Timeout->QuadPart != 0)
        CheckIrqlAtMost(APC_LEVEL, "KeWaitForSingleObject with a timeout");
    else
        CheckIrqlAtMost(DISPATCH_LEVEL, "KeWaitForSingleObject");
    auto* e = (PKEVENT)Object;
    std::unique_lock<std::mutex> g(g_waitMu);
    auto signalled = [&] { return e->SignalState != 0; };
    bool ok;
    if (Timeout && Timeout->QuadPart == 0) {
        ok = signalled();
    } else if (Timeout) {
        // Waits at most 50 ms of real time whatever the timeout asks for; the simulated clock then
        // stands in for the rest.
        ok = g_waitCv.wait_for(g, std::chrono::milliseconds(50), signalled);
        // A relative timeout is negative, in units of 100 ns: -10000000 moves the clock on by one
        // second. An absolute one leaves the clock as it is.
        if (!ok) S().now += Timeout->QuadPart < 0 ? (uint64_t)-Timeout->QuadPart : 0;
    } else {
        // Nothing else runs in a single-threaded test: a wait this long never ends.
        ok = g_waitCv.wait_for(g, std::chrono::seconds(10), signalled);
        if (!ok) Violation("DEADLOCK", "wait without timeout never satisfied");
    }
    // This value is not negative, so NT_SUCCESS holds for it; callers have to compare for the
    // timeout.
    if (!ok) return (NTSTATUS)0x00000102L; // STATUS_TIMEOUT
    // The reset happens under the same lock as the test, so one set lets one waiter through. A
    // notification event stays signalled.
    if (e->Type == SynchronizationEvent) e->SignalState = 0;
    return STATUS_SUCCESS;
}

// Does not sleep: it records the delay and moves the simulated clock on.
NTSTATUS KeDelayExecutionThread(KPROCESSOR_MODE, BOOLEAN Alertable, PLARGE_INTEGER Interval) {
    CheckIrqlAtMost(APC_LEVEL, "KeDelayExecutionThread");
    std::lock_guard<std::recursive_mutex> g(S().mu);
    LONGLONG q = Interval->QuadPart;
    // Negative intervals are relative, others are points in time: -10000 gives 10000 units (1 ms);
    // 500 at clock 200 gives 300; a time already past gives 0.
    uint64_t length = q < 0 ? (uint64_t)-q : (q > (LONGLONG)S().now ? q - S().now : 0);
    S().delays.push_back({S().now, length, Alertable != 0});
    S().now += length;
    return STATUS_SUCCESS;
}

VOID KeStallExecutionProcessor(ULONG MicroSeconds) {
    if (MicroSeconds > 50) Violation("STALL_TOO_LONG", "KeStallExecutionProcessor beyond 50 us");
    std::lock_guard<std::recursive_mutex> g(S().mu);
    // The clock counts 100 ns units, so 50 us adds 500.
    S().now += (uint64_t)MicroSeconds * 10;
}

ULONGLONG KeQueryInterruptTime(void) {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    return S().now;
}

VOID KeInitializeDpc(PKDPC Dpc, PKDEFERRED_ROUTINE DeferredRoutine, PVOID DeferredContext) {
    memset(Dpc, 0, sizeof(*Dpc));
    Dpc->DeferredRoutine = DeferredRoutine;
    Dpc->DeferredContext = DeferredContext;
}
