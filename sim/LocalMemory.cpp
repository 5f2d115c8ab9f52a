/*
 * Keeps a list of non-overlapping regions and turns each local bus access into an offset within
 * one of them. Read and Write both go through Find, so an access that leaves its region fails
 * whole and copies nothing. In a FLASH region the hook is asked first, and the stored bytes serve
 * only when it declines. The allocator passed at construction must outlive the object, whose
 * destructor returns every region's bytes to it.
 */
#include "LocalMemory.h"

#include <cstring>
#include <new>

namespace keltra::sim {

namespace {
class Heap final : public RegionAllocator {
public:
    // The trailing parentheses zero the bytes; nothrow turns a failed allocation into nullptr.
    uint8_t* Allocate(size_t size) override { return new (std::nothrow) uint8_t[size](); }
    void Release(uint8_t* memory, size_t) override { delete[] memory; }
};
} // namespace

RegionAllocator& HeapAllocator() {
    static Heap heap;
    return heap;
}

LocalMemory::~LocalMemory() {
    for (auto& r : regions_)
        allocator_->Release(r.data, r.size);
}

bool LocalMemory::AddRegion(const std::string& name, uint32_t base, uint32_t size,
                            RegionKind kind) {
    // The end may be exactly 4 GB: base FFF80000h with size 80000h is accepted.
    if (size == 0 || static_cast<uint64_t>(base) + size > 0x100000000ull) return false;
    for (const auto& r : regions_) {
        if (base < static_cast<uint64_t>(r.base) + r.size &&
            r.base < static_cast<uint64_t>(base) + size)
            return false;
    }
    uint8_t* data = allocator_->Allocate(size);
    if (!data) return false;
    if (kind == RegionKind::Flash) std::memset(data, 0xFF, size);
    // Growing the vector can move its elements, so LocalRegion pointers from Find or ByName do not
    // survive another AddRegion; the data pointers do.
    regions_.push_back(LocalRegion{name, base, size, kind, data});
    return true;
}

const LocalRegion* LocalMemory::Find(uint32_t address, size_t count) const {
    for (const auto& r : regions_) {
        if (address >= r.base &&
            static_cast<uint64_t>(address) + count <= static_cast<uint64_t>(r.base) + r.size)
            return &r;
    }
    return nullptr;
}

LocalRegion* LocalMemory::Find(uint32_t address, size_t count) {
    return const_cast<LocalRegion*>(static_cast<const LocalMemory*>(this)->Find(address, count));
}

LocalRegion* LocalMemory::ByName(const std::string& name) {
    for (auto& r : regions_)
        if (r.name == name) return &r;
    return nullptr;
}

bool LocalMemory::Read(uint32_t address, void* buffer, size_t count) const {
    const LocalRegion* r = Find(address, count);
    if (!r) return false;
    const uint32_t offset = address - r->base;
    if (r->kind == RegionKind::Flash && flashHook_ &&
        flashHook_->OnFlashRead(offset, static_cast<uint8_t*>(buffer), count))
        return true;
    std::memcpy(buffer, r->data + offset, count);
    return true;
}

bool LocalMemory::Write(uint32_t address, const void* buffer, size_t count) {
    LocalRegion* r = Find(address, count);
    if (!r) return false;
    uint32_t offset = address - r->base;
    if (r->kind == RegionKind::Flash && flashHook_ &&
        flashHook_->OnFlashWrite(offset, static_cast<const uint8_t*>(buffer), count))
        return true;
    std::memcpy(r->data + offset, buffer, count);
    return true;
}

} // namespace keltra::sim
