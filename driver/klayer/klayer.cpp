// Native kernel layer.
#include "klayer_harness.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cwctype>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace kl {

// A device-control request the driver left pending.
struct Request {
    // The request is owned by the harness until Collect runs: irp and system are freed there
    // through FinishIoctl, and the Request itself is deleted.
    PIRP irp;
    File* file;
    // Kernel-side buffer handed to the driver as SystemBuffer; null when the transfer method or
    // zero lengths call for none.
    void* system;
    // The caller's output buffer. It must stay valid until Collect, because the copy-back for a
    // pending request happens there and not at completion.
    void* out;
    ULONG outLength;
    ULONG method;
    // Set by IofCompleteRequest once the request has climbed past its top stack location. Collect
    // refuses to run before that.
    bool done = false;
};

namespace {

// Reports a broken kernel rule by throwing, so the call that broke it is abandoned at that point.
// Mutexes held through lock_guard are released as the stack unwinds, but t_irql is not restored by
// the throw itself; callers that need it restored do so first.
[[noreturn]] void Violation(const std::string& rule, const std::string& what) {
    throw BugCheck(rule, what);
}

// The simulated interrupt level belongs to the thread, so raising it in one thread does not affect
// the checks made in another.
thread_local KIRQL t_irql = PASSIVE_LEVEL;
KSPIN_LOCK g_cancelLock;

// Gives the calling thread a small nonzero number to record as lock owner. Counting starts at 1
// because 0 in a spin lock or in a fast mutex's Owner means that nobody holds it.
ULONG_PTR ThreadTag() {
    static std::atomic<ULONG_PTR> next{1};
    thread_local ULONG_PTR tag = next++;
    return tag;
}

struct PoolBlock {
    ULONG tag;
    size_t size;
};

// Plan for making calls fail: the first skip calls succeed, then count calls fail. A negative
// count fails from then on, and 0 fails nothing. With skip 2 and count 1, calls one and two
// succeed, the third fails and the fourth succeeds.
struct FaultPlan {
    int skip = 0;
    int count = 0;
};

struct Region {
    uint64_t base, size;
    MmioTarget* target;
};
// One live MmMapIoSpace result. The usable range va to va + size lies inside a larger page-aligned
// reservation, and both are kept because unmapping needs the reservation while access checks need
// the exact range.
struct Mapping {
    uintptr_t va;       // first byte the driver may use
    size_t size;        // bytes the driver asked for
    uintptr_t reserved; // start of the reservation
    size_t reservedSize;
    // A copy rather than a pointer, so the mapping stays usable when AddPhysical makes the regions
    // vector reallocate.
    Region region;
    uint64_t offset; // of va inside the region
};
struct PortRange {
    ULONG base, count;
    PortTarget* target;
};

// Bookkeeping kept beside a device object, where the driver cannot overwrite it.
struct DeviceInfo {
    bool named = false;
    std::wstring name;
    PDEVICE_OBJECT lower = nullptr; // the device this one is attached to
    // IoDeleteDevice was called while handles were open. The memory stays until ReferenceCount
    // drops to 0 in CloseNow or in a failed Open.
    bool deleted = false;
    bool isPdo = false;
    ConfigTarget* config = nullptr;
};

// Tracks where a request came from and whether it finished. Requests with fromHarness set are
// freed by the harness, the others by the driver through IoFreeIrp.
struct IrpInfo {
    bool fromHarness = false;
    bool completed = false;
    // Set when a device-control request was left pending, so that completion can mark the matching
    // Request as done.
    Request* request = nullptr;
};

// The whole simulated machine. The mutex is recursive because routines that hold it call helpers
// that take it again, as IoCreateDevice does with Inject.
struct State {
    std::recursive_mutex mu;
    std::map<void*, PoolBlock> pool;
    // Running totals by tag. Entries stay in place when they fall to zero blocks, which is why
    // LeakReport skips zeros.
    std::map<ULONG, std::pair<size_t, size_t>> perTag; // blocks, bytes
    std::map<Fault, FaultPlan> faults;
    std::map<std::wstring, NTSTATUS> nameFaults;
    std::vector<LogEntry> log;
    std::set<void*> logEntries;
    std::vector<Delay> delays;
    // Simulated time in the units of the kernel's time intervals, 100 ns. It moves forward through
    // KeDelayExecutionThread and through waits that time out, not with the real clock.
    uint64_t now = 0;
    bool wdm110 = true, wdm100 = true;
    std::vector<Region> regions;
    std::map<uintptr_t, Mapping> mappings;
    std::vector<PortRange> ports;
    // Port accesses that no registered range covered, kept so a test can inspect them.
    std::vector<PortAccess> stray;
    std::map<std::wstring, PDEVICE_OBJECT> names; // lower-case name -> device
    std::map<std::wstring, std::wstring> links;   // lower-case link -> device name
    std::map<PDEVICE_OBJECT, DeviceInfo> devices;
    std::map<PIRP, IrpInfo> irps;
    std::set<PDRIVER_OBJECT> drivers;
    std::set<File*> files;
    PDRIVER_OBJECT bus = nullptr;
};

// The state is allocated once and not destroyed at exit, so it remains usable while other static
// objects are being torn down.
State& S() {
    static State* s = new State;
    return *s;
}

// Events use their own mutex and one shared condition variable, apart from the state mutex, so a
// thread waiting for an event does not block the others out of the state.
std::mutex g_waitMu;
std::condition_variable g_waitCv;

// Names and links are keyed by this form, which makes lookups ignore case.
std::wstring Lower(std::wstring s) {
    for (auto& c : s)
        c = (wchar_t)std::towlower(c);
    return s;
}

// Length counts bytes, hence the division. A null string or null buffer gives an empty name, which
// IoCreateDevice treats as an unnamed device.
std::wstring FromUnicode(PUNICODE_STRING u) {
    if (!u || !u->Buffer) return std::wstring();
    return std::wstring(u->Buffer, u->Length / sizeof(WCHAR));
}

// Decides whether this call should fail and uses up one step of the plan. Callers therefore invoke
// it once for each operation, at the point where a real failure would show.
bool Inject(Fault f) {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    auto it = S().faults.find(f);
    if (it == S().faults.end()) return false;
    FaultPlan& p = it->second;
    if (p.skip > 0) {
        p.skip--;
        return false;
    }
    // An exhausted plan stays in the map with count 0 and has no further effect. Negative counts
    // are not decremented below, so they do not run out.
    if (p.count == 0) return false;
    if (p.count > 0) p.count--;
    return true;
}

void CheckIrqlAtMost(KIRQL level, const char* routine) {
    if (t_irql > level)
        Violation("IRQL_NOT_LESS_OR_EQUAL",
                  std::string(routine) + " called at IRQL " + std::to_string(t_irql));
}

// Default entry for every major function, so a request for which the driver registered no routine
// is still completed, with an error, instead of calling through a null pointer.
NTSTATUS NTAPI InvalidDeviceRequest(PDEVICE_OBJECT, PIRP irp) {
    irp->IoStatus.Status = STATUS_INVALID_DEVICE_REQUEST;
    irp->IoStatus.Information = 0;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return STATUS_INVALID_DEVICE_REQUEST;
}

PDRIVER_OBJECT NewDriverObject(const wchar_t* name) {
    // The extension sits directly behind the driver object in one zeroed block, so a single free
    // releases both. DriverName.Buffer is a separate allocation.
    auto* d = (PDRIVER_OBJECT)calloc(1, sizeof(DRIVER_OBJECT) + sizeof(DRIVER_EXTENSION));
    d->DriverExtension = (PDRIVER_EXTENSION)(d + 1);
    d->DriverExtension->DriverObject = d;
    size_t n = wcslen(name);
    d->DriverName.Buffer = (PWSTR)calloc(n + 1, sizeof(WCHAR));
    wcscpy(d->DriverName.Buffer, name);
    // Both lengths leave out the terminator, which is present in the buffer all the same.
    d->DriverName.Length = d->DriverName.MaximumLength = (USHORT)(n * sizeof(WCHAR));
    for (auto& f : d->MajorFunction)
        f = InvalidDeviceRequest;
    S().drivers.insert(d);
    return d;
}

// Takes the object out of the driver set before freeing it. Reset walks a copy of that set for
// this reason.
void FreeDriverObject(PDRIVER_OBJECT d) {
    S().drivers.erase(d);
    free(d->DriverName.Buffer);
    free(d);
}

// Drops the bookkeeping and the memory together, including the device extension allocated behind
// the object. References to the DeviceInfo are invalid afterwards.
void FreeDeviceMemory(PDEVICE_OBJECT d) {
    S().devices.erase(d);
    free(d);
}

// Bus driver: completes what reaches a bus driver's device object.
NTSTATUS NTAPI BusPnp(PDEVICE_OBJECT pdo, PIRP irp) {
    // The stack location and the incoming status are read before completion, because the request
    // must not be touched once IoCompleteRequest has been called.
    PIO_STACK_LOCATION st = IoGetCurrentIrpStackLocation(irp);
    ConfigTarget* cfg = S().devices[pdo].config;
    // Minor functions not handled below keep the status the request arrived with. The harness
    // presets STATUS_NOT_SUPPORTED, so an unknown request comes back with that value unless a
    // driver above changed it.
    NTSTATUS status = irp->IoStatus.Status;
    switch (st->MinorFunction) {
    case IRP_MN_READ_CONFIG:
    case IRP_MN_WRITE_CONFIG: {
        auto& p = st->Parameters.ReadWriteConfig;
        bool read = st->MinorFunction == IRP_MN_READ_CONFIG;
        if (!p.Buffer && p.Length) Violation("BAD_CONFIG_REQUEST", "null configuration buffer");
        if (p.WhichSpace != PCI_WHICHSPACE_CONFIG) {
            status = STATUS_NOT_SUPPORTED;
            irp->IoStatus.Information = 0;
        } else if (Inject(read ? Fault::ConfigRead : Fault::ConfigWrite) || !cfg) {
            status = STATUS_UNSUCCESSFUL;
            irp->IoStatus.Information = 0;
        } else {
            // The target reports how many bytes it transferred. A short count is passed on in
            // Information and the request still succeeds.
            ULONG done = read ? cfg->ReadConfig(p.Offset, p.Buffer, p.Length)
                              : cfg->WriteConfig(p.Offset, p.Buffer, p.Length);
            irp->IoStatus.Information = done;
            status = STATUS_SUCCESS;
        }
        break;
    }
    case IRP_MN_START_DEVICE:
    case IRP_MN_QUERY_STOP_DEVICE:
    case IRP_MN_STOP_DEVICE:
    case IRP_MN_CANCEL_STOP_DEVICE:
    case IRP_MN_QUERY_REMOVE_DEVICE:
    case IRP_MN_CANCEL_REMOVE_DEVICE:
    case IRP_MN_SURPRISE_REMOVAL:
    case IRP_MN_REMOVE_DEVICE: status = STATUS_SUCCESS; break;
    default: break;
    }
    irp->IoStatus.Status = status;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return status;
}

// The next power request is released before this one is completed, since the request may no longer
// be used after completion.
NTSTATUS NTAPI BusPower(PDEVICE_OBJECT, PIRP irp) {
    PoStartNextPowerIrp(irp);
    irp->IoStatus.Status = STATUS_SUCCESS;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return STATUS_SUCCESS;
}

// Completes the request with whatever status the drivers above left in it. The status is saved
// first for the return value.
NTSTATUS NTAPI BusPassThrough(PDEVICE_OBJECT, PIRP irp) {
    NTSTATUS status = irp->IoStatus.Status;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return status;
}

// Creates the bus driver on first use. Reset clears the pointer, so the next CreatePdo builds a
// new one.
PDRIVER_OBJECT Bus() {
    if (!S().bus) {
        S().bus = NewDriverObject(L"\\Driver\\PCI");
        S().bus->MajorFunction[IRP_MJ_PNP] = BusPnp;
        S().bus->MajorFunction[IRP_MJ_POWER] = BusPower;
        S().bus->MajorFunction[IRP_MJ_SYSTEM_CONTROL] = BusPassThrough;
    }
    return S().bus;
}

// Builds a zeroed request with its stack locations directly behind it and registers it, which is
// what makes InfoOf accept it later.
PIRP NewIrp(CCHAR stackSize, bool fromHarness) {
    if (stackSize < 1) Violation("INVALID_STACK_SIZE", "IRP with no stack location");
    size_t bytes = sizeof(IRP) + (size_t)stackSize * sizeof(IO_STACK_LOCATION);
    auto* irp = (PIRP)calloc(1, bytes);
    irp->Size = (USHORT)bytes;
    irp->StackCount = stackSize;
    // A new request starts one above its top location. With stackSize 2, CurrentLocation is 3 and
    // the pointer is just past the array; the first IofCallDriver moves both down to location 2
    // before a driver sees them.
    irp->CurrentLocation = (CCHAR)(stackSize + 1);
    auto* stack = (PIO_STACK_LOCATION)(irp + 1);
    irp->Tail.Overlay.CurrentStackLocation = stack + stackSize;
    InitializeListHead(&irp->Tail.Overlay.ListEntry);
    std::lock_guard<std::recursive_mutex> g(S().mu);
    S().irps[irp].fromHarness = fromHarness;
    return irp;
}

// Looks up a request and rejects pointers that NewIrp did not make or that were already freed. The
// returned reference outlives the lock because map entries do not move; it ends when FreeIrpMemory
// erases the entry.
IrpInfo& InfoOf(PIRP irp) {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    auto it = S().irps.find(irp);
    if (it == S().irps.end()) Violation("BAD_IRP", "request not made by the I/O manager");
    return it->second;
}

void FreeIrpMemory(PIRP irp) {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    S().irps.erase(irp);
    free(irp);
}

// Finds the mapping that holds the entire access; the caller must hold the state mutex. For a
// mapping at 0x1000 of 0x100 bytes, a 2-byte access at 0x10FE fits, while a 4-byte one would end
// at 0x1102 and gives null.
Mapping* FindMapping(const volatile void* p, unsigned width) {
    auto a = (uintptr_t)p;
    auto& m = S().mappings;
    // upper_bound yields the first mapping that starts after the address, so the one before it is
    // the sole candidate. If there is none before it, the address lies below every mapping.
    auto it = m.upper_bound(a);
    if (it == m.begin()) return nullptr;
    --it;
    Mapping& mp = it->second;
    if (a < mp.va || a + width > mp.va + mp.size) return nullptr;
    return &mp;
}

ULONG RegRead(const volatile void* p, unsigned width) {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    Mapping* m = FindMapping(p, width);
    if (!m) Violation("REGISTER_ACCESS_OUTSIDE_MAPPING", "read of an unmapped register address");
    if ((uintptr_t)p % width) Violation("MISALIGNED_REGISTER_ACCESS", "read");
    // Turns the driver's pointer into an offset inside the region. If the mapping began 0x100 into
    // the region, reading va + 8 asks the target for offset 0x108. The target runs with the state
    // mutex held.
    return m->region.target->Read(m->offset + ((uintptr_t)p - m->va), width);
}

void RegWrite(volatile void* p, unsigned width, ULONG v) {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    Mapping* m = FindMapping(p, width);
    if (!m) Violation("REGISTER_ACCESS_OUTSIDE_MAPPING", "write of an unmapped register address");
    if ((uintptr_t)p % width) Violation("MISALIGNED_REGISTER_ACCESS", "write");
    m->region.target->Write(m->offset + ((uintptr_t)p - m->va), width, v);
}

// The pointer value is itself the port number. An access must lie wholly inside one registered
// range to reach its target; one that runs over the end of a range is recorded as stray.
ULONG PortIn(const void* p, unsigned width) {
    auto port = (ULONG_PTR)p;
    // Port 0xFFFF with width 1 ends exactly at 0x10000 and passes; with width 2 it would end at
    // 0x10001 and is rejected.
    if (port > 0xFFFF || port + width > 0x10000) Violation("BAD_PORT", "port beyond 64 KB");
    std::lock_guard<std::recursive_mutex> g(S().mu);
    for (auto& r : S().ports)
        if (port >= r.base && port + width <= (ULONG_PTR)r.base + r.count)
            return r.target->In((ULONG)(port - r.base), width);
    // An unclaimed port reads as all ones: 0xFF for width 1 and 0xFFFF for width 2. Width 4 is
    // handled apart because shifting a 32-bit value by 32 is undefined.
    ULONG ones = width == 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1;
    S().stray.push_back({(ULONG)port, width, false, ones});
    return ones;
}

void PortOut(const void* p, unsigned width, ULONG v) {
    auto port = (ULONG_PTR)p;
    if (port > 0xFFFF || port + width > 0x10000) Violation("BAD_PORT", "port beyond 64 KB");
    std::lock_guard<std::recursive_mutex> g(S().mu);
    for (auto& r : S().ports)
        if (port >= r.base && port + width <= (ULONG_PTR)r.base + r.count)
            return r.target->Out((ULONG)(port - r.base), width, v);
    S().stray.push_back({(ULONG)port, width, true, v});
}

// Checks that driver code gave back the level it was called at. The level is reset before
// throwing, so one violation does not make the following calls fail as well.
void CheckPassiveAfter(const char* what) {
    if (t_irql != PASSIVE_LEVEL) {
        KIRQL was = t_irql;
        t_irql = PASSIVE_LEVEL;
        Violation("IRQL_NOT_RESTORED",
                  std::string(what) + " returned at IRQL " + std::to_string(was));
    }
}

} // namespace

