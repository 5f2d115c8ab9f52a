// Native kernel layer, inside: the shared state and the helpers its areas use.
#pragma once

#include "klayer_harness.h"

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace kl {

struct File;

// A device-control request the driver left pending.
struct Request {
    PIRP irp;
    File* file;
    void* system;
    void* out;
    ULONG outLength;
    ULONG method;
    std::atomic<bool> done{false}; // set where the request completes, maybe another thread
};

struct File {
    FILE_OBJECT object;
    PDEVICE_OBJECT device; // the device that was opened
    std::vector<WCHAR> name;
    std::vector<Request*> pending;
    bool cleanedUp = false;
};

struct PoolBlock {
    ULONG tag;
    size_t size;
};

struct FaultPlan {
    int skip = 0;
    int count = 0;
};

struct Region {
    uint64_t base, size;
    MmioTarget* target;
};
struct Mapping {
    uintptr_t va;       // first byte the driver may use
    size_t size;        // bytes the driver asked for
    uintptr_t reserved; // start of the reservation
    size_t reservedSize;
    Region region;
    uint64_t offset; // of va inside the region
};
struct PortRange {
    ULONG base, count;
    PortTarget* target;
};

struct DeviceInfo {
    bool named = false;
    std::wstring name;
    PDEVICE_OBJECT lower = nullptr; // the device this one is attached to
    bool deleted = false;
    bool isPdo = false;
    ConfigTarget* config = nullptr;
    // What the bus driver knows of its device.
    ULONG busNumber = 0, address = 0;
    std::wstring location;
    DEVICE_POWER_STATE powerState = PowerDeviceD0;
};

struct IrpInfo {
    bool fromHarness = false;
    bool completed = false;
    Request* request = nullptr;
    // A power request: the drivers it reached and those that started the next one.
    std::set<PDRIVER_OBJECT> powerDrivers, startedNext;
    // Made by PoRequestPowerIrp: the callback and its arguments.
    PREQUEST_POWER_COMPLETE powerDone = nullptr;
    PVOID powerContext = nullptr;
    PDEVICE_OBJECT powerTarget = nullptr;
    UCHAR powerMinor = 0;
    POWER_STATE powerState = {};
    PEPROCESS requestor = nullptr; // the process that sent a harness request
};

struct State {
    std::recursive_mutex mu;
    std::map<void*, PoolBlock> pool;
    std::map<ULONG, std::pair<size_t, size_t>> perTag; // blocks, bytes
    std::map<Fault, FaultPlan> faults;
    std::map<std::wstring, NTSTATUS> nameFaults;
    NTSTATUS configFailure = STATUS_UNSUCCESSFUL;
    std::vector<LogEntry> log;
    std::set<void*> logEntries;
    std::vector<Delay> delays;
    uint64_t now = 0;
    bool wdm110 = true, wdm100 = true;
    std::vector<Region> regions;
    std::map<uintptr_t, Mapping> mappings;
    std::vector<PortRange> ports;
    std::vector<PortAccess> stray;
    std::map<std::wstring, PDEVICE_OBJECT> names; // lower-case name -> device
    std::map<std::wstring, std::wstring> links;   // lower-case link -> device name
    std::map<PDEVICE_OBJECT, DeviceInfo> devices;
    std::map<PIRP, IrpInfo> irps;
    std::set<PDRIVER_OBJECT> drivers;
    std::set<File*> files;
    PDRIVER_OBJECT bus = nullptr;
    // Interrupts, DPCs and the lines that raise them.
    std::vector<struct _KINTERRUPT*> interrupts; // connected, in connection order
    std::vector<Connection> connections;
    std::map<ULONG, std::map<int, std::function<bool()>>> lines; // vector -> id -> source
    int nextSource = 1;
    std::deque<PKDPC> dpcs;
    size_t unclaimed = 0;
    int preemptAt = 0; // < 0: every point
    int preemptSeen = 0;
    std::function<void()> releaseHook;
    std::function<void()> accessHook;
    // Power manager and bus driver.
    size_t powerRequests = 0;
    bool busPowerAtDispatch = false;
    bool cancelOnArrival = false;
};

State& S();

[[noreturn]] void Violation(const std::string& rule, const std::string& what);

// Levels and locks.
extern thread_local KIRQL t_irql;
extern KSPIN_LOCK g_cancelLock;
void CheckIrqlAtMost(KIRQL level, const char* routine);
void CheckPassiveAfter(const char* what); // a harness call must come back at passive level
void SpinAcquireRaw(PKSPIN_LOCK lock);    // no level change
void SpinReleaseRaw(PKSPIN_LOCK lock);
bool SpinOwned(PKSPIN_LOCK lock);
void AfterSpinLockReleased(); // runs the test's hook
void ResetInterrupts();
void ResetProcesses();
PEPROCESS DispatchProcess(); // set by DispatchInProcess, else nullptr
std::string ProcessLeaks();
std::string InterruptLeaks();

// A register access: interrupts below their level and DPCs below dispatch level may run here.
void PreemptionPoint();

// Power requests: passes through the power manager's checks; the end of a power request.
bool PowerRequestCompleted(PIRP irp, IrpInfo& info); // true: the layer's own, now freed
void PowerCallChecked(PIRP irp, PDEVICE_OBJECT device);

// Faults and names.
bool Inject(Fault f);
std::wstring Lower(std::wstring s);
std::wstring FromUnicode(PUNICODE_STRING u);

// Objects of the I/O manager.
PDRIVER_OBJECT NewDriverObject(const wchar_t* name);
void FreeDriverObject(PDRIVER_OBJECT d);
void FreeDeviceMemory(PDEVICE_OBJECT d);
PIRP NewIrp(CCHAR stackSize, bool fromHarness);
IrpInfo& InfoOf(PIRP irp);
void FreeIrpMemory(PIRP irp);

// The bus driver, owner of the bus driver's device objects.
PDRIVER_OBJECT Bus();

} // namespace kl
