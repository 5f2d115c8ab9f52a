// What an I/O-control handler gets: the device, the request and its system buffer, and the
// helpers for the little-endian words of the parameter block.
#pragma once

#include "pci7470.h"

#define NO_WORD 0xFFFF

inline ULONG GetU32(const UCHAR* B, ULONG Offset) {
    ULONG v;
    RtlCopyMemory(&v, B + Offset, 4);
    return v;
}

inline USHORT GetU16(const UCHAR* B, ULONG Offset) {
    return (USHORT)GetU32(B, Offset);
}

inline VOID PutU32(UCHAR* B, ULONG Offset, ULONG Value) {
    RtlCopyMemory(B + Offset, &Value, 4);
}

typedef struct _IOCTL_REQUEST {
    PDEVICE_EXTENSION Ext;
    PIRP Irp;
    UCHAR* Buffer;
    ULONG InLength;
    ULONG OutLength;
    ULONG_PTR Information;
    // Mapping codes: the BAR records as they stood when the request passed the state gate.
    BOOLEAN Mappable;
    BAR_INFO Bars[BAR_COUNT];
} IOCTL_REQUEST;

typedef NTSTATUS (*IOCTL_HANDLER)(IOCTL_REQUEST* R);
// Bytes a code needs beyond the parameter block, from its fields: in input and output.
typedef VOID (*DATA_NEED)(const UCHAR* Buffer, ULONGLONG* In, ULONGLONG* Out);

#define CONFIG_ALL_BYTES 64u

// Configuration by bus and slot, device find, the common buffer.
NTSTATUS OnPciConfigRead(IOCTL_REQUEST* R);
NTSTATUS OnPciConfigWrite(IOCTL_REQUEST* R);
NTSTATUS OnPciConfigReadAll(IOCTL_REQUEST* R);
NTSTATUS OnDeviceFind(IOCTL_REQUEST* R);
NTSTATUS OnDeviceFindFirst(IOCTL_REQUEST* R);
NTSTATUS OnCommonBufferMap(IOCTL_REQUEST* R);
NTSTATUS OnCommonBufferUnmap(IOCTL_REQUEST* R);

// User mappings of the BARs (run outside IoctlMutex, with the state gate held).
NTSTATUS OnBarMapUser(IOCTL_REQUEST* R);
NTSTATUS OnBarUnmapUser(IOCTL_REQUEST* R);

// Serial EEPROM.
VOID NeedEepromOut(const UCHAR* Buffer, ULONGLONG* In, ULONGLONG* Out);
VOID NeedEepromIn(const UCHAR* Buffer, ULONGLONG* In, ULONGLONG* Out);
NTSTATUS OnEepromRead(IOCTL_REQUEST* R);
NTSTATUS OnEepromWrite(IOCTL_REQUEST* R);
NTSTATUS OnEepromPresent(IOCTL_REQUEST* R);