// ---- Harness ----

struct File {
    FILE_OBJECT object;
    PDEVICE_OBJECT device; // the device that was opened
    // Backing storage for object.FileName, zero-terminated. It must not be resized after Open has
    // stored the pointer to it.
    std::vector<WCHAR> name;
    // Requests not yet collected, including those that have completed. The handle is not closed
    // while this holds entries.
    std::vector<Request*> pending;
    // Close has sent the cleanup request. From then on, Collect closes the handle when it removes
    // the last pending request.
    bool cleanedUp = false;
};

void Reset() {
    State& s = S();
    std::lock_guard<std::recursive_mutex> g(s.mu);
    for (auto& [p, b] : s.pool)
        free(p);
    s.pool.clear();
    s.perTag.clear();
    s.faults.clear();
    s.nameFaults.clear();
    for (void* e : s.logEntries)
        free(e);
    s.logEntries.clear();
    s.log.clear();
    s.delays.clear();
    s.now = 0;
    s.wdm110 = s.wdm100 = true;
    for (auto& [va, m] : s.mappings)
        munmap((void*)m.reserved, m.reservedSize);
    s.mappings.clear();
    s.regions.clear();
    s.ports.clear();
    s.stray.clear();
    s.names.clear();
    s.links.clear();
    for (auto& [d, info] : s.devices)
        free(d);
    s.devices.clear();
    for (auto& [irp, info] : s.irps) {
        // The system buffer of an uncollected request belongs to its Request, so it is released
        // here before the Request is deleted.
        if (info.request) free(info.request->system);
        delete info.request;
        free(irp);
    }
    s.irps.clear();
    // FreeDriverObject erases from the set, which would invalidate the loop's iterator; hence the
    // copy.
    for (PDRIVER_OBJECT d : std::set<PDRIVER_OBJECT>(s.drivers))
        FreeDriverObject(d);
    s.bus = nullptr;
    t_irql = PASSIVE_LEVEL;
    g_cancelLock = 0;
}

