// Native kernel layer: interrupt objects, the lines that raise them, the DPC queue, and the
// preemption points where an interrupt or a DPC cuts into the code that is running.
#include "klayer_state.h"

#include <algorithm>
#include <atomic>
#include <thread>

// Simulates interrupt delivery with ordinary calls: line callbacks say whether a vector is
// asserted, Interrupt offers it to the connected service routines, and the DPCs they queue are run
// by RunDpcs, Pump, a flush or a preemption point. The state mutex protects the lists, but this
// code releases it before running service routines and DPCs. The IRQL is raised around each
// routine and checked when it returns. An interrupt object lives from IoConnectInterrupt to
// IoDisconnectInterrupt, while its Connection record remains until reset.
struct _KINTERRUPT {
    PKSERVICE_ROUTINE isr;
    PVOID context;
    // Used when the driver supplies no spin lock of its own.
    KSPIN_LOCK own;
    // Points to the driver's lock or to own in this same object, so the object must not be copied
    // or moved.
    PKSPIN_LOCK lock;
    ULONG vector;
    KIRQL irql, syncIrql;
    size_t index; // in Connections()
};

namespace kl {

namespace {

// Keeps code run by a preemption point from being preempted in turn.
thread_local bool t_inPreemption = false;
// A depth and not a flag, since a routine may synchronise with another interrupt while it holds
// its own lock.
thread_local int t_inIsr = 0;
// DPCs taken from the queue but not yet finished, on all threads; KeFlushQueuedDpcs waits for it
// to reach zero.
std::atomic<int> g_dpcsRunning{0};

// Compares addresses without reading through the argument, so an interrupt already disconnected is
// simply not found.
_KINTERRUPT* FindInterrupt(PKINTERRUPT i) {
    auto& v = S().interrupts;
    auto it = std::find(v.begin(), v.end(), i);
    return it == v.end() ? nullptr : *it;
}

// Runs `body` at `level` under `lock`, with the rules of a service routine; the level must
// come back unchanged.
template <class F>
BOOLEAN UnderInterruptLock(PKSPIN_LOCK lock, KIRQL level, F body, const char* what) {
    SpinAcquireRaw(lock);
    KIRQL before = t_irql;
    t_irql = level;
    t_inIsr++;
    BOOLEAN r;
    try {
        r = body();
    } catch (...) {
        t_inIsr--;
        t_irql = before;
        SpinReleaseRaw(lock);
        throw;
    }
    t_inIsr--;
    // Remembered now and reported after the level and the lock are restored, so the exception
    // leaves neither behind.
    bool changed = t_irql != level;
    t_irql = before;
    SpinReleaseRaw(lock);
    if (changed) Violation("IRQL_NOT_RESTORED", std::string(what) + " changed the IRQL");
    return r;
}

BOOLEAN RunIsr(_KINTERRUPT* i) {
    return UnderInterruptLock(
        i->lock, i->irql, [i] { return i->isr(i, i->context); }, "interrupt service routine");
}

// Inserted is cleared before the routine runs, which lets a DPC queue itself again. The running
// count rises under the same lock, so a flush that finds the queue empty also sees a DPC taken
// elsewhere.
PKDPC PopDpc() {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    if (S().dpcs.empty()) return nullptr;
    PKDPC d = S().dpcs.front();
    S().dpcs.pop_front();
    d->Inserted = 0;
    g_dpcsRunning++;
    return d;
}

// Empties the queue, including DPCs added by the ones it runs, and returns how many ran. Above
// dispatch level nothing runs, as a DPC could not cut in there.
size_t RunDpcsHere() {
    if (t_irql > DISPATCH_LEVEL) return 0;
    KIRQL before = t_irql;
    size_t n = 0;
    while (PKDPC d = PopDpc()) {
        t_irql = DISPATCH_LEVEL;
        try {
            d->DeferredRoutine(d, d->DeferredContext, d->SystemArgument1, d->SystemArgument2);
        } catch (...) {
            g_dpcsRunning--;
            t_irql = before;
            throw;
        }
        g_dpcsRunning--;
        if (t_irql != DISPATCH_LEVEL) {
            t_irql = before;
            Violation("IRQL_NOT_RESTORED", "DPC routine changed the IRQL");
        }
        n++;
    }
    t_irql = before;
    return n;
}

} // namespace

// The source counter is left alone, so an id from before the reset cannot remove a source added
// after it.
void ResetInterrupts() {
    State& s = S();
    for (_KINTERRUPT* i : s.interrupts)
        delete i;
    s.interrupts.clear();
    s.connections.clear();
    s.lines.clear();
    s.dpcs.clear();
    s.unclaimed = 0;
    s.preemptAt = 0;
    s.preemptSeen = 0;
    s.releaseHook = nullptr;
    s.accessHook = nullptr;
    s.cancelOnArrival = false;
}

std::string InterruptLeaks() {
    std::string r;
    if (!S().interrupts.empty())
        r += std::to_string(S().interrupts.size()) + " interrupts still connected\n";
    if (!S().dpcs.empty()) r += std::to_string(S().dpcs.size()) + " DPCs still queued\n";
    return r;
}

// Positions match the values Interrupt returns. A disconnected entry stays in place with connected
// set to false.
const std::vector<Connection>& Connections() {
    return S().connections;
}

// The callback is asked for the current line level each time and should return true for as long as
// the device holds the line.
int AddInterruptSource(ULONG vector, std::function<bool()> asserted) {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    int id = S().nextSource++;
    S().lines[vector][id] = std::move(asserted);
    return id;
}

void RemoveInterruptSource(int id) {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    for (auto& [v, sources] : S().lines)
        sources.erase(id);
}

// The callbacks are copied and called without the mutex held here. The line is shared, so one
// asserted source is enough, and an unknown vector counts as quiet.
bool LineAsserted(ULONG vector) {
    std::vector<std::function<bool()>> sources;
    {
        std::lock_guard<std::recursive_mutex> g(S().mu);
        auto it = S().lines.find(vector);
        if (it == S().lines.end()) return false;
        for (auto& [id, f] : it->second)
            sources.push_back(f);
    }
    for (auto& f : sources)
        if (f()) return true;
    return false;
}

// Offers the vector to its service routines in connection order and stops at the first that claims
// it, returning its index or -1. The routines run even when the line is quiet, but only an
// asserted line counts as unclaimed.
int Interrupt(ULONG vector) {
    std::vector<_KINTERRUPT*> on;
    {
        std::lock_guard<std::recursive_mutex> g(S().mu);
        for (_KINTERRUPT* i : S().interrupts)
            if (i->vector == vector) on.push_back(i);
    }
    for (_KINTERRUPT* i : on)
        if (RunIsr(i)) {
            std::lock_guard<std::recursive_mutex> g(S().mu);
            S().connections[i->index].claims++;
            return (int)i->index;
        }
    if (LineAsserted(vector)) {
        std::lock_guard<std::recursive_mutex> g(S().mu);
        S().unclaimed++; // on real hardware: an interrupt storm
    }
    return -1;
}

size_t QueuedDpcs() {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    return S().dpcs.size();
}

size_t RunDpcs() {
    return RunDpcsHere();
}

// Delivers asserted lines and runs DPCs until a round finds neither, and returns the number of
// claims. If a service routine quiets its line and queues one DPC, the first round handles both
// and the second ends with a result of 1. The round limit stops a line that never drops.
size_t Pump() {
    size_t claims = 0;
    for (int round = 0; round < 1000; round++) {
        std::vector<ULONG> vectors;
        {
            std::lock_guard<std::recursive_mutex> g(S().mu);
            for (auto& [v, sources] : S().lines)
                vectors.push_back(v);
        }
        bool any = false;
        for (ULONG v : vectors) {
            if (!LineAsserted(v)) continue;
            if (Interrupt(v) < 0) return claims; // nobody claims it: it would never end
            claims++;
            any = true;
        }
        // The call stands on the left so that it runs even when any is already true.
        any = RunDpcsHere() > 0 || any;
        if (!any) break;
    }
    return claims;
}

size_t UnclaimedInterrupts() {
    return S().unclaimed;
}

// Zero turns preemption off, a negative value uses every eligible point and a positive one only
// the point with that number. Each call restarts the count.
void SetPreemption(int at) {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    S().preemptAt = at;
    S().preemptSeen = 0;
}

void CancelOnArrival(bool on) {
    S().cancelOnArrival = on;
}

// The hook runs at every preemption point, also inside service routines and with preemption
// switched off.
void BeforeRegisterAccess(std::function<void()> hook) {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    S().accessHook = std::move(hook);
}

void PreemptionPoint() {
    std::function<void()> hook;
    {
        std::lock_guard<std::recursive_mutex> g(S().mu);
        hook = S().accessHook;
    }
    if (hook) hook();
    // Service routines are not cut into, nor is code already running from a preemption point.
    if (!S().preemptAt || t_inPreemption || t_inIsr) return;
    t_inPreemption = true;
    try {
        std::vector<_KINTERRUPT*> below;
        {
            std::lock_guard<std::recursive_mutex> g(S().mu);
            // An interrupt can cut in only from a lower IRQL and while its lock is not owned;
            // otherwise its routine would wait for a lock the interrupted code may hold.
            for (_KINTERRUPT* i : S().interrupts)
                if (t_irql < i->irql && !SpinOwned(i->lock)) below.push_back(i);
            // Points where no interrupt could cut in are not counted, so a setting of 3 means the
            // third eligible point.
            bool here = !below.empty() && (S().preemptAt < 0 || ++S().preemptSeen == S().preemptAt);
            if (!here) below.clear();
        }
        if (below.empty()) {
            t_inPreemption = false;
            return;
        }
        // The line is asked again for each entry, because an earlier one on the same vector may
        // have quieted it.
        for (_KINTERRUPT* i : below)
            if (LineAsserted(i->vector)) Interrupt(i->vector);
        // A DPC cannot interrupt code that already runs at dispatch level.
        if (t_irql < DISPATCH_LEVEL) RunDpcsHere();
    } catch (...) {
        t_inPreemption = false;
        throw;
    }
    t_inPreemption = false;
}

} // namespace kl

