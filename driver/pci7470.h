// Pci7470: the WDM function driver of the 7470 bridge.
#pragma once

#include "kernel.h"
#include "pci7470_ioctl.h"

#define PCI7470_POOL_TAG 0x206D6457u // 'Wdm '

#define BAR_COUNT        7
#define BAR_ROM          6
#define BAR_ADDRESS_NONE 0xFFFFFFFFu
#define BAR_VA_NONE      ((PVOID)(ULONG_PTR)0xFFFFFFFFu)

// Local registers of the chip (BAR0 offsets).
#define REG_RANGE_ROM    0x10
#define REG_REMAP_SPACE0 0x14
#define REG_REMAP_ROM    0x24
#define REG_INTCSR       0x4C
#define REG_CONTROL      0x50
#define REG_BLOCK_END    0x54
#define REG_ID_7420      0x70
#define REG_REV_7420     0x74
#define REG_ID_730       0xE8
#define REG_REV_730      0xEC

// Interrupt control/status register bits.
#define INTCSR_LOCAL1_ENABLE   (1u << 0)
#define INTCSR_LOCAL1_POLARITY (1u << 1)
#define INTCSR_LOCAL1_STATUS   (1u << 2)
#define INTCSR_LOCAL2_ENABLE   (1u << 3)
#define INTCSR_LOCAL2_POLARITY (1u << 4)
#define INTCSR_LOCAL2_STATUS   (1u << 5)
#define INTCSR_PCI_ENABLE      (1u << 6)
#define INTCSR_LOCAL1_SELECT   (1u << 8)
#define INTCSR_LOCAL2_SELECT   (1u << 9)
#define INTCSR_LOCAL1_CLEAR    (1u << 10)
#define INTCSR_LOCAL2_CLEAR    (1u << 11)

// Interrupt descriptor of the parameter block: word 0 and word 1 (offset 4).
#define DESC_PCI_INTERRUPT (1u << 24) // word 0
#define DESC_LOCAL1        (1u << 25) // word 0
#define DESC_LOCAL2        (1u << 13) // word 1

// Local interrupts in a wait mask and in LastInterrupts.
#define WAIT_LOCAL1 1u
#define WAIT_LOCAL2 2u

#define CONTROL_EEPROM_PRESENT (1u << 28)
#define CONTROL_RELOAD         (1u << 29)
#define CONTROL_SOFT_RESET     (1u << 30)

#define LOCAL_SPACE_ROM 10

typedef struct _BAR_INFO {
    PVOID KernelVa; // BAR_VA_NONE without a mapping
    ULONG Reserved1;
    ULONG PhysLow;
    ULONG PhysHigh;
    ULONG Size;
    UCHAR IsIoSpace;
    UCHAR IsMapped;
    PMDL Mdl;
    ULONG Reserved2;
} BAR_INFO;

// Plug and Play state; changed under IoctlMutex, so a request in progress finishes first.
typedef enum _DEVICE_STATE {
    DeviceAdded = 0,
    DeviceStarted,
    DeviceStopPending,
    DeviceStopped,
    DeviceSurpriseRemoved,
    DeviceRemoved,
} DEVICE_STATE;

// User views of the BARs made through one file object in one process.
typedef struct _BAR_MAPPING_ENTRY {
    PFILE_OBJECT FileObject;
    LIST_ENTRY ListEntry;
    ULONG UserVa[BAR_COUNT]; // BAR_ADDRESS_NONE for none
    PEPROCESS Process;       // referenced
} BAR_MAPPING_ENTRY, *PBAR_MAPPING_ENTRY;

typedef struct _INTERRUPT_WAIT_ENTRY {
    PFILE_OBJECT FileObject;
    LIST_ENTRY ListEntry;
    PIRP Irp;
    ULONG WaitMask;
} INTERRUPT_WAIT_ENTRY, *PINTERRUPT_WAIT_ENTRY;

