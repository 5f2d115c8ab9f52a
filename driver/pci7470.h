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

typedef enum _DEVICE_STATE {
    DeviceAdded = 0,
    DeviceStarted,
    DeviceStopped,
} DEVICE_STATE;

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

// I/O control.
NTSTATUS NTAPI DispatchIoControl(PDEVICE_OBJECT DeviceObject, PIRP Irp);

// Interrupts.
VOID NTAPI DpcForIsr(PKDPC Dpc, PVOID Context, PVOID Argument1, PVOID Argument2);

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