size_t PoolBlocks(ULONG tag) {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    auto it = S().perTag.find(tag);
    return it == S().perTag.end() ? 0 : it->second.first;
}

size_t PoolBytes(ULONG tag) {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    auto it = S().perTag.find(tag);
    return it == S().perTag.end() ? 0 : it->second.second;
}

std::string LeakReport() {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    std::string r;
    for (auto& [tag, c] : S().perTag) {
        if (!c.first) continue;
        // The tag's low byte is printed first, the order in which it lies in little-endian memory:
        // 0x64636261 appears as 'abcd'.
        char t[5] = {(char)(tag & 0xFF), (char)((tag >> 8) & 0xFF), (char)((tag >> 16) & 0xFF),
                     (char)(tag >> 24), 0};
        r += "pool tag '" + std::string(t) + "': " + std::to_string(c.first) + " blocks, " +
             std::to_string(c.second) + " bytes\n";
    }
    if (!S().logEntries.empty())
        r += std::to_string(S().logEntries.size()) + " error-log entries not written\n";
    if (!S().mappings.empty())
        r += std::to_string(S().mappings.size()) + " I/O-space mappings not undone\n";
    return r;
}

// Replaces an earlier plan for the same fault instead of adding to it.
void FailNext(Fault f, int skip, int count) {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    S().faults[f] = FaultPlan{skip, count};
}

// Unlike FailNext this has no count: creating a device with this name fails until ClearFaults or
// Reset. Devices of the bus driver are exempt.
void FailCreateDevice(const std::wstring& name, NTSTATUS status) {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    S().nameFaults[Lower(name)] = status;
}

void ClearFaults() {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    S().faults.clear();
    S().nameFaults.clear();
}

const std::vector<LogEntry>& EventLog() {
    return S().log;
}
uint64_t Now() {
    return S().now;
}
const std::vector<Delay>& Delays() {
    return S().delays;
}

void SetWdmVersions(bool has110, bool has100) {
    S().wdm110 = has110;
    S().wdm100 = has100;
}

void AddPhysical(uint64_t base, uint64_t size, MmioTarget* target) {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    S().regions.push_back({base, size, target});
}

void AddPorts(ULONG base, ULONG count, PortTarget* target) {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    S().ports.push_back({base, count, target});
}

const std::vector<PortAccess>& StrayPorts() {
    return S().stray;
}
size_t Mappings() {
    return S().mappings.size();
}

// Runs the entry routine at passive level and returns the driver object even when *status reports
// failure, so the caller must check *status.
PDRIVER_OBJECT LoadDriver(DRIVER_INITIALIZE* entry, NTSTATUS* status) {
    PDRIVER_OBJECT d = NewDriverObject(L"\\Driver\\Pci7470");
    UNICODE_STRING path;
    RtlInitUnicodeString(&path,
                         L"\\Registry\\Machine\\System\\CurrentControlSet\\Services\\Pci7470");
    *status = entry(d, &path);
    CheckPassiveAfter("DriverEntry");
    return d;
}

void UnloadDriver(PDRIVER_OBJECT driver) {
    // Devices still linked to the driver would be left pointing at a freed driver object, so
    // unloading is refused before the unload routine runs.
    if (driver->DeviceObject) Violation("DRIVER_UNLOADED_WITH_DEVICES", "device objects remain");
    if (driver->DriverUnload) driver->DriverUnload(driver);
    CheckPassiveAfter("DriverUnload");
    std::lock_guard<std::recursive_mutex> g(S().mu);
    // The driver pointer is invalid from here on.
    FreeDriverObject(driver);
}

PDEVICE_OBJECT CreatePdo(ConfigTarget* config) {
    PDEVICE_OBJECT pdo = nullptr;
    NTSTATUS st = IoCreateDevice(Bus(), 0, nullptr, FILE_DEVICE_UNKNOWN, 0, FALSE, &pdo);
    if (!NT_SUCCESS(st)) throw std::runtime_error("bus device object not created");
    std::lock_guard<std::recursive_mutex> g(S().mu);
    S().devices[pdo].isPdo = true;
    S().devices[pdo].config = config;
    // Open refuses a device while this flag is set, and a bus device has no AddDevice routine to
    // clear it.
    pdo->Flags &= ~DO_DEVICE_INITIALIZING;
    return pdo;
}

void DeletePdo(PDEVICE_OBJECT pdo) {
    // The device above would keep a pointer to freed memory, so it has to be detached first.
    if (pdo->AttachedDevice) Violation("DEVICE_STILL_ATTACHED", "bus device has a device above");
    IoDeleteDevice(pdo);
}

NTSTATUS AddDevice(PDRIVER_OBJECT driver, PDEVICE_OBJECT pdo) {
    NTSTATUS st = driver->DriverExtension->AddDevice(driver, pdo);
    CheckPassiveAfter("AddDevice");
    return st;
}

// Requests enter at the topmost attached device, whose StackSize covers the whole stack below it.
PDEVICE_OBJECT TopOfStack(PDEVICE_OBJECT d) {
    while (d->AttachedDevice)
        d = d->AttachedDevice;
    return d;
}

// Accepts a device name or a link. One link is followed, and its target is then looked up as a
// device name; a link to another link is not resolved.
PDEVICE_OBJECT FindDevice(const std::wstring& path) {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    std::wstring p = Lower(path);
    auto l = S().links.find(p);
    if (l != S().links.end()) p = Lower(l->second);
    auto d = S().names.find(p);
    return d == S().names.end() ? nullptr : d->second;
}

std::vector<std::wstring> Links() {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    std::vector<std::wstring> r;
    for (auto& [k, v] : S().links)
        r.push_back(k);
    return r;
}

namespace {

// Sends a harness request down a stack and, once complete, copies results back.
NTSTATUS Dispatch(PDEVICE_OBJECT device, PIRP irp, const char* what) {
    if (t_irql != PASSIVE_LEVEL) Violation("HARNESS", "request sent above passive level");
    NTSTATUS st = IoCallDriver(device, irp);
    CheckPassiveAfter(what);
    return st;
}

// Settles a dispatched request. A completed one is checked and freed, and its final status
// returned. One that is not completed must have returned STATUS_PENDING and stays allocated.
NTSTATUS Finish(PIRP irp, NTSTATUS returned) {
    IrpInfo& info = InfoOf(irp);
    if (!info.completed) {
        if (returned != STATUS_PENDING)
            Violation("IRP_NOT_COMPLETED", "dispatch returned without completing the request");
        return STATUS_PENDING;
    }
    NTSTATUS st = irp->IoStatus.Status;
    // A dispatch routine may return STATUS_PENDING even if the request has already completed; any
    // other value must equal the request's final status.
    if (returned != STATUS_PENDING && returned != st)
        Violation("STATUS_MISMATCH", "dispatch returned a status other than the request's");
    FreeIrpMemory(irp);
    return st;
}

} // namespace

