// Windows: a pagefile section per allocation, viewed twice: privately (the library) and at a
// chosen low address (the window programs are given), searching upward for a free range.
#include "LowMemory.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace keltra::vekapi {

namespace {
constexpr uintptr_t kSearchStart = 0x20000000;
constexpr uintptr_t kLimit = 0x100000000ull;
constexpr uintptr_t kGranularity = 0x10000;

uintptr_t RoundUp(uintptr_t v) {
    return (v + kGranularity - 1) & ~(kGranularity - 1);
}

struct View {
    uint8_t* own;
    uint8_t* window;
    HANDLE section;
};

// Changed under the library's lock only (every allocation happens inside a call).
std::vector<View>& Views() {
    static auto* views = new std::vector<View>;
    return *views;
}

uint8_t* MapLow(HANDLE section, size_t length) {
    uintptr_t address = kSearchStart;
    while (address + length <= kLimit) {
        MEMORY_BASIC_INFORMATION info;
        if (!VirtualQuery(reinterpret_cast<void*>(address), &info, sizeof info)) break;
        uintptr_t regionEnd = reinterpret_cast<uintptr_t>(info.BaseAddress) + info.RegionSize;
        if (info.State == MEM_FREE && regionEnd >= address + length) {
            void* p = MapViewOfFileEx(section, FILE_MAP_WRITE, 0, 0, length,
                                      reinterpret_cast<void*>(address));
            if (p) return static_cast<uint8_t*>(p);
            address += kGranularity;
            continue;
        }
        address = RoundUp(regionEnd > address ? regionEnd : address + kGranularity);
    }
    // No low range left: anywhere, reported as not mapped.
    return static_cast<uint8_t*>(MapViewOfFile(section, FILE_MAP_WRITE, 0, 0, length));
}

class LowAllocator final : public keltra::sim::RegionAllocator {
public:
    uint8_t* Allocate(size_t size) override {
        const uint64_t length = RoundUp(size);
        HANDLE section = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE,
                                            static_cast<DWORD>(length >> 32),
                                            static_cast<DWORD>(length), nullptr);
        if (!section) return nullptr;
        uint8_t* window = MapLow(section, length);
        uint8_t* own = static_cast<uint8_t*>(MapViewOfFile(section, FILE_MAP_WRITE, 0, 0, length));
        if (!window || !own) {
            if (window) UnmapViewOfFile(window);
            if (own) UnmapViewOfFile(own);
            CloseHandle(section);
            return nullptr;
        }
        Views().push_back(View{own, window, section});
        return own;
    }
    void Release(uint8_t* memory, size_t) override {
        auto& views = Views();
        for (size_t i = 0; i < views.size(); ++i) {
            if (views[i].own != memory) continue;
            UnmapViewOfFile(views[i].window);
            UnmapViewOfFile(views[i].own);
            CloseHandle(views[i].section);
            views.erase(views.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
};
} // namespace

keltra::sim::RegionAllocator& LowMemoryAllocator() {
    static LowAllocator allocator;
    return allocator;
}

uintptr_t WindowOf(const uint8_t* memory) {
    for (const View& v : Views())
        if (v.own == memory) return reinterpret_cast<uintptr_t>(v.window);
    return 0;
}

} // namespace keltra::vekapi
