// Native kernel layer: the I/O manager: driver and device objects, links, requests, error log.
#include "klayer_state.h"

namespace kl {

namespace {

// Carries requests through stacks of devices and keeps the tables behind them. IofCallDriver moves
// an IRP down one stack location and calls that device's dispatch routine; IofCompleteRequest
// walks back up, running completion routines until one keeps the request. A record made by NewIrp
// and removed by FreeIrpMemory tells harness requests from those a driver allocated. New driver
// objects have each dispatch entry set to a routine that completes the request as invalid, so
// major codes a driver does not handle still get an answer. Broken kernel rules are thrown through
// Violation.
NTSTATUS NTAPI InvalidDeviceRequest(PDEVICE_OBJECT, PIRP irp) {
    irp->IoStatus.Status = STATUS_INVALID_DEVICE_REQUEST;
    irp->IoStatus.Information = 0;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return STATUS_INVALID_DEVICE_REQUEST;
}

} // namespace

// The driver object and its extension share one zeroed block, while the name is a separate
// allocation; FreeDriverObject relies on this.
PDRIVER_OBJECT NewDriverObject(const wchar_t* name) {
    auto* d = (PDRIVER_OBJECT)calloc(1, sizeof(DRIVER_OBJECT) + sizeof(DRIVER_EXTENSION));
    d->DriverExtension = (PDRIVER_EXTENSION)(d + 1);
    d->DriverExtension->DriverObject = d;
    size_t n = wcslen(name);
    d->DriverName.Buffer = (PWSTR)calloc(n + 1, sizeof(WCHAR));
    wcscpy(d->DriverName.Buffer, name);
    d->DriverName.Length = d->DriverName.MaximumLength = (USHORT)(n * sizeof(WCHAR));
    for (auto& f : d->MajorFunction)
        f = InvalidDeviceRequest;
    S().drivers.insert(d);
    return d;
}

void FreeDriverObject(PDRIVER_OBJECT d) {
    S().drivers.erase(d);
    free(d->DriverName.Buffer);
    free(d);
}

// Frees the device extension too, as it lies in the same block, and ends the life of the
// DeviceInfo record. Unlinking from the driver's list has to be done before, by IoDeleteDevice.
void FreeDeviceMemory(PDEVICE_OBJECT d) {
    S().devices.erase(d);
    free(d);
}

PIRP NewIrp(CCHAR stackSize, bool fromHarness) {
    if (stackSize < 1) Violation("INVALID_STACK_SIZE", "IRP with no stack location");
    size_t bytes = sizeof(IRP) + (size_t)stackSize * sizeof(IO_STACK_LOCATION);
    auto* irp = (PIRP)calloc(1, bytes);
    irp->Size = (USHORT)bytes;
    irp->StackCount = stackSize;
    // Starts one past the last location. With a stack size of 2 it is 3; the first IoCallDriver
    // makes it 2, the second 1, and a third would reach 0, which is a violation.
    irp->CurrentLocation = (CCHAR)(stackSize + 1);
    auto* stack = (PIO_STACK_LOCATION)(irp + 1);
    // Points just past the array, so it must not be read until IoCallDriver has stepped it down.
    irp->Tail.Overlay.CurrentStackLocation = stack + stackSize;
    InitializeListHead(&irp->Tail.Overlay.ListEntry);
    std::lock_guard<std::recursive_mutex> g(S().mu);
    S().irps[irp].fromHarness = fromHarness;
    // Only harness requests have a requesting process; it is taken when the request is built,
    // before dispatch may switch processes.
    if (fromHarness) S().irps[irp].requestor = CurrentProcess();
    return irp;
}

// The reference is used after the lock is released and is valid only until FreeIrpMemory removes
// the record.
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

} // namespace kl

using namespace kl;

// The minor version is written in hex digits, so 1.10 is 0x10. Version 1.0 is present if either
// flag is set, as 1.10 includes it; 1.20 is refused, and a major version of 0 is accepted.
BOOLEAN IoIsWdmVersionAvailable(UCHAR MajorVersion, UCHAR MinorVersion) {
    if (MajorVersion != 1) return MajorVersion < 1;
    if (MinorVersion == 0x10) return S().wdm110;
    if (MinorVersion == 0) return S().wdm100 || S().wdm110;
    return MinorVersion < 0x10 ? (S().wdm110 || S().wdm100) : FALSE;
}

