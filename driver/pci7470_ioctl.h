// The I/O-control interface of the 7470 driver: codes, parameter block and status words.
// Shared by the driver and its callers; little-endian wire format.
#pragma once

#define PCI7470_DEVICE_TYPE    0x8300u
#define PCI7470_CODE(function) ((PCI7470_DEVICE_TYPE << 16) | ((function) << 2))

#define IOCTL_PCI_CONFIG_READ      PCI7470_CODE(0x800)
#define IOCTL_PCI_CONFIG_WRITE     PCI7470_CODE(0x801)
#define IOCTL_PCI_CONFIG_READ_ALL  PCI7470_CODE(0x802)
#define IOCTL_DEVICE_FIND          PCI7470_CODE(0x803)
#define IOCTL_DEVICE_FIND_FIRST    PCI7470_CODE(0x804)
#define IOCTL_BAR_MAP_USER         PCI7470_CODE(0x805)
#define IOCTL_BAR_UNMAP_USER       PCI7470_CODE(0x806)
#define IOCTL_BAR_SIZE_GET         PCI7470_CODE(0x807)
#define IOCTL_DEVICE_LOCATOR_GET   PCI7470_CODE(0x808)
#define IOCTL_COMMON_BUFFER_MAP    PCI7470_CODE(0x809)
#define IOCTL_COMMON_BUFFER_UNMAP  PCI7470_CODE(0x80A)
#define IOCTL_REGISTER_READ        PCI7470_CODE(0x820)
#define IOCTL_REGISTER_WRITE       PCI7470_CODE(0x821)
#define IOCTL_REGISTER_READ_BLOCK  PCI7470_CODE(0x822)
#define IOCTL_INTERRUPT_WAIT       PCI7470_CODE(0x830)
#define IOCTL_INTERRUPT_ENABLE     PCI7470_CODE(0x832)
#define IOCTL_INTERRUPT_DISABLE    PCI7470_CODE(0x833)
#define IOCTL_INTERRUPT_STATUS_GET PCI7470_CODE(0x834)
#define IOCTL_LOCAL_SPACE_READ     PCI7470_CODE(0x840)
#define IOCTL_LOCAL_SPACE_WRITE    PCI7470_CODE(0x841)
#define IOCTL_IO_PORT_READ         PCI7470_CODE(0x842)
#define IOCTL_IO_PORT_WRITE        PCI7470_CODE(0x843)
#define IOCTL_POWER_LEVEL_SET      PCI7470_CODE(0x880)
#define IOCTL_POWER_LEVEL_GET      PCI7470_CODE(0x881)
#define IOCTL_EEPROM_READ          PCI7470_CODE(0x882)
#define IOCTL_EEPROM_WRITE         PCI7470_CODE(0x883)
#define IOCTL_EEPROM_PRESENT       PCI7470_CODE(0x8CC)
#define IOCTL_DRIVER_VERSION_GET   PCI7470_CODE(0x8D0)
#define IOCTL_CHIP_TYPE_GET        PCI7470_CODE(0x8D1)
#define IOCTL_BOARD_RESET          PCI7470_CODE(0x8D2)

// Parameter block; the data area follows it.
#define IOCTL_PARAM_SIZE 92u

// Status words.
enum Pci7470Status {
    StatusSuccess = 512,
    StatusNullParam = 531,
    StatusUnsupported = 533,
    StatusInvalidSpace = 535,
    StatusInvalidSize = 536,
    StatusInvalidAddress = 537,
    StatusInvalidAccessType = 538,
    StatusInvalidRegister = 543,
    StatusConfigAccessFailed = 550,
    StatusNoResources = 553,
    StatusInvalidPowerState = 558,
    StatusPowerDown = 559,
    StatusUnsupported563 = 563,
    StatusUnsupported564 = 564,
    StatusUnsupported577 = 577,
};

// Device location reported and matched by the driver (32 bytes).
typedef struct _DEVICE_LOCATOR {
    unsigned int DeviceId;
    unsigned int VendorId;
    unsigned int BusNumber;
    unsigned int SlotNumber;
    char Name[16];
} DEVICE_LOCATOR;
