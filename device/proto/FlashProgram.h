// Host programming of the board's JEDEC FLASH through a mapped window: ID, sector or chip
// erase, byte programming with data polling, and a final read-back. Every access goes through
// a bounded window object; polls are limited in time and read DQ5.
#pragma once

#include <cstdint>
#include <functional>

#include "IopProtocol.h"

namespace iopproto {

// 8-bit accesses to the FLASH window; offsets past Size() read FFh and ignore writes.
class CFlashBus {
public:
    virtual ~CFlashBus() = default;
    virtual uint8_t Read8(uint32_t offset) = 0;
    virtual void Write8(uint32_t offset, uint8_t value) = 0;
    virtual uint32_t Size() const = 0;
};

// The mapped window: volatile byte accesses, so the command writes are neither merged nor
// reordered and every polling read happens.
class CFlashWindow : public CFlashBus {
public:
    CFlashWindow(volatile uint8_t* base, uint32_t size) : m_base(base), m_size(size) {}
    uint8_t Read8(uint32_t offset) override { return offset < m_size ? m_base[offset] : 0xFF; }
    void Write8(uint32_t offset, uint8_t value) override {
        if (offset < m_size) m_base[offset] = value;
    }
    uint32_t Size() const override { return m_size; }

private:
    volatile uint8_t* m_base;
    uint32_t m_size;
};

// Poll limits in milliseconds.
constexpr uint64_t kByteLimitMs = 10;
constexpr uint64_t kSectorLimitMs = 15000;
constexpr uint64_t kChipLimitMs = 120000;

struct FlashJob {
    CFlashBus* bus = nullptr;
    CDownloadWindow* window = nullptr;
    std::function<uint64_t()> nowMs; // the clock the poll limits run on
    uint32_t flashSize = 0x80000;
};

// F0h, the autoselect sequence at 5555h/2AAAh, the two ID bytes, F0h.
WORD ReadFlashId(CFlashBus& bus);
// Accepted IDs: Am29F040 01A4h; Am29LV040B and AT49LV040 014Fh, 1F13h or FFFFh.
bool FlashIdAccepted(DWORD flashDevice, WORD id);
bool SectorEraseDevice(DWORD flashDevice);

// Erase the 64 KB sectors the data touches, then program and verify.
BOOL ProgramSectorFlash(const FlashJob& job, DWORD offset, DWORD size, const BYTE* data);
// Erase the whole chip (what lies outside the data is read first and programmed back),
// then program and verify.
BOOL ProgramChipFlash(const FlashJob& job, DWORD offset, DWORD size, const BYTE* data);
// The ID check, then the device's erase and programming.
BOOL ProgramFlashDevice(const FlashJob& job, DWORD flashDevice, DWORD offset, DWORD size,
                        const BYTE* data);

} // namespace iopproto
