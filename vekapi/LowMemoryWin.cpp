// Windows: VirtualAlloc at a chosen low address, searching upward for a free range.
#include "LowMemory.h"

#include <windows.h>

#include <cstdint>

namespace keltra::vekapi {

namespace {
constexpr uintptr_t kSearchStart = 0x20000000;
constexpr uintptr_t kLimit = 0x100000000ull;
constexpr uintptr_t kGranularity = 0x10000;

uintptr_t RoundUp(uintptr_t v) {
    return (v + kGranularity - 1) & ~(kGranularity - 1);
}

class LowAllocator final : public keltra::sim::RegionAllocator {
public:
    uint8_t* Allocate(size_t size) override {
        size_t length = RoundUp(size);
        uintptr_t address = kSearchStart;
        while (address + length <= kLimit) {
            MEMORY_BASIC_INFORMATION info;
            if (!VirtualQuery(reinterpret_cast<void*>(address), &info, sizeof info)) break;
            uintptr_t regionEnd = reinterpret_cast<uintptr_t>(info.BaseAddress) + info.RegionSize;
            if (info.State == MEM_FREE && regionEnd >= address + length) {
                void* p = VirtualAlloc(reinterpret_cast<void*>(address), length,
                                       MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
                if (p) return static_cast<uint8_t*>(p);
                address += kGranularity;
                continue;
            }
            address = RoundUp(regionEnd > address ? regionEnd : address + kGranularity);
        }
        // No low range left: ordinary memory, reported as not mapped.
        return static_cast<uint8_t*>(
            VirtualAlloc(nullptr, length, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    }
    void Release(uint8_t* memory, size_t) override {
        if (memory) VirtualFree(memory, 0, MEM_RELEASE);
    }
};
} // namespace

keltra::sim::RegionAllocator& LowMemoryAllocator() {
    static LowAllocator allocator;
    return allocator;
}

} // namespace keltra::vekapi
