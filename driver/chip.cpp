// Chip and configuration-space access: local registers through BAR0, the local spaces and the
// expansion ROM through their BARs, I/O ports, configuration space through the bus driver,
// the chip-type probe and the board reset. Every offset, count and port is checked against
// the device's own mappings and resources before anything is touched.
#include "pci7470.h"

static const ULONGLONG Space32 = 0x100000000ULL;

BOOLEAN BarMapped(const BAR_INFO* Bar) {
    return Bar->IsMapped && Bar->KernelVa && Bar->KernelVa != BAR_VA_NONE && Bar->Size != 0;
}

// BAR0 holds at least `End` bytes of registers.
static BOOLEAN RegistersReachable(PDEVICE_EXTENSION Ext, ULONG End) {
    return BarMapped(&Ext->Bar[0]) && Ext->Bar[0].Size >= End;
}

static ULONG RegRead(PDEVICE_EXTENSION Ext, ULONG Offset) {
    return READ_REGISTER_ULONG((volatile ULONG*)((PUCHAR)Ext->Bar[0].KernelVa + Offset));
}

static VOID RegWrite(PDEVICE_EXTENSION Ext, ULONG Offset, ULONG Value) {
    WRITE_REGISTER_ULONG((volatile ULONG*)((PUCHAR)Ext->Bar[0].KernelVa + Offset), Value);
}

ULONG ChipRegisterRead(PDEVICE_EXTENSION Ext, USHORT Offset, PULONG Status) {
    if ((Offset & 3) || Offset >= REG_BLOCK_END) {
        *Status = StatusInvalidRegister;
        return 0xFFFFFFFF;
    }
    if (!RegistersReachable(Ext, REG_BLOCK_END)) {
        *Status = StatusInvalidAddress;
        return 0xFFFFFFFF;
    }
    *Status = StatusSuccess;
    return RegRead(Ext, Offset);
}

ULONG ChipRegisterWrite(PDEVICE_EXTENSION Ext, USHORT Offset, ULONG Value) {
    if ((Offset & 3) || Offset >= REG_BLOCK_END) return StatusInvalidRegister;
    if (!RegistersReachable(Ext, REG_BLOCK_END)) return StatusInvalidAddress;
    // The ISR and the DPC change the interrupt register too.
    if (Offset == REG_INTCSR)
        RegisterWriteSynchronized(Ext, Offset, Value);
    else
        RegWrite(Ext, Offset, Value);
    return StatusSuccess;
}

// Writes exactly Count bytes to Buffer; the last register may be copied in part.
ULONG ChipRegisterReadBlock(PDEVICE_EXTENSION Ext, USHORT Offset, ULONG Count, PVOID Buffer) {
    if (!Buffer) return StatusNullParam;
    if ((Offset & 3) || Offset > REG_BLOCK_END) return StatusInvalidRegister;
    ULONGLONG rounded = ((ULONGLONG)Count + 3) & ~3ULL;
    if (Offset + rounded > REG_BLOCK_END) return StatusInvalidRegister;
    if (Count == 0) return StatusSuccess;
    if (!RegistersReachable(Ext, REG_BLOCK_END)) return StatusInvalidAddress;
    ULONG values[REG_BLOCK_END / 4];
    ULONG n = (ULONG)(rounded / 4);
    for (ULONG i = 0; i < n; i++)
        values[i] = RegRead(Ext, Offset + 4 * i);
    RtlCopyMemory(Buffer, values, Count);
    return StatusSuccess;
}

typedef struct _SPACE_ACCESS {
    BAR_INFO* Bar;
    ULONG Mask;
    ULONG RemapRegister;
    ULONG Unit;
} SPACE_ACCESS;

