#include "monitor/BoardModel.h"

#include <algorithm>
#include <cctype>

namespace keltra::monitor {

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

SimpleChip::SimpleChip(BoardKind kind, size_t eepromSize) : eeprom_(eepromSize, 0xFF) {
    config_[0] = ChipIdWord(kind);
}

uint32_t SimpleChip::ReadRegister(uint32_t offset) {
    auto it = registers_.find(offset);
    return it == registers_.end() ? 0 : it->second;
}

void SimpleChip::WriteRegister(uint32_t offset, uint32_t value) {
    registers_[offset] = value;
}

uint32_t SimpleChip::ReadConfig(uint32_t offset) {
    auto it = config_.find(offset);
    return it == config_.end() ? 0 : it->second;
}

void SimpleChip::WriteConfig(uint32_t offset, uint32_t value) {
    if (offset == 0) return; // identification word is read-only
    config_[offset] = value;
}

bool SimpleChip::ReadEeprom(size_t offset, uint8_t* data, size_t count) {
    if (offset > eeprom_.size() || count > eeprom_.size() - offset) return false;
    std::copy_n(eeprom_.begin() + offset, count, data);
    return true;
}

bool SimpleChip::WriteEeprom(size_t offset, const uint8_t* data, size_t count) {
    if (offset > eeprom_.size() || count > eeprom_.size() - offset) return false;
    std::copy_n(data, count, eeprom_.begin() + offset);
    return true;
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

void SparseMemory::ReadBlock(uint64_t address, uint8_t* data, size_t count) const {
    for (size_t i = 0; i < count; ++i)
        data[i] = Read(address + i);
}

bool SparseMemory::WriteBlock(uint64_t address, const uint8_t* data, size_t count) {
    bool ok = true;
    for (size_t i = 0; i < count; ++i)
        ok = Write(address + i, data[i]) && ok;
    return ok;
}

namespace {

// CPU register values after a reset; everything not listed is 0.
struct CpuResetValue {
    unsigned index;
    uint32_t value;
};
constexpr CpuResetValue kCpuResetValues[] = {
    {50, 0x07300101}, // PVR
    {43, 0xFFF00000}, // EVPR
};

} // namespace

Board::Board(const BoardLayout& layout, std::unique_ptr<ChipModel> chip)
    : layout_(layout), chip_(std::move(chip)), ram_(0x00), flash_(0xFF) {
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
        // 78h and 7Ch appear at C0h and C4h; the two registers they displace (40h and 44h)
        // take the places freed at F8h and FCh.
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

uint32_t Board::ReadWord(const Target& t) {
    switch (t.space) {
    case Space::Config: return chip_->ReadConfig(t.offset);
    case Space::Local: return chip_->ReadRegister(t.offset);
    case Space::None: break;
    }
    return 0;
}

void Board::WriteWord(const Target& t, uint32_t value) {
    switch (t.space) {
    case Space::Config: chip_->WriteConfig(t.offset, value); break;
    case Space::Local: chip_->WriteRegister(t.offset, value); break;
    case Space::None: break;
    }
}

bool Board::InFlash(uint64_t address) const {
    return layout_.flashSize && address >= layout_.flashBase &&
           address - layout_.flashBase < layout_.flashSize;
}

uint32_t Board::ReadMemory(uint64_t address, int width) const {
    uint8_t b[4]{};
    const SparseMemory& m = InFlash(address) ? flash_ : ram_;
    m.ReadBlock(address, b, static_cast<size_t>(width));
    uint32_t v = 0;
    for (int i = 0; i < width; ++i) {
        int shift = layout_.bigEndian ? 8 * (width - 1 - i) : 8 * i;
        v |= static_cast<uint32_t>(b[i]) << shift;
    }
    return v;
}

uint32_t Board::Read(uint64_t address, int width) {
    if (address >= layout_.registerBase &&
        address - layout_.registerBase < WindowSize(layout_.kind)) {
        auto a = static_cast<uint32_t>(address - layout_.registerBase);
        uint32_t word = ReadWord(Decode(layout_.kind, a & ~3u));
        if (width == 4) return word;
        uint32_t lane = a & (width == 2 ? 2u : 3u);
        uint32_t mask = width == 2 ? 0xFFFFu : 0xFFu;
        return (word >> (8 * lane)) & mask;
    }
    return ReadMemory(address, width);
}

void Board::Write(uint64_t address, int width, uint32_t value) {
    if (address >= layout_.registerBase &&
        address - layout_.registerBase < WindowSize(layout_.kind)) {
        auto a = static_cast<uint32_t>(address - layout_.registerBase);
        Target t = Decode(layout_.kind, a & ~3u);
        if (width == 4) {
            WriteWord(t, value);
            return;
        }
        uint32_t lane = a & (width == 2 ? 2u : 3u);
        uint32_t mask = (width == 2 ? 0xFFFFu : 0xFFu) << (8 * lane);
        uint32_t word = ReadWord(t);
        WriteWord(t, (word & ~mask) | ((value << (8 * lane)) & mask));
        return;
    }
    if (InFlash(address)) return; // FLASH takes no plain writes
    uint8_t b[4];
    for (int i = 0; i < width; ++i) {
        int shift = layout_.bigEndian ? 8 * (width - 1 - i) : 8 * i;
        b[i] = static_cast<uint8_t>(value >> shift);
    }
    ram_.WriteBlock(address, b, static_cast<size_t>(width));
}

void Board::LoadBytes(uint64_t address, const uint8_t* data, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        uint64_t a = address + i;
        (InFlash(a) ? flash_ : ram_).Write(a, data[i]);
    }
}

std::vector<uint8_t> Board::ReadBytes(uint64_t address, size_t count) const {
    std::vector<uint8_t> out(count);
    for (size_t i = 0; i < count; ++i) {
        uint64_t a = address + i;
        out[i] = (InFlash(a) ? flash_ : ram_).Read(a);
    }
    return out;
}

void Board::ProgramFlash(uint64_t offset, const uint8_t* data, size_t count) {
    for (size_t i = 0; i < count && offset + i < layout_.flashSize; ++i)
        flash_.Write(layout_.flashBase + offset + i, data[i]);
}

bool Board::CpuRegister(unsigned index, uint32_t& value) const {
    if (index >= cpu_.size()) return false;
    value = cpu_[index];
    return true;
}

bool Board::SetCpuRegister(unsigned index, uint32_t value) {
    if (index >= cpu_.size()) return false;
    cpu_[index] = value;
    return true;
}

void Board::ResetCpu() {
    cpu_.fill(0);
    for (const auto& r : kCpuResetValues)
        cpu_[r.index] = r.value;
}

namespace {
uint32_t MailboxOffset(BoardKind kind, int n) {
    return (kind == BoardKind::Iop730 ? 0x180u : 0x40u) + 4u * static_cast<uint32_t>(n);
}
} // namespace

uint32_t Board::Mailbox(int n) {
    return chip_->ReadRegister(MailboxOffset(layout_.kind, n));
}

void Board::SetMailbox(int n, uint32_t value) {
    chip_->WriteRegister(MailboxOffset(layout_.kind, n), value);
}

} // namespace keltra::monitor
