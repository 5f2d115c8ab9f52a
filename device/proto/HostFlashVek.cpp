// Host FLASH access over VekApi.
#include "HostFlashVek.h"

#include <chrono>

namespace iopproto {

BOOL CVekFlashLink::BaseAddresses(DWORD addresses[kFlashBarCount]) {
    static_assert(VEK_BASE_ADDRESS_COUNT == kFlashBarCount, "one entry per window");
    U32 bars[VEK_BASE_ADDRESS_COUNT] = {};
    if (VekPciBaseAddressesGet(m_hDevice, bars) != ApiSuccess) return FALSE;
    for (int i = 0; i < kFlashBarCount; ++i)
        addresses[i] = bars[i];
    return TRUE;
}

BOOL CVekFlashLink::RegisterRead(DWORD offset, DWORD* value) {
    U32 status = 0;
    *value = VekRegisterRead(m_hDevice, offset, &status);
    return status == ApiSuccess;
}

BOOL CVekFlashLink::RegisterWrite(DWORD offset, DWORD value) {
    return VekRegisterWrite(m_hDevice, offset, value) == ApiSuccess;
}

BOOL CVekFlashLink::BusRead8(DWORD address, BYTE* buffer, DWORD count) {
    return VekBusIopRead(m_hDevice, 0, address, 1, buffer, count, VekAccess8Bit) == ApiSuccess;
}

uint64_t CVekFlashLink::NowMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::unique_ptr<CFlashBus> CVekFlashLink::OpenWindow(DWORD address, DWORD size) {
    return std::make_unique<CFlashWindow>(
        reinterpret_cast<volatile uint8_t*>(static_cast<uintptr_t>(address)), size);
}

} // namespace iopproto
