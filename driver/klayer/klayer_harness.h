// Test side of the native kernel layer: loading the driver, a bus driver with its device
// objects, an I/O manager, a small Plug and Play manager, hardware routing, fault injection
// and the checks a driver verifier makes.
#pragma once

#include "klayer.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kl {

// A kernel-mode rule the driver broke. Thrown at the point of misuse.
struct BugCheck : std::runtime_error {
    std::string rule;
    BugCheck(const std::string& r, const std::string& what)
        : std::runtime_error(r + ": " + what), rule(r) {}
};

// Clears every object, mapping, fault, log and counter of the layer.
void Reset();

// Pool accounting.
size_t PoolBlocks(ULONG tag);
size_t PoolBytes(ULONG tag);
std::string LeakReport(); // empty when nothing is outstanding

// Fault injection: after `skip` calls that succeed, the next `count` calls fail (count < 0: all).
enum class Fault {
    Pool,
    CreateDevice,
    SymbolicLink,
    AttachDevice,
    MapIoSpace,
    AllocateIrp,
    ErrorLogEntry,
    ConfigRead,
    ConfigWrite,
    ConnectInterrupt,
    PowerIrp,  // PoRequestPowerIrp
    BusPower,  // the bus driver fails a set-power request
    BusNumber, // IoGetDeviceProperty of the bus number
    Address,   // IoGetDeviceProperty of the address
    OpenSection,
    MapView,
};
void FailNext(Fault f, int skip = 0, int count = 1);
void FailCreateDevice(const std::wstring& name, NTSTATUS status); // every creation of that name
// The status the bus driver answers a failed configuration request with (STATUS_UNSUCCESSFUL).
void FailConfigWith(NTSTATUS status);
void ClearFaults();

// Event log, one entry per written error-log packet.
struct LogEntry {
    ULONG id;
    PVOID object;
    IO_ERROR_LOG_PACKET packet;
};
const std::vector<LogEntry>& EventLog();

// Virtual time in 100 ns units; waits and delays advance it instead of sleeping.
uint64_t Now();
struct Delay {
    uint64_t at;
    uint64_t length;
    bool alertable;
};
const std::vector<Delay>& Delays();

// The WDM versions the system reports.
void SetWdmVersions(bool has110, bool has100);

// Hardware. Offsets are relative to the registered base; width is 1, 2 or 4.
struct MmioTarget {
    virtual ~MmioTarget() = default;
    virtual ULONG Read(uint64_t offset, unsigned width) = 0;
    virtual void Write(uint64_t offset, unsigned width, ULONG value) = 0;
};
struct PortTarget {
    virtual ~PortTarget() = default;
    virtual ULONG In(ULONG offset, unsigned width) = 0;
    virtual void Out(ULONG offset, unsigned width, ULONG value) = 0;
};
// The configuration space behind a bus driver's device object (256 bytes).
struct ConfigTarget {
    virtual ~ConfigTarget() = default;
    virtual ULONG ReadConfig(ULONG offset, void* buffer, ULONG length) = 0; // bytes done
    virtual ULONG WriteConfig(ULONG offset, const void* buffer, ULONG length) = 0;
};
void AddPhysical(uint64_t base, uint64_t size, MmioTarget* target);
void AddPorts(ULONG base, ULONG count, PortTarget* target);
struct PortAccess {
    ULONG port;
    unsigned width;
    bool write;
    ULONG value;
};
const std::vector<PortAccess>& StrayPorts(); // accesses that reached no registered port
size_t Mappings();                           // kernel mappings of I/O space outstanding

// Driver and devices.
PDRIVER_OBJECT LoadDriver(DRIVER_INITIALIZE* entry, NTSTATUS* status);
void UnloadDriver(PDRIVER_OBJECT driver);
PDEVICE_OBJECT CreatePdo(ConfigTarget* config);
void DeletePdo(PDEVICE_OBJECT pdo);
bool DeviceAlive(PDEVICE_OBJECT device); // created and not deleted
NTSTATUS AddDevice(PDRIVER_OBJECT driver, PDEVICE_OBJECT pdo);
PDEVICE_OBJECT TopOfStack(PDEVICE_OBJECT pdo);
PDEVICE_OBJECT FindDevice(const std::wstring& path); // a device name or a link to one
std::vector<std::wstring> Links();

// Plug and Play requests to the stack of a bus driver's device object.
NTSTATUS StartDevice(PDEVICE_OBJECT pdo, const std::vector<CM_PARTIAL_RESOURCE_DESCRIPTOR>& raw,
                     const std::vector<CM_PARTIAL_RESOURCE_DESCRIPTOR>& translated);
NTSTATUS PnpRequest(PDEVICE_OBJECT pdo, UCHAR minor);

