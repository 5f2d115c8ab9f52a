// Driver entry, device objects and names, the outstanding-request count and the event log.
#include "pci7470.h"

static_assert(sizeof(DEVICE_LOCATOR) == 32, "DEVICE_LOCATOR is a 32-byte wire format");

BOOLEAN RunningOnNt;
COMMON_BUFFER CommonBuffer;
LIST_ENTRY DeviceList;
FAST_MUTEX DeviceListLock;

static const WCHAR DeviceNamePrefix[] = L"\\Device\\Pci7470-";
static const WCHAR LinkNamePrefix[] = L"\\DosDevices\\Pci7470-";
static const CHAR LocatorNamePrefix[] = "Pci7470-";

#define MAX_DEVICES 10

// Prefix followed by the one decimal digit of the device number.
static VOID FormatNumberedName(PWCHAR Out, const WCHAR* Prefix, ULONG Number) {
    ULONG i = 0;
    for (; Prefix[i]; i++)
        Out[i] = Prefix[i];
    Out[i++] = (WCHAR)(L'0' + Number);
    Out[i] = 0;
}

extern "C" NTSTATUS NTAPI DriverEntry(PDRIVER_OBJECT DriverObject, PUNICODE_STRING RegistryPath) {
    UNREFERENCED_PARAMETER(RegistryPath);
    RunningOnNt = TRUE;
    if (!IoIsWdmVersionAvailable(1, 0x10) && IoIsWdmVersionAvailable(1, 0)) RunningOnNt = FALSE;

    InitializeListHead(&DeviceList);
    ExInitializeFastMutex(&DeviceListLock);

    DriverObject->MajorFunction[IRP_MJ_CREATE] = DispatchCreateClose;
    DriverObject->MajorFunction[IRP_MJ_CLOSE] = DispatchCreateClose;
    DriverObject->MajorFunction[IRP_MJ_READ] = DispatchReadWrite;
    DriverObject->MajorFunction[IRP_MJ_WRITE] = DispatchReadWrite;
    DriverObject->MajorFunction[IRP_MJ_CLEANUP] = DispatchCleanup;
    DriverObject->MajorFunction[IRP_MJ_DEVICE_CONTROL] = DispatchIoControl;
    DriverObject->MajorFunction[IRP_MJ_PNP] = DispatchPnp;
    DriverObject->MajorFunction[IRP_MJ_POWER] = DispatchPower;
    DriverObject->MajorFunction[IRP_MJ_SYSTEM_CONTROL] = PassIrpDown;
    DriverObject->DriverUnload = DriverUnload;
    DriverObject->DriverExtension->AddDevice = AddDevice;

    CommonBuffer.PhysAddr = 0xFFFFFFFF;
    CommonBuffer.PhysAddrHigh = 0xFFFFFFFF;
    CommonBuffer.Size = 0;
    CommonBuffer.Mdl = NULL;
    CommonBuffer.Reserved = 0;

    LogEvent(MSG_DRIVER_STARTED, DriverObject);
    return STATUS_SUCCESS;
}

VOID NTAPI DriverUnload(PDRIVER_OBJECT DriverObject) {
    UNREFERENCED_PARAMETER(DriverObject);
}