// Checks a local-space request and finds its BAR, window mask and remap register.
static ULONG LocalSpacePrepare(PDEVICE_EXTENSION Ext, ULONG Space, ULONG Address, BOOLEAN Remap,
                               const VOID* Buffer, ULONG Count, ULONG AccessSize,
                               SPACE_ACCESS* Access) {
    if (!Buffer) return StatusNullParam;
    if (Count == 0) return StatusInvalidSize;
    switch (AccessSize) {
    case 0: Access->Unit = 1; break;
    case 1:
        if (Address & 1) return StatusInvalidAddress;
        if (Count & 1) return StatusInvalidSize;
        Access->Unit = 2;
        break;
    case 2:
        if (Address & 3) return StatusInvalidAddress;
        if (Count & 3) return StatusInvalidSize;
        Access->Unit = 4;
        break;
    default: return StatusInvalidAccessType;
    }
    ULONG rangeRegister;
    if (Space <= 3) {
        Access->Bar = &Ext->Bar[2 + Space];
        rangeRegister = Space * 4;
        Access->RemapRegister = REG_REMAP_SPACE0 + Space * 4;
    } else if (Space == LOCAL_SPACE_ROM) {
        Access->Bar = &Ext->Bar[BAR_ROM];
        rangeRegister = REG_RANGE_ROM;
        Access->RemapRegister = REG_REMAP_ROM;
    } else {
        return StatusInvalidSpace;
    }
    // I/O local spaces never hold a kernel mapping, so they end here too.
    if (!RegistersReachable(Ext, REG_BLOCK_END) || !BarMapped(Access->Bar))
        return StatusInvalidAddress;

    ULONG m = RegRead(Ext, rangeRegister);
    if (Space == LOCAL_SPACE_ROM)
        m &= 0xFFFFF800;
    else
        m = (m | 0xF0000000) & (Access->Bar->IsIoSpace ? 0xFFFFFFFC : 0xFFFFFFF0);
    Access->Mask = m;

    // The range register is the caller's to rewrite; the bound is the mapping's real size.
    ULONGLONG window = Space32 - m;
    ULONGLONG mapped = Access->Bar->Size;
    ULONGLONG end = (ULONGLONG)Address + Count;
    if (end > Space32) return StatusInvalidSize;
    if (!Remap) {
        if (end > (window < mapped ? window : mapped)) return StatusInvalidSize;
    } else {
        ULONGLONG first = Address & ~m;
        ULONGLONG reach = first + Count <= window ? first + Count : window;
        if (reach > mapped) return StatusInvalidSize;
    }
    return StatusSuccess;
}

static ULONG LocalSpaceMove(PDEVICE_EXTENSION Ext, ULONG Address, BOOLEAN Remap, PUCHAR Buffer,
                            ULONG Count, const SPACE_ACCESS* A, BOOLEAN Write) {
    ULONG status = StatusSuccess;
    ULONG saved = 0;
    ULONG m = A->Mask;
    PUCHAR base = (PUCHAR)A->Bar->KernelVa;
    if (Remap) saved = RegRead(Ext, A->RemapRegister);
    while (Count) {
        if (Remap) {
            ULONG r = RegRead(Ext, A->RemapRegister);
            RegWrite(Ext, A->RemapRegister, (r & ~m) | (Address & m));
        }
        do {
            ULONG offset = Address & ~m;
            if ((ULONGLONG)offset + A->Unit > A->Bar->Size) {
                status = StatusInvalidSize; // a mask with holes; never past the mapping
                goto done;
            }
            PUCHAR p = base + offset;
            if (Write) {
                if (A->Unit == 1) {
                    WRITE_REGISTER_UCHAR(p, *Buffer);
                } else if (A->Unit == 2) {
                    USHORT v;
                    RtlCopyMemory(&v, Buffer, 2);
                    WRITE_REGISTER_USHORT((volatile USHORT*)p, v);
                } else {
                    ULONG v;
                    RtlCopyMemory(&v, Buffer, 4);
                    WRITE_REGISTER_ULONG((volatile ULONG*)p, v);
                }
            } else {
                if (A->Unit == 1) {
                    *Buffer = READ_REGISTER_UCHAR(p);
                } else if (A->Unit == 2) {
                    USHORT v = READ_REGISTER_USHORT((volatile USHORT*)p);
                    RtlCopyMemory(Buffer, &v, 2);
                } else {
                    ULONG v = READ_REGISTER_ULONG((volatile ULONG*)p);
                    RtlCopyMemory(Buffer, &v, 4);
                }
            }
            Address += A->Unit;
            Buffer += A->Unit;
            Count -= A->Unit;
        } while (Count && (Address & ~m) != 0);
    }
done:
    if (Remap) RegWrite(Ext, A->RemapRegister, saved);
    return status;
}

ULONG ChipLocalSpaceRead(PDEVICE_EXTENSION Ext, ULONG Space, ULONG Address, BOOLEAN Remap,
                         PVOID Buffer, ULONG Count, ULONG AccessSize) {
    SPACE_ACCESS a;
    ULONG status = LocalSpacePrepare(Ext, Space, Address, Remap, Buffer, Count, AccessSize, &a);
    if (status != StatusSuccess) return status;
    return LocalSpaceMove(Ext, Address, Remap, (PUCHAR)Buffer, Count, &a, FALSE);
}

ULONG ChipLocalSpaceWrite(PDEVICE_EXTENSION Ext, ULONG Space, ULONG Address, BOOLEAN Remap,
                          const VOID* Buffer, ULONG Count, ULONG AccessSize) {
    SPACE_ACCESS a;
    ULONG status = LocalSpacePrepare(Ext, Space, Address, Remap, Buffer, Count, AccessSize, &a);
    if (status != StatusSuccess) return status;
    return LocalSpaceMove(Ext, Address, Remap, (PUCHAR)Buffer, Count, &a, TRUE);
}