NTSTATUS StartDevice(PDEVICE_OBJECT pdo, const std::vector<CM_PARTIAL_RESOURCE_DESCRIPTOR>& raw,
                     const std::vector<CM_PARTIAL_RESOURCE_DESCRIPTOR>& translated) {
    auto makeList = [](const std::vector<CM_PARTIAL_RESOURCE_DESCRIPTOR>& v) {
        // CM_RESOURCE_LIST already contains room for one descriptor, so three descriptors add
        // space for two more. An empty list adds nothing, which avoids size() - 1 wrapping around.
        size_t bytes = sizeof(CM_RESOURCE_LIST) +
                       (v.empty() ? 0 : (v.size() - 1)) * sizeof(CM_PARTIAL_RESOURCE_DESCRIPTOR);
        auto* l = (PCM_RESOURCE_LIST)calloc(1, bytes);
        l->Count = 1;
        l->List[0].PartialResourceList.Version = 1;
        l->List[0].PartialResourceList.Revision = 1;
        l->List[0].PartialResourceList.Count = (ULONG)v.size();
        for (size_t i = 0; i < v.size(); i++)
            l->List[0].PartialResourceList.PartialDescriptors[i] = v[i];
        return l;
    };
    PCM_RESOURCE_LIST r = makeList(raw), t = makeList(translated);
    PDEVICE_OBJECT top = TopOfStack(pdo);
    PIRP irp = NewIrp(top->StackSize, true);
    // Plug and Play requests start as not supported, so a request that no driver handles does not
    // look successful.
    irp->IoStatus.Status = STATUS_NOT_SUPPORTED;
    PIO_STACK_LOCATION st = IoGetNextIrpStackLocation(irp);
    st->MajorFunction = IRP_MJ_PNP;
    st->MinorFunction = IRP_MN_START_DEVICE;
    st->Parameters.StartDevice.AllocatedResources = r;
    st->Parameters.StartDevice.AllocatedResourcesTranslated = t;
    NTSTATUS status;
    try {
        status = Finish(irp, Dispatch(top, irp, "start request"));
    } catch (...) {
        // The resource lists belong to this function, so they are released here as well before a
        // violation travels on.
        free(r);
        free(t);
        throw;
    }
    free(r);
    free(t);
    return status;
}

NTSTATUS PnpRequest(PDEVICE_OBJECT pdo, UCHAR minor) {
    PDEVICE_OBJECT top = TopOfStack(pdo);
    PIRP irp = NewIrp(top->StackSize, true);
    irp->IoStatus.Status = STATUS_NOT_SUPPORTED;
    PIO_STACK_LOCATION st = IoGetNextIrpStackLocation(irp);
    st->MajorFunction = IRP_MJ_PNP;
    st->MinorFunction = minor;
    return Finish(irp, Dispatch(top, irp, "Plug and Play request"));
}

NTSTATUS SendIrp(PDEVICE_OBJECT device, UCHAR major, UCHAR minor) {
    PDEVICE_OBJECT top = TopOfStack(device);
    PIRP irp = NewIrp(top->StackSize, true);
    irp->IoStatus.Status = STATUS_NOT_SUPPORTED; // as for WMI and Plug and Play requests
    PIO_STACK_LOCATION st = IoGetNextIrpStackLocation(irp);
    st->MajorFunction = major;
    st->MinorFunction = minor;
    return Finish(irp, Dispatch(top, irp, "request"));
}

namespace {

// Prepares a request for an open file but does not send it. The fields go into the next stack
// location, which becomes the top driver's current one when IofCallDriver steps down; callers add
// their parameters there before sending.
PIRP FileIrp(File* f, UCHAR major) {
    PDEVICE_OBJECT top = TopOfStack(f->device);
    PIRP irp = NewIrp(top->StackSize, true);
    irp->RequestorMode = UserMode;
    irp->Tail.Overlay.OriginalFileObject = &f->object;
    PIO_STACK_LOCATION st = IoGetNextIrpStackLocation(irp);
    st->MajorFunction = major;
    st->FileObject = &f->object;
    return irp;
}

NTSTATUS SendFileIrp(File* f, PIRP irp, const char* what) {
    return Finish(irp, Dispatch(TopOfStack(f->device), irp, what));
}

} // namespace

// Resolves the path in two passes. The first replaces a leading link by its device name, the
// second finds the device, and what remains of the path becomes the file name passed to the
// driver.
NTSTATUS Open(const std::wstring& path, File** file, ACCESS_MASK access) {
    *file = nullptr;
    std::wstring p = path, rest;
    PDEVICE_OBJECT dev = nullptr;
    {
        std::lock_guard<std::recursive_mutex> g(S().mu);
        // Longest link or device name that is a prefix ending at a separator.
        for (int pass = 0; pass < 2 && !dev; pass++) {
            for (size_t cut = p.size(); cut > 0; cut--) {
                // Cuts are tried at the full length and at separators, longest first. For
                // \Device\A\b the heads are \Device\A\b, \Device\A and \Device, so a longer name
                // wins over a shorter one.
                if (cut < p.size() && p[cut] != L'\\') continue;
                std::wstring head = Lower(p.substr(0, cut));
                if (pass == 0) {
                    auto l = S().links.find(head);
                    if (l != S().links.end()) {
                        // Breaks out of this pass alone, leaving dev null, so the second pass
                        // searches the rewritten path.
                        p = l->second + p.substr(cut);
                        break;
                    }
                } else {
                    auto d = S().names.find(head);
                    if (d != S().names.end()) {
                        dev = d->second;
                        rest = p.substr(cut);
                        break;
                    }
                }
            }
        }
    }
    if (!dev) return STATUS_OBJECT_NAME_NOT_FOUND;
    // A driver has to clear this flag at the end of its AddDevice routine before the device can be
    // opened.
    if (dev->Flags & DO_DEVICE_INITIALIZING) return STATUS_NO_SUCH_DEVICE;
    auto* f = new File();
    f->device = dev;
    f->name.assign(rest.begin(), rest.end());
    f->name.push_back(0);
    f->object.DeviceObject = dev;
    f->object.FileName.Buffer = f->name.data();
    f->object.FileName.Length = f->object.FileName.MaximumLength =
        (USHORT)(rest.size() * sizeof(WCHAR));
    // Lives on this stack frame, which is enough because a create request left pending is reported
    // as a violation below.
    IO_SECURITY_CONTEXT sec = {};
    sec.DesiredAccess = access;
    PIRP irp = FileIrp(f, IRP_MJ_CREATE);
    IoGetNextIrpStackLocation(irp)->Parameters.Create.SecurityContext = &sec;
    // Counted before the request is sent, so the device's memory survives if the driver deletes
    // the device while handling the create. A failed create takes the count back.
    dev->ReferenceCount++;
    NTSTATUS st = SendFileIrp(f, irp, "create");
    if (st == STATUS_PENDING) Violation("HARNESS", "create left pending");
    if (!NT_SUCCESS(st)) {
        dev->ReferenceCount--;
        std::lock_guard<std::recursive_mutex> g(S().mu);
        // If the device was deleted in the meantime and this was the last reference, nobody else
        // will free it.
        if (S().devices[dev].deleted && dev->ReferenceCount == 0) FreeDeviceMemory(dev);
        delete f;
        return st;
    }
    *file = f;
    std::lock_guard<std::recursive_mutex> g(S().mu);
    S().files.insert(f);
    return st;
}

namespace {

// Information and copy-back of a completed device-control request; frees it.
NTSTATUS FinishIoctl(PIRP irp, void* system, ULONG outLength, ULONG method, ULONG* returned) {
    // Status and count are read before the request is freed. The caller must have copied the
    // output already, because the system buffer goes away here too.
    NTSTATUS status = irp->IoStatus.Status;
    ULONG_PTR n = irp->IoStatus.Information;
    free(system);
    FreeIrpMemory(irp);
    // Only error severity forbids a byte count. Warnings such as STATUS_BUFFER_OVERFLOW may carry
    // one, along with partial output.
    if (NT_ERROR(status)) {
        if (n) Violation("INFORMATION_ON_ERROR", "error status with a byte count");
    } else if (method == METHOD_BUFFERED) {
        if (n > outLength)
            Violation("INFORMATION_TOO_LARGE", "byte count beyond the output buffer");
        if (returned) *returned = (ULONG)n;
    } else if (returned) {
        *returned = (ULONG)n;
    }
    return status;
}

// Sends the close request and gives up the handle's reference. f is deleted at the end, so callers
// must not use it afterwards.
void CloseNow(File* f) {
    SendFileIrp(f, FileIrp(f, IRP_MJ_CLOSE), "close");
    PDEVICE_OBJECT dev = f->device;
    dev->ReferenceCount--;
    std::lock_guard<std::recursive_mutex> g(S().mu);
    // Completes an IoDeleteDevice that had to wait for open handles.
    if (S().devices[dev].deleted && dev->ReferenceCount == 0) FreeDeviceMemory(dev);
    S().files.erase(f);
    delete f;
}

} // namespace

// For requests expected to complete at once. One left pending is reported as a violation.
NTSTATUS Ioctl(File* f, ULONG code, const void* in, ULONG inLength, void* out, ULONG outLength,
               ULONG* returned) {
    Request* pending = nullptr;
    NTSTATUS st = IoctlAsync(f, code, in, inLength, out, outLength, returned, &pending);
    if (pending) Violation("HARNESS", "request left pending; use IoctlAsync");
    return st;
}

