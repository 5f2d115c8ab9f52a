// The mailbox protocol's board link over PCI (library keltra_iopvek).
#pragma once

#include "IopProtocol.h"

namespace iopproto {

// Over PCI: the VekApi mailbox, doorbell and local bus calls, the reset through device access.
class CVekIopLink : public CIopLink {
public:
    using SleepFunction = void (*)(DWORD);
    CVekIopLink(VEK_HANDLE handle, int chipType, CDeviceAccess& access, SleepFunction sleep)
        : m_hDevice(handle), m_nChipType(chipType), m_access(access), m_sleep(sleep) {}
    BOOL MailboxWrite(int mailbox, DWORD value) override;
    BOOL MailboxRead(int mailbox, DWORD* value) override;
    BOOL DoorbellSet(DWORD code) override;
    DWORD DoorbellPending() override;
    BOOL BusWrite(DWORD address, const BYTE* data, DWORD count) override;
    BOOL BusRead(DWORD address, BYTE* data, DWORD count) override;
    BOOL ResetIop() override { return m_access.ResetIop(m_hDevice, FALSE) == TRUE; }
    void Sleep(DWORD ms) override { m_sleep(ms); }

private:
    VEK_HANDLE m_hDevice;
    int m_nChipType;
    CDeviceAccess& m_access;
    SleepFunction m_sleep;
};

} // namespace iopproto