// Only ports inside one of the device's own I/O ranges are served.
static BOOLEAN PortInDevice(PDEVICE_EXTENSION Ext, ULONG Port, ULONG Width) {
    for (ULONG k = 0; k < BAR_COUNT; k++) {
        const BAR_INFO* b = &Ext->Bar[k];
        if (!b->IsIoSpace || b->Size == 0 || b->PhysHigh != 0) continue;
        if (Port >= b->PhysLow && (ULONGLONG)Port + Width <= (ULONGLONG)b->PhysLow + b->Size)
            return TRUE;
    }
    return FALSE;
}

ULONG ChipIoPortRead(PDEVICE_EXTENSION Ext, ULONG Port, ULONG Size, PULONG Value) {
    if (!Value) return StatusNullParam;
    if (Size > 2) return StatusInvalidAccessType;
    ULONG width = 1u << Size;
    if (!PortInDevice(Ext, Port, width)) return StatusInvalidAddress;
    if (Size == 0)
        *Value = READ_PORT_UCHAR((PUCHAR)(ULONG_PTR)Port);
    else if (Size == 1)
        *Value = READ_PORT_USHORT((PUSHORT)(ULONG_PTR)Port);
    else
        *Value = READ_PORT_ULONG((PULONG)(ULONG_PTR)Port);
    return StatusSuccess;
}

ULONG ChipIoPortWrite(PDEVICE_EXTENSION Ext, ULONG Port, ULONG Size, const ULONG* Value) {
    if (!Value) return StatusNullParam;
    if (Size > 2) return StatusInvalidAccessType;
    ULONG width = 1u << Size;
    if (!PortInDevice(Ext, Port, width)) return StatusInvalidAddress;
    if (Size == 0)
        WRITE_PORT_UCHAR((PUCHAR)(ULONG_PTR)Port, (UCHAR)*Value);
    else if (Size == 1)
        WRITE_PORT_USHORT((PUSHORT)(ULONG_PTR)Port, (USHORT)*Value);
    else
        WRITE_PORT_ULONG((PULONG)(ULONG_PTR)Port, *Value);
    return StatusSuccess;
}

static NTSTATUS NTAPI OnConfigComplete(PDEVICE_OBJECT DeviceObject, PIRP Irp, PVOID Context) {
    UNREFERENCED_PARAMETER(DeviceObject);
    UNREFERENCED_PARAMETER(Irp);
    KeSetEvent((PKEVENT)Context, IO_NO_INCREMENT, FALSE);
    return STATUS_MORE_PROCESSING_REQUIRED;
}

static NTSTATUS BusConfigRequest(PDEVICE_OBJECT DeviceObject, UCHAR Minor, PVOID Buffer,
                                 ULONG Offset, ULONG Length) {
    PDEVICE_EXTENSION ext = (PDEVICE_EXTENSION)DeviceObject->DeviceExtension;
    PDEVICE_OBJECT lower = ext->LowerDeviceObject;
    if (!lower) return STATUS_NO_SUCH_DEVICE;
    PIRP irp = IoAllocateIrp(lower->StackSize, FALSE);
    if (!irp) return STATUS_INSUFFICIENT_RESOURCES;
    irp->IoStatus.Status = STATUS_NOT_SUPPORTED;
    irp->IoStatus.Information = 0;
    PIO_STACK_LOCATION stack = IoGetNextIrpStackLocation(irp);
    stack->MajorFunction = IRP_MJ_PNP;
    stack->MinorFunction = Minor;
    stack->Parameters.ReadWriteConfig.WhichSpace = PCI_WHICHSPACE_CONFIG;
    stack->Parameters.ReadWriteConfig.Buffer = Buffer;
    stack->Parameters.ReadWriteConfig.Offset = Offset;
    stack->Parameters.ReadWriteConfig.Length = Length;
    KEVENT event;
    KeInitializeEvent(&event, NotificationEvent, FALSE);
    IoSetCompletionRoutine(irp, OnConfigComplete, &event, TRUE, TRUE, TRUE);
    if (IoCallDriver(lower, irp) == STATUS_PENDING)
        KeWaitForSingleObject(&event, Executive, KernelMode, FALSE, NULL);
    NTSTATUS status = irp->IoStatus.Status;
    // A short transfer leaves part of the buffer undone.
    if (NT_SUCCESS(status) && irp->IoStatus.Information != Length) status = STATUS_UNSUCCESSFUL;
    IoFreeIrp(irp);
    return status;
}

NTSTATUS BusConfigRead(PDEVICE_OBJECT DeviceObject, PVOID Buffer, ULONG Offset, ULONG Length) {
    return BusConfigRequest(DeviceObject, IRP_MN_READ_CONFIG, Buffer, Offset, Length);
}

