// Memory and ports: the local bus, I/O ports, base addresses and the common buffer.
#include "SimState.h"

#include "LowMemory.h"

using namespace keltra::vekapi;

namespace {

// Moves data between the caller and a board's local bus or I/O-mapped registers, and reports where
// the board's regions and a common buffer sit in the process. Each call resolves its handle to a
// board first and stops with that status if it fails. The read and write entry points are thin
// wrappers over one shared routine per kind of access. Addresses are handed out as 32-bit numbers,
// so memory reaching beyond 4 GB cannot be reported.
constexpr uint32_t kCommonBufferSize = 0x10000;
// Reported as it stands; it is not derived from where the buffer is really mapped.
constexpr uint32_t kCommonBufferPhysical = 0x01000000;

// I/O-window access: the port's offset in the register window, or false.
bool IoOffset(const Chip& chip, U32 port, U32& offset) {
    if (chip.Layout().bars[1].use != keltra::sim::BarUse::RegistersIo) return false;
    uint32_t bar = chip.ReadConfig(0x14);
    // Bit 0 of a PCI base address register marks I/O space, and the low two bits are not part of
    // the address: E001h gives base E000h, so port E006h is offset 6.
    if (!(bar & 1)) return false;
    uint32_t base = bar & ~3u;
    // Testing port < base first keeps the unsigned subtraction from wrapping.
    if (port < base || port - base >= chip.RegisterBytes()) return false;
    offset = port - base;
    return true;
}

// Codes above 2 also give 4, so callers must reject them separately; the result is never 0 and can
// be used as a divisor.
uint32_t AccessBytes(U32 access) {
    return access == 0 ? 1 : access == 1 ? 2 : 4;
}

// The non-null buffer selects the direction. Checks run in a fixed order and the first failure
// decides the status; a range the local bus refuses is reported as ApiInvalidAddress.
U32 BusIop(const char* name, VEK_HANDLE handle, U32 space, U32 address, void* readBuffer,
           const void* writeBuffer, U32 byteCount, U32 accessType) {
    ApiCall call(name);
    Board* b = call.injected ? nullptr : BoardOf(call.sim, handle, call.status);
    if (b) {
        uint32_t unit = AccessBytes(accessType);
        if (!readBuffer && !writeBuffer)
            call.status = ApiNullParam;
        else if (space != 0)
            call.status = ApiInvalidSpace;
        else if (accessType > 2)
            call.status = ApiInvalidAccessType;
        else if (byteCount == 0 || byteCount % unit)
            call.status = ApiInvalidSize;
        else if (address % unit)
            call.status = ApiInvalidAddress;
        else if (readBuffer ? !b->chip->Local().Read(address, readBuffer, byteCount)
                            : !b->chip->Local().Write(address, writeBuffer, byteCount))
            call.status = ApiInvalidAddress;
    }
    return call.Finish(" %X %X %u", address, byteCount, accessType);
}

U32 IoPort(bool write, VEK_HANDLE handle, U32 port, U32 width, U32* value) {
    ApiCall call(write ? "IoPortWrite" : "IoPortRead");
    Board* b = call.injected ? nullptr : BoardOf(call.sim, handle, call.status);
    U32 offset = 0;
    if (b) {
        uint32_t unit = AccessBytes(width);
        if (!value)
            call.status = ApiNullParam;
        else if (width > 2)
            call.status = ApiInvalidAccessType;
        else if (port % unit || !IoOffset(*b->chip, port, offset))
            call.status = ApiInvalidAddress;
        else {
            // Registers are accessed as whole dwords, so a narrow port access is moved to its byte
            // lane. A word at offset 6 gives shift 16, mask FFFF0000h and register 4. Width 4 has
            // its own mask because shifting a 32-bit value by 32 is undefined.
            uint32_t shift = 8 * (offset & 3);
            uint32_t mask = (unit == 4 ? 0xFFFFFFFFu : ((1u << (8 * unit)) - 1)) << shift;
            uint32_t reg = offset & ~3u;
            if (write) {
                b->chip->WriteRegister(reg, *value << shift, mask);
                // Set only when a write has reached a register, not for reads or rejected calls.
                call.changesWindows = true;
            } else {
                *value = (b->chip->ReadRegister(reg) & mask) >> shift;
            }
        }
    }
    return call.Finish(" %X %u %08X", port, width, value ? *value : 0);
}

} // namespace

