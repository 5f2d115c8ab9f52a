// Plug and Play: start with the assigned regions and interrupt, stop, surprise removal, remove.
#include "pci7470.h"

#define BAR_INDEX_NONE 255

static NTSTATUS NTAPI OnSyncIrpComplete(PDEVICE_OBJECT DeviceObject, PIRP Irp, PVOID Context) {
    UNREFERENCED_PARAMETER(DeviceObject);
    UNREFERENCED_PARAMETER(Irp);
    KeSetEvent((PKEVENT)Context, IO_NO_INCREMENT, FALSE);
    return STATUS_MORE_PROCESSING_REQUIRED;
}

static NTSTATUS ForwardIrpAndWait(PDEVICE_EXTENSION Ext, PIRP Irp) {
    KEVENT event;
    KeInitializeEvent(&event, NotificationEvent, FALSE);
    IoCopyCurrentIrpStackLocationToNext(Irp);
    IoSetCompletionRoutine(Irp, OnSyncIrpComplete, &event, TRUE, TRUE, TRUE);
    if (IoCallDriver(Ext->LowerDeviceObject, Irp) == STATUS_PENDING)
        KeWaitForSingleObject(&event, Executive, KernelMode, FALSE, NULL);
    return Irp->IoStatus.Status;
}

static UCHAR BarIndexFromAddress(ULONG Start, const ULONG* Config) {
    for (UCHAR k = 0; k < 6; k++) {
        ULONG bar = Config[(0x10 + 4 * k) / 4];
        bar &= (bar & 1) ? ~3u : ~15u;
        if (bar == Start) return k;
    }
    if ((Config[0x30 / 4] & ~1u) == Start) return BAR_ROM;
    return BAR_INDEX_NONE;
}

static VOID BarReset(BAR_INFO* Bar) {
    Bar->KernelVa = BAR_VA_NONE;
    Bar->PhysLow = Bar->PhysHigh = BAR_ADDRESS_NONE;
    Bar->Size = 0;
    Bar->IsIoSpace = 0;
    Bar->IsMapped = 0;
    Bar->Mdl = NULL;
}

static NTSTATUS BarMapKernel(BAR_INFO* Bar, UCHAR Index, PHYSICAL_ADDRESS Translated) {
    Bar->KernelVa = MmMapIoSpace(Translated, Bar->Size, MmNonCached);
    if (!Bar->KernelVa && Index == 0) {
        // The registers fit in the first 256 bytes.
        Bar->KernelVa = MmMapIoSpace(Translated, 256, MmNonCached);
        if (Bar->KernelVa) Bar->Size = 256;
    }
    if (!Bar->KernelVa) {
        Bar->KernelVa = BAR_VA_NONE;
        return STATUS_INSUFFICIENT_RESOURCES;
    }
    Bar->IsMapped = 1;
    return STATUS_SUCCESS;
}

static VOID BarsUnmapKernel(PDEVICE_EXTENSION Ext) {
    for (ULONG k = 0; k < BAR_COUNT; k++) {
        BAR_INFO* b = &Ext->Bar[k];
        if (!b->IsMapped) continue;
        b->IsMapped = 0;
        if (b->KernelVa && b->KernelVa != BAR_VA_NONE) MmUnmapIoSpace(b->KernelVa, b->Size);
        b->KernelVa = BAR_VA_NONE;
        b->Size = 0;
    }
}

// Undoes what a start set up; safe to call again. User views go first, then the interrupt
// (bit 6 cleared, queued DPCs flushed, disconnected), then the kernel mappings.
VOID ReleaseHardware(PDEVICE_OBJECT DeviceObject) {
    PDEVICE_EXTENSION ext = (PDEVICE_EXTENSION)DeviceObject->DeviceExtension;
    // The state no longer lets a mapping request in; those past the gate finish, then every
    // user view goes before the range can pass to another device.
    KeWaitForSingleObject(&ext->MapsDone, Executive, KernelMode, FALSE, NULL);
    BarsUndoUserRecords(ext, NULL);
    InterruptDisconnect(ext);
    BarsUnmapKernel(ext);
}