typedef struct _DEVICE_EXTENSION {
    PDEVICE_OBJECT DeviceObject;
    PDEVICE_OBJECT LowerDeviceObject;
    PDEVICE_OBJECT PhysicalDeviceObject;
    volatile LONG OutstandingIo;
    KEVENT RemoveEvent;
    UCHAR Removing;
    ULONG PowerState;
    DEVICE_LOCATOR Locator;
    BAR_INFO Bar[BAR_COUNT];
    KSPIN_LOCK RegisterLock;
    FAST_MUTEX IoctlMutex;
    ULONG LastInterrupts;
    PKINTERRUPT InterruptObject;
    KDPC Dpc;
    LIST_ENTRY InterruptWaitList;
    KSPIN_LOCK InterruptWaitLock;
    LIST_ENTRY BarMappingList;
    KSPIN_LOCK BarMappingLock;
    LIST_ENTRY CommonBufferMappingList;
    KSPIN_LOCK CommonBufferMappingLock;
    WCHAR SymbolicLinkName[34];
    // Beyond the basic record: Plug and Play state, the number, the driver-wide list.
    DEVICE_STATE State;
    ULONG DeviceNumber;
    LIST_ENTRY DeviceListEntry;
    // The ISR and the DPC serve the chip only while set; changed synchronised with them.
    BOOLEAN InterruptActive;
    // Bus and slot came from the bus driver; devices without them match no bus and slot.
    BOOLEAN LocationKnown;
    // Mapping requests past the state gate; MapsDone is signalled when none is.
    LONG MapsInFlight;
    KEVENT MapsDone;
    // No wait is queued any more (the device is gone); under InterruptWaitLock.
    BOOLEAN WaitsClosed;
} DEVICE_EXTENSION, *PDEVICE_EXTENSION;

typedef struct _COMMON_BUFFER {
    ULONG PhysAddr;
    ULONG PhysAddrHigh;
    ULONG Size;
    PMDL Mdl;
    ULONG Reserved;
} COMMON_BUFFER;

// Driver-wide state.
extern BOOLEAN RunningOnNt;
extern COMMON_BUFFER CommonBuffer;
extern LIST_ENTRY DeviceList; // DEVICE_EXTENSION.DeviceListEntry, under DeviceListLock
extern FAST_MUTEX DeviceListLock;

// Message ids of the event log.
#define MSG_EVENT_LOGGING_ENABLED    0x40070100L
#define MSG_DRIVER_STARTED           0x40070101L
#define MSG_DRIVER_REMOVED           0x40070102L
#define MSG_STARTUP_FAILED           0xC0070103L
#define MSG_SYMBOLIC_LINK_FAILED     0x40070104L
#define MSG_BAR_MAP_FAILED           0xC0070105L
#define MSG_INTERRUPT_CONNECT_FAILED 0xC0070106L
#define MSG_DEVICE_OPEN_FAILED       0x40070107L
#define MSG_NO_DEVICE_UNLOADED       0x40070108L

extern "C" NTSTATUS NTAPI DriverEntry(PDRIVER_OBJECT DriverObject, PUNICODE_STRING RegistryPath);

// Entry, devices and names.
NTSTATUS NTAPI AddDevice(PDRIVER_OBJECT DriverObject, PDEVICE_OBJECT PhysicalDeviceObject);
VOID NTAPI DriverUnload(PDRIVER_OBJECT DriverObject);
NTSTATUS NTAPI DispatchCreateClose(PDEVICE_OBJECT DeviceObject, PIRP Irp);
NTSTATUS NTAPI DispatchReadWrite(PDEVICE_OBJECT DeviceObject, PIRP Irp);
NTSTATUS NTAPI DispatchCleanup(PDEVICE_OBJECT DeviceObject, PIRP Irp);
NTSTATUS NTAPI PassIrpDown(PDEVICE_OBJECT DeviceObject, PIRP Irp);
VOID DeleteDevice(PDEVICE_OBJECT DeviceObject);
BOOLEAN IoCountAcquire(PDEVICE_EXTENSION Ext);
VOID IoCountRelease(PDEVICE_EXTENSION Ext);
VOID LogEvent(NTSTATUS MessageId, PVOID IoObject);
NTSTATUS CompleteIrp(PIRP Irp, NTSTATUS Status);
NTSTATUS CompleteIrpInfo(PIRP Irp, NTSTATUS Status, ULONG_PTR Information);

// Plug and Play and power.
NTSTATUS NTAPI DispatchPnp(PDEVICE_OBJECT DeviceObject, PIRP Irp);
NTSTATUS NTAPI DispatchPower(PDEVICE_OBJECT DeviceObject, PIRP Irp);
VOID ReleaseHardware(PDEVICE_OBJECT DeviceObject);