NTSTATUS NTAPI AddDevice(PDRIVER_OBJECT DriverObject, PDEVICE_OBJECT PhysicalDeviceObject) {
    WCHAR deviceName[32];
    WCHAR linkName[34];
    UNICODE_STRING deviceString, linkString;
    PDEVICE_OBJECT device = NULL;
    NTSTATUS status = STATUS_UNSUCCESSFUL;
    ULONG number;

    for (number = 0; number < MAX_DEVICES; number++) {
        FormatNumberedName(deviceName, DeviceNamePrefix, number);
        RtlInitUnicodeString(&deviceString, deviceName);
        // Secure open: the device's ACL also guards names below the device.
        status = IoCreateDevice(DriverObject, sizeof(DEVICE_EXTENSION), &deviceString,
                                FILE_DEVICE_UNKNOWN, FILE_DEVICE_SECURE_OPEN, FALSE, &device);
        if (NT_SUCCESS(status)) break;
    }
    if (!NT_SUCCESS(status)) return status;

    FormatNumberedName(linkName, LinkNamePrefix, number);
    RtlInitUnicodeString(&linkString, linkName);
    if (!NT_SUCCESS(IoCreateSymbolicLink(&linkString, &deviceString))) linkName[0] = 0;

    PDEVICE_EXTENSION ext = (PDEVICE_EXTENSION)device->DeviceExtension;
    RtlZeroMemory(ext, sizeof(DEVICE_EXTENSION));
    ext->DeviceObject = device;
    ext->OutstandingIo = 1;
    ext->PhysicalDeviceObject = PhysicalDeviceObject;
    ext->DeviceNumber = number;
    ext->State = DeviceAdded;
    ULONG i;
    for (i = 0; LocatorNamePrefix[i]; i++)
        ext->Locator.Name[i] = LocatorNamePrefix[i];
    ext->Locator.Name[i] = (CHAR)('0' + number);
    for (i = 0; linkName[i]; i++)
        ext->SymbolicLinkName[i] = linkName[i];
    ext->SymbolicLinkName[i] = 0;

    for (i = 0; i < BAR_COUNT; i++) {
        ext->Bar[i].KernelVa = BAR_VA_NONE;
        ext->Bar[i].PhysLow = BAR_ADDRESS_NONE;
        ext->Bar[i].PhysHigh = BAR_ADDRESS_NONE;
        ext->Bar[i].Size = 0;
        ext->Bar[i].Mdl = NULL;
    }

    KeInitializeSpinLock(&ext->RegisterLock);
    InitializeListHead(&ext->InterruptWaitList);
    KeInitializeSpinLock(&ext->InterruptWaitLock);
    InitializeListHead(&ext->BarMappingList);
    KeInitializeSpinLock(&ext->BarMappingLock);
    InitializeListHead(&ext->CommonBufferMappingList);
    KeInitializeSpinLock(&ext->CommonBufferMappingLock);
    ExInitializeFastMutex(&ext->IoctlMutex);
    KeInitializeDpc(&ext->Dpc, DpcForIsr, ext);
    KeInitializeEvent(&ext->RemoveEvent, NotificationEvent, FALSE);
    KeInitializeEvent(&ext->MapsDone, NotificationEvent, TRUE);

    ext->LowerDeviceObject = IoAttachDeviceToDeviceStack(device, PhysicalDeviceObject);
    if (!ext->LowerDeviceObject) {
        // Without a stack below there is nothing to pass requests to.
        DeleteDevice(device);
        return STATUS_NO_SUCH_DEVICE;
    }

    ExAcquireFastMutex(&DeviceListLock);
    InsertTailList(&DeviceList, &ext->DeviceListEntry);
    ExReleaseFastMutex(&DeviceListLock);

    ext->PowerState = PowerDeviceD0;
    POWER_STATE state;
    state.DeviceState = PowerDeviceD0;
    PoSetPowerState(device, DevicePowerState, state);

    device->Flags |= DO_BUFFERED_IO | DO_POWER_PAGABLE;
    device->Flags &= ~DO_DEVICE_INITIALIZING;
    return STATUS_SUCCESS;
}

VOID DeleteDevice(PDEVICE_OBJECT DeviceObject) {
    PDEVICE_EXTENSION ext = (PDEVICE_EXTENSION)DeviceObject->DeviceExtension;
    if (ext->DeviceListEntry.Flink) {
        ExAcquireFastMutex(&DeviceListLock);
        RemoveEntryList(&ext->DeviceListEntry);
        ExReleaseFastMutex(&DeviceListLock);
        ext->DeviceListEntry.Flink = ext->DeviceListEntry.Blink = NULL;
    }
    if (ext->SymbolicLinkName[0]) {
        UNICODE_STRING link;
        RtlInitUnicodeString(&link, ext->SymbolicLinkName);
        IoDeleteSymbolicLink(&link);
        ext->SymbolicLinkName[0] = 0;
    }
    if (ext->LowerDeviceObject) {
        IoDetachDevice(ext->LowerDeviceObject);
        ext->LowerDeviceObject = NULL;
    }
    IoDeleteDevice(DeviceObject);
}

BOOLEAN IoCountAcquire(PDEVICE_EXTENSION Ext) {
    InterlockedIncrement(&Ext->OutstandingIo);
    if (!Ext->Removing) return TRUE;
    if (InterlockedDecrement(&Ext->OutstandingIo) == 0)
        KeSetEvent(&Ext->RemoveEvent, IO_NO_INCREMENT, FALSE);
    return FALSE;
}

