// Native kernel layer: Plug and Play and power codes, start resources, power routines.
#pragma once

#include "klayer_types.h"

// Supplies the codes, states and resource lists a driver meets while its device is started,
// stopped, removed or changes power. A start request carries resource lists, which the driver
// walks by count, choosing the union member of each descriptor by its type. Power requests instead
// carry a state together with a type that says how to read it. They also have their own routines
// for being requested, passed down and followed by the next one.
#define IRP_MN_START_DEVICE         0x00
#define IRP_MN_QUERY_REMOVE_DEVICE  0x01
#define IRP_MN_REMOVE_DEVICE        0x02
#define IRP_MN_CANCEL_REMOVE_DEVICE 0x03
#define IRP_MN_STOP_DEVICE          0x04
#define IRP_MN_QUERY_STOP_DEVICE    0x05
#define IRP_MN_CANCEL_STOP_DEVICE   0x06
#define IRP_MN_READ_CONFIG          0x0f
#define IRP_MN_WRITE_CONFIG         0x10
#define IRP_MN_SURPRISE_REMOVAL     0x17
// Power minor codes reuse the Plug and Play values: 0x02 is both IRP_MN_REMOVE_DEVICE and
// IRP_MN_SET_POWER. Test the major code first.
#define IRP_MN_WAIT_WAKE            0x00
#define IRP_MN_POWER_SEQUENCE       0x01
#define IRP_MN_SET_POWER            0x02
#define IRP_MN_QUERY_POWER          0x03

#define PCI_WHICHSPACE_CONFIG 0x0
#define PCI_WHICHSPACE_ROM    0x52696350

typedef enum _SYSTEM_POWER_STATE {
    PowerSystemUnspecified = 0,
    PowerSystemWorking = 1,
    PowerSystemSleeping1 = 2,
    PowerSystemSleeping2 = 3,
    PowerSystemSleeping3 = 4,
    PowerSystemHibernate = 5,
    PowerSystemShutdown = 6
} SYSTEM_POWER_STATE;
// Values are one above the D number, so D3 is 4, and a zeroed state is unspecified rather than D0.
typedef enum _DEVICE_POWER_STATE {
    PowerDeviceUnspecified = 0,
    PowerDeviceD0 = 1,
    PowerDeviceD1 = 2,
    PowerDeviceD2 = 3,
    PowerDeviceD3 = 4
} DEVICE_POWER_STATE;
// Carries no tag; the accompanying POWER_STATE_TYPE says which member holds. The raw value 1 is
// working for a system but D0 for a device.
typedef union _POWER_STATE {
    SYSTEM_POWER_STATE SystemState;
    DEVICE_POWER_STATE DeviceState;
} POWER_STATE;
typedef enum _POWER_STATE_TYPE { SystemPowerState = 0, DevicePowerState = 1 } POWER_STATE_TYPE;

// Resources handed to a start request.
#define CmResourceTypeNull            0
#define CmResourceTypePort            1
#define CmResourceTypeInterrupt       2
#define CmResourceTypeMemory          3
#define CM_RESOURCE_INTERRUPT_LATCHED 1
#define CM_RESOURCE_PORT_IO           1

#pragma pack(push, 4)
// With packing of 4 the union starts at offset 4, right after the 1 + 1 + 2 byte header; natural
// alignment of the 64-bit address would move it to 8.
typedef struct _CM_PARTIAL_RESOURCE_DESCRIPTOR {
    UCHAR Type;
    UCHAR ShareDisposition;
    // Meaning depends on Type: 1 is latched for an interrupt but I/O space for a port.
    USHORT Flags;
    union {
        struct {
            PHYSICAL_ADDRESS Start;
            ULONG Length;
        } Generic;
        struct {
            PHYSICAL_ADDRESS Start;
            ULONG Length;
        } Port;
        struct {
            PHYSICAL_ADDRESS Start;
            ULONG Length;
        } Memory;
        struct {
            ULONG Level;
            ULONG Vector;
            KAFFINITY Affinity;
        } Interrupt;
    } u;
} CM_PARTIAL_RESOURCE_DESCRIPTOR, *PCM_PARTIAL_RESOURCE_DESCRIPTOR;
typedef struct _CM_PARTIAL_RESOURCE_LIST {
    USHORT Version;
    USHORT Revision;
    ULONG Count;
    // Count gives the real length; the declared 1 is only a placeholder.
    CM_PARTIAL_RESOURCE_DESCRIPTOR PartialDescriptors[1];
} CM_PARTIAL_RESOURCE_LIST, *PCM_PARTIAL_RESOURCE_LIST;
typedef struct _CM_FULL_RESOURCE_DESCRIPTOR {
    LONG InterfaceType;
    ULONG BusNumber;
    CM_PARTIAL_RESOURCE_LIST PartialResourceList;
} CM_FULL_RESOURCE_DESCRIPTOR, *PCM_FULL_RESOURCE_DESCRIPTOR;
typedef struct _CM_RESOURCE_LIST {
    ULONG Count;
    // Descriptors vary in size, so List[1] is not the second one unless the first holds exactly
    // one partial descriptor.
    CM_FULL_RESOURCE_DESCRIPTOR List[1];
} CM_RESOURCE_LIST, *PCM_RESOURCE_LIST;
#pragma pack(pop)

#define STATUS_CONTINUE_COMPLETION STATUS_SUCCESS

typedef enum _DEVICE_REGISTRY_PROPERTY {
    DevicePropertyBusNumber = 0xE,
    DevicePropertyLocationInformation = 0xA,
    DevicePropertyAddress = 0x10,
} DEVICE_REGISTRY_PROPERTY;

struct _DEVICE_OBJECT;
struct _IRP;
struct _IO_STATUS_BLOCK;
typedef VOID NTAPI REQUEST_POWER_COMPLETE(struct _DEVICE_OBJECT* DeviceObject, UCHAR MinorFunction,
                                          POWER_STATE PowerState, PVOID Context,
                                          struct _IO_STATUS_BLOCK* IoStatus);
typedef REQUEST_POWER_COMPLETE* PREQUEST_POWER_COMPLETE;
NTSTATUS PoRequestPowerIrp(struct _DEVICE_OBJECT* DeviceObject, UCHAR MinorFunction,
                           POWER_STATE PowerState, PREQUEST_POWER_COMPLETE CompletionFunction,
                           PVOID Context, struct _IRP** Irp);
// When the buffer is too small, ResultLength receives the size needed.
NTSTATUS IoGetDeviceProperty(struct _DEVICE_OBJECT* DeviceObject,
                             DEVICE_REGISTRY_PROPERTY DeviceProperty, ULONG BufferLength,
                             PVOID PropertyBuffer, PULONG ResultLength);
POWER_STATE PoSetPowerState(struct _DEVICE_OBJECT* DeviceObject, POWER_STATE_TYPE Type,
                            POWER_STATE State);
// Call it while the current stack location is still the driver's own, before skipping or
// completing the request.
VOID PoStartNextPowerIrp(struct _IRP* Irp);
NTSTATUS PoCallDriver(struct _DEVICE_OBJECT* DeviceObject, struct _IRP* Irp);
