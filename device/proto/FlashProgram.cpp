#include "FlashProgram.h"

#include <cstdio>
#include <vector>

#include "AppTypes.h"

namespace iopproto {

namespace {

constexpr uint32_t kSector = 0x10000;
constexpr uint32_t kStatusEvery = 0x1000;

void Unlock(CFlashBus& bus, uint32_t base) {
    bus.Write8(base + 0x5555, 0xAA);
    bus.Write8(base + 0x2AAA, 0x55);
}

void Message(const FlashJob& job, const char* format, unsigned value) {
    char line[80];
    std::snprintf(line, sizeof line, format, value);
    job.window->AddMessage(line);
}

bool Cancelled(const FlashJob& job) {
    job.window->PumpMessages();
    if (!job.window->m_bCancel) return false;
    job.window->AddMessage("*** User Cancelled ***");
    return true;
}

// Polls `offset` until `done` says so or the limit passes; DQ5 (time limit exceeded in the
// chip) ends the wait after one more read. With `pump`, messages and the cancel are served.
enum class Poll { Done, Failed, Cancelled };
template <typename Done>
Poll PollUntil(const FlashJob& job, uint32_t offset, uint64_t limitMs, bool pump, Done done) {
    const uint64_t start = job.nowMs();
    for (;;) {
        uint8_t v = job.bus->Read8(offset);
        if (done(v)) return Poll::Done;
        if (v & 0x20) return done(job.bus->Read8(offset)) ? Poll::Done : Poll::Failed;
        if (pump && Cancelled(job)) return Poll::Cancelled;
        if (job.nowMs() - start > limitMs) return Poll::Failed;
    }
}

BOOL PollFailed(const FlashJob& job, Poll p, uint32_t offset) {
    job.bus->Write8(0, 0xF0);
    if (p == Poll::Failed) Message(job, "ERROR: FLASH did not complete at offset %05Xh", offset);
    return FALSE;
}

// Programs data at offset; sectorCommands: the command cycles go to the byte's sector.
BOOL ProgramBytes(const FlashJob& job, DWORD offset, DWORD size, const BYTE* data,
                  bool sectorCommands, DWORD total) {
    CFlashBus& bus = *job.bus;
    for (DWORD i = 0; i < size; ++i) {
        const uint32_t p = offset + i;
        if (i % kStatusEvery == 0) {
            if (Cancelled(job)) {
                bus.Write8(0, 0xF0);
                return FALSE;
            }
            char line[64];
            std::snprintf(line, sizeof line, "Programming Flash: %dk of %dK",
                          static_cast<int>((i + 1) / 1024), static_cast<int>(total / 1024));
            job.window->SetStatus(line, FALSE);
        }
        if (data[i] == 0xFF) continue; // an erased byte needs no programming
        const uint32_t c = sectorCommands ? (p & ~(kSector - 1)) : 0;
        Unlock(bus, c);
        bus.Write8(c + 0x5555, 0xA0);
        bus.Write8(p, data[i]);
        const uint8_t want = data[i];
        Poll r = PollUntil(job, p, kByteLimitMs, false,
                           [want](uint8_t v) { return (v & 0x80) == (want & 0x80); });
        if (r != Poll::Done) return PollFailed(job, r, p);
    }
    return TRUE;
}

BOOL Verify(const FlashJob& job, DWORD offset, DWORD size, const BYTE* data) {
    job.bus->Write8(0, 0xF0);
    for (DWORD i = 0; i < size; ++i) {
        if (job.bus->Read8(offset + i) != data[i]) {
            Message(job, "ERROR: FLASH verify failed at offset %05Xh", offset + i);
            return FALSE;
        }
    }
    return TRUE;
}

bool Fits(const FlashJob& job, DWORD offset, DWORD size) {
    if (uint64_t(offset) + size <= job.flashSize && job.flashSize <= job.bus->Size()) return true;
    job.window->AddMessage("ERROR: Image exceeds FLASH limit - Offset is too large");
    return false;
}

} // namespace

WORD ReadFlashId(CFlashBus& bus) {
    bus.Write8(0, 0xF0);
    Unlock(bus, 0);
    bus.Write8(0x5555, 0x90);
    const WORD id = static_cast<WORD>(bus.Read8(0) << 8 | bus.Read8(1));
    bus.Write8(0, 0xF0);
    return id;
}

bool SectorEraseDevice(DWORD flashDevice) {
    return flashDevice == FLASH_AM29F040;
}

bool FlashIdAccepted(DWORD flashDevice, WORD id) {
    switch (flashDevice) {
    case FLASH_AM29F040: return id == 0x01A4;
    case FLASH_AM29LV040B:
    case FLASH_AT49LV040: return id == 0x014F || id == 0x1F13 || id == 0xFFFF;
    default: return false;
    }
}

BOOL ProgramSectorFlash(const FlashJob& job, DWORD offset, DWORD size, const BYTE* data) {
    if (!Fits(job, offset, size)) return FALSE;
    CFlashBus& bus = *job.bus;
    const uint32_t first = (offset & 0x70000) / kSector;
    const uint32_t end = static_cast<uint32_t>((uint64_t(offset) + size + 0xFFFF) / kSector);
    for (uint32_t sector = first; sector < end; ++sector) {
        const uint32_t s = sector * kSector;
        Unlock(bus, s);
        bus.Write8(s + 0x5555, 0x80);
        Unlock(bus, s);
        bus.Write8(s, 0x30);
        Poll r = PollUntil(job, s + 0xFFFF, kSectorLimitMs, true,
                           [](uint8_t v) { return (v & 0x80) != 0; });
        if (r != Poll::Done) return PollFailed(job, r, s);
    }
    bus.Write8(0, 0xF0);
    job.window->AddMessage("Programming FLASH through PCI....");
    if (!ProgramBytes(job, offset, size, data, true, size)) return FALSE;
    return Verify(job, offset, size, data);
}

BOOL ProgramChipFlash(const FlashJob& job, DWORD offset, DWORD size, const BYTE* data) {
    if (!Fits(job, offset, size)) return FALSE;
    CFlashBus& bus = *job.bus;
    // The whole chip is erased: keep what lies outside the image.
    std::vector<BYTE> all(job.flashSize);
    bus.Write8(0, 0xF0);
    for (uint32_t i = 0; i < job.flashSize; ++i)
        all[i] = bus.Read8(i);
    std::copy(data, data + size, all.begin() + offset);
    Unlock(bus, 0);
    bus.Write8(0x5555, 0x80);
    Unlock(bus, 0);
    bus.Write8(0x5555, 0x10);
    Poll r = PollUntil(job, 0, kChipLimitMs, true, [](uint8_t v) { return v == 0xFF; });
    if (r != Poll::Done) return PollFailed(job, r, 0);
    job.window->AddMessage("Programming FLASH through PCI....");
    if (!ProgramBytes(job, 0, job.flashSize, all.data(), false, size)) return FALSE;
    return Verify(job, 0, job.flashSize, all.data());
}

BOOL ProgramFlashDevice(const FlashJob& job, DWORD flashDevice, DWORD offset, DWORD size,
                        const BYTE* data) {
    job.window->SetStatus("Verifying FLASH ID code....", TRUE);
    const WORD id = ReadFlashId(*job.bus);
    if (!FlashIdAccepted(flashDevice, id)) {
        Message(job, "ERROR: Invalid or unsupported Flash ID (%04Xh)", id);
        return FALSE;
    }
    Message(job, "Flash ID: %04Xh", id);
    job.window->SetStatus("Erasing FLASH, please wait....", TRUE);
    BOOL ok = SectorEraseDevice(flashDevice) ? ProgramSectorFlash(job, offset, size, data)
                                             : ProgramChipFlash(job, offset, size, data);
    job.bus->Write8(0, 0xF0);
    return ok;
}

} // namespace iopproto