using namespace kl;

NTSTATUS IoConnectInterrupt(PKINTERRUPT* InterruptObject, PKSERVICE_ROUTINE ServiceRoutine,
                            PVOID ServiceContext, PKSPIN_LOCK SpinLock, ULONG Vector, KIRQL Irql,
                            KIRQL SynchronizeIrql, KINTERRUPT_MODE InterruptMode,
                            BOOLEAN ShareVector, KAFFINITY ProcessorEnableMask,
                            BOOLEAN FloatingSave) {
    CheckIrqlAtMost(PASSIVE_LEVEL, "IoConnectInterrupt");
    *InterruptObject = nullptr;
    if (!ServiceRoutine) Violation("BAD_INTERRUPT", "IoConnectInterrupt without a routine");
    if (SynchronizeIrql < Irql)
        Violation("BAD_INTERRUPT", "synchronise level below the interrupt's level");
    if (Irql <= DISPATCH_LEVEL) Violation("BAD_INTERRUPT", "interrupt level not above dispatch");
    if (Inject(Fault::ConnectInterrupt)) return STATUS_INSUFFICIENT_RESOURCES;
    std::lock_guard<std::recursive_mutex> g(S().mu);
    // A vector can be shared only if the existing connection and the new one both allow it.
    for (_KINTERRUPT* i : S().interrupts)
        if (i->vector == Vector && !(ShareVector && S().connections[i->index].shared))
            return STATUS_INVALID_PARAMETER;
    auto* i = new _KINTERRUPT{};
    i->isr = ServiceRoutine;
    i->context = ServiceContext;
    i->lock = SpinLock ? SpinLock : &i->own;
    i->vector = Vector;
    i->irql = Irql;
    i->syncIrql = SynchronizeIrql;
    // Records are only appended until reset, so this position stays valid for the life of the
    // interrupt.
    i->index = S().connections.size();
    S().connections.push_back({ServiceContext, Vector, Irql, SynchronizeIrql, InterruptMode,
                               ShareVector != 0, ProcessorEnableMask, FloatingSave != 0,
                               SpinLock != nullptr, true, 0});
    S().interrupts.push_back(i);
    *InterruptObject = i;
    return STATUS_SUCCESS;
}

