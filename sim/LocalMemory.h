// Local address space of a simulated board: regions of RAM or FLASH at local bus addresses.
//
// A region's bytes may live in memory supplied by a RegionAllocator, so that a PCI base-address
// window handed to a program is the region itself (VekApi maps them below 4 GB).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace keltra::sim {

class RegionAllocator {
public:
    // Zeroed memory of the given size, or nullptr.
    virtual uint8_t* Allocate(size_t size) = 0;
    virtual void Release(uint8_t* memory, size_t size) = 0;

protected:
    ~RegionAllocator() = default;
};

// Heap memory (the default).
RegionAllocator& HeapAllocator();

enum class RegionKind { Ram, Flash };

// Called for every read and write of a FLASH region through LocalMemory::Write. Returning true
// means the hook handled the write (for example a FLASH command state machine); false lets the
// bytes be stored as in RAM.
class FlashHook {
public:
    virtual bool OnFlashWrite(uint32_t regionOffset, const uint8_t* data, size_t count) = 0;
    // Reads through LocalMemory::Read; false reads the stored bytes.
    virtual bool OnFlashRead(uint32_t /*regionOffset*/, uint8_t* /*data*/, size_t /*count*/) {
        return false;
    }

protected:
    ~FlashHook() = default;
};

struct LocalRegion {
    std::string name;
    uint32_t base = 0;
    uint32_t size = 0;
    RegionKind kind = RegionKind::Ram;
    uint8_t* data = nullptr; // size bytes
};

class LocalMemory {
public:
    explicit LocalMemory(RegionAllocator& allocator = HeapAllocator()) : allocator_(&allocator) {}
    ~LocalMemory();
    LocalMemory(const LocalMemory&) = delete;
    LocalMemory& operator=(const LocalMemory&) = delete;

    // Adds a zeroed region (FLASH regions start erased, all FFh). False when it overlaps another,
    // wraps past 4 GB or cannot be allocated.
    bool AddRegion(const std::string& name, uint32_t base, uint32_t size, RegionKind kind);

    // The region holding [address, address + count), or nullptr.
    LocalRegion* Find(uint32_t address, size_t count);
    const LocalRegion* Find(uint32_t address, size_t count) const;
    LocalRegion* ByName(const std::string& name);
    const std::vector<LocalRegion>& Regions() const { return regions_; }

    // False when the range is not inside one region.
    bool Read(uint32_t address, void* buffer, size_t count) const;
    bool Write(uint32_t address, const void* buffer, size_t count);

    void SetFlashHook(FlashHook* hook) { flashHook_ = hook; }

private:
    RegionAllocator* allocator_;
    std::vector<LocalRegion> regions_;
    FlashHook* flashHook_ = nullptr;
};

} // namespace keltra::sim
