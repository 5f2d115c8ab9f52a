// Requests about the devices of the driver rather than the chip: configuration space by bus
// and slot (through the stack of whichever device sits there), device find, and the common
// buffer, which this driver never has.
#include "ioctl_request.h"

// The started device at the bus and slot, with its count taken; NULL for none. Devices being
// removed are passed over. The lock order is IoctlMutex, then DeviceListLock.
static PDEVICE_EXTENSION TargetAcquire(ULONG Bus, ULONG Slot) {
    PDEVICE_EXTENSION found = NULL;
    ExAcquireFastMutex(&DeviceListLock);
    for (PLIST_ENTRY e = DeviceList.Flink; e != &DeviceList; e = e->Flink) {
        PDEVICE_EXTENSION x = CONTAINING_RECORD(e, DEVICE_EXTENSION, DeviceListEntry);
        if (x->State != DeviceStarted || !x->LocationKnown) continue;
        if (x->Locator.BusNumber != Bus || x->Locator.SlotNumber != Slot) continue;
        if (!IoCountAcquire(x)) continue;
        found = x;
        break;
    }
    ExReleaseFastMutex(&DeviceListLock);
    return found;
}

// A transfer of Length bytes at Offset of the device at the request's bus and slot.
static NTSTATUS BySlot(IOCTL_REQUEST* R, BOOLEAN Write, PVOID Data, ULONG Offset, ULONG Length) {
    PDEVICE_EXTENSION target = TargetAcquire(GetU16(R->Buffer, 20), GetU16(R->Buffer, 24));
    if (!target) return STATUS_NO_SUCH_DEVICE;
    NTSTATUS status = Write ? BusConfigWrite(target->DeviceObject, Data, Offset, Length)
                            : BusConfigRead(target->DeviceObject, Data, Offset, Length);
    IoCountRelease(target);
    return status;
}

NTSTATUS OnPciConfigRead(IOCTL_REQUEST* R) {
    ULONG value = 0xFFFFFFFF;
    NTSTATUS status = BySlot(R, FALSE, &value, GetU16(R->Buffer, 4), 4);
    if (!NT_SUCCESS(status)) value = 0xFFFFFFFF;
    PutU32(R->Buffer, 8, value);
    PutU32(R->Buffer, 0, NT_SUCCESS(status) ? StatusSuccess : StatusConfigAccessFailed);
    return STATUS_SUCCESS;
}

NTSTATUS OnPciConfigWrite(IOCTL_REQUEST* R) {
    ULONG value = GetU32(R->Buffer, 8);
    NTSTATUS status = BySlot(R, TRUE, &value, GetU16(R->Buffer, 4), 4);
    PutU32(R->Buffer, 0, NT_SUCCESS(status) ? StatusSuccess : StatusConfigAccessFailed);
    return STATUS_SUCCESS;
}

NTSTATUS OnPciConfigReadAll(IOCTL_REQUEST* R) {
    UCHAR bytes[CONFIG_ALL_BYTES];
    NTSTATUS status = BySlot(R, FALSE, bytes, 0, sizeof(bytes));
    if (!NT_SUCCESS(status)) RtlZeroMemory(bytes, sizeof(bytes));
    RtlCopyMemory(R->Buffer + IOCTL_PARAM_SIZE, bytes, sizeof(bytes));
    PutU32(R->Buffer, 0, NT_SUCCESS(status) ? StatusSuccess : StatusConfigAccessFailed);
    R->Information = IOCTL_PARAM_SIZE + CONFIG_ALL_BYTES;
    return STATUS_SUCCESS;
}

static CHAR AsciiLower(CHAR c) {
    return c >= 'A' && c <= 'Z' ? (CHAR)(c - 'A' + 'a') : c;
}

// Each field of the filter that is not a wildcard equals the device's; names compared without
// case over at most their 16 bytes (a name need not end in NUL).
static BOOLEAN LocatorMatches(const DEVICE_LOCATOR* Filter, const DEVICE_LOCATOR* Device) {
    if (Filter->Name[0]) {
        for (ULONG i = 0; i < sizeof(Filter->Name); i++) {
            if (AsciiLower(Filter->Name[i]) != AsciiLower(Device->Name[i])) return FALSE;
            if (!Filter->Name[i]) break;
        }
    }
    const ULONG any = 0xFFFFFFFF;
    return (Filter->BusNumber == any || Filter->BusNumber == Device->BusNumber) &&
           (Filter->SlotNumber == any || Filter->SlotNumber == Device->SlotNumber) &&
           (Filter->DeviceId == any || Filter->DeviceId == Device->DeviceId) &&
           (Filter->VendorId == any || Filter->VendorId == Device->VendorId);
}

// Walks the devices; the match at Wanted is copied over the filter at once, and the later ones
// are compared with it. Returns the count of matches seen.
static ULONG DeviceFind(DEVICE_LOCATOR* Filter, ULONG Wanted) {
    ULONG i = 0;
    ExAcquireFastMutex(&DeviceListLock);
    for (PLIST_ENTRY e = DeviceList.Flink; e != &DeviceList; e = e->Flink) {
        PDEVICE_EXTENSION x = CONTAINING_RECORD(e, DEVICE_EXTENSION, DeviceListEntry);
        if (x->Removing || x->State == DeviceSurpriseRemoved || x->State == DeviceRemoved) continue;
        if (!LocatorMatches(Filter, &x->Locator)) continue;
        if (i == Wanted) RtlCopyMemory(Filter, &x->Locator, sizeof(DEVICE_LOCATOR));
        i++;
    }
    ExReleaseFastMutex(&DeviceListLock);
    return i;
}

NTSTATUS OnDeviceFind(IOCTL_REQUEST* R) {
    DEVICE_LOCATOR filter;
    RtlCopyMemory(&filter, R->Buffer + 12, sizeof(filter));
    ULONG count = DeviceFind(&filter, GetU32(R->Buffer, 8));
    RtlCopyMemory(R->Buffer + 12, &filter, sizeof(filter));
    PutU32(R->Buffer, 8, count);
    return STATUS_SUCCESS;
}

NTSTATUS OnDeviceFindFirst(IOCTL_REQUEST* R) {
    DEVICE_LOCATOR filter;
    RtlCopyMemory(&filter, R->Buffer + 12, sizeof(filter));
    if (DeviceFind(&filter, 0) == 0) return STATUS_NO_SUCH_DEVICE;
    RtlCopyMemory(R->Buffer + 12, &filter, sizeof(filter));
    return STATUS_SUCCESS;
}

NTSTATUS OnCommonBufferMap(IOCTL_REQUEST* R) {
    PutU32(R->Buffer, 76, 0xFFFFFFFF);
    PutU32(R->Buffer, 80, 0xFFFFFFFF);
    PutU32(R->Buffer, 84, 0);
    return STATUS_SUCCESS;
}

NTSTATUS OnCommonBufferUnmap(IOCTL_REQUEST* R) {
    R->Information = 0;
    return STATUS_SUCCESS;
}