VOID IoDisconnectInterrupt(PKINTERRUPT InterruptObject) {
    CheckIrqlAtMost(PASSIVE_LEVEL, "IoDisconnectInterrupt");
    std::lock_guard<std::recursive_mutex> g(S().mu);
    _KINTERRUPT* i = FindInterrupt(InterruptObject);
    if (!i) Violation("BAD_INTERRUPT", "IoDisconnectInterrupt of an interrupt not connected");
    // Waits for a service routine running elsewhere.
    SpinAcquireRaw(i->lock);
    SpinReleaseRaw(i->lock);
    S().connections[i->index].connected = false;
    auto& v = S().interrupts;
    v.erase(std::find(v.begin(), v.end(), i));
    delete i;
}

// Runs the routine under the interrupt's lock at its synchronise level, so it cannot overlap the
// service routine using the same lock. The caller may already be at that level but not above it.
BOOLEAN KeSynchronizeExecution(PKINTERRUPT Interrupt, PKSYNCHRONIZE_ROUTINE SynchronizeRoutine,
                               PVOID SynchronizeContext) {
    _KINTERRUPT* i;
    {
        std::lock_guard<std::recursive_mutex> g(S().mu);
        i = FindInterrupt(Interrupt);
    }
    if (!i) Violation("BAD_INTERRUPT", "KeSynchronizeExecution with an interrupt not connected");
    CheckIrqlAtMost(i->syncIrql, "KeSynchronizeExecution");
    return UnderInterruptLock(
        i->lock, i->syncIrql, [&] { return SynchronizeRoutine(SynchronizeContext); },
        "synchronise routine");
}

