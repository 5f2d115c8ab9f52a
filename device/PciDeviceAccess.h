// PCI-mode device access: VekApi calls for the current device. No state of its own.
#pragma once

#include "DeviceAccess.h"

class CPciDeviceAccess : public CDeviceAccess {
public:
    BOOL ResetIop(VEK_HANDLE handle, BOOL holdInReset) override;
    BOOL PciConfigRead(DWORD bus, DWORD slot, DWORD offset, DWORD* value) override;
    BOOL RegisterRead(VEK_HANDLE handle, DWORD offset, DWORD* value) override;
    BOOL RegisterWrite(VEK_HANDLE handle, DWORD offset, DWORD value) override;
    BOOL PciConfigWrite(DWORD bus, DWORD slot, DWORD offset, DWORD* value) override;
    BOOL RegisterReadAll(VEK_HANDLE handle, DWORD start, DWORD byteCount, DWORD* buffer) override;
    BOOL PciConfigReadAll(DWORD bus, DWORD slot, DWORD* buffer) override;
    BOOL SerialEepromRead(VEK_HANDLE handle, int eepromType, void* buffer,
                          DWORD byteCount) override;
    BOOL SerialEepromWrite(VEK_HANDLE handle, int eepromType, void* buffer,
                           DWORD byteCount) override;

    // The waits of the reset sequences; tests replace it to run fast and to log the waits.
    using SleepFunction = void (*)(DWORD milliseconds);
    static SleepFunction SetSleepFunction(SleepFunction fn);

private:
    BOOL HoldIopInReset(VEK_HANDLE handle);
    BOOL Reset7420(VEK_HANDLE handle, BOOL hold, bool is7440);
    BOOL ResetIop730(VEK_HANDLE handle, BOOL hold);
    BOOL Reset7460(VEK_HANDLE handle);
};
