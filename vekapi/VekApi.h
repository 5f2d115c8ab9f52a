/* VekApi: user-mode library for VEK PCI devices (VekApi.dll).
 *
 * Plain C calls. Unless said otherwise each returns a 32-bit status; ApiSuccess (512) means
 * success. A device location is the first 32 bytes of a device record (DEVICE_LOCATOR).
 * Usable from Windows and native code alike: only <stdint.h> types, no windows.h.
 *
 * Windows: VekApi.dll with its import library. Define VEKAPI_BUILD when building the library,
 * VEKAPI_STATIC when linking its body as a static library. */
#ifndef VEKAPI_VEKAPI_H
#define VEKAPI_VEKAPI_H

#include <stddef.h>
#include <stdint.h>

#if defined(VEKAPI_STATIC)
#define VEKAPI
#elif defined(_WIN32)
#if defined(VEKAPI_BUILD)
#define VEKAPI __declspec(dllexport)
#else
#define VEKAPI __declspec(dllimport)
#endif
#else
#define VEKAPI __attribute__((visibility("default")))
#endif

#if defined(_WIN32) && !defined(_WIN64)
#define VEKAPI_CALL __cdecl
#else
#define VEKAPI_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef uint8_t U8;
typedef uint16_t U16;
typedef uint32_t U32;
typedef uint8_t VEK_BOOLEAN;

/* A device handle is a 32-bit number; 0 is never a valid handle. */
typedef uint32_t VEK_HANDLE;

/* Status codes. */
enum {
    ApiSuccess = 512,
    ApiFailed = 513,             /* general failure (injected failures default to it) */
    ApiNullParam = 531,          /* a pointer argument is NULL */
    ApiUnsupported = 533,        /* the call is not supported */
    ApiInvalidSpace = 535,       /* local space other than 0 */
    ApiInvalidSize = 536,        /* byte count 0, misaligned or too large */
    ApiInvalidAddress = 537,     /* local address outside the space or misaligned */
    ApiInvalidAccessType = 538,  /* access size not 0, 1 or 2 */
    ApiInvalidHandle = 540,      /* handle not open */
    ApiInvalidIndex = 541,       /* device index, mailbox number or EEPROM type out of range */
    ApiNoDevice = 542,           /* no device matches the location, or it has gone */
    ApiInvalidRegister = 543,    /* register offset misaligned or beyond the register block */
    ApiConfigAccessFailed = 550, /* no device at the given bus and slot */
    ApiNoResources = 553         /* out of memory or mappings */
};

/* VekPciDeviceFind request asking for the number of matching devices. Any request at or above
 * it counts; the count comes back in *request. */
#define VEK_FIND_COUNT_REQUEST 80001u

/* Wildcard for the numbers of a location. */
#define VEK_ANY 0xFFFFFFFFu

/* Device location: the first 32 bytes of a device record. */
typedef struct DEVICE_LOCATOR {
    U32 DeviceId;
    U32 VendorId;
    U32 BusNumber;
    U32 SlotNumber;
    char SerialNumber[16]; /* NUL-terminated: name of the driver instance serving the device */
} DEVICE_LOCATOR;

/* Not-mapped marker of VekPciBaseAddressesGet. */
#define VEK_NOT_MAPPED         0xFFFFFFFFu
#define VEK_BASE_ADDRESS_COUNT 7

typedef struct VEK_COMMON_BUFFER {
    U32 VirtualAddress;
    U32 PhysicalAddress;
    U32 Size;
} VEK_COMMON_BUFFER;

/* Block DMA (imported by the program, never reached). */
typedef struct VEK_DMA_CHANNEL_DESC {
    U32 Flags;
    U32 Priority;
} VEK_DMA_CHANNEL_DESC;

typedef struct VEK_DMA_TRANSFER {
    U32 PciAddressLow;
    U32 PciAddressHigh;
    U32 LocalAddress;
    U32 ByteCount;
    U32 Direction; /* 0 = PCI to local, 1 = local to PCI */
} VEK_DMA_TRANSFER;

/* Local-bus access sizes (VekBusIopRead/Write, VekIoPortRead/Write width). */
enum { VekAccess8Bit = 0, VekAccess16Bit = 1, VekAccess32Bit = 2 };

/* EEPROM types (the program's EepromType numbers). */
enum {
    VekEeprom93CS46 = 0,
    VekEeprom93CS56 = 1,
    VekEeprom93CS66 = 2,
    VekEepromX24012 = 3,
    VekEepromX24022 = 4,
    VekEepromX24042 = 5,
    VekEepromX24162 = 6,
    VekEepromUnsupported = 7
};

/* Device find and open. */
VEKAPI U32 VEKAPI_CALL VekPciDeviceFind(DEVICE_LOCATOR* location, U32* request);
VEKAPI U32 VEKAPI_CALL VekPciDeviceOpen(DEVICE_LOCATOR* location, VEK_HANDLE* handle);
VEKAPI U32 VEKAPI_CALL VekPciDeviceClose(VEK_HANDLE handle);

