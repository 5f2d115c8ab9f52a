#include "monitor/BoardModel.h"

#include <algorithm>
#include <cctype>

namespace keltra::monitor {

using keltra::sim::ChipKind;
using keltra::sim::LocalRegion;
using keltra::sim::RegionKind;

const char* BoardName(BoardKind kind) {
    switch (kind) {
    case BoardKind::Vek7420: return "7420";
    case BoardKind::Vek7440: return "7440";
    case BoardKind::Iop730: return "iop730";
    }
    return "?";
}

bool ParseBoardKind(const std::string& text, BoardKind& kind) {
    std::string t;
    for (char c : text)
        t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t == "7420")
        kind = BoardKind::Vek7420;
    else if (t == "7440")
        kind = BoardKind::Vek7440;
    else if (t == "iop730" || t == "730")
        kind = BoardKind::Iop730;
    else
        return false;
    return true;
}

uint32_t ChipIdWord(BoardKind kind) {
    switch (kind) {
    case BoardKind::Vek7420: return 0x0B021E6B;
    case BoardKind::Vek7440: return 0x0B041E6B;
    case BoardKind::Iop730: return 0x07301E6B;
    }
    return 0;
}

SparseMemory::SparseMemory(uint8_t fill, size_t maxPages) : fill_(fill), maxPages_(maxPages) {}

uint8_t SparseMemory::Read(uint64_t address) const {
    auto it = pages_.find(address / kPage);
    return it == pages_.end() ? fill_ : (*it->second)[address % kPage];
}

bool SparseMemory::Write(uint64_t address, uint8_t value) {
    const uint64_t key = address / kPage;
    auto it = pages_.find(key);
    if (it == pages_.end()) {
        if (pages_.size() >= maxPages_) return false;
        auto page = std::make_unique<std::array<uint8_t, kPage>>();
        page->fill(fill_);
        it = pages_.emplace(key, std::move(page)).first;
    }
    (*it->second)[address % kPage] = value;
    return true;
}

namespace {

ChipKind SimKind(BoardKind kind) {
    switch (kind) {
    case BoardKind::Vek7420: return ChipKind::Pci7420;
    case BoardKind::Vek7440: return ChipKind::Pci7440;
    case BoardKind::Iop730: return ChipKind::Iop730;
    }
    return ChipKind::None;
}

// CPU register values after a reset of the IOP730; everything not listed is 0.
struct CpuResetValue {
    unsigned index;
    uint32_t value;
};
constexpr CpuResetValue kCpuResetValues[] = {
    {43, 0xFFF00000}, // EVPR
    {50, 0x07300101}, // PVR
};

} // namespace

Board::Board(const BoardLayout& layout) : layout_(layout), ram_(0x00) {
    const uint32_t id = ChipIdWord(layout.kind);
    uint32_t flashSize = layout.flashSize;
    if (flashSize > 0x100000000ull - layout.flashBase)
        flashSize = static_cast<uint32_t>(0x100000000ull - layout.flashBase);
    chip_ = std::make_unique<keltra::sim::Chip>(
        SimKind(layout.kind), static_cast<uint16_t>(id >> 16), static_cast<uint16_t>(id),
        layout.eepromType, keltra::sim::HeapAllocator(), layout.flashBase, flashSize);
    chip_->StoreRegistersToEeprom(); // a board whose EEPROM holds the reset values
    chip_->PowerOnReset();
    for (const auto& r : chip_->Local().Regions())
        if (r.kind == RegionKind::Flash) flash_ = &r;
    if (flash_ && layout.hasFlashChip && flash_->size == keltra::sim::FlashChip::kSize) {
        flashChip_ = std::make_unique<keltra::sim::FlashChip>(layout.flashChip);
        chip_->Local().SetFlashHook(flashChip_.get());
    }
    ResetCpu();
}

uint64_t Board::WindowSize(BoardKind kind) {
    return kind == BoardKind::Iop730 ? 0x400 : 0x200;
}

Board::Target Board::Decode(BoardKind kind, uint32_t a) {
    Target t;
    if (kind == BoardKind::Iop730) {
        if (a < 0x300)
            t = {Space::Local, a};
        else if (a < 0x400)
            t = {Space::Config, a - 0x300};
        return t;
    }
    if (a < 0x40) return {Space::Config, a};
    if (a >= 0x80 && a < 0x180) {
        uint32_t off = a - 0x80;
        // 78h and 7Ch appear at C0h and C4h; 40h and 44h, whose places they take, appear at
        // the places freed at F8h and FCh.
        switch (off) {
        case 0x40: off = 0x78; break;
        case 0x44: off = 0x7C; break;
        case 0x78: off = 0x40; break;
        case 0x7C: off = 0x44; break;
        default: break;
        }
        return {Space::Local, off};
    }
    if (kind == BoardKind::Vek7440 && a >= 0x180 && a <= 0x190) return {Space::Config, a - 0x140};
    return t;
}

