// I/O-control dispatch: buffer checks, serialisation, the power-down and not-started
// refusals, and the codes served so far. The status of an operation stands in the parameter
// block; the request itself fails only for an unknown code, a short buffer or removal.
#include "pci7470.h"

#define NO_WORD 0xFFFF

static ULONG GetU32(const UCHAR* B, ULONG Offset) {
    ULONG v;
    RtlCopyMemory(&v, B + Offset, 4);
    return v;
}

static USHORT GetU16(const UCHAR* B, ULONG Offset) {
    return (USHORT)GetU32(B, Offset);
}

static VOID PutU32(UCHAR* B, ULONG Offset, ULONG Value) {
    RtlCopyMemory(B + Offset, &Value, 4);
}

typedef struct _IOCTL_REQUEST {
    PDEVICE_EXTENSION Ext;
    PIRP Irp;
    UCHAR* Buffer;
    ULONG InLength;
    ULONG OutLength;
    ULONG_PTR Information;
} IOCTL_REQUEST;

// Bytes a code needs beyond the parameter block, from its fields: in input and output.
typedef VOID (*DATA_NEED)(const UCHAR* Buffer, ULONGLONG* In, ULONGLONG* Out);
typedef NTSTATUS (*IOCTL_HANDLER)(IOCTL_REQUEST* R);

typedef struct _IOCTL_ENTRY {
    ULONG Code;
    IOCTL_HANDLER Handler;
    DATA_NEED Need;
    BOOLEAN TouchesChip; // refused in D3 and before start
    USHORT StatusAt;     // word of the status, NO_WORD for none
    USHORT ValueAt;      // value word set to FFFFFFFFh on a refusal, NO_WORD for none
} IOCTL_ENTRY;

static VOID NeedBlockOut(const UCHAR* B, ULONGLONG* In, ULONGLONG* Out) {
    *In = 0;
    *Out = GetU32(B, 8);
}

static VOID NeedSpaceOut(const UCHAR* B, ULONGLONG* In, ULONGLONG* Out) {
    *In = 0;
    *Out = GetU32(B, 20);
}

static VOID NeedSpaceIn(const UCHAR* B, ULONGLONG* In, ULONGLONG* Out) {
    *In = GetU32(B, 20);
    *Out = 0;
}

static NTSTATUS OnRegisterRead(IOCTL_REQUEST* R) {
    ULONG status;
    ULONG value = ChipRegisterRead(R->Ext, GetU16(R->Buffer, 4), &status);
    PutU32(R->Buffer, 12, value);
    PutU32(R->Buffer, 0, status);
    return STATUS_SUCCESS;
}

static NTSTATUS OnRegisterWrite(IOCTL_REQUEST* R) {
    PutU32(R->Buffer, 0, ChipRegisterWrite(R->Ext, GetU16(R->Buffer, 4), GetU32(R->Buffer, 12)));
    return STATUS_SUCCESS;
}

static NTSTATUS OnRegisterReadBlock(IOCTL_REQUEST* R) {
    ULONG count = GetU32(R->Buffer, 8);
    ULONG status =
        ChipRegisterReadBlock(R->Ext, GetU16(R->Buffer, 4), count, R->Buffer + IOCTL_PARAM_SIZE);
    PutU32(R->Buffer, 0, status);
    if (status == StatusSuccess) R->Information = IOCTL_PARAM_SIZE + count;
    return STATUS_SUCCESS;
}

static NTSTATUS OnLocalSpace(IOCTL_REQUEST* R, BOOLEAN Write) {
    const UCHAR* b = R->Buffer;
    ULONG space = GetU32(b, 4), address = GetU32(b, 8), count = GetU32(b, 20);
    BOOLEAN remap = b[12] != 0;
    ULONG size = GetU32(b, 24);
    ULONG status = Write ? ChipLocalSpaceWrite(R->Ext, space, address, remap,
                                               R->Buffer + IOCTL_PARAM_SIZE, count, size)
                         : ChipLocalSpaceRead(R->Ext, space, address, remap,
                                              R->Buffer + IOCTL_PARAM_SIZE, count, size);
    PutU32(R->Buffer, 0, status);
    if (!Write && status == StatusSuccess) R->Information = IOCTL_PARAM_SIZE + count;
    return STATUS_SUCCESS;
}

static NTSTATUS OnLocalSpaceRead(IOCTL_REQUEST* R) {
    return OnLocalSpace(R, FALSE);
}
static NTSTATUS OnLocalSpaceWrite(IOCTL_REQUEST* R) {
    return OnLocalSpace(R, TRUE);
}

static const ULONG PortValueAt[3] = {28, 30, 32};

static NTSTATUS OnIoPortRead(IOCTL_REQUEST* R) {
    ULONG size = GetU32(R->Buffer, 24);
    ULONG value = 0, status = StatusInvalidSize;
    if (size <= 2) status = ChipIoPortRead(R->Ext, GetU32(R->Buffer, 8), size, &value);
    if (status == StatusSuccess) RtlCopyMemory(R->Buffer + PortValueAt[size], &value, 1u << size);
    PutU32(R->Buffer, 0, status);
    return STATUS_SUCCESS;
}