// Sends a device-control request. If it completes at once, the output is copied and the request
// freed here. Otherwise STATUS_PENDING is returned and *pending receives a Request that must be
// passed to Collect.
NTSTATUS IoctlAsync(File* f, ULONG code, const void* in, ULONG inLength, void* out, ULONG outLength,
                    ULONG* returned, Request** pending) {
    if (returned) *returned = 0;
    *pending = nullptr;
    // The two lowest bits of a control code hold its transfer method.
    ULONG method = code & 3;
    PIRP irp = FileIrp(f, IRP_MJ_DEVICE_CONTROL);
    PIO_STACK_LOCATION st = IoGetNextIrpStackLocation(irp);
    st->Parameters.DeviceIoControl.IoControlCode = code;
    st->Parameters.DeviceIoControl.InputBufferLength = inLength;
    st->Parameters.DeviceIoControl.OutputBufferLength = outLength;
    void* system = nullptr;
    ULONG systemLength = 0;
    if (method == METHOD_BUFFERED) {
        // A buffered request uses one buffer for both directions. With 4 input and 16 output bytes
        // it has 16 bytes, the first 4 holding the input and the rest the fill pattern until the
        // driver writes them.
        systemLength = std::max(inLength, outLength);
    } else if (method != METHOD_NEITHER) {
        systemLength = inLength;
    }
    if (systemLength) {
        // Exactly the length asked for, so an overrun is caught; the rest stays uninitialised.
        system = malloc(systemLength);
        memset(system, 0xA5, systemLength);
        if (in && inLength) memcpy(system, in, inLength);
    }
    irp->AssociatedIrp.SystemBuffer = system;
    if (method == METHOD_NEITHER) {
        // With this method the driver receives the caller's own pointers and no intermediate
        // buffer.
        st->Parameters.DeviceIoControl.Type3InputBuffer = (PVOID)in;
        irp->UserBuffer = out;
    }
    NTSTATUS status;
    try {
        NTSTATUS r = Dispatch(TopOfStack(f->device), irp, "device control");
        IrpInfo& info = InfoOf(irp);
        if (!info.completed) {
            if (r != STATUS_PENDING)
                Violation("IRP_NOT_COMPLETED", "dispatch returned without completing the request");
            // From here the Request owns the system buffer and the link in info lets
            // IofCompleteRequest set done. The request itself stays registered until it is
            // collected.
            auto* req = new Request{irp, f, system, out, outLength, method};
            info.request = req;
            f->pending.push_back(req);
            *pending = req;
            return STATUS_PENDING;
        }
        status = irp->IoStatus.Status;
        if (r != STATUS_PENDING && r != status)
            Violation("STATUS_MISMATCH", "dispatch returned a status other than the request's");
        ULONG_PTR n = irp->IoStatus.Information;
        // A count larger than the output buffer is not copied; FinishIoctl then reports it as a
        // violation.
        if (method == METHOD_BUFFERED && !NT_ERROR(status) && n <= outLength && n && out)
            memcpy(out, system, n);
    } catch (...) {
        free(system);
        FreeIrpMemory(irp);
        throw;
    }
    // Kept outside the try block because it frees the buffer and the request itself before it may
    // throw; the handler above would free them a second time.
    return FinishIoctl(irp, system, outLength, method, returned);
}

bool Done(const Request* r) {
    return r->done;
}

// Delivers the result of a completed pending request and frees everything tied to it. r is invalid
// afterwards, and so is the file if Close was called earlier and this was its last request.
NTSTATUS Collect(Request* r, ULONG* returned) {
    if (!r->done) Violation("HARNESS", "request collected before it completed");
    File* f = r->file;
    PIRP irp = r->irp;
    ULONG_PTR n = irp->IoStatus.Information;
    if (r->method == METHOD_BUFFERED && !NT_ERROR(irp->IoStatus.Status) && n <= r->outLength && n &&
        r->out)
        memcpy(r->out, r->system, n);
    f->pending.erase(std::find(f->pending.begin(), f->pending.end(), r));
    // The fields are taken out first because r is deleted before FinishIoctl needs them.
    void* system = r->system;
    ULONG outLength = r->outLength, method = r->method;
    delete r;
    NTSTATUS st = FinishIoctl(irp, system, outLength, method, returned);
    if (f->cleanedUp && f->pending.empty()) CloseNow(f);
    return st;
}

// Returns FALSE if the driver had no cancel routine set. The Request remains and still has to be
// collected once it completes.
BOOLEAN Cancel(Request* r) {
    return IoCancelIrp(r->irp);
}

void CancelIo(File* f) {
    // Works on a copy of the list, since cancel routines run driver code during the loop. Requests
    // that are done but not collected are skipped.
    for (Request* r : std::vector<Request*>(f->pending))
        if (!r->done) IoCancelIrp(r->irp);
}

// Includes requests that have completed but were not collected yet.
size_t PendingCount(File* f) {
    return f->pending.size();
}

namespace {
NTSTATUS ReadWrite(File* f, UCHAR major, void* buffer, ULONG length, ULONG* returned) {
    if (returned) *returned = 0;
    PIRP irp = FileIrp(f, major);
    PIO_STACK_LOCATION st = IoGetNextIrpStackLocation(irp);
    st->Parameters.Read.Length = length;
    irp->UserBuffer = buffer;
    NTSTATUS status = SendFileIrp(f, irp, major == IRP_MJ_READ ? "read" : "write");
    return status;
}
} // namespace

NTSTATUS Read(File* f, void* buffer, ULONG length, ULONG* returned) {
    return ReadWrite(f, IRP_MJ_READ, buffer, length, returned);
}

NTSTATUS Write(File* f, const void* buffer, ULONG length, ULONG* returned) {
    return ReadWrite(f, IRP_MJ_WRITE, (void*)buffer, length, returned);
}

// Sends cleanup at once and returns its status. The close request may come later: with two
// requests pending, it is sent by the Collect call that removes the second.
NTSTATUS Close(File* f) {
    NTSTATUS st = SendFileIrp(f, FileIrp(f, IRP_MJ_CLEANUP), "cleanup");
    f->cleanedUp = true;
    // Close follows once the handle's last request has completed.
    if (f->pending.empty()) CloseNow(f);
    return st;
}

} // namespace kl

using namespace kl;

// ---- Kernel routines ----

KIRQL KeGetCurrentIrql(void) {
    return t_irql;
}

// Raising to the current level is allowed. The old level is handed back and must be given to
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

// The lock word holds the owner's thread tag, or 0 when free. That makes it possible to report a
// thread that takes the lock twice, which would otherwise spin forever.
VOID KeAcquireSpinLock(PKSPIN_LOCK SpinLock, PKIRQL OldIrql) {
    CheckIrqlAtMost(DISPATCH_LEVEL, "KeAcquireSpinLock");
    ULONG_PTR me = ThreadTag();
    if (__atomic_load_n(SpinLock, __ATOMIC_SEQ_CST) == me)
        Violation("SPIN_LOCK_ALREADY_OWNED", "spin lock acquired twice by one thread");
    ULONG_PTR expected = 0;
    while (!__atomic_compare_exchange_n(SpinLock, &expected, me, false, __ATOMIC_SEQ_CST,
                                        __ATOMIC_SEQ_CST)) {
        // A failed exchange stores the current owner's tag in expected. Without this reset the
        // next try could match that tag and take a lock that is still held.
        expected = 0;
        std::this_thread::yield();
    }
    *OldIrql = t_irql;
    // The level is raised after the lock is won, and the earlier level goes to the caller, who
    // passes it to KeReleaseSpinLock.
    t_irql = DISPATCH_LEVEL;
}

VOID KeReleaseSpinLock(PKSPIN_LOCK SpinLock, KIRQL NewIrql) {
    if (__atomic_load_n(SpinLock, __ATOMIC_SEQ_CST) != ThreadTag())
        Violation("SPIN_LOCK_NOT_OWNED", "spin lock released by a thread that does not hold it");
    if (t_irql != DISPATCH_LEVEL) Violation("IRQL_NOT_DISPATCH_LEVEL", "KeReleaseSpinLock");
    __atomic_store_n(SpinLock, 0, __ATOMIC_SEQ_CST);
    t_irql = NewIrql;
}

// Marker placed in Contention by ExInitializeFastMutex, so acquiring a mutex that was not
// initialised is detected.
static const LONG kFastMutexMagic = 0x4D747846;

VOID ExInitializeFastMutex(PFAST_MUTEX m) {
    m->Count = 1;
    m->Owner = 0;
    m->OldIrql = 0;
    m->Contention = kFastMutexMagic;
}

// Count is 1 when free and 0 when held; the thread that changes it from 1 to 0 owns the mutex and
// may then write Owner and OldIrql.
VOID ExAcquireFastMutex(PFAST_MUTEX m) {
    CheckIrqlAtMost(APC_LEVEL, "ExAcquireFastMutex");
    if (m->Contention != kFastMutexMagic)
        Violation("FAST_MUTEX_NOT_INITIALIZED", "ExAcquireFastMutex");
    if (m->Owner == ThreadTag()) Violation("FAST_MUTEX_RECURSION", "fast mutex acquired twice");
    LONG expected = 1;
    while (!__atomic_compare_exchange_n(&m->Count, &expected, 0, false, __ATOMIC_SEQ_CST,
                                        __ATOMIC_SEQ_CST)) {
        // A failed exchange leaves the observed 0 in expected, which would let the next try
        // succeed on a held mutex.
        expected = 1;
        std::this_thread::yield();
    }
    m->Owner = ThreadTag();
    m->OldIrql = t_irql;
    t_irql = APC_LEVEL;
}