/* Local configuration and run-time registers (PCI-view offsets). */
VEKAPI U32 VEKAPI_CALL VekRegisterRead(VEK_HANDLE handle, U32 offset, U32* status);
VEKAPI U32 VEKAPI_CALL VekRegisterWrite(VEK_HANDLE handle, U32 offset, U32 value);
VEKAPI U32 VEKAPI_CALL VekRegisterReadAll(VEK_HANDLE handle, U32 offset, U32 byteCount,
                                          U32* buffer);

/* PCI configuration space by bus and slot. */
VEKAPI U32 VEKAPI_CALL VekPciConfigRegisterRead(U32 bus, U32 slot, U32 offset, U32* status);
VEKAPI U32 VEKAPI_CALL VekPciConfigRegisterWrite(U32 bus, U32 slot, U32 offset, U32* value);
/* Fills the chip's configuration header from 00h: 16 dwords (7420), 21 (7440, 7460) or 24
 * (IOP730); a buffer of 64 dwords always suffices. */
VEKAPI U32 VEKAPI_CALL VekPciConfigRegisterReadAll(U32 bus, U32 slot, U32* buffer);

/* Mailboxes 0-7 and the PCI-to-local doorbell. */
VEKAPI U32 VEKAPI_CALL VekRegisterMailboxRead(VEK_HANDLE handle, U32 mailbox, U32* status);
VEKAPI U32 VEKAPI_CALL VekRegisterMailboxWrite(VEK_HANDLE handle, U32 mailbox, U32 value);
VEKAPI U32 VEKAPI_CALL VekRegisterDoorbellSet(VEK_HANDLE handle, U32 value);

/* Local bus: space 0, access VekAccess8Bit/16Bit/32Bit; the address is the local bus address
 * (remap TRUE; the simulated bus treats FALSE the same). */
VEKAPI U32 VEKAPI_CALL VekBusIopRead(VEK_HANDLE handle, U32 space, U32 address, VEK_BOOLEAN remap,
                                     void* buffer, U32 byteCount, U32 accessType);
VEKAPI U32 VEKAPI_CALL VekBusIopWrite(VEK_HANDLE handle, U32 space, U32 address, VEK_BOOLEAN remap,
                                      const void* buffer, U32 byteCount, U32 accessType);

/* I/O ports; width 0, 1, 2 = byte, word, dword. Ports inside the device's I/O window
 * (base address 1) reach its registers. */
VEKAPI U32 VEKAPI_CALL VekIoPortRead(VEK_HANDLE handle, U32 port, U32 width, U32* value);
VEKAPI U32 VEKAPI_CALL VekIoPortWrite(VEK_HANDLE handle, U32 port, U32 width, U32* value);

/* User-space addresses of the base-address regions; VEK_NOT_MAPPED where none. */
VEKAPI U32 VEKAPI_CALL VekPciBaseAddressesGet(VEK_HANDLE handle,
                                              U32 addresses[VEK_BASE_ADDRESS_COUNT]);
VEKAPI U32 VEKAPI_CALL VekPciCommonBufferGet(VEK_HANDLE handle, VEK_COMMON_BUFFER* buffer);

/* Serial EEPROM. The buffer is in EEPROM word order: byte 2n holds word n, low byte first. */
VEKAPI VEK_BOOLEAN VEKAPI_CALL VekSerialEepromPresent(VEK_HANDLE handle, U32* status);
VEKAPI U32 VEKAPI_CALL VekSerialEepromRead(VEK_HANDLE handle, U32 eepromType, void* buffer,
                                           U32 byteCount);
VEKAPI U32 VEKAPI_CALL VekSerialEepromWrite(VEK_HANDLE handle, U32 eepromType, const void* buffer,
                                            U32 byteCount);

/* Library version, shown "%x.%x%x". */
VEKAPI U32 VEKAPI_CALL VekSdkVersion(U8* major, U8* minor, U8* revision);

/* Block DMA. */
VEKAPI U32 VEKAPI_CALL VekDmaBlockChannelOpen(VEK_HANDLE handle, U32 channel,
                                              const VEK_DMA_CHANNEL_DESC* desc);
VEKAPI U32 VEKAPI_CALL VekDmaBlockTransfer(VEK_HANDLE handle, U32 channel,
                                           const VEK_DMA_TRANSFER* transfer);
VEKAPI U32 VEKAPI_CALL VekDmaBlockChannelClose(VEK_HANDLE handle, U32 channel);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
static_assert(sizeof(DEVICE_LOCATOR) == 32, "DEVICE_LOCATOR is 32 bytes");
static_assert(offsetof(DEVICE_LOCATOR, VendorId) == 4, "VendorId at 4");
static_assert(offsetof(DEVICE_LOCATOR, BusNumber) == 8, "BusNumber at 8");
static_assert(offsetof(DEVICE_LOCATOR, SlotNumber) == 12, "SlotNumber at 12");
static_assert(offsetof(DEVICE_LOCATOR, SerialNumber) == 16, "SerialNumber at 16");
static_assert(sizeof(VEK_COMMON_BUFFER) == 12, "VEK_COMMON_BUFFER is 12 bytes");
#else
_Static_assert(sizeof(DEVICE_LOCATOR) == 32, "DEVICE_LOCATOR is 32 bytes");
#endif

#endif
