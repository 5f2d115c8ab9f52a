// Native kernel layer: I/O space mappings and the register and port routines of the HAL.
#include "klayer_state.h"

#include <sys/mman.h>
#include <unistd.h>

namespace kl {

namespace {

// Finds the mapping that holds all width bytes at p, or null. upper_bound gives the first mapping
// that starts above p, so the candidate is the one before it; if there is none before it, p lies
// below all mappings.
Mapping* FindMapping(const volatile void* p, unsigned width) {
    auto a = (uintptr_t)p;
    auto& m = S().mappings;
    auto it = m.upper_bound(a);
    if (it == m.begin()) return nullptr;
    --it;
    Mapping& mp = it->second;
    if (a < mp.va || a + width > mp.va + mp.size) return nullptr;
    return &mp;
}

ULONG RegRead(const volatile void* p, unsigned width) {
    // Called before the state lock is taken, so this function does not hold the lock during it.
    PreemptionPoint();
    std::lock_guard<std::recursive_mutex> g(S().mu);
    Mapping* m = FindMapping(p, width);
    // Violation must not return here, since m is dereferenced below.
    if (!m) Violation("REGISTER_ACCESS_OUTSIDE_MAPPING", "read of an unmapped register address");
    if ((uintptr_t)p % width) Violation("MISALIGNED_REGISTER_ACCESS", "read");
    // Turns the address into an offset in the device's region: if the mapping began 0x100 bytes
    // into the region, an access at va + 4 reaches the target as 0x104.
    return m->region.target->Read(m->offset + ((uintptr_t)p - m->va), width);
}

void RegWrite(volatile void* p, unsigned width, ULONG v) {
    PreemptionPoint();
    std::lock_guard<std::recursive_mutex> g(S().mu);
    Mapping* m = FindMapping(p, width);
    if (!m) Violation("REGISTER_ACCESS_OUTSIDE_MAPPING", "write of an unmapped register address");
    if ((uintptr_t)p % width) Violation("MISALIGNED_REGISTER_ACCESS", "write");
    m->region.target->Write(m->offset + ((uintptr_t)p - m->va), width, v);
}

// The pointer is the port number itself and is never dereferenced.
ULONG PortIn(const void* p, unsigned width) {
    auto port = (ULONG_PTR)p;
    // The last byte must fit too: port 0xFFFF with width 2 ends at 0x10001 and is refused. Testing
    // the port alone first keeps the sum from wrapping.
    if (port > 0xFFFF || port + width > 0x10000) Violation("BAD_PORT", "port beyond 64 KB");
    std::lock_guard<std::recursive_mutex> g(S().mu);
    // The first range that holds the whole access answers. One that runs over the end of a range
    // counts as stray.
    for (auto& r : S().ports)
        if (port >= r.base && port + width <= (ULONG_PTR)r.base + r.count)
            return r.target->In((ULONG)(port - r.base), width);
    // A port without a device reads as all ones: 0xFF for width 1, 0xFFFF for width 2. Width 4 is
    // separate because shifting a 32-bit value by 32 is undefined.
    ULONG ones = width == 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1;
    S().stray.push_back({(ULONG)port, width, false, ones});
    return ones;
}

void PortOut(const void* p, unsigned width, ULONG v) {
    auto port = (ULONG_PTR)p;
    if (port > 0xFFFF || port + width > 0x10000) Violation("BAD_PORT", "port beyond 64 KB");
    std::lock_guard<std::recursive_mutex> g(S().mu);
    for (auto& r : S().ports)
        if (port >= r.base && port + width <= (ULONG_PTR)r.base + r.count)
            return r.target->Out((ULONG)(port - r.base), width, v);
    // A write that no range takes is recorded and otherwise has no effect.
    S().stray.push_back({(ULONG)port, width, true, v});
}

} // namespace

} // namespace kl

using namespace kl;