// Copies nothing: the buffer is the source itself, which has to outlive the string. Three
// characters give a Length of three WCHARs and a MaximumLength of four, while a null source gives
// zero for both.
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
    // The harness's own bus devices skip fault injection. A fault set for a name is answered
    // first, so it does not use up a counted one.
    if (DriverObject != S().bus) {
        auto nf = S().nameFaults.find(Lower(name));
        if (nf != S().nameFaults.end()) return nf->second;
        if (Inject(Fault::CreateDevice)) return STATUS_INSUFFICIENT_RESOURCES;
    }
    // Devices and links share one namespace, so each is checked against both tables.
    if (!name.empty() && (S().names.count(Lower(name)) || S().links.count(Lower(name))))
        return STATUS_OBJECT_NAME_COLLISION;
    // The extension follows the device object in the same zeroed block.
    auto* d = (PDEVICE_OBJECT)calloc(1, sizeof(DEVICE_OBJECT) + DeviceExtensionSize);
    d->Size = (USHORT)sizeof(DEVICE_OBJECT);
    d->DriverObject = DriverObject;
    d->DeviceType = DeviceType;
    d->Characteristics = DeviceCharacteristics;
    // The driver has to clear this flag when its device is ready, or Open will refuse it.
    d->Flags = DO_DEVICE_INITIALIZING;
    d->StackSize = 1;
    d->DeviceExtension = DeviceExtensionSize ? (PVOID)(d + 1) : nullptr;
    // New devices go to the front of the driver's list, so the latest one is found first.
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

VOID IoDeleteDevice(PDEVICE_OBJECT DeviceObject) {
    CheckIrqlAtMost(PASSIVE_LEVEL, "IoDeleteDevice");
    std::lock_guard<std::recursive_mutex> g(S().mu);
    auto it = S().devices.find(DeviceObject);
    if (it == S().devices.end() || it->second.deleted)
        Violation("BAD_DEVICE_OBJECT", "IoDeleteDevice of a device that does not exist");
    DeviceInfo& info = it->second;
    // While lower is set, the device below still points to this one and would be left with a
    // dangling pointer.
    if (info.lower) Violation("DEVICE_STILL_ATTACHED", "IoDeleteDevice before IoDetachDevice");
    PDRIVER_OBJECT drv = DeviceObject->DriverObject;
    // Walking the links themselves, not the devices, lets the head of the list be removed like any
    // other entry.
    for (PDEVICE_OBJECT* p = &drv->DeviceObject; *p; p = &(*p)->NextDevice)
        if (*p == DeviceObject) {
            *p = DeviceObject->NextDevice;
            break;
        }
    // The name is free for reuse at once, even if open handles keep the memory alive.
    if (info.named) S().names.erase(Lower(info.name));
    info.deleted = true;
    // With handles open, the close that drops the last reference frees the memory instead.
    if (DeviceObject->ReferenceCount == 0) FreeDeviceMemory(DeviceObject);
}

// The target is stored without checking that such a device exists; it is looked up when the link
// is used.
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

// Attaches above the current top of the stack, which need not be TargetDevice. The caller must
// keep the returned device, since that is where it forwards requests and what it later passes to
// IoDetachDevice. Attaching to a lone bus device of stack size 1 gives the new one size 2.
PDEVICE_OBJECT IoAttachDeviceToDeviceStack(PDEVICE_OBJECT SourceDevice,
                                           PDEVICE_OBJECT TargetDevice) {
    CheckIrqlAtMost(PASSIVE_LEVEL, "IoAttachDeviceToDeviceStack");
    if (Inject(Fault::AttachDevice)) return nullptr;
    std::lock_guard<std::recursive_mutex> g(S().mu);
    PDEVICE_OBJECT top = TopOfStack(TargetDevice);
    top->AttachedDevice = SourceDevice;
    SourceDevice->StackSize = (CCHAR)(top->StackSize + 1);
    S().devices[SourceDevice].lower = top;
    return top;
}

// Takes the lower device, as returned by the attach call, and clears the link in both directions.
VOID IoDetachDevice(PDEVICE_OBJECT TargetDevice) {
    CheckIrqlAtMost(PASSIVE_LEVEL, "IoDetachDevice");
    std::lock_guard<std::recursive_mutex> g(S().mu);
    PDEVICE_OBJECT above = TargetDevice->AttachedDevice;
    if (!above) Violation("BAD_DETACH", "IoDetachDevice of a device with nothing attached");
    TargetDevice->AttachedDevice = nullptr;
    S().devices[above].lower = nullptr;
}