extern "C" {

VEKAPI U32 VEKAPI_CALL VekBusIopRead(VEK_HANDLE handle, U32 space, U32 address, VEK_BOOLEAN,
                                     void* buffer, U32 byteCount, U32 accessType) {
    return BusIop("BusIopRead", handle, space, address, buffer, nullptr, byteCount, accessType);
}

VEKAPI U32 VEKAPI_CALL VekBusIopWrite(VEK_HANDLE handle, U32 space, U32 address, VEK_BOOLEAN,
                                      const void* buffer, U32 byteCount, U32 accessType) {
    return BusIop("BusIopWrite", handle, space, address, nullptr, buffer, byteCount, accessType);
}

VEKAPI U32 VEKAPI_CALL VekIoPortRead(VEK_HANDLE handle, U32 port, U32 width, U32* value) {
    return IoPort(false, handle, port, width, value);
}

VEKAPI U32 VEKAPI_CALL VekIoPortWrite(VEK_HANDLE handle, U32 port, U32 width, U32* value) {
    return IoPort(true, handle, port, width, value);
}

VEKAPI U32 VEKAPI_CALL VekPciBaseAddressesGet(VEK_HANDLE handle,
                                              U32 addresses[VEK_BASE_ADDRESS_COUNT]) {
    ApiCall call("PciBaseAddressesGet");
    Board* b = call.injected ? nullptr : BoardOf(call.sim, handle, call.status);
    if (b && !addresses) call.status = ApiNullParam;
    if (b && call.status == ApiSuccess) {
        for (int i = 0; i < VEK_BASE_ADDRESS_COUNT; ++i) {
            keltra::sim::LocalRegion* r = b->chip->BarRegion(i);
            uintptr_t p = r ? WindowOf(r->data) : 0;
            // A region may end exactly at 4 GB: FFFF0000h with size 10000h is reported, but a
            // larger size there gives VEK_NOT_MAPPED.
            addresses[i] =
                p && p + r->size <= 0x100000000ull ? static_cast<U32>(p) : VEK_NOT_MAPPED;
        }
    }
    return call.Finish();
}

VEKAPI U32 VEKAPI_CALL VekPciCommonBufferGet(VEK_HANDLE handle, VEK_COMMON_BUFFER* buffer) {
    ApiCall call("PciCommonBufferGet");
    if (!call.injected) {
        Sim& s = call.sim;
        U32& st = call.status;
        // Called only to validate the handle. Each later step requires success so far, so the
        // first error is kept and a bad handle or null buffer allocates nothing.
        BoardOf(s, handle, st);
        if (st == ApiSuccess && !buffer) st = ApiNullParam;
        // Allocated on first use and kept in the simulator state, so all devices and handles share
        // one buffer.
        if (st == ApiSuccess && !s.commonBuffer)
            s.commonBuffer = LowMemoryAllocator().Allocate(kCommonBufferSize);
        uintptr_t p = WindowOf(s.commonBuffer);
        if (st == ApiSuccess && (!p || p + kCommonBufferSize > 0x100000000ull)) st = ApiNoResources;
        if (st == ApiSuccess) {
            buffer->VirtualAddress = static_cast<U32>(p);
            buffer->PhysicalAddress = kCommonBufferPhysical;
            buffer->Size = kCommonBufferSize;
        }
    }
    return call.Finish();
}

} // extern "C"