// A DPC is queued at most once. A second call before it runs returns FALSE and the arguments of
// the first call stand.
BOOLEAN KeInsertQueueDpc(PKDPC Dpc, PVOID SystemArgument1, PVOID SystemArgument2) {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    if (Dpc->Inserted) return FALSE;
    Dpc->Inserted = 1;
    Dpc->SystemArgument1 = SystemArgument1;
    Dpc->SystemArgument2 = SystemArgument2;
    S().dpcs.push_back(Dpc);
    return TRUE;
}

// FALSE means the DPC was not in the queue; it may be running at that moment, so a caller about to
// free its context also needs KeFlushQueuedDpcs.
BOOLEAN KeRemoveQueueDpc(PKDPC Dpc) {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    if (!Dpc->Inserted) return FALSE;
    auto& q = S().dpcs;
    q.erase(std::find(q.begin(), q.end(), Dpc));
    Dpc->Inserted = 0;
    return TRUE;
}

VOID KeFlushQueuedDpcs(void) {
    CheckIrqlAtMost(PASSIVE_LEVEL, "KeFlushQueuedDpcs");
    // Queued DPCs run (here, as on another processor), and running ones are waited for.
    RunDpcsHere();
    // A DPC waiting here for itself would never finish, but DPCs run at dispatch level and are
    // stopped by the check above.
    while (g_dpcsRunning.load())
        std::this_thread::yield();
}
