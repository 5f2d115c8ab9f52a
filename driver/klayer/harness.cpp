// Native kernel layer, test side: state, faults, accounting, hardware, drivers and devices.
#include "klayer_state.h"

#include <sys/mman.h>
#include <cwctype>

namespace kl {

// Holds the simulated kernel's shared state and gives a test the calls to arrange, drive and
// inspect it. The single State object is created on first use, and its recursive mutex lets a
// function that holds it call another that takes it again. A test arms faults and registers
// hardware, loads a driver, makes a bus device and passes both to AddDevice, then reads the event
// log, pool counts and leak report. Teardown goes the other way: devices must be gone before
// UnloadDriver, and Reset releases whatever is left.
State& S() {
    static State* s = new State;
    return *s;
}

// Unwinds the calling code with an exception instead of stopping the process, so layer code that
// has raised the IRQL or taken a raw spin lock must undo that before the exception leaves it.
[[noreturn]] void Violation(const std::string& rule, const std::string& what) {
    throw BugCheck(rule, what);
}

// Name tables are keyed by this form and looked up with it, which makes device and link names
// case-insensitive.
std::wstring Lower(std::wstring s) {
    for (auto& c : s)
        c = (wchar_t)std::towlower(c);
    return s;
}

// Length counts bytes and the text need not be terminated, so the string is built from the length.
// A null string comes back empty, which IoCreateDevice treats as an unnamed device.
std::wstring FromUnicode(PUNICODE_STRING u) {
    if (!u || !u->Buffer) return std::wstring();
    return std::wstring(u->Buffer, u->Length / sizeof(WCHAR));
}

// Says whether an armed fault fires on this call and uses up its plan. With skip 2 and count 1,
// the first two calls pass, the third fails and later ones pass again. A negative count is not
// decremented, so it fires until the plan is cleared or replaced.
bool Inject(Fault f) {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    auto it = S().faults.find(f);
    if (it == S().faults.end()) return false;
    FaultPlan& p = it->second;
    if (p.skip > 0) {
        p.skip--;
        return false;
    }
    if (p.count == 0) return false;
    if (p.count > 0) p.count--;
    return true;
}

// Puts the level back before throwing, so that the next call on this thread does not inherit the
// raised IRQL.
void CheckPassiveAfter(const char* what) {
    if (t_irql != PASSIVE_LEVEL) {
        KIRQL was = t_irql;
        t_irql = PASSIVE_LEVEL;
        Violation("IRQL_NOT_RESTORED",
                  std::string(what) + " returned at IRQL " + std::to_string(was));
    }
}

// Brings the state back to a fresh start even after a test that ended in a violation and left
// objects behind.
void Reset() {
    State& s = S();
    std::lock_guard<std::recursive_mutex> g(s.mu);
    for (auto& [p, b] : s.pool)
        free(p);
    s.pool.clear();
    s.perTag.clear();
    s.faults.clear();
    s.nameFaults.clear();
    s.configFailure = STATUS_UNSUCCESSFUL;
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
    // A request left pending owns its system buffer through its Request record, so the buffer goes
    // first, then the record, then the IRP.
    for (auto& [irp, info] : s.irps) {
        if (info.request) free(info.request->system);
        delete info.request;
        free(irp);
    }
    s.irps.clear();
    // Iterates over a copy because FreeDriverObject erases the driver from the set itself.
    for (PDRIVER_OBJECT d : std::set<PDRIVER_OBJECT>(s.drivers))
        FreeDriverObject(d);
    s.bus = nullptr;
    ResetInterrupts();
    ResetProcesses();
    s.powerRequests = 0;
    s.busPowerAtDispatch = false;
    t_irql = PASSIVE_LEVEL;
    g_cancelLock = 0;
}

// The per-tag pair holds the number of live blocks first and their total bytes second.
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

// An empty string means that nothing is outstanding; otherwise there is one line per kind of leak,
// and one per pool tag.
std::string LeakReport() {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    std::string r;
    for (auto& [tag, c] : S().perTag) {
        if (!c.first) continue;
        // The tag's first character is in its low byte, so 0x64636261 prints as abcd.
        char t[5] = {(char)(tag & 0xFF), (char)((tag >> 8) & 0xFF), (char)((tag >> 16) & 0xFF),
                     (char)(tag >> 24), 0};
        r += "pool tag '" + std::string(t) + "': " + std::to_string(c.first) + " blocks, " +
             std::to_string(c.second) + " bytes\n";
    }
    if (!S().logEntries.empty())
        r += std::to_string(S().logEntries.size()) + " error-log entries not written\n";
    if (!S().mappings.empty())
        r += std::to_string(S().mappings.size()) + " I/O-space mappings not undone\n";
    r += InterruptLeaks();
    r += ProcessLeaks();
    return r;
}

// Replaces an earlier plan for the same fault, including what was left of its skip and count.
void FailNext(Fault f, int skip, int count) {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    S().faults[f] = FaultPlan{skip, count};
}

// Unlike a counted fault this is not used up: creating a device of that name fails until
// ClearFaults or Reset.
void FailCreateDevice(const std::wstring& name, NTSTATUS status) {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    S().nameFaults[Lower(name)] = status;
}

void FailConfigWith(NTSTATUS status) {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    S().configFailure = status;
}

void ClearFaults() {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    S().faults.clear();
    S().nameFaults.clear();
    S().configFailure = STATUS_UNSUCCESSFUL;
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

// Only the pointer is stored and Reset drops it without freeing, so the caller keeps ownership of
// the target.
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

// The driver object is returned whatever the entry routine answered, so the caller has to look at
// status before using it.
PDRIVER_OBJECT LoadDriver(DRIVER_INITIALIZE* entry, NTSTATUS* status) {
    PDRIVER_OBJECT d = NewDriverObject(L"\\Driver\\Pci7470");
    UNICODE_STRING path;
    RtlInitUnicodeString(&path,
                         L"\\Registry\\Machine\\System\\CurrentControlSet\\Services\\Pci7470");
    *status = entry(d, &path);
    CheckPassiveAfter("DriverEntry");
    return d;
}

// IoDeleteDevice unlinks each device from the driver's list, so a non-null head means one was
// left. The object is freed only after the unload routine, which still receives it.
void UnloadDriver(PDRIVER_OBJECT driver) {
    if (driver->DeviceObject) Violation("DRIVER_UNLOADED_WITH_DEVICES", "device objects remain");
    if (driver->DriverUnload) driver->DriverUnload(driver);
    CheckPassiveAfter("DriverUnload");
    std::lock_guard<std::recursive_mutex> g(S().mu);
    FreeDriverObject(driver);
}

// The device belongs to the bus driver, which IoCreateDevice exempts from injected faults, so an
// armed fault is kept for the driver under test. The initialising flag is cleared here because
// Open refuses devices that still carry it.
PDEVICE_OBJECT CreatePdo(ConfigTarget* config) {
    PDEVICE_OBJECT pdo = nullptr;
    NTSTATUS st = IoCreateDevice(Bus(), 0, nullptr, FILE_DEVICE_UNKNOWN, 0, FALSE, &pdo);
    if (!NT_SUCCESS(st)) throw std::runtime_error("bus device object not created");
    std::lock_guard<std::recursive_mutex> g(S().mu);
    S().devices[pdo].isPdo = true;
    S().devices[pdo].config = config;
    pdo->Flags &= ~DO_DEVICE_INITIALIZING;
    return pdo;
}

void DeletePdo(PDEVICE_OBJECT pdo) {
    if (pdo->AttachedDevice) Violation("DEVICE_STILL_ATTACHED", "bus device has a device above");
    IoDeleteDevice(pdo);
}

// A deleted device stays in the table while handles keep it referenced, so being found there is
// not enough.
bool DeviceAlive(PDEVICE_OBJECT device) {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    auto it = S().devices.find(device);
    return it != S().devices.end() && !it->second.deleted;
}

NTSTATUS AddDevice(PDRIVER_OBJECT driver, PDEVICE_OBJECT pdo) {
    NTSTATUS st = driver->DriverExtension->AddDevice(driver, pdo);
    CheckPassiveAfter("AddDevice");
    return st;
}

// Gives the same answer for every device of one stack; a device with nothing above is its own top.
PDEVICE_OBJECT TopOfStack(PDEVICE_OBJECT d) {
    while (d->AttachedDevice)
        d = d->AttachedDevice;
    return d;
}

// Matches a whole name and follows at most one link. Unlike Open it does not split off a trailing
// file name, and a link to a name without a device gives null.
PDEVICE_OBJECT FindDevice(const std::wstring& path) {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    std::wstring p = Lower(path);
    auto l = S().links.find(p);
    if (l != S().links.end()) p = Lower(l->second);
    auto d = S().names.find(p);
    return d == S().names.end() ? nullptr : d->second;
}

// The names come back in lower case, as they are the table's keys.
std::vector<std::wstring> Links() {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    std::vector<std::wstring> r;
    for (auto& [k, v] : S().links)
        r.push_back(k);
    return r;
}

} // namespace kl