static NTSTATUS OnIoPortWrite(IOCTL_REQUEST* R) {
    ULONG size = GetU32(R->Buffer, 24);
    ULONG status = StatusInvalidSize;
    if (size <= 2) {
        ULONG value = 0;
        RtlCopyMemory(&value, R->Buffer + PortValueAt[size], 1u << size);
        status = ChipIoPortWrite(R->Ext, GetU32(R->Buffer, 8), size, &value);
    }
    PutU32(R->Buffer, 0, status);
    return STATUS_SUCCESS;
}

static NTSTATUS OnBarSizeGet(IOCTL_REQUEST* R) {
    ULONG index = GetU32(R->Buffer, 4);
    PutU32(R->Buffer, 8, index < BAR_COUNT ? R->Ext->Bar[index].Size : 0);
    return STATUS_SUCCESS;
}

static NTSTATUS OnDeviceLocatorGet(IOCTL_REQUEST* R) {
    RtlCopyMemory(R->Buffer + 12, &R->Ext->Locator, sizeof(DEVICE_LOCATOR));
    return STATUS_SUCCESS;
}

static NTSTATUS OnPowerLevelSet(IOCTL_REQUEST* R) {
    ULONG status = ChipPowerLevelSet(R->Ext, GetU32(R->Buffer, 20));
    if (status == StatusSuccess) R->Ext->PowerState = PowerDeviceD0;
    PutU32(R->Buffer, 36, status);
    return STATUS_SUCCESS;
}

static NTSTATUS OnPowerLevelGet(IOCTL_REQUEST* R) {
    ULONG status;
    PutU32(R->Buffer, 20, ChipPowerLevelGet(R->Ext, &status));
    PutU32(R->Buffer, 36, status);
    return STATUS_SUCCESS;
}

static NTSTATUS OnDriverVersionGet(IOCTL_REQUEST* R) {
    PutU32(R->Buffer, 8, 2);
    PutU32(R->Buffer, 12, 0);
    PutU32(R->Buffer, 16, 3);
    return STATUS_SUCCESS;
}

static NTSTATUS OnChipTypeGet(IOCTL_REQUEST* R) {
    ULONG type;
    UCHAR revision;
    ChipTypeGet(R->Ext, &type, &revision);
    PutU32(R->Buffer, 16, type);
    R->Buffer[8] = revision;
    PutU32(R->Buffer, 36, StatusSuccess);
    return STATUS_SUCCESS;
}

static NTSTATUS OnBoardReset(IOCTL_REQUEST* R) {
    ChipBoardReset(R->Ext);
    return STATUS_SUCCESS;
}

static NTSTATUS OnInterruptWait(IOCTL_REQUEST* R) {
    PFILE_OBJECT file = IoGetCurrentIrpStackLocation(R->Irp)->FileObject;
    return InterruptWaitAttach(R->Ext, R->Buffer, R->Irp, file);
}

static NTSTATUS OnInterruptEnable(IOCTL_REQUEST* R) {
    PutU32(R->Buffer, 36, ChipInterruptEnable(R->Ext, R->Buffer));
    return STATUS_SUCCESS;
}

static NTSTATUS OnInterruptDisable(IOCTL_REQUEST* R) {
    PutU32(R->Buffer, 36, ChipInterruptDisable(R->Ext, R->Buffer));
    return STATUS_SUCCESS;
}

static NTSTATUS OnInterruptStatusGet(IOCTL_REQUEST* R) {
    PutU32(R->Buffer, 36, ChipInterruptStatusGet(R->Ext, R->Buffer));
    return STATUS_SUCCESS;
}