NTSTATUS BusConfigWrite(PDEVICE_OBJECT DeviceObject, PVOID Buffer, ULONG Offset, ULONG Length) {
    return BusConfigRequest(DeviceObject, IRP_MN_WRITE_CONFIG, Buffer, Offset, Length);
}

ULONG ChipPowerLevelSet(PDEVICE_EXTENSION Ext, ULONG Level) {
    UNREFERENCED_PARAMETER(Ext);
    return Level == 1 ? StatusSuccess : StatusInvalidPowerState;
}

ULONG ChipPowerLevelGet(PDEVICE_EXTENSION Ext, PULONG Status) {
    UNREFERENCED_PARAMETER(Ext);
    *Status = StatusSuccess;
    return 1;
}

static ULONG ConfigDword(PDEVICE_EXTENSION Ext, ULONG Offset) {
    ULONG v = 0xFFFFFFFF;
    if (!NT_SUCCESS(BusConfigRead(Ext->DeviceObject, &v, Offset, 4))) v = 0xFFFFFFFF;
    return v;
}

VOID ChipTypeGet(PDEVICE_EXTENSION Ext, PULONG ChipType, PUCHAR Revision) {
    *ChipType = 0;
    *Revision = 0;
    if (!RegistersReachable(Ext, REG_BLOCK_END)) return;
    ULONG first = RegRead(Ext, 0x04);
    RegWrite(Ext, 0x04, first | 0xF0000000);
    ULONG v = RegRead(Ext, 0x04);
    RegWrite(Ext, 0x04, first);
    if ((v & 0xF0000000) != 0xF0000000) {
        if ((ConfigDword(Ext, 0x4C) & 0xF) == 3)
            *ChipType = 0x7460;
        else if ((ConfigDword(Ext, 0x08) & 0xF) == 2)
            *ChipType = 0x7472;
        else
            *ChipType = 0x7470;
        *Revision = 1;
        return;
    }
    // The identification registers of the other chips lie beyond the 7470's register block.
    if (!RegistersReachable(Ext, REG_REV_730 + 4)) return;
    ULONG id = RegRead(Ext, REG_ID_7420);
    if (id == 0x74201E6B) {
        *ChipType = 0x7420;
        *Revision = (UCHAR)RegRead(Ext, REG_REV_7420);
    } else if (id == 0x74401E6B) {
        *ChipType = 0x7440;
        *Revision = (ConfigDword(Ext, 0x08) & 0xF) == 0xB ? 2 : 1;
    } else if (RegRead(Ext, REG_ID_730) == 0x07301E6B) {
        *ChipType = 0x0730;
        *Revision = (UCHAR)RegRead(Ext, REG_REV_730);
    }
}

VOID ChipBoardReset(PDEVICE_EXTENSION Ext) {
    if (!RegistersReachable(Ext, REG_BLOCK_END)) return;
    ULONG c = RegRead(Ext, REG_CONTROL) & ~(CONTROL_RELOAD | CONTROL_SOFT_RESET);
    BOOLEAN eeprom = (c & CONTROL_EEPROM_PRESENT) != 0;
    ULONG intcsr = 0, line = 0;
    BOOLEAN haveLine = FALSE;
    if (eeprom) {
        intcsr = RegRead(Ext, REG_INTCSR);
        haveLine = NT_SUCCESS(BusConfigRead(Ext->DeviceObject, &line, 0x3C, 4));
    }
    RegWrite(Ext, REG_CONTROL, c | CONTROL_SOFT_RESET);
    DelayMs(100);
    RegWrite(Ext, REG_CONTROL, c);
    if (eeprom) {
        RegWrite(Ext, REG_CONTROL, c | CONTROL_RELOAD);
        DelayMs(10);
        RegWrite(Ext, REG_CONTROL, c);
        RegisterWriteSynchronized(Ext, REG_INTCSR,
                                  intcsr & ~(INTCSR_LOCAL2_CLEAR | INTCSR_LOCAL1_CLEAR));
        if (haveLine) BusConfigWrite(Ext->DeviceObject, &line, 0x3C, 4);
    }
    ULONG command = ConfigDword(Ext, 0x04);
    if (command != 0xFFFFFFFF && (command & 0xF8000000)) {
        ULONG clear = 0xF8000000;
        BusConfigWrite(Ext->DeviceObject, &clear, 0x04, 4);
        BusConfigWrite(Ext->DeviceObject, &command, 0x04, 4);
    }
}

VOID DelayMs(ULONG Milliseconds) {
    LARGE_INTEGER interval;
    interval.QuadPart = -(LONGLONG)Milliseconds * 10000;
    // Not alertable: an alert must not shorten a reset pulse.
    KeDelayExecutionThread(KernelMode, FALSE, &interval);
}