// I/O manager. Each call runs at passive level and checks the level is restored after it.
struct File;
struct Request;
NTSTATUS Open(const std::wstring& path, File** file,
              ACCESS_MASK access = FILE_READ_DATA | FILE_WRITE_DATA);
// A request the driver leaves pending is a harness fault here; see IoctlAsync.
NTSTATUS Ioctl(File* file, ULONG code, const void* in, ULONG inLength, void* out, ULONG outLength,
               ULONG* returned);
// As Ioctl; a request left pending comes back in *pending, to be collected once Done.
NTSTATUS IoctlAsync(File* file, ULONG code, const void* in, ULONG inLength, void* out,
                    ULONG outLength, ULONG* returned, Request** pending);
bool Done(const Request* request);
NTSTATUS Collect(Request* request, ULONG* returned); // copies back and frees the request
BOOLEAN Cancel(Request* request);                    // IoCancelIrp
void CancelIo(File* file);                           // every pending request of the handle
size_t PendingCount(File* file);
NTSTATUS Read(File* file, void* buffer, ULONG length, ULONG* returned);
NTSTATUS Write(File* file, const void* buffer, ULONG length, ULONG* returned);
NTSTATUS Close(File* file); // cleanup; close once no request is pending; the cleanup status
NTSTATUS SendIrp(PDEVICE_OBJECT device, UCHAR major, UCHAR minor);

// Interrupts. A line per vector is asserted while any of its sources is; delivery runs the
// connected service routines in order, at their level under their lock, until one claims.
struct Connection {
    PVOID context;
    ULONG vector;
    KIRQL irql, syncIrql;
    KINTERRUPT_MODE mode;
    bool shared;
    KAFFINITY affinity;
    bool floatingSave;
    bool ownLock; // the driver passed a spin lock of its own
    bool connected;
    size_t claims; // interrupts the routine claimed
};
const std::vector<Connection>& Connections(); // every connection made, in order
int AddInterruptSource(ULONG vector, std::function<bool()> asserted); // an id
void RemoveInterruptSource(int id);
bool LineAsserted(ULONG vector);
int Interrupt(ULONG vector); // index in Connections() of the claiming routine, -1 for none
size_t QueuedDpcs();
size_t RunDpcs();             // at dispatch level; the number run
size_t Pump();                // deliveries and DPCs until the lines are quiet; claims made
size_t UnclaimedInterrupts(); // deliveries on an asserted line that no routine claimed
// Register accesses made below a connected interrupt's level become preemption points: at
// every one (at < 0) or only at the at-th from now (at > 0; 0 ends it), an asserted line
// delivers its interrupt, and below dispatch level the queued DPCs run.
void SetPreemption(int at);
// Called before every register access, outside the layer's locks (a slow bus, a pause).
void BeforeRegisterAccess(std::function<void()> hook);
// Called after every spin-lock release (not from within itself).
void AfterSpinLockRelease(std::function<void()> hook);
// IoCancelIrp of every device-control request not yet complete, also one still in dispatch.
void CancelInFlight();
// Device-control requests arrive already cancelled (IoCancelIrp before the dispatch routine).
void CancelOnArrival(bool on);

// Power manager. Sends a set or query request of the type and state to the top of the stack;
// at dispatch level unless the top device is DO_POWER_PAGABLE.
NTSTATUS Power(PDEVICE_OBJECT pdo, UCHAR minor, POWER_STATE_TYPE type, ULONG state);
DEVICE_POWER_STATE BusPowerState(PDEVICE_OBJECT pdo); // as the bus driver last set it
size_t PowerIrpsRequested();                          // PoRequestPowerIrp calls
void BusPowerCompletesAtDispatch(bool on);
// The bus driver's properties of its device: bus number, address (device << 16 | function)
// and the location text.
void SetLocation(PDEVICE_OBJECT pdo, ULONG bus, ULONG device, ULONG function);

// Processes. Each thread runs in a current process (a first one exists after Reset); a request
// remembers the process that sent it. Views of the physical memory section, per process.
PEPROCESS NewProcess();
PEPROCESS CurrentProcess(); // of this thread, attachments aside
void SetCurrentProcess(PEPROCESS process);
struct View {
    uint64_t base;     // user address
    uint64_t size;     // bytes mapped
    uint64_t physical; // first byte of the section mapped
    SECTION_INHERIT inherit;
    ULONG protect;
};
std::vector<View> Views(PEPROCESS process);
// Device-control requests are dispatched in this process (nullptr: the sender's), as by a
// worker thread or a filter above the driver.
void DispatchInProcess(PEPROCESS process);
// Views go below 4 GB when the zero bits ask for it (and above otherwise); while this is on,
// they go above 4 GB whatever the zero bits say.
void PlaceViewsHigh(bool on);

} // namespace kl
