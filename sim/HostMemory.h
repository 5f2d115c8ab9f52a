// PCI host memory that bus-master transfers of the simulated boards reach: sparse pages of a
// 32-bit address space, unwritten bytes read 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace keltra::sim {

class HostMemory {
public:
    uint8_t Read(uint32_t address) const {
        auto it = pages_.find(address / kPage);
        return it == pages_.end() ? 0 : (*it->second)[address % kPage];
    }
    void Write(uint32_t address, uint8_t value) {
        auto& page = pages_[address / kPage];
        if (!page) page = std::make_unique<std::array<uint8_t, kPage>>();
        (*page)[address % kPage] = value;
    }
    void Clear() { pages_.clear(); }
    size_t Pages() const { return pages_.size(); }

private:
    static constexpr uint32_t kPage = 4096;
    std::unordered_map<uint32_t, std::unique_ptr<std::array<uint8_t, kPage>>> pages_;
};

} // namespace keltra::sim