// Reserves an address range for part of a known region and records it in S().mappings, where
// FindMapping looks it up. Returns null when no single region holds the whole request.
PVOID MmMapIoSpace(PHYSICAL_ADDRESS PhysicalAddress, SIZE_T NumberOfBytes, MEMORY_CACHING_TYPE) {
    CheckIrqlAtMost(DISPATCH_LEVEL, "MmMapIoSpace");
    if (NumberOfBytes == 0) Violation("BAD_MAPPING", "MmMapIoSpace of 0 bytes");
    if (Inject(Fault::MapIoSpace)) return nullptr;
    std::lock_guard<std::recursive_mutex> g(S().mu);
    auto phys = (uint64_t)PhysicalAddress.QuadPart;
    for (auto& r : S().regions) {
        if (phys < r.base || phys + NumberOfBytes > r.base + r.size) continue;
        size_t page = (size_t)sysconf(_SC_PAGESIZE);
        // With 4 KB pages, 0x20 bytes at physical 0xF0000010 give lead 0x10 and length 0x1000.
        // Keeping the lead in the returned address keeps the alignment of the physical one.
        size_t lead = phys % page;
        size_t length = (lead + NumberOfBytes + page - 1) / page * page;
        // The pages have no access rights, so a direct dereference faults; registers can be
        // reached only through the READ_REGISTER and WRITE_REGISTER routines.
        void* res =
            mmap(nullptr, length, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (res == MAP_FAILED) return nullptr;
        Mapping m{(uintptr_t)res + lead, NumberOfBytes, (uintptr_t)res, length, r, phys - r.base};
        S().mappings[m.va] = m;
        return (PVOID)m.va;
    }
    return nullptr;
}

// Needs the exact address and size of the mapping; part of one cannot be unmapped.
VOID MmUnmapIoSpace(PVOID BaseAddress, SIZE_T NumberOfBytes) {
    CheckIrqlAtMost(DISPATCH_LEVEL, "MmUnmapIoSpace");
    std::lock_guard<std::recursive_mutex> g(S().mu);
    auto it = S().mappings.find((uintptr_t)BaseAddress);
    if (it == S().mappings.end()) Violation("BAD_UNMAP", "MmUnmapIoSpace of an address not mapped");
    if (it->second.size != NumberOfBytes)
        Violation("BAD_UNMAP", "MmUnmapIoSpace with another size");
    // Uses the recorded start and length of the reservation, because BaseAddress may lie inside a
    // page and munmap needs a page boundary.
    munmap((void*)it->second.reserved, it->second.reservedSize);
    S().mappings.erase(it);
}

// The register routines differ in width alone; the address must be a multiple of it.
UCHAR READ_REGISTER_UCHAR(volatile UCHAR* r) {
    return (UCHAR)RegRead(r, 1);
}
USHORT READ_REGISTER_USHORT(volatile USHORT* r) {
    return (USHORT)RegRead(r, 2);
}
ULONG READ_REGISTER_ULONG(volatile ULONG* r) {
    return RegRead(r, 4);
}
VOID WRITE_REGISTER_UCHAR(volatile UCHAR* r, UCHAR v) {
    RegWrite(r, 1, v);
}
VOID WRITE_REGISTER_USHORT(volatile USHORT* r, USHORT v) {
    RegWrite(r, 2, v);
}
VOID WRITE_REGISTER_ULONG(volatile ULONG* r, ULONG v) {
    RegWrite(r, 4, v);
}
UCHAR READ_PORT_UCHAR(PUCHAR p) {
    return (UCHAR)PortIn(p, 1);
}
USHORT READ_PORT_USHORT(PUSHORT p) {
    return (USHORT)PortIn(p, 2);
}
ULONG READ_PORT_ULONG(PULONG p) {
    return PortIn(p, 4);
}
VOID WRITE_PORT_UCHAR(PUCHAR p, UCHAR v) {
    PortOut(p, 1, v);
}
VOID WRITE_PORT_USHORT(PUSHORT p, USHORT v) {
    PortOut(p, 2, v);
}
VOID WRITE_PORT_ULONG(PULONG p, ULONG v) {
    PortOut(p, 4, v);
}