VOID ExReleaseFastMutex(PFAST_MUTEX m) {
    if (m->Owner != ThreadTag())
        Violation("FAST_MUTEX_NOT_OWNED", "fast mutex released by a thread that does not hold it");
    if (t_irql != APC_LEVEL) Violation("IRQL_NOT_APC_LEVEL", "ExReleaseFastMutex");
    // OldIrql is read and Owner cleared before Count is set to 1. After that another thread may
    // own the mutex and write both fields, so a later read or write here would mix up the two
    // owners.
    KIRQL old = m->OldIrql;
    m->Owner = 0;
    __atomic_store_n(&m->Count, 1, __ATOMIC_SEQ_CST);
    t_irql = old;
}

VOID KeInitializeEvent(PKEVENT Event, EVENT_TYPE Type, BOOLEAN State) {
    Event->Type = Type;
    Event->SignalState = State ? 1 : 0;
}

LONG KeSetEvent(PKEVENT Event, LONG, BOOLEAN) {
    CheckIrqlAtMost(DISPATCH_LEVEL, "KeSetEvent");
    // The state changes under the mutex the waiters use, so a signal cannot slip in between a
    // waiter's check and its sleep. All waiters share one condition variable, so all are woken and
    // each checks its own event again.
    std::lock_guard<std::mutex> g(g_waitMu);
    LONG old = Event->SignalState;
    Event->SignalState = 1;
    g_waitCv.notify_all();
    return old;
}

VOID KeClearEvent(PKEVENT Event) {
    Event->SignalState = 0;
}

NTSTATUS KeWaitForSingleObject(PVOID Object, KWAIT_REASON, KPROCESSOR_MODE, BOOLEAN,
                               PLARGE_INTEGER Timeout) {
    // A call that may block is limited to APC_LEVEL, while a zero timeout just polls and is
    // allowed at DISPATCH_LEVEL.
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
        // A nonzero timeout waits at most 50 ms of real time whatever its length. If the event
        // stays unsignalled, a relative timeout, given as a negative number, is added to simulated
        // time; an absolute one adds nothing.
        ok = g_waitCv.wait_for(g, std::chrono::milliseconds(50), signalled);
        if (!ok) S().now += Timeout->QuadPart < 0 ? (uint64_t)-Timeout->QuadPart : 0;
    } else {
        // Nothing else runs in a single-threaded test: a wait this long never ends.
        ok = g_waitCv.wait_for(g, std::chrono::seconds(10), signalled);
        if (!ok) Violation("DEADLOCK", "wait without timeout never satisfied");
    }
    if (!ok) return (NTSTATUS)0x00000102L; // STATUS_TIMEOUT
    // A synchronization event is reset by the wait it satisfies, still under the mutex, so one
    // signal releases one waiter. Other events stay signalled until they are cleared.
    if (e->Type == SynchronizationEvent) e->SignalState = 0;
    return STATUS_SUCCESS;
}

NTSTATUS KeDelayExecutionThread(KPROCESSOR_MODE, BOOLEAN Alertable, PLARGE_INTEGER Interval) {
    CheckIrqlAtMost(APC_LEVEL, "KeDelayExecutionThread");
    std::lock_guard<std::recursive_mutex> g(S().mu);
    LONGLONG q = Interval->QuadPart;
    // Negative intervals are relative and positive ones name a point in time. At now 1000, -500
    // gives 500, 1200 gives 200 and 800 gives 0 because it has passed. Nothing sleeps; the delay
    // is recorded and the simulated clock advanced.
    uint64_t length = q < 0 ? (uint64_t)-q : (q > (LONGLONG)S().now ? q - S().now : 0);
    S().delays.push_back({S().now, length, Alertable != 0});
    S().now += length;
    return STATUS_SUCCESS;
}

VOID KeInitializeDpc(PKDPC Dpc, PKDEFERRED_ROUTINE DeferredRoutine, PVOID DeferredContext) {
    memset(Dpc, 0, sizeof(*Dpc));
    Dpc->DeferredRoutine = DeferredRoutine;
    Dpc->DeferredContext = DeferredContext;
}

// Paged pool is refused at DISPATCH_LEVEL, as paged memory may not be touched there. The level and
// tag are checked before fault injection, so a misuse is reported even when the call is planned to
// fail.
PVOID ExAllocatePoolWithTag(POOL_TYPE PoolType, SIZE_T NumberOfBytes, ULONG Tag) {
    CheckIrqlAtMost(PoolType == PagedPool ? APC_LEVEL : DISPATCH_LEVEL, "ExAllocatePoolWithTag");
    if (Tag == 0) Violation("BAD_POOL_CALLER", "pool allocation without a tag");
    if (Inject(Fault::Pool)) return nullptr;
    void* p = malloc(NumberOfBytes ? NumberOfBytes : 1);
    // The fill pattern makes a driver that relies on zeroed memory show up. An allocation of 0
    // bytes still gets a distinct address to free, but counts as 0 bytes.
    memset(p, 0xA5, NumberOfBytes ? NumberOfBytes : 1);
    std::lock_guard<std::recursive_mutex> g(S().mu);
    S().pool[p] = {Tag, NumberOfBytes};
    auto& c = S().perTag[Tag];
    c.first++;
    c.second += NumberOfBytes;
    return p;
}

// Checks the block against the pool map before freeing, so a double free or a foreign pointer,
// null included, is reported without reaching free. The totals are adjusted under the tag used for
// the allocation.
static void FreePool(PVOID P, ULONG Tag, bool checkTag) {
    CheckIrqlAtMost(DISPATCH_LEVEL, "ExFreePool");
    std::lock_guard<std::recursive_mutex> g(S().mu);
    auto it = S().pool.find(P);
    if (it == S().pool.end()) Violation("BAD_POOL_CALLER", "free of memory not from the pool");
    if (checkTag && it->second.tag != Tag) Violation("BAD_POOL_CALLER", "free with the wrong tag");
    auto& c = S().perTag[it->second.tag];
    c.first--;
    c.second -= it->second.size;
    S().pool.erase(it);
    free(P);
}

VOID ExFreePoolWithTag(PVOID P, ULONG Tag) {
    FreePool(P, Tag, true);
}
VOID ExFreePool(PVOID P) {
    FreePool(P, 0, false);
}

BOOLEAN IoIsWdmVersionAvailable(UCHAR MajorVersion, UCHAR MinorVersion) {
    if (MajorVersion != 1) return MajorVersion < 1;
    if (MinorVersion == 0x10) return S().wdm110;
    // A system that offers 1.10 also offers the versions below it, so 1.0 is available if either
    // flag is set.
    if (MinorVersion == 0) return S().wdm100 || S().wdm110;
    return MinorVersion < 0x10 ? (S().wdm110 || S().wdm100) : FALSE;
}

// Stores the pointer without copying, so Source must outlive the string. For L"abc", Length is 3
// characters in bytes and MaximumLength 4, counting the terminator.
VOID RtlInitUnicodeString(PUNICODE_STRING Destination, PCWSTR Source) {
    size_t n = Source ? wcslen(Source) : 0;
    Destination->Buffer = (PWSTR)Source;
    Destination->Length = (USHORT)(n * sizeof(WCHAR));
    Destination->MaximumLength = Source ? (USHORT)((n + 1) * sizeof(WCHAR)) : 0;
}

NTSTATUS IoCreateDevice(PDRIVER_OBJECT DriverObject, ULONG DeviceExtensionSize,
                        PUNICODE_STRING DeviceName, ULONG DeviceType, ULONG DeviceCharacteristics,
                        BOOLEAN Exclusive, PDEVICE_OBJECT* DeviceObject) {
    CheckIrqlAtMost(PASSIVE_LEVEL, "IoCreateDevice");
    (void)Exclusive;
    *DeviceObject = nullptr;
    std::wstring name = FromUnicode(DeviceName);
    std::lock_guard<std::recursive_mutex> g(S().mu);
    // Faults are meant for the driver under test, so creating bus devices neither fails by plan
    // nor uses up a count.
    if (DriverObject != S().bus) {
        auto nf = S().nameFaults.find(Lower(name));
        if (nf != S().nameFaults.end()) return nf->second;
        if (Inject(Fault::CreateDevice)) return STATUS_INSUFFICIENT_RESOURCES;
    }
    // Devices and links share one namespace, and IoCreateSymbolicLink makes the same check from
    // the other side.
    if (!name.empty() && (S().names.count(Lower(name)) || S().links.count(Lower(name))))
        return STATUS_OBJECT_NAME_COLLISION;
    auto* d = (PDEVICE_OBJECT)calloc(1, sizeof(DEVICE_OBJECT) + DeviceExtensionSize);
    d->Size = (USHORT)sizeof(DEVICE_OBJECT);
    d->DriverObject = DriverObject;
    d->DeviceType = DeviceType;
    d->Characteristics = DeviceCharacteristics;
    d->Flags = DO_DEVICE_INITIALIZING;
    // A device alone needs one stack location. IoAttachDeviceToDeviceStack raises the number when
    // it is placed on others.
    d->StackSize = 1;
    d->DeviceExtension = DeviceExtensionSize ? (PVOID)(d + 1) : nullptr;
    // New devices go to the front of the driver's list, so DeviceObject is the one created last.
    d->NextDevice = DriverObject->DeviceObject;
    DriverObject->DeviceObject = d;
    DeviceInfo& info = S().devices[d];
    if (!name.empty()) {
        info.named = true;
        info.name = name;
        S().names[Lower(name)] = d;
    }
    *DeviceObject = d;
    return STATUS_SUCCESS;
}

