// I/O-control dispatch: one table row per code with its buffer needs, refusals and status
// words; buffer checks, serialisation, the power-down and not-started refusals. The status of
// an operation stands in the parameter block; the request itself fails only for an unknown
// code, a short buffer, removal or a find-first without a match.
#include "ioctl_request.h"

// A fixed answer: up to two words written.
typedef struct _FIXED_ANSWER {
    USHORT At[2]; // NO_WORD for none
    ULONG Value[2];
} FIXED_ANSWER;

#define REFUSE_D3          1 // refused while PowerState is above D2
#define REFUSE_NOT_STARTED 2 // refused without a started device (no chip to reach)
#define REFUSE_CHIP        (REFUSE_D3 | REFUSE_NOT_STARTED)
#define OUTSIDE_MUTEX      4 // works at passive level past the state gate (user mappings)

typedef struct _IOCTL_ENTRY {
    ULONG Code;
    IOCTL_HANDLER Handler; // NULL: the fixed answer
    DATA_NEED Need;
    UCHAR Refusals;
    USHORT StatusAt; // word of the status, NO_WORD for none
    USHORT ValueAt;  // value word set to FFFFFFFFh on a refusal, NO_WORD for none
    FIXED_ANSWER Answer;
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

static VOID NeedConfigAll(const UCHAR* B, ULONGLONG* In, ULONGLONG* Out) {
    UNREFERENCED_PARAMETER(B);
    *In = 0;
    *Out = CONFIG_ALL_BYTES;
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

#define NONE                                                                                       \
    {                                                                                              \
        {NO_WORD, NO_WORD}, {                                                                      \
            0, 0                                                                                   \
        }                                                                                          \
    }
#define ANSWER1(at, v)                                                                             \
    {                                                                                              \
        {at, NO_WORD}, {                                                                           \
            v, 0                                                                                   \
        }                                                                                          \
    }
#define ANSWER2(at, v, at2, v2)                                                                    \
    {                                                                                              \
        {at, at2}, {                                                                               \
            v, v2                                                                                  \
        }                                                                                          \
    }
#define ONES 0xFFFFFFFFu

static const IOCTL_ENTRY IoctlTable[] = {
    {IOCTL_PCI_CONFIG_READ, OnPciConfigRead, NULL, 0, 0, NO_WORD, NONE},
    {IOCTL_PCI_CONFIG_WRITE, OnPciConfigWrite, NULL, 0, 0, NO_WORD, NONE},
    {IOCTL_PCI_CONFIG_READ_ALL, OnPciConfigReadAll, NeedConfigAll, 0, 0, NO_WORD, NONE},
    {IOCTL_DEVICE_FIND, OnDeviceFind, NULL, 0, NO_WORD, NO_WORD, NONE},
    {IOCTL_DEVICE_FIND_FIRST, OnDeviceFindFirst, NULL, 0, NO_WORD, NO_WORD, NONE},
    {IOCTL_BAR_MAP_USER, OnBarMapUser, NULL, OUTSIDE_MUTEX, NO_WORD, NO_WORD, NONE},
    {IOCTL_BAR_UNMAP_USER, OnBarUnmapUser, NULL, OUTSIDE_MUTEX, NO_WORD, NO_WORD, NONE},
    {IOCTL_BAR_SIZE_GET, OnBarSizeGet, NULL, 0, NO_WORD, NO_WORD, NONE},
    {IOCTL_DEVICE_LOCATOR_GET, OnDeviceLocatorGet, NULL, 0, NO_WORD, NO_WORD, NONE},
    {IOCTL_COMMON_BUFFER_MAP, OnCommonBufferMap, NULL, 0, NO_WORD, NO_WORD, NONE},
    {IOCTL_COMMON_BUFFER_UNMAP, OnCommonBufferUnmap, NULL, 0, NO_WORD, NO_WORD, NONE},
    {IOCTL_REGISTER_READ, OnRegisterRead, NULL, REFUSE_CHIP, 0, 12, NONE},
    {IOCTL_REGISTER_WRITE, OnRegisterWrite, NULL, REFUSE_CHIP, 0, NO_WORD, NONE},
    {IOCTL_REGISTER_READ_BLOCK, OnRegisterReadBlock, NeedBlockOut, REFUSE_CHIP, 0, NO_WORD, NONE},
    {IOCTL_INTERRUPT_WAIT, OnInterruptWait, NULL, 0, NO_WORD, NO_WORD, NONE},
    {IOCTL_INTERRUPT_ENABLE, OnInterruptEnable, NULL, REFUSE_CHIP, 36, NO_WORD, NONE},
    {IOCTL_INTERRUPT_DISABLE, OnInterruptDisable, NULL, REFUSE_CHIP, 36, NO_WORD, NONE},
    {IOCTL_INTERRUPT_STATUS_GET, OnInterruptStatusGet, NULL, 0, NO_WORD, NO_WORD, NONE},
    {IOCTL_LOCAL_SPACE_READ, OnLocalSpaceRead, NeedSpaceOut, REFUSE_CHIP, 0, NO_WORD, NONE},
    {IOCTL_LOCAL_SPACE_WRITE, OnLocalSpaceWrite, NeedSpaceIn, REFUSE_CHIP, 0, NO_WORD, NONE},
    {IOCTL_IO_PORT_READ, OnIoPortRead, NULL, REFUSE_CHIP, 0, NO_WORD, NONE},
    {IOCTL_IO_PORT_WRITE, OnIoPortWrite, NULL, REFUSE_CHIP, 0, NO_WORD, NONE},
    {IOCTL_POWER_LEVEL_SET, OnPowerLevelSet, NULL, 0, 36, NO_WORD, NONE},
    {IOCTL_POWER_LEVEL_GET, OnPowerLevelGet, NULL, 0, 36, NO_WORD, NONE},
    {IOCTL_EEPROM_READ, OnEepromRead, NeedEepromOut, REFUSE_CHIP, 36, NO_WORD, NONE},
    {IOCTL_EEPROM_WRITE, OnEepromWrite, NeedEepromIn, REFUSE_CHIP, 36, NO_WORD, NONE},
    {IOCTL_EEPROM_PRESENT, OnEepromPresent, NULL, REFUSE_CHIP, 36, NO_WORD, NONE},
    {IOCTL_DRIVER_VERSION_GET, OnDriverVersionGet, NULL, 0, NO_WORD, NO_WORD, NONE},
    {IOCTL_CHIP_TYPE_GET, OnChipTypeGet, NULL, REFUSE_CHIP, 36, NO_WORD, NONE},
    {IOCTL_BOARD_RESET, OnBoardReset, NULL, REFUSE_CHIP, NO_WORD, NO_WORD, NONE},
    // Unsupported: fixed answers; the chip is never touched.
    {IOCTL_UNSUPPORTED_823, NULL, NULL, REFUSE_D3, 0, 12, ANSWER2(0, 533, 12, ONES)},
    {IOCTL_UNSUPPORTED_824, NULL, NULL, REFUSE_D3, 0, NO_WORD, ANSWER1(0, 533)},
    {IOCTL_UNSUPPORTED_825, NULL, NULL, REFUSE_D3, 0, 12, ANSWER2(0, 533, 12, ONES)},
    {IOCTL_UNSUPPORTED_826, NULL, NULL, REFUSE_D3, 0, NO_WORD, ANSWER1(0, 533)},
    {IOCTL_UNSUPPORTED_850, NULL, NULL, REFUSE_D3, 0, NO_WORD, ANSWER1(0, 533)},
    {IOCTL_UNSUPPORTED_851, NULL, NULL, REFUSE_D3, 0, NO_WORD, ANSWER1(0, 533)},
    {IOCTL_UNSUPPORTED_852, NULL, NULL, REFUSE_D3, 0, NO_WORD, ANSWER1(0, 533)},
    {IOCTL_UNSUPPORTED_853, NULL, NULL, REFUSE_D3, 0, NO_WORD, ANSWER1(0, 533)},
    {IOCTL_UNSUPPORTED_870, NULL, NULL, REFUSE_D3, 36, NO_WORD, ANSWER2(36, 533, 8, ONES)},
    {IOCTL_UNSUPPORTED_871, NULL, NULL, REFUSE_D3, 36, NO_WORD, ANSWER1(36, 533)},
    {IOCTL_UNSUPPORTED_872, NULL, NULL, REFUSE_D3, 36, NO_WORD, ANSWER2(36, 533, 8, ONES)},
    {IOCTL_UNSUPPORTED_873, NULL, NULL, REFUSE_D3, 36, NO_WORD, ANSWER1(36, 533)},
    {IOCTL_UNSUPPORTED_884, NULL, NULL, REFUSE_D3, 36, NO_WORD, ANSWER2(36, 533, 32, 0)},
    {IOCTL_UNSUPPORTED_885, NULL, NULL, REFUSE_D3, 36, NO_WORD, ANSWER1(36, 533)},
    {IOCTL_UNSUPPORTED_890, NULL, NULL, REFUSE_D3, 0, NO_WORD, ANSWER1(0, 533)},
    {IOCTL_UNSUPPORTED_891, NULL, NULL, REFUSE_D3, 0, NO_WORD, ANSWER1(0, 533)},
    {IOCTL_UNSUPPORTED_892, NULL, NULL, REFUSE_D3, 0, NO_WORD, ANSWER1(0, 533)},
    {IOCTL_UNSUPPORTED_8A0, NULL, NULL, REFUSE_D3, 0, NO_WORD, ANSWER1(0, 533)},
    {IOCTL_UNSUPPORTED_8A1, NULL, NULL, REFUSE_D3, 0, NO_WORD, ANSWER1(0, 533)},
    {IOCTL_UNSUPPORTED_8A2, NULL, NULL, REFUSE_D3, 0, NO_WORD, ANSWER1(0, 533)},
    {IOCTL_UNSUPPORTED_8C0, NULL, NULL, REFUSE_D3, 0, NO_WORD, ANSWER1(0, 533)},
    {IOCTL_UNSUPPORTED_8C1, NULL, NULL, REFUSE_D3, 0, NO_WORD, ANSWER1(0, 533)},
    {IOCTL_UNSUPPORTED_8C2, NULL, NULL, 0, NO_WORD, NO_WORD, ANSWER2(0, 563, 8, 0xFF)},
    {IOCTL_UNSUPPORTED_8C3, NULL, NULL, 0, NO_WORD, NO_WORD, ANSWER2(0, 563, 8, 0xFF)},
    {IOCTL_UNSUPPORTED_8C4, NULL, NULL, 0, NO_WORD, NO_WORD, ANSWER2(0, 563, 8, 0xFF)},
    {IOCTL_UNSUPPORTED_8C5, NULL, NULL, 0, NO_WORD, NO_WORD, ANSWER2(36, 533, 8, ONES)},
    {IOCTL_UNSUPPORTED_8C6, NULL, NULL, 0, NO_WORD, NO_WORD, ANSWER1(36, 533)},
    {IOCTL_UNSUPPORTED_8C7, NULL, NULL, 0, NO_WORD, NO_WORD, ANSWER2(36, 533, 8, ONES)},
    {IOCTL_UNSUPPORTED_8C8, NULL, NULL, 0, NO_WORD, NO_WORD, ANSWER2(0, 577, 8, 0xFF)},
    {IOCTL_UNSUPPORTED_8C9, NULL, NULL, 0, NO_WORD, NO_WORD, ANSWER2(0, 577, 8, 0xFF)},
    {IOCTL_UNSUPPORTED_8CA, NULL, NULL, 0, NO_WORD, NO_WORD, ANSWER2(0, 564, 8, 0xFF)},
    {IOCTL_UNSUPPORTED_8CB, NULL, NULL, 0, NO_WORD, NO_WORD, ANSWER2(0, 564, 8, 0xFF)},
    {IOCTL_UNSUPPORTED_8CD, NULL, NULL, 0, NO_WORD, NO_WORD, ANSWER2(0, 564, 8, ONES)},
    {IOCTL_UNSUPPORTED_8CE, NULL, NULL, 0, NO_WORD, NO_WORD, ANSWER1(0, 564)},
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
    IOCTL_REQUEST r = {ext, Irp, buffer, inLength, outLength, IOCTL_PARAM_SIZE, FALSE, {}};
    NTSTATUS status = STATUS_SUCCESS;
    if (entry->Refusals & OUTSIDE_MUTEX) {
        // Section views need passive level: past the gate the mutex and the count are let go,
        // and a stop waits for MapsInFlight instead.
        r.Mappable = ext->State == DeviceStarted;
        if (r.Mappable) {
            ext->MapsInFlight++;
            KeClearEvent(&ext->MapsDone);
            RtlCopyMemory(r.Bars, ext->Bar, sizeof(r.Bars));
        }
        IoCountRelease(ext);
        ExReleaseFastMutex(&ext->IoctlMutex);
        status = entry->Handler(&r);
        if (r.Mappable) {
            ExAcquireFastMutex(&ext->IoctlMutex);
            if (--ext->MapsInFlight == 0) KeSetEvent(&ext->MapsDone, IO_NO_INCREMENT, FALSE);
            ExReleaseFastMutex(&ext->IoctlMutex);
        }
        return CompleteIrpInfo(Irp, status, NT_ERROR(status) ? 0 : r.Information);
    }
    ULONG refusal = 0;
    if ((entry->Refusals & REFUSE_D3) && ext->PowerState > PowerDeviceD2)
        refusal = StatusPowerDown;
    else if ((entry->Refusals & REFUSE_NOT_STARTED) && ext->State != DeviceStarted)
        refusal = StatusInvalidAddress; // no BAR0 mapping to reach the chip through
    if (refusal) {
        if (entry->StatusAt != NO_WORD) PutU32(buffer, entry->StatusAt, refusal);
        if (entry->ValueAt != NO_WORD) PutU32(buffer, entry->ValueAt, 0xFFFFFFFF);
    } else if (entry->Handler) {
        status = entry->Handler(&r);
    } else {
        for (ULONG k = 0; k < 2; k++)
            if (entry->Answer.At[k] != NO_WORD)
                PutU32(buffer, entry->Answer.At[k], entry->Answer.Value[k]);
    }
    IoCountRelease(ext);
    ExReleaseFastMutex(&ext->IoctlMutex);
    // A queued wait holds neither the mutex nor the count, and may be complete already.
    if (status == STATUS_PENDING) return STATUS_PENDING;

    ULONG_PTR information = NT_ERROR(status) ? 0 : r.Information;
    if (information > outLength) information = outLength;
    return CompleteIrpInfo(Irp, status, information);
}
