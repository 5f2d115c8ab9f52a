// Host FLASH access over VekApi (library keltra_iopvek): the registers and the local bus
// through the library, the IOP reset through device access, the window by its mapped address.
#pragma once

#include "DeviceAccess.h"
#include "HostFlash.h"

namespace iopproto {

class CVekFlashLink : public CFlashDeviceLink {
public:
    using SleepFunction = void (*)(DWORD);
    // keltra::console::SetWindowBusy fits, so the console refuses the window meanwhile.
    using BusyFunction = void (*)(uint32_t address, uint32_t size, bool busy);
    CVekFlashLink(VEK_HANDLE handle, CDeviceAccess& access, SleepFunction sleep,
                  BusyFunction busy = nullptr)
        : m_hDevice(handle), m_access(access), m_sleep(sleep), m_busy(busy) {}
    BOOL BaseAddresses(DWORD addresses[kFlashBarCount]) override;
    BOOL RegisterRead(DWORD offset, DWORD* value) override;
    BOOL RegisterWrite(DWORD offset, DWORD value) override;
    BOOL BusRead8(DWORD address, BYTE* buffer, DWORD count) override;
    BOOL ResetIop(BOOL holdInReset) override {
        return m_access.ResetIop(m_hDevice, holdInReset) == TRUE;
    }
    void Sleep(DWORD ms) override { m_sleep(ms); }
    uint64_t NowMs() override;
    std::unique_ptr<CFlashBus> OpenWindow(DWORD address, DWORD size) override;
    void WindowBusy(DWORD address, DWORD size, bool busy) override {
        if (m_busy) m_busy(address, size, busy);
    }

private:
    VEK_HANDLE m_hDevice;
    CDeviceAccess& m_access;
    SleepFunction m_sleep;
    BusyFunction m_busy;
};

} // namespace iopproto