// User mappings: undoes the records of one file object (NULL: all), each in its process.
VOID BarsUndoUserRecords(PDEVICE_EXTENSION Ext, PFILE_OBJECT FileObject);

// I/O control.
NTSTATUS NTAPI DispatchIoControl(PDEVICE_OBJECT DeviceObject, PIRP Irp);

// Interrupts.
BOOLEAN NTAPI OnInterrupt(PKINTERRUPT Interrupt, PVOID Context);
VOID NTAPI DpcForIsr(PKDPC Dpc, PVOID Context, PVOID Argument1, PVOID Argument2);
BOOLEAN RegisterSynchronize(PDEVICE_EXTENSION Ext, PKSYNCHRONIZE_ROUTINE Routine, PVOID Context);
VOID RegisterModify(PDEVICE_EXTENSION Ext, ULONG Offset, ULONG Set, ULONG Clear);
VOID RegisterWriteSynchronized(PDEVICE_EXTENSION Ext, ULONG Offset, ULONG Value);
NTSTATUS InterruptConnect(PDEVICE_EXTENSION Ext, ULONG Vector, KIRQL Irql, KINTERRUPT_MODE Mode,
                          KAFFINITY Affinity);
VOID InterruptDisconnect(PDEVICE_EXTENSION Ext);
// STATUS_PENDING when queued (or completed after being marked pending); otherwise the request
// is the caller's to complete with the returned status.
NTSTATUS InterruptWaitAttach(PDEVICE_EXTENSION Ext, PUCHAR Buffer, PIRP Irp,
                             PFILE_OBJECT FileObject);
// Completes the waits of one file object (NULL: all) with Status; Close refuses new waits.
VOID InterruptWaitsEnd(PDEVICE_EXTENSION Ext, PFILE_OBJECT FileObject, NTSTATUS Status,
                       BOOLEAN Close);
ULONG ChipInterruptEnable(PDEVICE_EXTENSION Ext, const UCHAR* Buffer);
ULONG ChipInterruptDisable(PDEVICE_EXTENSION Ext, const UCHAR* Buffer);
ULONG ChipInterruptStatusGet(PDEVICE_EXTENSION Ext, PUCHAR Buffer);

// Chip and configuration-space access.
BOOLEAN BarMapped(const BAR_INFO* Bar);
ULONG ChipRegisterRead(PDEVICE_EXTENSION Ext, USHORT Offset, PULONG Status);
ULONG ChipRegisterWrite(PDEVICE_EXTENSION Ext, USHORT Offset, ULONG Value);
ULONG ChipRegisterReadBlock(PDEVICE_EXTENSION Ext, USHORT Offset, ULONG Count, PVOID Buffer);
ULONG ChipLocalSpaceRead(PDEVICE_EXTENSION Ext, ULONG Space, ULONG Address, BOOLEAN Remap,
                         PVOID Buffer, ULONG Count, ULONG AccessSize);
ULONG ChipLocalSpaceWrite(PDEVICE_EXTENSION Ext, ULONG Space, ULONG Address, BOOLEAN Remap,
                          const VOID* Buffer, ULONG Count, ULONG AccessSize);
ULONG ChipIoPortRead(PDEVICE_EXTENSION Ext, ULONG Port, ULONG Size, PULONG Value);
ULONG ChipIoPortWrite(PDEVICE_EXTENSION Ext, ULONG Port, ULONG Size, const ULONG* Value);
NTSTATUS BusConfigRead(PDEVICE_OBJECT DeviceObject, PVOID Buffer, ULONG Offset, ULONG Length);
NTSTATUS BusConfigWrite(PDEVICE_OBJECT DeviceObject, PVOID Buffer, ULONG Offset, ULONG Length);
ULONG ChipPowerLevelSet(PDEVICE_EXTENSION Ext, ULONG Level);
ULONG ChipPowerLevelGet(PDEVICE_EXTENSION Ext, PULONG Status);
VOID ChipTypeGet(PDEVICE_EXTENSION Ext, PULONG ChipType, PUCHAR Revision);
VOID ChipBoardReset(PDEVICE_EXTENSION Ext);
VOID DelayMs(ULONG Milliseconds);