// Makes the next stack location current, records the device in it and calls the driver's routine
// for its major code. The sender must have filled in that location beforehand.
NTSTATUS IofCallDriver(PDEVICE_OBJECT DeviceObject, PIRP Irp) {
    CheckIrqlAtMost(DISPATCH_LEVEL, "IoCallDriver");
    IrpInfo& info = InfoOf(Irp);
    if (info.completed) Violation("IRP_ALREADY_COMPLETED", "IoCallDriver with a completed request");
    Irp->CurrentLocation--;
    if (Irp->CurrentLocation <= 0)
        Violation("NO_MORE_IRP_STACK_LOCATIONS", "request passed below its last stack location");
    Irp->Tail.Overlay.CurrentStackLocation--;
    PIO_STACK_LOCATION st = Irp->Tail.Overlay.CurrentStackLocation;
    st->DeviceObject = DeviceObject;
    if (st->MajorFunction == IRP_MJ_POWER) PowerCallChecked(Irp, DeviceObject);
    {
        std::lock_guard<std::recursive_mutex> g(S().mu);
        auto it = S().devices.find(DeviceObject);
        // A deleted device object lives on while handles to it are open.
        if (it == S().devices.end() || (it->second.deleted && DeviceObject->ReferenceCount == 0))
            Violation("BAD_DEVICE_OBJECT", "request sent to a deleted device");
    }
    KIRQL before = t_irql;
    // The routine may complete the request and cause it to be freed, so after this the IRP is not
    // touched until the table shows it still exists.
    NTSTATUS r = DeviceObject->DriverObject->MajorFunction[st->MajorFunction](DeviceObject, Irp);
    if (t_irql != before) {
        t_irql = before;
        Violation("IRQL_NOT_RESTORED", "dispatch routine changed the IRQL");
    }
    if (r == STATUS_PENDING) {
        // A request the layer made may be complete and gone already.
        std::lock_guard<std::recursive_mutex> g(S().mu);
        // The table is checked first because st points into the IRP.
        if (S().irps.count(Irp) && !(st->Control & SL_PENDING_RETURNED))
            Violation("PENDING_NOT_MARKED", "STATUS_PENDING returned without IoMarkIrpPending");
    }
    return r;
}

// Can be entered again for the same IRP: a completion routine that kept it may complete it later,
// and the walk resumes from the location reached.
VOID IofCompleteRequest(PIRP Irp, CCHAR) {
    CheckIrqlAtMost(DISPATCH_LEVEL, "IoCompleteRequest");
    IrpInfo& info = InfoOf(Irp);
    if (info.completed) Violation("MULTIPLE_IRP_COMPLETE_REQUESTS", "request completed twice");
    if (__atomic_load_n(&Irp->CancelRoutine, __ATOMIC_SEQ_CST))
        Violation("CANCEL_ROUTINE_SET", "request completed with its cancel routine still set");
    if (Irp->IoStatus.Status == STATUS_PENDING)
        Violation("BAD_COMPLETION_STATUS", "request completed with STATUS_PENDING");
    // Completion routines, from the current stack location upwards.
    while (Irp->CurrentLocation <= Irp->StackCount) {
        // This location belongs to the driver below, but the completion routine stored in it was
        // set by the one above before it passed the request down.
        PIO_STACK_LOCATION st = Irp->Tail.Overlay.CurrentStackLocation;
        Irp->PendingReturned = (st->Control & SL_PENDING_RETURNED) != 0;
        PIO_COMPLETION_ROUTINE routine = st->CompletionRoutine;
        UCHAR control = st->Control;
        PVOID context = st->Context;
        Irp->CurrentLocation++;
        Irp->Tail.Overlay.CurrentStackLocation++;
        // The routine gets the device of the driver that set it. Past the top location there is
        // none, so a driver that allocated its own IRP gets null.
        PDEVICE_OBJECT above = Irp->CurrentLocation <= Irp->StackCount
                                   ? Irp->Tail.Overlay.CurrentStackLocation->DeviceObject
                                   : nullptr;
        NTSTATUS s = Irp->IoStatus.Status;
        bool call = routine && ((NT_SUCCESS(s) && (control & SL_INVOKE_ON_SUCCESS)) ||
                                (NT_ERROR(s) && (control & SL_INVOKE_ON_ERROR)) ||
                                (Irp->Cancel && (control & SL_INVOKE_ON_CANCEL)));
        if (call) {
            // The routine has taken the request back and may already have freed it, so neither the
            // IRP nor info may be used after this.
            if (routine(above, Irp, context) == STATUS_MORE_PROCESSING_REQUIRED) return;
        } else if (Irp->PendingReturned && Irp->CurrentLocation <= Irp->StackCount) {
            // With no routine to do it, the pending mark is passed up here. Otherwise a driver
            // that simply returned the lower STATUS_PENDING would be reported for not marking it.
            IoMarkIrpPending(Irp);
        }
    }
    if (PowerRequestCompleted(Irp, info)) return;
    if (!info.fromHarness)
        Violation("IRP_COMPLETED_WITHOUT_OWNER",
                  "a request the driver allocated reached the I/O manager");
    // The same lock guards the decision in IoctlAsync, so a request is either seen as completed
    // there or has its Request marked done here.
    std::lock_guard<std::recursive_mutex> g(S().mu);
    info.completed = true;
    if (Request* req = info.request) req->done = true; // the harness collects it
}

