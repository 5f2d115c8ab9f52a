// Test side of the native kernel layer: loading the driver, a bus driver with its device
// objects, an I/O manager, a small Plug and Play manager, hardware routing, fault injection
// and the checks a driver verifier makes.
#pragma once

#include "klayer.h"

#include <cstdint>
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

} // namespace kl