uint32_t Board::ReadWord(const Target& t) const {
    switch (t.space) {
    case Space::Config: return chip_->ReadConfig(t.offset);
    case Space::Local: return chip_->ReadRegister(t.offset);
    case Space::None: break;
    }
    return 0;
}

const LocalRegion* Board::Region(uint64_t address) const {
    if (address > 0xFFFFFFFFull) return nullptr;
    return chip_->Local().Find(static_cast<uint32_t>(address), 1);
}

uint8_t Board::ReadByte(uint64_t address) const {
    if (const LocalRegion* r = Region(address)) {
        const uint32_t offset = static_cast<uint32_t>(address) - r->base;
        if (r == flash_ && flashChip_) return flashChip_->Read(offset);
        return r->data[offset];
    }
    return ram_.Read(address);
}

void Board::WriteByte(uint64_t address, uint8_t value) {
    if (const LocalRegion* r = Region(address)) {
        if (r->kind == RegionKind::Ram) r->data[static_cast<uint32_t>(address) - r->base] = value;
        return; // FLASH takes no plain writes
    }
    ram_.Write(address, value);
}

uint32_t Board::Read(uint64_t address, int width) {
    if (InWindow(address)) {
        auto a = static_cast<uint32_t>(address - layout_.registerBase);
        uint32_t word = ReadWord(Decode(layout_.kind, a & ~3u));
        if (width == 4) return word;
        uint32_t lane = a & (width == 2 ? 2u : 3u);
        uint32_t mask = width == 2 ? 0xFFFFu : 0xFFu;
        return (word >> (8 * lane)) & mask;
    }
    uint32_t v = 0;
    for (int i = 0; i < width; ++i) {
        int shift = layout_.bigEndian ? 8 * (width - 1 - i) : 8 * i;
        v |= static_cast<uint32_t>(ReadByte(address + static_cast<uint64_t>(i))) << shift;
    }
    return v;
}

void Board::Write(uint64_t address, int width, uint32_t value) {
    if (InWindow(address)) {
        auto a = static_cast<uint32_t>(address - layout_.registerBase);
        Target t = Decode(layout_.kind, a & ~3u);
        uint32_t lane = width == 4 ? 0 : a & (width == 2 ? 2u : 3u);
        uint32_t bytes = width == 4 ? 0xFFFFFFFFu : width == 2 ? 0xFFFFu : 0xFFu;
        uint32_t mask = bytes << (8 * lane);
        uint32_t shifted = value << (8 * lane);
        if (t.space == Space::Local) {
            chip_->WriteRegisterLocal(t.offset, shifted, mask); // as the local processor
        } else if (t.space == Space::Config) {
            uint32_t word = width == 4 ? 0 : chip_->ReadConfig(t.offset);
            chip_->WriteConfig(t.offset, (word & ~mask) | (shifted & mask));
        }
        return;
    }
    for (int i = 0; i < width; ++i) {
        int shift = layout_.bigEndian ? 8 * (width - 1 - i) : 8 * i;
        WriteByte(address + static_cast<uint64_t>(i), static_cast<uint8_t>(value >> shift));
    }
}

void Board::LoadBytes(uint64_t address, const uint8_t* data, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        uint64_t a = address + i;
        const LocalRegion* r = Region(a);
        if (r)
            r->data[static_cast<uint32_t>(a) - r->base] = data[i];
        else
            ram_.Write(a, data[i]);
    }
}

std::vector<uint8_t> Board::ReadBytes(uint64_t address, size_t count) const {
    std::vector<uint8_t> out(count);
    for (size_t i = 0; i < count; ++i)
        out[i] = ReadByte(address + i);
    return out;
}

void Board::ProgramFlash(uint64_t offset, const uint8_t* data, size_t count) {
    if (!flash_ || offset >= flash_->size) return;
    count = std::min<uint64_t>(count, flash_->size - offset);
    if (flashChip_) {
        flashChip_->ProgramAsBoard(static_cast<uint32_t>(offset), data, count);
        return;
    }
    chip_->Local().Write(flash_->base + static_cast<uint32_t>(offset), data, count);
}

bool Board::CpuRegister(unsigned index, uint32_t& value) const {
    if (index >= static_cast<unsigned>(chip_->CpuRegisterCount())) return false;
    value = chip_->ReadCpuRegister(static_cast<int>(index));
    return true;
}

bool Board::SetCpuRegister(unsigned index, uint32_t value) {
    if (index >= static_cast<unsigned>(chip_->CpuRegisterCount())) return false;
    chip_->WriteCpuRegister(static_cast<int>(index), value);
    return true;
}

void Board::ResetCpu() {
    for (int i = 0; i < chip_->CpuRegisterCount(); ++i)
        chip_->WriteCpuRegister(i, 0);
    for (const auto& r : kCpuResetValues)
        if (static_cast<int>(r.index) < chip_->CpuRegisterCount())
            chip_->WriteCpuRegister(static_cast<int>(r.index), r.value);
}

} // namespace keltra::monitor