// Unlinks the device and frees its name at once, so that name can be used again. The memory itself
// remains while handles are open, and the last one to close releases it.
VOID IoDeleteDevice(PDEVICE_OBJECT DeviceObject) {
    CheckIrqlAtMost(PASSIVE_LEVEL, "IoDeleteDevice");
    std::lock_guard<std::recursive_mutex> g(S().mu);
    auto it = S().devices.find(DeviceObject);
    if (it == S().devices.end() || it->second.deleted)
        Violation("BAD_DEVICE_OBJECT", "IoDeleteDevice of a device that does not exist");
    DeviceInfo& info = it->second;
    if (info.lower) Violation("DEVICE_STILL_ATTACHED", "IoDeleteDevice before IoDetachDevice");
    PDRIVER_OBJECT drv = DeviceObject->DriverObject;
    for (PDEVICE_OBJECT* p = &drv->DeviceObject; *p; p = &(*p)->NextDevice)
        if (*p == DeviceObject) {
            *p = DeviceObject->NextDevice;
            break;
        }
    if (info.named) S().names.erase(Lower(info.name));
    info.deleted = true;
    if (DeviceObject->ReferenceCount == 0) FreeDeviceMemory(DeviceObject);
}

NTSTATUS IoCreateSymbolicLink(PUNICODE_STRING SymbolicLinkName, PUNICODE_STRING DeviceName) {
    CheckIrqlAtMost(PASSIVE_LEVEL, "IoCreateSymbolicLink");
    if (Inject(Fault::SymbolicLink)) return STATUS_INSUFFICIENT_RESOURCES;
    std::lock_guard<std::recursive_mutex> g(S().mu);
    std::wstring link = Lower(FromUnicode(SymbolicLinkName));
    if (link.empty()) return STATUS_OBJECT_NAME_INVALID;
    if (S().links.count(link) || S().names.count(link)) return STATUS_OBJECT_NAME_COLLISION;
    S().links[link] = FromUnicode(DeviceName);
    return STATUS_SUCCESS;
}

NTSTATUS IoDeleteSymbolicLink(PUNICODE_STRING SymbolicLinkName) {
    CheckIrqlAtMost(PASSIVE_LEVEL, "IoDeleteSymbolicLink");
    std::lock_guard<std::recursive_mutex> g(S().mu);
    return S().links.erase(Lower(FromUnicode(SymbolicLinkName))) ? STATUS_SUCCESS
                                                                 : STATUS_OBJECT_NAME_NOT_FOUND;
}

PDEVICE_OBJECT IoAttachDeviceToDeviceStack(PDEVICE_OBJECT SourceDevice,
                                           PDEVICE_OBJECT TargetDevice) {
    CheckIrqlAtMost(PASSIVE_LEVEL, "IoAttachDeviceToDeviceStack");
    if (Inject(Fault::AttachDevice)) return nullptr;
    std::lock_guard<std::recursive_mutex> g(S().mu);
    PDEVICE_OBJECT top = TopOfStack(TargetDevice);
    top->AttachedDevice = SourceDevice;
    // One more than the device it sits on: a bus device has 1, the first device attached to it 2.
    // NewIrp relies on this to give every layer its own stack location.
    SourceDevice->StackSize = (CCHAR)(top->StackSize + 1);
    // The lower link makes IoDeleteDevice refuse this device until IoDetachDevice has cleared it.
    S().devices[SourceDevice].lower = top;
    return top;
}

// Takes the lower device, the pointer IoAttachDeviceToDeviceStack returned, and not the one being
// removed from the stack.
VOID IoDetachDevice(PDEVICE_OBJECT TargetDevice) {
    CheckIrqlAtMost(PASSIVE_LEVEL, "IoDetachDevice");
    std::lock_guard<std::recursive_mutex> g(S().mu);
    PDEVICE_OBJECT above = TargetDevice->AttachedDevice;
    if (!above) Violation("BAD_DETACH", "IoDetachDevice of a device with nothing attached");
    TargetDevice->AttachedDevice = nullptr;
    S().devices[above].lower = nullptr;
}

NTSTATUS IofCallDriver(PDEVICE_OBJECT DeviceObject, PIRP Irp) {
    CheckIrqlAtMost(DISPATCH_LEVEL, "IoCallDriver");
    IrpInfo& info = InfoOf(Irp);
    if (info.completed) Violation("IRP_ALREADY_COMPLETED", "IoCallDriver with a completed request");
    // Moves the request to the next lower stack location. With two locations the counter goes from
    // 3 to 2 to 1; a third call brings it to 0 and is reported before the pointer leaves the
    // array.
    Irp->CurrentLocation--;
    if (Irp->CurrentLocation <= 0)
        Violation("NO_MORE_IRP_STACK_LOCATIONS", "request passed below its last stack location");
    Irp->Tail.Overlay.CurrentStackLocation--;
    PIO_STACK_LOCATION st = Irp->Tail.Overlay.CurrentStackLocation;
    st->DeviceObject = DeviceObject;
    {
        std::lock_guard<std::recursive_mutex> g(S().mu);
        auto it = S().devices.find(DeviceObject);
        // A deleted device object lives on while handles to it are open.
        if (it == S().devices.end() || (it->second.deleted && DeviceObject->ReferenceCount == 0))
            Violation("BAD_DEVICE_OBJECT", "request sent to a deleted device");
    }
    KIRQL before = t_irql;
    NTSTATUS r = DeviceObject->DriverObject->MajorFunction[st->MajorFunction](DeviceObject, Irp);
    if (t_irql != before) {
        // The level is put back before throwing so that later calls start from the right one.
        t_irql = before;
        Violation("IRQL_NOT_RESTORED", "dispatch routine changed the IRQL");
    }
    if (r == STATUS_PENDING && !(st->Control & SL_PENDING_RETURNED))
        Violation("PENDING_NOT_MARKED", "STATUS_PENDING returned without IoMarkIrpPending");
    return r;
}

// Walks back up the stack and calls the completion routines set by the drivers above. The request
// counts as completed only when the walk gets past the top location.
VOID IofCompleteRequest(PIRP Irp, CCHAR) {
    CheckIrqlAtMost(DISPATCH_LEVEL, "IoCompleteRequest");
    IrpInfo& info = InfoOf(Irp);
    if (info.completed) Violation("MULTIPLE_IRP_COMPLETE_REQUESTS", "request completed twice");
    if (Irp->CancelRoutine)
        Violation("CANCEL_ROUTINE_SET", "request completed with its cancel routine still set");
    if (Irp->IoStatus.Status == STATUS_PENDING)
        Violation("BAD_COMPLETION_STATUS", "request completed with STATUS_PENDING");
    // Completion routines, from the current stack location upwards.
    while (Irp->CurrentLocation <= Irp->StackCount) {
        PIO_STACK_LOCATION st = Irp->Tail.Overlay.CurrentStackLocation;
        // Tells the completion routine whether the lower driver marked the request pending, so
        // that it can mark its own location too.
        Irp->PendingReturned = (st->Control & SL_PENDING_RETURNED) != 0;
        // Routine, flags and context are taken from the lower location before stepping up, since a
        // driver stores its completion routine in the location of the driver it calls.
        PIO_COMPLETION_ROUTINE routine = st->CompletionRoutine;
        UCHAR control = st->Control;
        PVOID context = st->Context;
        Irp->CurrentLocation++;
        Irp->Tail.Overlay.CurrentStackLocation++;
        // The routine receives the device of the driver that registered it, found one location
        // higher. Above the top location there is none and it gets null, which is the case for the
        // sender of a request it allocated.
        PDEVICE_OBJECT above = Irp->CurrentLocation <= Irp->StackCount
                                   ? Irp->Tail.Overlay.CurrentStackLocation->DeviceObject
                                   : nullptr;
        NTSTATUS s = Irp->IoStatus.Status;
        bool call = routine && ((NT_SUCCESS(s) && (control & SL_INVOKE_ON_SUCCESS)) ||
                                (NT_ERROR(s) && (control & SL_INVOKE_ON_ERROR)) ||
                                (Irp->Cancel && (control & SL_INVOKE_ON_CANCEL)));
        if (call) {
            // The routine has taken the request back and may already have freed it, so it is not
            // touched again. If the driver completes it later, the walk resumes from the location
            // reached here.
            if (routine(above, Irp, context) == STATUS_MORE_PROCESSING_REQUIRED) return;
        } else if (Irp->PendingReturned && Irp->CurrentLocation <= Irp->StackCount) {
            // With no routine called, the pending mark is carried up on the driver's behalf. A
            // driver that just returns the lower driver's STATUS_PENDING then passes the check in
            // IofCallDriver.
            IoMarkIrpPending(Irp);
        }
    }
    // A request from IoAllocateIrp has no sender above the driver, so its completion routine must
    // stop the walk with STATUS_MORE_PROCESSING_REQUIRED and the driver must free it.
    if (!info.fromHarness)
        Violation("IRP_COMPLETED_WITHOUT_OWNER",
                  "a request the driver allocated reached the I/O manager");
    info.completed = true;
    if (Request* req = info.request) req->done = true; // the harness collects it
}

