// The board behind the simulated monitor: the chip (bridge or I/O processor) with its
// registers, configuration space and serial EEPROM, and the IOP's view of it all: one address
// space holding the chip's register window, RAM and FLASH, plus the IOP730's CPU registers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace keltra::monitor {

enum class BoardKind { Vek7420, Vek7440, Iop730 };

const char* BoardName(BoardKind kind);
bool ParseBoardKind(const std::string& text, BoardKind& kind);

// What the monitor needs of the chip. Offsets are the ones seen from PCI.
class ChipModel {
public:
    virtual ~ChipModel() = default;
    virtual uint32_t ReadRegister(uint32_t offset) = 0;
    virtual void WriteRegister(uint32_t offset, uint32_t value) = 0;
    virtual uint32_t ReadConfig(uint32_t offset) = 0;
    virtual void WriteConfig(uint32_t offset, uint32_t value) = 0;
    // Serial EEPROM bytes in EEPROM word order (word n at byte 2n, low byte first).
    virtual size_t EepromSize() const = 0;
    virtual bool ReadEeprom(size_t offset, uint8_t* data, size_t count) = 0;
    virtual bool WriteEeprom(size_t offset, const uint8_t* data, size_t count) = 0;
};

// A plain chip: registers and configuration words held as written, a fixed identification
// word, and an EEPROM of the given size (erased: FFh).
class SimpleChip : public ChipModel {
public:
    SimpleChip(BoardKind kind, size_t eepromSize);
    uint32_t ReadRegister(uint32_t offset) override;
    void WriteRegister(uint32_t offset, uint32_t value) override;
    uint32_t ReadConfig(uint32_t offset) override;
    void WriteConfig(uint32_t offset, uint32_t value) override;
    size_t EepromSize() const override { return eeprom_.size(); }
    bool ReadEeprom(size_t offset, uint8_t* data, size_t count) override;
    bool WriteEeprom(size_t offset, const uint8_t* data, size_t count) override;

private:
    std::map<uint32_t, uint32_t> registers_;
    std::map<uint32_t, uint32_t> config_;
    std::vector<uint8_t> eeprom_;
};

// Config word 0 (device ID << 16 | vendor ID) of each board's chip.
uint32_t ChipIdWord(BoardKind kind);

// Byte-addressed memory that only holds the pages written to. Unwritten bytes read as the fill
// byte; past the page limit, writes are dropped (Write returns false).
class SparseMemory {
public:
    explicit SparseMemory(uint8_t fill = 0, size_t maxPages = 16384);
    uint8_t Read(uint64_t address) const;
    bool Write(uint64_t address, uint8_t value);
    void ReadBlock(uint64_t address, uint8_t* data, size_t count) const;
    bool WriteBlock(uint64_t address, const uint8_t* data, size_t count);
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
    uint64_t flashBase = 0;
    uint64_t flashSize = 0;
    bool bigEndian = false;
};

constexpr int kCpuRegisterCount = 70;

class Board {
public:
    Board(const BoardLayout& layout, std::unique_ptr<ChipModel> chip);

    // Accesses of 1, 2 or 4 bytes at an IOP address: the chip's register window at the
    // register base, FLASH (read-only here), or RAM.
    uint32_t Read(uint64_t address, int width);
    void Write(uint64_t address, int width, uint32_t value);

    // RAM and FLASH bytes, bypassing the register window (downloads, tests).
    void LoadBytes(uint64_t address, const uint8_t* data, size_t count);
    std::vector<uint8_t> ReadBytes(uint64_t address, size_t count) const;
    void ProgramFlash(uint64_t offset, const uint8_t* data, size_t count);

    bool CpuRegister(unsigned index, uint32_t& value) const;
    bool SetCpuRegister(unsigned index, uint32_t value);
    void ResetCpu();

    // Mailboxes 0-7 of the chip as local registers.
    uint32_t Mailbox(int n);
    void SetMailbox(int n, uint32_t value);

    ChipModel& Chip() { return *chip_; }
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
    uint32_t ReadWord(const Target& t);
    void WriteWord(const Target& t, uint32_t value);
    uint32_t ReadMemory(uint64_t address, int width) const;
    bool InFlash(uint64_t address) const;

    BoardLayout layout_;
    std::unique_ptr<ChipModel> chip_;
    SparseMemory ram_;
    SparseMemory flash_;
    std::array<uint32_t, kCpuRegisterCount> cpu_{};
};

} // namespace keltra::monitor
