// A JEDEC FLASH part of 512 KB as its byte bus sees it: unlock cycles, autoselect, byte
// program, sector and chip erase, with the busy status bits of data polling.
//
//   FlashChip chip(FlashChipKind::Am29f040);
//   chip.Write(0x555, 0xAA); chip.Write(0x2AA, 0x55); chip.Write(0x555, 0xA0);
//   chip.Write(0x1234, 0x5A);          // programs (clears bits only)
//   uint8_t s = chip.Read(0x1234);     // while busy: DQ7 = NOT data bit 7, DQ6 toggles
//
// Unlock addresses decode A10-A0 (Am29F040, Am29LV040B) or A14-A0 (AT49LV040), so 5555h/2AAAh
// and 555h/2AAh both reach the first two. Sector erase (30h) takes the 64 KB sector of
// A18-A16; chip erase is 10h. An absent chip reads FFh and ignores writes.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "LocalMemory.h"

namespace keltra::sim {

enum class FlashChipKind { Am29f040, Am29lv040b, At49lv040, Absent };

bool ParseFlashChipKind(std::string_view text, FlashChipKind& kind);
const char* FlashChipKindName(FlashChipKind kind);
// Maker (high byte) and device (low byte) codes: 01A4h, 014Fh, 1F13h; FFFFh when absent.
uint16_t FlashChipId(FlashChipKind kind);

struct FlashTiming {
    uint32_t byteUs = 10;
    uint32_t sectorUs = 1000000;
    uint32_t chipUs = 8000000;
};

class FlashChip : public FlashHook {
public:
    static constexpr uint32_t kSize = 0x80000;
    static constexpr uint32_t kSectorSize = 0x10000;

    // nowUs: the clock busy times run on (a steady clock when empty).
    explicit FlashChip(FlashChipKind kind, FlashTiming timing = FlashTiming(),
                       std::function<uint64_t()> nowUs = {});

    uint8_t Read(uint32_t offset);
    void Write(uint32_t offset, uint8_t value);
    // The stored bytes (no command decoding).
    std::vector<uint8_t>& Array() { return array_; }
    FlashChipKind Kind() const { return kind_; }
    bool Busy();
    // The next operation fails: it stays busy with DQ5 set until a reset command.
    void InjectFailure() { failNext_ = true; }
    // A busy operation never ends (until a reset command).
    void SetStuckBusy(bool stuck) { stuck_ = stuck; }

    // What the board's own program does to store bytes: erases the 64 KB sectors they touch
    // and programs them, at once. False (nothing changes) when absent, busy, out of range or
    // after an injected failure.
    bool ProgramAsBoard(uint32_t offset, const uint8_t* data, size_t count);

    // FlashHook: the chip behind a FLASH region of local memory.
    bool OnFlashWrite(uint32_t regionOffset, const uint8_t* data, size_t count) override;
    bool OnFlashRead(uint32_t regionOffset, uint8_t* data, size_t count) override;

private:
    enum class State {
        ReadArray,
        Unlock1,
        Unlock2,
        Autoselect,
        Program,
        EraseSetup,
        Erase1,
        Erase2
    };
    uint32_t UnlockMask() const;
    bool IsAddr(uint32_t offset, uint32_t a) const { return (offset & UnlockMask()) == a; }
    void StartBusy(uint64_t us, uint8_t expected);
    uint64_t Now() const;

    FlashChipKind kind_;
    FlashTiming timing_;
    std::function<uint64_t()> nowUs_;
    std::vector<uint8_t> array_;
    State state_ = State::ReadArray;
    bool autoselect_ = false;
    // Busy operation.
    bool busy_ = false;
    bool failed_ = false;
    bool failNext_ = false;
    bool stuck_ = false;
    bool toggle_ = false;
    uint64_t busyUntil_ = 0;
    uint32_t busyOffset_ = 0;
    uint8_t busyData_ = 0xFF; // what a finished read gives at busyOffset_ (DQ7 source)
};

} // namespace keltra::sim
