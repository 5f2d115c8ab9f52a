// The board behind the simulated monitor: the chip model of sim/ (registers, configuration
// space, mailboxes, serial EEPROM, local RAM and FLASH, IOP730 CPU registers) seen as the IOP
// sees it: one address space with the chip's register window at the register base, the chip's
// local regions, and plain RAM everywhere else.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Chip.h"
#include "FlashChip.h"

namespace keltra::monitor {

enum class BoardKind { Vek7420, Vek7440, Iop730 };

const char* BoardName(BoardKind kind);
bool ParseBoardKind(const std::string& text, BoardKind& kind);

// Config word 0 (device ID << 16 | vendor ID) of each board's chip.
uint32_t ChipIdWord(BoardKind kind);

// Byte-addressed memory that only holds the pages written to. Unwritten bytes read as the fill
// byte; past the page limit, writes are dropped (Write returns false).
class SparseMemory {
public:
    explicit SparseMemory(uint8_t fill = 0, size_t maxPages = 16384);
    uint8_t Read(uint64_t address) const;
    bool Write(uint64_t address, uint8_t value);
    size_t Pages() const { return pages_.size(); }

private:
    static constexpr uint64_t kPage = 4096;
    uint8_t fill_;
    size_t maxPages_;
    std::unordered_map<uint64_t, std::unique_ptr<std::array<uint8_t, kPage>>> pages_;
};

struct BoardLayout {
    BoardKind kind = BoardKind::Vek7440;
    uint64_t registerBase = 0;
    uint32_t flashBase = 0;
    uint32_t flashSize = 0x80000;
    // The JEDEC chip of a 512 KB FLASH (absent: the FLASH region's bytes as they are).
    bool hasFlashChip = false;
    keltra::sim::FlashChipKind flashChip = keltra::sim::FlashChipKind::At49lv040;
    uint32_t eepromType = keltra::sim::kEeprom93CS56;
    bool bigEndian = false;
};

class Board {
public:
    explicit Board(const BoardLayout& layout);

    // Accesses of 1, 2 or 4 bytes at an IOP address: the chip's register window at the
    // register base, FLASH (read-only here), or RAM.
    uint32_t Read(uint64_t address, int width);
    void Write(uint64_t address, int width, uint32_t value);

    // RAM and FLASH bytes, bypassing the register window (downloads, tests).
    void LoadBytes(uint64_t address, const uint8_t* data, size_t count);
    std::vector<uint8_t> ReadBytes(uint64_t address, size_t count) const;
    // Programs FLASH at an offset from its base; bytes past its end are dropped.
    void ProgramFlash(uint64_t offset, const uint8_t* data, size_t count);
    uint32_t FlashSize() const { return flash_ ? flash_->size : 0; }

    int CpuRegisterCount() const { return chip_->CpuRegisterCount(); }
    bool CpuRegister(unsigned index, uint32_t& value) const;
    bool SetCpuRegister(unsigned index, uint32_t value);
    void ResetCpu();

    uint32_t Mailbox(int n) const { return chip_->ReadMailbox(n); }
    void SetMailbox(int n, uint32_t value) { chip_->WriteMailbox(n, value); }

    keltra::sim::Chip& Chip() { return *chip_; }
    const BoardLayout& Layout() const { return layout_; }

    // Where an IOP address lands inside the register window.
    enum class Space { None, Config, Local };
    struct Target {
        Space space = Space::None;
        uint32_t offset = 0;
    };
    static uint64_t WindowSize(BoardKind kind);
    static Target Decode(BoardKind kind, uint32_t windowOffset);

private:
    bool InWindow(uint64_t address) const {
        return address >= layout_.registerBase &&
               address - layout_.registerBase < WindowSize(layout_.kind);
    }
    uint32_t ReadWord(const Target& t) const;
    uint8_t ReadByte(uint64_t address) const;
    void WriteByte(uint64_t address, uint8_t value);
    const keltra::sim::LocalRegion* Region(uint64_t address) const;

    BoardLayout layout_;
    std::unique_ptr<keltra::sim::Chip> chip_;
    const keltra::sim::LocalRegion* flash_ = nullptr;
    std::unique_ptr<keltra::sim::FlashChip> flashChip_;
    SparseMemory ram_;
};

} // namespace keltra::monitor