VOID IoAcquireCancelSpinLock(PKIRQL Irql) {
    KeAcquireSpinLock(&g_cancelLock, Irql);
}
VOID IoReleaseCancelSpinLock(KIRQL Irql) {
    KeReleaseSpinLock(&g_cancelLock, Irql);
}

// Sets the Cancel flag and runs the cancel routine if there is one. FALSE means none was set, and
// the driver has to find the flag itself.
BOOLEAN IoCancelIrp(PIRP Irp) {
    CheckIrqlAtMost(DISPATCH_LEVEL, "IoCancelIrp");
    KIRQL irql;
    IoAcquireCancelSpinLock(&irql);
    Irp->Cancel = TRUE;
    // The exchange takes the routine out in one step, so when a driver clears it at the same time
    // only one side gets it.
    PDRIVER_CANCEL routine = IoSetCancelRoutine(Irp, NULL);
    if (!routine) {
        IoReleaseCancelSpinLock(irql);
        return FALSE;
    }
    // Stored before the call because the cancel routine passes it to IoReleaseCancelSpinLock.
    Irp->CancelIrql = irql;
    // The routine releases the cancel spin lock itself.
    routine(Irp->Tail.Overlay.CurrentStackLocation->DeviceObject, Irp);
    // Compares with the local copy, as the request may already be completed and freed.
    if (KeGetCurrentIrql() != irql)
        Violation("CANCEL_SPIN_LOCK_HELD", "cancel routine kept the lock");
    return TRUE;
}

PIRP IoAllocateIrp(CCHAR StackSize, BOOLEAN) {
    CheckIrqlAtMost(DISPATCH_LEVEL, "IoAllocateIrp");
    if (Inject(Fault::AllocateIrp)) return nullptr;
    // Marked as the driver's own, so its completion routine must take the request back before the
    // walk in IofCompleteRequest runs out of locations.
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
    // The object may be a driver or a device; it is only looked up by address and not read.
    bool known =
        S().drivers.count((PDRIVER_OBJECT)IoObject) || S().devices.count((PDEVICE_OBJECT)IoObject);
    if (!known) Violation("BAD_IO_OBJECT", "error-log entry for an unknown object");
    // A size outside the limits gives null without using up an injected fault.
    if (EntrySize < sizeof(IO_ERROR_LOG_PACKET) || EntrySize > ERROR_LOG_MAXIMUM_SIZE)
        return nullptr;
    if (Inject(Fault::ErrorLogEntry)) return nullptr;
    // A pointer-sized header in front of the entry remembers the object for IoWriteErrorLogEntry.
    // The fill pattern makes fields the driver left unset stand out in the log.
    auto* p = (PUCHAR)malloc(EntrySize + sizeof(PVOID));
    memset(p, 0xA5, EntrySize + sizeof(PVOID));
    memcpy(p, &IoObject, sizeof(PVOID));
    S().logEntries.insert(p + sizeof(PVOID));
    return p + sizeof(PVOID);
}

// Takes ownership: the packet is copied to the log and the entry freed, so the driver must not
// touch it again.
VOID IoWriteErrorLogEntry(PVOID ElEntry) {
    CheckIrqlAtMost(DISPATCH_LEVEL, "IoWriteErrorLogEntry");
    std::lock_guard<std::recursive_mutex> g(S().mu);
    // Erasing also proves that the entry was allocated here and not yet written; writing it twice
    // is a violation.
    if (!S().logEntries.erase(ElEntry))
        Violation("BAD_ERROR_LOG_ENTRY", "entry not from IoAllocateErrorLogEntry");
    auto* base = (PUCHAR)ElEntry - sizeof(PVOID);
    LogEntry e;
    memcpy(&e.object, base, sizeof(PVOID));
    // Only the fixed packet is kept, not data or strings the driver placed beyond it.
    memcpy(&e.packet, ElEntry, sizeof(IO_ERROR_LOG_PACKET));
    e.id = (ULONG)e.packet.ErrorCode;
    S().log.push_back(e);
    free(base);
}
