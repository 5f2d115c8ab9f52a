// The device-access interface: every register, configuration-space, EEPROM, memory and CPU
// register access goes through the current implementation (PCI mode, serial mode or none).
// Success is exactly TRUE (1). The base answers FALSE to everything.
#pragma once

#include "WinTypes.h"
#include "VekApi.h"

class CDeviceAccess {
public:
    virtual ~CDeviceAccess() = default;
    virtual BOOL Connect() { return FALSE; }
    virtual BOOL ResetIop(VEK_HANDLE, BOOL /*holdInReset*/) { return FALSE; }
    virtual BOOL PciConfigRead(DWORD /*bus*/, DWORD /*slot*/, DWORD /*offset*/, DWORD*) {
        return FALSE;
    }
    virtual BOOL RegisterRead(VEK_HANDLE, DWORD /*offset*/, DWORD*) { return FALSE; }
    virtual BOOL MemoryRead(VEK_HANDLE, DWORD /*address*/, DWORD*, int /*width*/) { return FALSE; }
    virtual BOOL RegisterWrite(VEK_HANDLE, DWORD /*offset*/, DWORD /*value*/) { return FALSE; }
    virtual BOOL MemoryWrite(VEK_HANDLE, DWORD /*address*/, DWORD /*value*/, int /*width*/) {
        return FALSE;
    }
    virtual BOOL PciConfigWrite(DWORD /*bus*/, DWORD /*slot*/, DWORD /*offset*/, DWORD*) {
        return FALSE;
    }
    virtual BOOL RegisterReadAll(VEK_HANDLE, DWORD /*start*/, DWORD /*byteCount*/, DWORD*) {
        return FALSE;
    }
    // The configuration header from 00h. Callers pass a zero-filled buffer of 64 dwords; the
    // call fills 16 (7420: 00h-3Ch), 21 (7440 and 7460: 00h-50h) or 24 (IOP730: 00h-5Ch) in
    // PCI mode as over the serial link, and leaves the rest as it was.
    virtual BOOL PciConfigReadAll(DWORD /*bus*/, DWORD /*slot*/, DWORD*) { return FALSE; }
    virtual BOOL SerialEepromRead(VEK_HANDLE, int /*eepromType*/, void*, DWORD /*byteCount*/) {
        return FALSE;
    }
    virtual BOOL SerialEepromWrite(VEK_HANDLE, int /*eepromType*/, void*, DWORD /*byteCount*/) {
        return FALSE;
    }
    virtual BOOL CpuRegisterRead(BYTE /*index*/, DWORD*) { return FALSE; }
    virtual BOOL CpuRegisterWrite(BYTE /*index*/, DWORD /*value*/) { return FALSE; }
    virtual BOOL MemoryReadBlock(VEK_HANDLE, DWORD /*address*/, DWORD /*count*/, DWORD*,
                                 int /*width*/) {
        return FALSE;
    }
};
