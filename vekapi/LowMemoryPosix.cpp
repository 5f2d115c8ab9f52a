// POSIX: anonymous mappings in the low 2 GB (MAP_32BIT) where the system has it.
#include "LowMemory.h"

#include <sys/mman.h>

namespace keltra::vekapi {

namespace {
class LowAllocator final : public keltra::sim::RegionAllocator {
public:
    uint8_t* Allocate(size_t size) override {
        int flags = MAP_PRIVATE | MAP_ANONYMOUS;
#ifdef MAP_32BIT
        void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, flags | MAP_32BIT, -1, 0);
        if (p != MAP_FAILED) return static_cast<uint8_t*>(p);
#endif
        void* q = mmap(nullptr, size, PROT_READ | PROT_WRITE, flags, -1, 0);
        return q == MAP_FAILED ? nullptr : static_cast<uint8_t*>(q);
    }
    void Release(uint8_t* memory, size_t size) override {
        if (memory) munmap(memory, size);
    }
};
} // namespace

keltra::sim::RegionAllocator& LowMemoryAllocator() {
    static LowAllocator allocator;
    return allocator;
}

uintptr_t WindowOf(const uint8_t* memory) {
    return reinterpret_cast<uintptr_t>(memory);
}

} // namespace keltra::vekapi