static const IOCTL_ENTRY IoctlTable[] = {
    {IOCTL_BAR_SIZE_GET, OnBarSizeGet, NULL, FALSE, NO_WORD, NO_WORD},
    {IOCTL_DEVICE_LOCATOR_GET, OnDeviceLocatorGet, NULL, FALSE, NO_WORD, NO_WORD},
    {IOCTL_REGISTER_READ, OnRegisterRead, NULL, TRUE, 0, 12},
    {IOCTL_REGISTER_WRITE, OnRegisterWrite, NULL, TRUE, 0, NO_WORD},
    {IOCTL_REGISTER_READ_BLOCK, OnRegisterReadBlock, NeedBlockOut, TRUE, 0, NO_WORD},
    {IOCTL_LOCAL_SPACE_READ, OnLocalSpaceRead, NeedSpaceOut, TRUE, 0, NO_WORD},
    {IOCTL_LOCAL_SPACE_WRITE, OnLocalSpaceWrite, NeedSpaceIn, TRUE, 0, NO_WORD},
    {IOCTL_INTERRUPT_WAIT, OnInterruptWait, NULL, FALSE, NO_WORD, NO_WORD},
    {IOCTL_INTERRUPT_ENABLE, OnInterruptEnable, NULL, TRUE, 36, NO_WORD},
    {IOCTL_INTERRUPT_DISABLE, OnInterruptDisable, NULL, TRUE, 36, NO_WORD},
    {IOCTL_INTERRUPT_STATUS_GET, OnInterruptStatusGet, NULL, FALSE, NO_WORD, NO_WORD},
    {IOCTL_IO_PORT_READ, OnIoPortRead, NULL, TRUE, 0, NO_WORD},
    {IOCTL_IO_PORT_WRITE, OnIoPortWrite, NULL, TRUE, 0, NO_WORD},
    {IOCTL_POWER_LEVEL_SET, OnPowerLevelSet, NULL, FALSE, 36, NO_WORD},
    {IOCTL_POWER_LEVEL_GET, OnPowerLevelGet, NULL, FALSE, 36, NO_WORD},
    {IOCTL_DRIVER_VERSION_GET, OnDriverVersionGet, NULL, FALSE, NO_WORD, NO_WORD},
    {IOCTL_CHIP_TYPE_GET, OnChipTypeGet, NULL, TRUE, 36, NO_WORD},
    {IOCTL_BOARD_RESET, OnBoardReset, NULL, TRUE, NO_WORD, NO_WORD},
};

static const IOCTL_ENTRY* FindEntry(ULONG Code) {
    for (ULONG i = 0; i < sizeof(IoctlTable) / sizeof(IoctlTable[0]); i++)
        if (IoctlTable[i].Code == Code) return &IoctlTable[i];
    return NULL;
}

NTSTATUS NTAPI DispatchIoControl(PDEVICE_OBJECT DeviceObject, PIRP Irp) {
    PDEVICE_EXTENSION ext = (PDEVICE_EXTENSION)DeviceObject->DeviceExtension;
    PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(Irp);
    ULONG code = stack->Parameters.DeviceIoControl.IoControlCode;
    ULONG inLength = stack->Parameters.DeviceIoControl.InputBufferLength;
    ULONG outLength = stack->Parameters.DeviceIoControl.OutputBufferLength;
    UCHAR* buffer = (UCHAR*)Irp->AssociatedIrp.SystemBuffer;

    // An unknown code gets nothing written: its buffer may be no system buffer at all.
    const IOCTL_ENTRY* entry = FindEntry(code);
    if (!entry) return CompleteIrpInfo(Irp, STATUS_NOT_IMPLEMENTED, 0);
    if (!buffer || inLength < IOCTL_PARAM_SIZE || outLength < IOCTL_PARAM_SIZE)
        return CompleteIrpInfo(Irp, STATUS_BUFFER_TOO_SMALL, 0);
    if (entry->Need) {
        ULONGLONG in, out;
        entry->Need(buffer, &in, &out);
        if (IOCTL_PARAM_SIZE + in > inLength || IOCTL_PARAM_SIZE + out > outLength)
            return CompleteIrpInfo(Irp, STATUS_BUFFER_TOO_SMALL, 0);
    }
    // No uninitialised pool goes back to the caller.
    if (outLength > inLength) RtlZeroMemory(buffer + inLength, outLength - inLength);

    ExAcquireFastMutex(&ext->IoctlMutex);
    // A board that is gone serves nothing; a stopping or stopped one still answers.
    if (ext->State == DeviceSurpriseRemoved || !IoCountAcquire(ext)) {
        ExReleaseFastMutex(&ext->IoctlMutex);
        return CompleteIrpInfo(Irp, STATUS_DELETE_PENDING, 0);
    }
    IOCTL_REQUEST r = {ext, Irp, buffer, inLength, outLength, IOCTL_PARAM_SIZE};
    NTSTATUS status = STATUS_SUCCESS;
    ULONG refusal = 0;
    if (entry->TouchesChip && ext->PowerState > PowerDeviceD2)
        refusal = StatusPowerDown;
    else if (entry->TouchesChip && ext->State != DeviceStarted)
        refusal = StatusInvalidAddress; // no BAR0 mapping to reach the chip through
    if (refusal) {
        if (entry->StatusAt != NO_WORD) PutU32(buffer, entry->StatusAt, refusal);
        if (entry->ValueAt != NO_WORD) PutU32(buffer, entry->ValueAt, 0xFFFFFFFF);
    } else {
        status = entry->Handler(&r);
    }
    IoCountRelease(ext);
    ExReleaseFastMutex(&ext->IoctlMutex);
    // A queued wait holds neither the mutex nor the count, and may be complete already.
    if (status == STATUS_PENDING) return STATUS_PENDING;

    ULONG_PTR information = NT_ERROR(status) ? 0 : r.Information;
    if (information > outLength) information = outLength;
    return CompleteIrpInfo(Irp, status, information);
}