// Bus number and PCI device number from the bus driver's properties; failures leave 0.
static VOID GetBusAndSlot(PDEVICE_EXTENSION Ext) {
    ULONG bus = 0, address = 0, length = 0;
    Ext->Locator.BusNumber = 0;
    Ext->Locator.SlotNumber = 0;
    Ext->LocationKnown = FALSE;
    if (!NT_SUCCESS(IoGetDeviceProperty(Ext->PhysicalDeviceObject, DevicePropertyBusNumber,
                                        sizeof(bus), &bus, &length)) ||
        length != sizeof(bus))
        return;
    Ext->Locator.BusNumber = bus;
    length = 0;
    if (NT_SUCCESS(IoGetDeviceProperty(Ext->PhysicalDeviceObject, DevicePropertyAddress,
                                       sizeof(address), &address, &length)) &&
        length == sizeof(address)) {
        Ext->Locator.SlotNumber = address >> 16;
        Ext->LocationKnown = TRUE;
    }
}

static VOID SetState(PDEVICE_EXTENSION Ext, DEVICE_STATE State) {
    ExAcquireFastMutex(&Ext->IoctlMutex);
    Ext->State = State;
    ExReleaseFastMutex(&Ext->IoctlMutex);
}

static NTSTATUS StartDevice(PDEVICE_EXTENSION Ext, PCM_PARTIAL_RESOURCE_LIST Raw,
                            PCM_PARTIAL_RESOURCE_LIST Translated) {
    ULONG config[64];
    NTSTATUS status = BusConfigRead(Ext->DeviceObject, config, 0, sizeof(config));
    if (!NT_SUCCESS(status)) return status;
    // Records of an earlier start must not outlive it.
    for (ULONG k = 0; k < BAR_COUNT; k++)
        BarReset(&Ext->Bar[k]);

    BOOLEAN haveInterrupt = FALSE;
    ULONG vector = 0;
    KIRQL irql = 0;
    KAFFINITY affinity = 0;
    KINTERRUPT_MODE mode = LevelSensitive;
    ULONG count = Raw->Count < Translated->Count ? Raw->Count : Translated->Count;
    for (ULONG i = 0; i < count; i++) {
        PCM_PARTIAL_RESOURCE_DESCRIPTOR raw = &Raw->PartialDescriptors[i];
        PCM_PARTIAL_RESOURCE_DESCRIPTOR tr = &Translated->PartialDescriptors[i];
        if (raw->Type == CmResourceTypeInterrupt) {
            haveInterrupt = TRUE;
            irql = (KIRQL)tr->u.Interrupt.Level;
            vector = tr->u.Interrupt.Vector;
            affinity = tr->u.Interrupt.Affinity;
            mode = raw->Flags == CM_RESOURCE_INTERRUPT_LATCHED ? Latched : LevelSensitive;
            continue;
        }
        if (raw->Type != CmResourceTypePort && raw->Type != CmResourceTypeMemory) continue;
        UCHAR k = BarIndexFromAddress(raw->u.Generic.Start.u.LowPart, config);
        if (k == BAR_INDEX_NONE) continue;
        BAR_INFO* b = &Ext->Bar[k];
        b->PhysLow = raw->u.Generic.Start.u.LowPart;
        b->PhysHigh = (ULONG)raw->u.Generic.Start.u.HighPart;
        b->Size = raw->u.Generic.Length;
        if (raw->Type == CmResourceTypePort) {
            b->IsIoSpace = 1;
            continue;
        }
        // Mapped at the translated address; the raw one identifies the BAR.
        if (b->Size && !NT_SUCCESS(BarMapKernel(b, k, tr->u.Generic.Start)) && k == 0) {
            BarsUnmapKernel(Ext);
            return STATUS_INSUFFICIENT_RESOURCES;
        }
    }
    if (!BarMapped(&Ext->Bar[0]) || Ext->Bar[0].Size < REG_BLOCK_END) {
        BarsUnmapKernel(Ext);
        return STATUS_INSUFFICIENT_RESOURCES;
    }
    if (haveInterrupt && !NT_SUCCESS(InterruptConnect(Ext, vector, irql, mode, affinity)))
        LogEvent(MSG_INTERRUPT_CONNECT_FAILED, Ext->DeviceObject); // starts without
    Ext->Locator.VendorId = config[0] & 0xFFFF;
    Ext->Locator.DeviceId = config[0] >> 16;
    GetBusAndSlot(Ext);
    return STATUS_SUCCESS;
}

static NTSTATUS PnpStartDevice(PDEVICE_EXTENSION Ext, PIRP Irp) {
    NTSTATUS status = ForwardIrpAndWait(Ext, Irp);
    if (NT_SUCCESS(status)) {
        PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(Irp);
        PCM_RESOURCE_LIST raw = stack->Parameters.StartDevice.AllocatedResources;
        PCM_RESOURCE_LIST tr = stack->Parameters.StartDevice.AllocatedResourcesTranslated;
        if (raw && tr && raw->Count && tr->Count)
            status = StartDevice(Ext, &raw->List[0].PartialResourceList,
                                 &tr->List[0].PartialResourceList);
        else
            status = STATUS_INSUFFICIENT_RESOURCES;
        if (NT_SUCCESS(status)) SetState(Ext, DeviceStarted);
    }
    return CompleteIrpInfo(Irp, status, 0);
}