VOID IoAcquireCancelSpinLock(PKIRQL Irql) {
    KeAcquireSpinLock(&g_cancelLock, Irql);
}
VOID IoReleaseCancelSpinLock(KIRQL Irql) {
    KeReleaseSpinLock(&g_cancelLock, Irql);
}

BOOLEAN IoCancelIrp(PIRP Irp) {
    CheckIrqlAtMost(DISPATCH_LEVEL, "IoCancelIrp");
    KIRQL irql;
    IoAcquireCancelSpinLock(&irql);
    Irp->Cancel = TRUE;
    // Taking the routine out while setting null decides who finishes the request: if the driver
    // has already removed it, there is nothing to call and the driver completes the request
    // itself.
    PDRIVER_CANCEL routine = IoSetCancelRoutine(Irp, NULL);
    if (!routine) {
        IoReleaseCancelSpinLock(irql);
        return FALSE;
    }
    // The cancel routine passes this level to IoReleaseCancelSpinLock. The check after the call
    // compares against the local copy, as the request may be completed by then.
    Irp->CancelIrql = irql;
    // The routine releases the cancel spin lock itself.
    routine(Irp->Tail.Overlay.CurrentStackLocation->DeviceObject, Irp);
    if (KeGetCurrentIrql() != irql)
        Violation("CANCEL_SPIN_LOCK_HELD", "cancel routine kept the lock");
    return TRUE;
}

PIRP IoAllocateIrp(CCHAR StackSize, BOOLEAN) {
    CheckIrqlAtMost(DISPATCH_LEVEL, "IoAllocateIrp");
    if (Inject(Fault::AllocateIrp)) return nullptr;
    return NewIrp(StackSize, false);
}

VOID IoFreeIrp(PIRP Irp) {
    IrpInfo& info = InfoOf(Irp);
    if (info.fromHarness)
        Violation("BAD_IRP", "IoFreeIrp of a request the driver did not allocate");
    if (Irp->CancelRoutine) Violation("CANCEL_ROUTINE_SET", "IoFreeIrp with a cancel routine set");
    FreeIrpMemory(Irp);
}

PVOID IoAllocateErrorLogEntry(PVOID IoObject, UCHAR EntrySize) {
    CheckIrqlAtMost(DISPATCH_LEVEL, "IoAllocateErrorLogEntry");
    std::lock_guard<std::recursive_mutex> g(S().mu);
    bool known =
        S().drivers.count((PDRIVER_OBJECT)IoObject) || S().devices.count((PDEVICE_OBJECT)IoObject);
    if (!known) Violation("BAD_IO_OBJECT", "error-log entry for an unknown object");
    // A size outside the permitted range returns null like a failed allocation, and is not treated
    // as a violation.
    if (EntrySize < sizeof(IO_ERROR_LOG_PACKET) || EntrySize > ERROR_LOG_MAXIMUM_SIZE)
        return nullptr;
    if (Inject(Fault::ErrorLogEntry)) return nullptr;
    // The entry is preceded by a hidden slot holding the object it was allocated for. The driver
    // gets the address behind the slot, and IoWriteErrorLogEntry steps back to read it.
    auto* p = (PUCHAR)malloc(EntrySize + sizeof(PVOID));
    memset(p, 0xA5, EntrySize + sizeof(PVOID));
    memcpy(p, &IoObject, sizeof(PVOID));
    S().logEntries.insert(p + sizeof(PVOID));
    return p + sizeof(PVOID);
}

VOID IoWriteErrorLogEntry(PVOID ElEntry) {
    CheckIrqlAtMost(DISPATCH_LEVEL, "IoWriteErrorLogEntry");
    std::lock_guard<std::recursive_mutex> g(S().mu);
    // Erasing from the set proves the entry is genuine and makes writing it twice a violation. The
    // entry is copied to the log and then freed, so the driver must not use it again.
    if (!S().logEntries.erase(ElEntry))
        Violation("BAD_ERROR_LOG_ENTRY", "entry not from IoAllocateErrorLogEntry");
    auto* base = (PUCHAR)ElEntry - sizeof(PVOID);
    LogEntry e;
    memcpy(&e.object, base, sizeof(PVOID));
    memcpy(&e.packet, ElEntry, sizeof(IO_ERROR_LOG_PACKET));
    e.id = (ULONG)e.packet.ErrorCode;
    S().log.push_back(e);
    free(base);
}

POWER_STATE PoSetPowerState(PDEVICE_OBJECT, POWER_STATE_TYPE, POWER_STATE State) {
    CheckIrqlAtMost(DISPATCH_LEVEL, "PoSetPowerState");
    return State;
}

VOID PoStartNextPowerIrp(PIRP) {
    CheckIrqlAtMost(DISPATCH_LEVEL, "PoStartNextPowerIrp");
}

NTSTATUS PoCallDriver(PDEVICE_OBJECT DeviceObject, PIRP Irp) {
    return IofCallDriver(DeviceObject, Irp);
}

// Reserves addresses for a range that lies wholly within one registered region. Null is returned
// if no region covers it. Register access works through the lookup in RegRead and RegWrite, not
// through memory.
PVOID MmMapIoSpace(PHYSICAL_ADDRESS PhysicalAddress, SIZE_T NumberOfBytes, MEMORY_CACHING_TYPE) {
    CheckIrqlAtMost(DISPATCH_LEVEL, "MmMapIoSpace");
    if (NumberOfBytes == 0) Violation("BAD_MAPPING", "MmMapIoSpace of 0 bytes");
    if (Inject(Fault::MapIoSpace)) return nullptr;
    std::lock_guard<std::recursive_mutex> g(S().mu);
    auto phys = (uint64_t)PhysicalAddress.QuadPart;
    for (auto& r : S().regions) {
        if (phys < r.base || phys + NumberOfBytes > r.base + r.size) continue;
        size_t page = (size_t)sysconf(_SC_PAGESIZE);
        // The offset within the page is preserved, so alignment checks on the pointer hold for the
        // physical address too. With 4096-byte pages, an address ending in 0xF80 and 0x100 bytes
        // gives lead 3968 and a length of two pages, 8192.
        size_t lead = phys % page;
        size_t length = (lead + NumberOfBytes + page - 1) / page * page;
        void* res =
            mmap(nullptr, length, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (res == MAP_FAILED) return nullptr;
        Mapping m{(uintptr_t)res + lead, NumberOfBytes, (uintptr_t)res, length, r, phys - r.base};
        S().mappings[m.va] = m;
        return (PVOID)m.va;
    }
    return nullptr;
}

// Needs the exact address and size given to MmMapIoSpace; partial unmapping is a violation. The
// whole reservation is released, including the part before the returned address.
VOID MmUnmapIoSpace(PVOID BaseAddress, SIZE_T NumberOfBytes) {
    CheckIrqlAtMost(DISPATCH_LEVEL, "MmUnmapIoSpace");
    std::lock_guard<std::recursive_mutex> g(S().mu);
    auto it = S().mappings.find((uintptr_t)BaseAddress);
    if (it == S().mappings.end()) Violation("BAD_UNMAP", "MmUnmapIoSpace of an address not mapped");
    if (it->second.size != NumberOfBytes)
        Violation("BAD_UNMAP", "MmUnmapIoSpace with another size");
    munmap((void*)it->second.reserved, it->second.reservedSize);
    S().mappings.erase(it);
}

// The register and port routines below differ only in the width they pass on, which sets the range
// and, for registers, the alignment that is checked.
UCHAR READ_REGISTER_UCHAR(volatile UCHAR* r) {
    return (UCHAR)RegRead(r, 1);
}
USHORT READ_REGISTER_USHORT(volatile USHORT* r) {
    return (USHORT)RegRead(r, 2);
}
ULONG READ_REGISTER_ULONG(volatile ULONG* r) {
    return RegRead(r, 4);
}
VOID WRITE_REGISTER_UCHAR(volatile UCHAR* r, UCHAR v) {
    RegWrite(r, 1, v);
}
VOID WRITE_REGISTER_USHORT(volatile USHORT* r, USHORT v) {
    RegWrite(r, 2, v);
}
VOID WRITE_REGISTER_ULONG(volatile ULONG* r, ULONG v) {
    RegWrite(r, 4, v);
}
UCHAR READ_PORT_UCHAR(PUCHAR p) {
    return (UCHAR)PortIn(p, 1);
}
USHORT READ_PORT_USHORT(PUSHORT p) {
    return (USHORT)PortIn(p, 2);
}
ULONG READ_PORT_ULONG(PULONG p) {
    return PortIn(p, 4);
}
VOID WRITE_PORT_UCHAR(PUCHAR p, UCHAR v) {
    PortOut(p, 1, v);
}
VOID WRITE_PORT_USHORT(PUSHORT p, USHORT v) {
    PortOut(p, 2, v);
}
VOID WRITE_PORT_ULONG(PULONG p, ULONG v) {
    PortOut(p, 4, v);
}