VOID IoCountRelease(PDEVICE_EXTENSION Ext) {
    if (InterlockedDecrement(&Ext->OutstandingIo) == 0)
        KeSetEvent(&Ext->RemoveEvent, IO_NO_INCREMENT, FALSE);
}

NTSTATUS CompleteIrp(PIRP Irp, NTSTATUS Status) {
    Irp->IoStatus.Status = Status;
    IoCompleteRequest(Irp, IO_NO_INCREMENT);
    return Status;
}

NTSTATUS CompleteIrpInfo(PIRP Irp, NTSTATUS Status, ULONG_PTR Information) {
    Irp->IoStatus.Information = Information;
    return CompleteIrp(Irp, Status);
}

static BOOLEAN OpenAsksForReadAndWrite(PIO_SECURITY_CONTEXT Security) {
    if (!Security) return FALSE;
    const ACCESS_MASK any = GENERIC_ALL | MAXIMUM_ALLOWED;
    const ACCESS_MASK a = Security->DesiredAccess;
    return (a & (FILE_READ_DATA | GENERIC_READ | any)) &&
           (a & (FILE_WRITE_DATA | GENERIC_WRITE | any));
}

NTSTATUS NTAPI DispatchCreateClose(PDEVICE_OBJECT DeviceObject, PIRP Irp) {
    PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(Irp);
    // The device has no namespace below it: "\Device\Pci7470-0\x" is refused.
    if (stack->MajorFunction == IRP_MJ_CREATE) {
        PDEVICE_EXTENSION ext = (PDEVICE_EXTENSION)DeviceObject->DeviceExtension;
        if (ext->State == DeviceSurpriseRemoved || ext->Removing)
            return CompleteIrpInfo(Irp, STATUS_DELETE_PENDING, 0);
        if (stack->FileObject && stack->FileObject->FileName.Length != 0)
            return CompleteIrpInfo(Irp, STATUS_ACCESS_DENIED, 0);
        // Every request code is FILE_ANY_ACCESS, and an open that asks for no data rights passes
        // any access check: such a handle could send them all. Only read/write opens are served.
        if (!OpenAsksForReadAndWrite(stack->Parameters.Create.SecurityContext))
            return CompleteIrpInfo(Irp, STATUS_ACCESS_DENIED, 0);
    }
    return CompleteIrpInfo(Irp, STATUS_SUCCESS, 0);
}

NTSTATUS NTAPI DispatchReadWrite(PDEVICE_OBJECT DeviceObject, PIRP Irp) {
    UNREFERENCED_PARAMETER(DeviceObject);
    return CompleteIrpInfo(Irp, STATUS_NOT_IMPLEMENTED, 0);
}

NTSTATUS NTAPI DispatchCleanup(PDEVICE_OBJECT DeviceObject, PIRP Irp) {
    PDEVICE_EXTENSION ext = (PDEVICE_EXTENSION)DeviceObject->DeviceExtension;
    // The handle's user views and interrupt waits end with it.
    PFILE_OBJECT file = IoGetCurrentIrpStackLocation(Irp)->FileObject;
    BarsUndoUserRecords(ext, file);
    InterruptWaitsEnd(ext, file, STATUS_CANCELLED, FALSE);
    return CompleteIrpInfo(Irp, STATUS_SUCCESS, 0);
}

NTSTATUS NTAPI PassIrpDown(PDEVICE_OBJECT DeviceObject, PIRP Irp) {
    PDEVICE_EXTENSION ext = (PDEVICE_EXTENSION)DeviceObject->DeviceExtension;
    IoSkipCurrentIrpStackLocation(Irp);
    return IoCallDriver(ext->LowerDeviceObject, Irp);
}

VOID LogEvent(NTSTATUS MessageId, PVOID IoObject) {
    PIO_ERROR_LOG_PACKET entry =
        (PIO_ERROR_LOG_PACKET)IoAllocateErrorLogEntry(IoObject, sizeof(IO_ERROR_LOG_PACKET));
    if (!entry) return;
    RtlZeroMemory(entry, sizeof(IO_ERROR_LOG_PACKET));
    entry->ErrorCode = MessageId;
    IoWriteErrorLogEntry(entry);
}