static NTSTATUS PassDown(PDEVICE_EXTENSION Ext, PIRP Irp) {
    Irp->IoStatus.Status = STATUS_SUCCESS;
    IoSkipCurrentIrpStackLocation(Irp);
    return IoCallDriver(Ext->LowerDeviceObject, Irp);
}

// From here chip requests get the not-started answer; the one in progress finishes first.
static NTSTATUS PnpQueryStop(PDEVICE_EXTENSION Ext, PIRP Irp) {
    ExAcquireFastMutex(&Ext->IoctlMutex);
    if (Ext->State == DeviceStarted) Ext->State = DeviceStopPending;
    ExReleaseFastMutex(&Ext->IoctlMutex);
    return PassDown(Ext, Irp);
}

// Served again once the drivers below have cancelled the stop.
static NTSTATUS PnpCancelStop(PDEVICE_EXTENSION Ext, PIRP Irp) {
    Irp->IoStatus.Status = STATUS_SUCCESS;
    NTSTATUS status = ForwardIrpAndWait(Ext, Irp);
    ExAcquireFastMutex(&Ext->IoctlMutex);
    if (Ext->State == DeviceStopPending) Ext->State = DeviceStarted;
    ExReleaseFastMutex(&Ext->IoctlMutex);
    return CompleteIrpInfo(Irp, status, 0);
}

static NTSTATUS PnpStopDevice(PDEVICE_EXTENSION Ext, PIRP Irp) {
    SetState(Ext, DeviceStopped);
    // Released before the bus driver turns the device off.
    ReleaseHardware(Ext->DeviceObject);
    return PassDown(Ext, Irp);
}

// The board is gone: new requests fail, waits end, the hardware is let go. The device object
// stays until the remove request that follows the last close.
static NTSTATUS PnpSurpriseRemoval(PDEVICE_EXTENSION Ext, PIRP Irp) {
    SetState(Ext, DeviceSurpriseRemoved);
    InterruptWaitsEnd(Ext, NULL, STATUS_DELETE_PENDING, TRUE);
    ReleaseHardware(Ext->DeviceObject);
    return PassDown(Ext, Irp);
}

static NTSTATUS PnpRemoveDevice(PDEVICE_EXTENSION Ext, PIRP Irp) {
    Ext->Removing = 1;
    IoCountRelease(Ext);
    IoCountRelease(Ext);
    KeWaitForSingleObject(&Ext->RemoveEvent, Executive, KernelMode, FALSE, NULL);
    SetState(Ext, DeviceRemoved);
    InterruptWaitsEnd(Ext, NULL, STATUS_DELETE_PENDING, TRUE);
    ReleaseHardware(Ext->DeviceObject);
    NTSTATUS status = PassDown(Ext, Irp);
    DeleteDevice(Ext->DeviceObject);
    return status;
}

NTSTATUS NTAPI DispatchPnp(PDEVICE_OBJECT DeviceObject, PIRP Irp) {
    PDEVICE_EXTENSION ext = (PDEVICE_EXTENSION)DeviceObject->DeviceExtension;
    if (!IoCountAcquire(ext)) return CompleteIrpInfo(Irp, STATUS_DELETE_PENDING, 0);
    NTSTATUS status;
    switch (IoGetCurrentIrpStackLocation(Irp)->MinorFunction) {
    case IRP_MN_START_DEVICE: status = PnpStartDevice(ext, Irp); break;
    case IRP_MN_REMOVE_DEVICE: return PnpRemoveDevice(ext, Irp);
    case IRP_MN_QUERY_STOP_DEVICE: status = PnpQueryStop(ext, Irp); break;
    case IRP_MN_CANCEL_STOP_DEVICE: status = PnpCancelStop(ext, Irp); break;
    case IRP_MN_STOP_DEVICE: status = PnpStopDevice(ext, Irp); break;
    case IRP_MN_SURPRISE_REMOVAL: status = PnpSurpriseRemoval(ext, Irp); break;
    default:
        IoSkipCurrentIrpStackLocation(Irp);
        status = IoCallDriver(ext->LowerDeviceObject, Irp);
        break;
    }
    IoCountRelease(ext);
    return status;
}
