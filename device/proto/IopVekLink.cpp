// The mailbox protocol over PCI: the VekApi calls.
#include "IopVekLink.h"

#include "AppTypes.h"

namespace iopproto {

BOOL CVekIopLink::MailboxWrite(int mailbox, DWORD value) {
    return VekRegisterMailboxWrite(m_hDevice, static_cast<U32>(mailbox), value) == ApiSuccess;
}

BOOL CVekIopLink::MailboxRead(int mailbox, DWORD* value) {
    U32 status = 0;
    *value = VekRegisterMailboxRead(m_hDevice, static_cast<U32>(mailbox), &status);
    return status == ApiSuccess;
}

BOOL CVekIopLink::DoorbellSet(DWORD code) {
    return VekRegisterDoorbellSet(m_hDevice, code) == ApiSuccess;
}

DWORD CVekIopLink::DoorbellPending() {
    const U32 offset = m_nChipType == CHIP_IOP730 ? 0x1A0u : 0x60u;
    U32 status = 0;
    const U32 v = VekRegisterRead(m_hDevice, offset, &status);
    return status == ApiSuccess ? v : 0;
}

BOOL CVekIopLink::BusWrite(DWORD address, const BYTE* data, DWORD count) {
    return VekBusIopWrite(m_hDevice, 0, address, 1, data, count, VekAccess32Bit) == ApiSuccess;
}

BOOL CVekIopLink::BusRead(DWORD address, BYTE* data, DWORD count) {
    return VekBusIopRead(m_hDevice, 0, address, 1, data, count, VekAccess32Bit) == ApiSuccess;
}

} // namespace iopproto
