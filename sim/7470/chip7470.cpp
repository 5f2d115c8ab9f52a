/*
 * Models a PCI bridge chip as arrays of configuration and register dwords plus a paged local
 * memory. Configuration writes pass through per-dword masks, which SetBarSize builds for the base
 * addresses, so that a sizing probe reads back the size. Accesses to a local space become local
 * bus addresses through the range and remap registers and are then split into bytes. Interrupt
 * status is worked out on each read from the input lines or their latches. Bus picks a function
 * from the last address written and passes it whole dwords with a byte mask.
 */
#include "chip7470.h"

#include <cstring>

namespace sim7470 {

namespace {
// Width 4 is handled apart because shifting a 32-bit value by 32 is undefined. Width 2 gives (1 <<
// 16) - 1 = 0xFFFF.
uint32_t WidthMask(unsigned width) {
    return width >= 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1;
}
} // namespace

Chip::Chip(Variant variant) : variant_(variant) {
    uint16_t device = 0x7470;
    switch (variant) {
    case Variant::Chip7460: device = 0x7460; break;
    case Variant::Chip7420: device = 0x7420; break;
    case Variant::Chip7440: device = 0x7440; break;
    case Variant::Chip730: device = 0x0730; break;
    default: break;
    }
    ConfigSet(0x00, (uint32_t)device << 16 | kVendor);
    ConfigSet(0x04, 0x02800000); // status: medium timing, fast b2b
    ConfigSet(0x08, 0x06800000 | (variant == Variant::Chip7472   ? 2
                                  : variant == Variant::Chip7440 ? 0xB
                                                                 : 1));
    ConfigSet(0x3C, 0x00000100); // interrupt pin A
    ConfigSet(0x4C, variant == Variant::Chip7460 ? 3 : 0);
    // Bits in neither mask are read-only. Writing all ones to this dword gives 0x02800547: the
    // status bits set above stay and only the 0x547 command bits change.
    writable_[0x04 / 4] = 0x00000547;
    clearOnOne_[0x04 / 4] = 0xF8000000;
    writable_[0x0C / 4] = 0x0000FFFF;
    writable_[0x3C / 4] = 0x000000FF;
    for (unsigned k = 0; k < 7; k++)
        SetBarSize(k, 0, false);
    PowerOnRegisters();
}

void Chip::PowerOnRegisters() {
    regs_.fill(0);
    regs_[0x4C / 4] = 0;
    if (variant_ == Variant::Chip7420) regs_[0x70 / 4] = 0x74201E6B, regs_[0x74 / 4] = 0x0000000A;
    if (variant_ == Variant::Chip7440) regs_[0x70 / 4] = 0x74401E6B;
    if (variant_ == Variant::Chip730) regs_[0xE8 / 4] = 0x07301E6B, regs_[0xEC / 4] = 0x00000004;
}

void Chip::Log(Event::Kind kind, uint32_t offset, uint32_t value) {
    events.push_back({kind, offset, value, clock ? clock() : 0});
}

void Chip::ConfigSet(unsigned offset, uint32_t value) {
    std::memcpy(&config_[offset & 0xFC], &value, 4);
}

// The size must be a power of two, because the mask is its two's complement. A memory BAR of 0x100
// bytes gets 0xFFFFFF00, so a probe with all ones reads that back. Size 0 makes the BAR read-only
// zero, apart from the I/O bit. The ROM keeps bit 0 writable as its enable and decodes at least 2
// KB.
void Chip::SetBarSize(unsigned bar, uint32_t size, bool io) {
    unsigned off = bar == 6 ? 0x30 : 0x10 + 4 * bar;
    uint32_t mask = size ? ~(size - 1) : 0;
    writable_[off / 4] = bar == 6 ? (mask & 0xFFFFF800u) | (size ? 1u : 0u)
                                  : mask & (io ? 0xFFFFFFFCu : 0xFFFFFFF0u);
    uint32_t cur = ConfigRead32(off);
    ConfigSet(off, (cur & writable_[off / 4]) | (io && bar != 6 ? 1u : 0u));
}

uint32_t Chip::ConfigRead32(unsigned offset) {
    if (unplugged_) return 0xFFFFFFFF;
    uint32_t v;
    std::memcpy(&v, &config_[offset & 0xFC], 4);
    return v;
}

void Chip::ConfigWrite32(unsigned offset, uint32_t value, uint32_t byteMask) {
    unsigned i = (offset & 0xFC) / 4;
    uint32_t old = ConfigRead32(offset);
    // Both masks are cut to the written bytes, so a byte write to the command half cannot clear
    // status bits in the upper half.
    uint32_t w = writable_[i] & byteMask, c = clearOnOne_[i] & byteMask;
    uint32_t v = (old & ~w) | (value & w);
    v &= ~(value & c);
    ConfigSet(offset, v);
    Log(Event::ConfigWrite, offset & 0xFC, value & byteMask);
}

unsigned Chip::ConfigRead(unsigned offset, void* buffer, unsigned length) {
    if (offset >= 256) return 0;
    // Comparing with 256 - offset avoids a sum that could wrap. Offset 250 with length 10
    // transfers 6 bytes.
    unsigned n = length > 256 - offset ? 256 - offset : length;
    if (unplugged_)
        std::memset(buffer, 0xFF, n);
    else
        std::memcpy(buffer, &config_[offset], n);
    return n;
}

unsigned Chip::ConfigWrite(unsigned offset, const void* buffer, unsigned length) {
    if (offset >= 256) return 0;
    unsigned n = length > 256 - offset ? 256 - offset : length;
    const auto* b = (const uint8_t*)buffer;
    // Gathers the bytes of each dword into one masked write. Offset 2 with length 4 gives dword 0
    // with mask 0xFFFF0000, then dword 4 with mask 0x0000FFFF.
    for (unsigned i = 0; i < n;) {
        unsigned dw = (offset + i) & 0xFC;
        uint32_t value = 0, mask = 0;
        for (; i < n && ((offset + i) & 0xFC) == dw; i++) {
            unsigned shift = 8 * ((offset + i) & 3);
            value |= (uint32_t)b[i] << shift;
            mask |= 0xFFu << shift;
        }
        ConfigWrite32(dw, value, mask);
    }
    return n;
}

bool Chip::EdgeMode(int i) const {
    uint32_t v = regs_[kIntCsr / 4];
    return i == 0 ? (v & kIcPolarity1) && (v & kIcSelect1) : (v & kIcPolarity2) && (v & kIcSelect2);
}

bool Chip::LocalStatus(int i) const {
    return EdgeMode(i) ? latch_[i] : line_[i];
}

uint32_t Chip::RegisterRead(uint32_t offset, unsigned width) {
    if (unplugged_) return WidthMask(width);
    uint32_t base = offset & 0xFC;
    uint32_t v = regs_[(base & 0xFF) / 4];
    if (base == kControl) {
        v &= ~(kCtlDataOut | kCtlPresent);
        if (present_) v |= kCtlPresent;
        // With no port attached the data line reads as 1.
        if (eeprom_ ? eeprom_->DataOut() : true) v |= kCtlDataOut;
    } else if (base == kIntCsr) {
        v &= ~(kIcStatus1 | kIcStatus2 | kIcEdgeClear1 | kIcEdgeClear2);
        if (LocalStatus(0)) v |= kIcStatus1;
        if (LocalStatus(1)) v |= kIcStatus2;
    }
    return (v >> (8 * (offset & 3))) & WidthMask(width);
}

void Chip::RegisterWrite(uint32_t offset, unsigned width, uint32_t value) {
    uint32_t base = offset & 0xFC;
    if (base >= 0x100 || unplugged_) return;
    unsigned shift = 8 * (offset & 3);
    uint32_t mask = WidthMask(width) << shift;
    uint32_t old = regs_[base / 4];
    // Merges the written bytes into the old dword, so the checks below work on the full register
    // even for a byte write.
    uint32_t v = (old & ~mask) | ((value << shift) & mask);
    bool family7470 = variant_ == Variant::Chip7470 || variant_ == Variant::Chip7472 ||
                      variant_ == Variant::Chip7460;
    if (base == 0x04 && family7470) v &= 0x0FFFFFFF; // bits 31-28 do not exist
    if (base == 0x70 || base == 0x74 || base == 0xE8 || base == 0xEC) v = old; // read only
    if (base == kIntCsr) {
        // Status bits are inputs; the edge clears are pulses that read back as 0.
        if (v & kIcEdgeClear1) latch_[0] = false;
        if (v & kIcEdgeClear2) latch_[1] = false;
        v &= ~(kIcStatus1 | kIcStatus2);
    }
    regs_[base / 4] = v;
    if (base == kIntCsr) regs_[base / 4] &= ~(kIcEdgeClear1 | kIcEdgeClear2);
    // Logs v, which still holds the edge clear bits just removed from the register, so the pulses
    // show up in the log.
    Log(Event::RegisterWrite, base, v);
    if (base == kControl) {
        // Only a 0 to 1 change of the bit resets. The control value is put back after the
        // registers are cleared; otherwise the bit would read 0 and the next write with it still
        // set would reset again.
        if ((v & kCtlReset) && !(old & kCtlReset)) {
            Log(Event::Reset, base, v);
            uint32_t control = v;
            PowerOnRegisters();
            regs_[kControl / 4] = control;
            config_[0x3C] = 0; // the interrupt line is lost with the reset
        }
        // Runs after the reset, so one write that raises both bits ends with the reload values in
        // the cleared registers.
        if ((v & kCtlReload) && !(old & kCtlReload) && present_) {
            Log(Event::Reload, base, v);
            for (auto& [off, val] : reload_)
                regs_[(off & 0xFC) / 4] = val;
        }
        if (eeprom_)
            eeprom_->Lines((v & kCtlClock) != 0, (v & kCtlSelect) != 0, (v & kCtlDataIn) != 0);
    }
}

uint32_t Chip::SpaceMask(unsigned space) const {
    // The ROM must be tested first: 10 & 3 is 2, which would select space 2.
    if (space == kSpaceRom) return regs_[0x10 / 4] & 0xFFFFF800u;
    uint32_t r = regs_[space & 3];
    // Bits 31-28 always count as decoded, which limits a space to 256 MB. Range 0x0FFF0000 gives
    // mask 0xFFFF0000, a 64 KB window.
    return (r | 0xF0000000u) & ((r & 1) ? 0xFFFFFFFCu : 0xFFFFFFF0u);
}

uint32_t Chip::LocalAddress(unsigned space, uint64_t offset) const {
    uint32_t m = SpaceMask(space);
    uint32_t remap = space == kSpaceRom ? regs_[0x24 / 4] : regs_[0x14 / 4 + (space & 3)];
    // Upper bits come from the remap register, lower bits from the offset, which wraps inside the
    // window. With mask 0xFFFF0000, remap 0x20000001 and offset 0x12345 the address is 0x20002345.
    return (remap & m) | ((uint32_t)offset & ~m);
}

// Little-endian, for widths up to 4. The access is logged once after the loop, so a read is logged
// with the value it returned.
void Chip::MemoryAccess(uint32_t address, unsigned width, bool write, uint32_t* value) {
    for (unsigned i = 0; i < width; i++) {
        uint32_t a = address + i;
        if (write) {
            SetLocalByte(a, (uint8_t)(*value >> (8 * i)));
        } else {
            if (i == 0) *value = 0;
            *value |= (uint32_t)LocalByte(a) << (8 * i);
        }
    }
    localLog.push_back({address, width, write, *value});
}

uint32_t Chip::SpaceRead(unsigned space, uint64_t offset, unsigned width) {
    uint32_t v = 0;
    MemoryAccess(LocalAddress(space, offset), width, false, &v);
    return v;
}

void Chip::SpaceWrite(unsigned space, uint64_t offset, unsigned width, uint32_t value) {
    MemoryAccess(LocalAddress(space, offset), width, true, &value);
}

uint8_t Chip::LocalByte(uint32_t address) const {
    auto it = pages_.find(address >> 12);
    // A page that was never written reads as 0 and is not created.
    return it == pages_.end() ? 0 : it->second[address & 0xFFF];
}

void Chip::SetLocalByte(uint32_t address, uint8_t value) {
    auto it = pages_.find(address >> 12);
    if (it == pages_.end()) it = pages_.emplace(address >> 12, std::array<uint8_t, 4096>{}).first;
    it->second[address & 0xFFF] = value;
}

void Chip::SetEepromPresent(bool present) {
    present_ = present;
}

void Chip::SetLocalInterrupt(int line, bool active) {
    int i = line == 2 ? 1 : 0;
    // Latches only on the change to active while in edge mode. Releasing the line leaves the latch
    // set.
    if (active && !line_[i] && EdgeMode(i)) latch_[i] = true;
    line_[i] = active;
}

bool Chip::InterruptAsserted() const {
    if (unplugged_) return false;
    uint32_t v = regs_[kIntCsr / 4];
    bool one = LocalStatus(0) && (v & kIcEnable1), two = LocalStatus(1) && (v & kIcEnable2);
    return (v & kIcPciEnable) && (one || two);
}

void Chip::SetUnplugged(bool unplugged) {
    unplugged_ = unplugged;
}

PlainFunction::PlainFunction(uint16_t vendor, uint16_t device) {
    dw_[0] = (uint32_t)device << 16 | vendor;
}

void PlainFunction::ConfigWrite32(unsigned offset, uint32_t value, uint32_t byteMask) {
    unsigned i = (offset & 0xFC) / 4;
    // Dword 0 holds the ids and ignores writes; the other dwords are fully writable.
    if (i == 0) return;
    dw_[i] = (dw_[i] & ~byteMask) | (value & byteMask);
}

void Bus::Attach(unsigned bus, unsigned device, unsigned function, ConfigFunction* f) {
    // The key has the layout of address bits 23-8, so Target can look it up with a mask: bus 1,
    // device 11, function 0 gives 0x15800. The pointer is not owned.
    functions_[(bus & 0xFF) << 16 | (device & 31) << 11 | (function & 7) << 8] = f;
}

ConfigFunction* Bus::Target() const {
    if (!(address & 0x80000000u)) return nullptr;
    auto it = functions_.find(address & 0x00FFFF00u);
    return it == functions_.end() ? nullptr : it->second;
}

uint32_t Bus::In(unsigned portOffset, unsigned width) {
    if (portOffset < 4) return (address >> (8 * portOffset)) & WidthMask(width);
    dataAccesses++;
    ConfigFunction* f = Target();
    // An empty place reads as all ones, which a scan sees as vendor FFFFh.
    uint32_t v = f ? f->ConfigRead32(address & 0xFC) : 0xFFFFFFFFu;
    return (v >> (8 * (portOffset - 4))) & WidthMask(width);
}

void Bus::Out(unsigned portOffset, unsigned width, uint32_t value) {
    if (portOffset < 4) {
        // Only a full dword write to the first port sets the address; narrower writes are dropped.
        if (portOffset == 0 && width == 4) address = value;
        return;
    }
    dataAccesses++;
    if (ConfigFunction* f = Target()) {
        unsigned shift = 8 * (portOffset - 4);
        f->ConfigWrite32(address & 0xFC, value << shift, WidthMask(width) << shift);
    }
}

} // namespace sim7470
