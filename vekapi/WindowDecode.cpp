#include "WindowDecode.h"

namespace keltra::vekapi {

namespace {

using keltra::sim::ChipKind;

struct BarRemap {
    int bar;
    uint32_t range, remap;
    bool enableBit;      // bit 0 of the remap enables the space
    uint32_t descriptor; // 7420/7440 bus region descriptor (bus width in bits 1:0), 0: none
};

const BarRemap kBridge[] = {{2, 0x00, 0x04, true, 0x18}, {3, 0xF0, 0xF4, true, 0xF8}};
const BarRemap k7460[] = {{2, 0x00, 0x14, true, 0},
                          {3, 0x04, 0x18, true, 0},
                          {4, 0x08, 0x1C, true, 0},
                          {5, 0x0C, 0x20, true, 0}};
// A4h resets to 0, so its enable bit is not decoded.
const BarRemap kIop730[] = {
    {0, 0xA0, 0xA4, false, 0}, {1, 0xA8, 0xAC, true, 0}, {2, 0xB0, 0xB4, true, 0}};

const BarRemap* Find(ChipKind kind, int bar) {
    const BarRemap* table = nullptr;
    int n = 0;
    switch (kind) {
    case ChipKind::Pci7420:
    case ChipKind::Pci7440:
        table = kBridge;
        n = 2;
        break;
    case ChipKind::Pci7460:
        table = k7460;
        n = 4;
        break;
    case ChipKind::Iop730:
        table = kIop730;
        n = 3;
        break;
    default: return nullptr;
    }
    for (int i = 0; i < n; ++i)
        if (table[i].bar == bar) return &table[i];
    return nullptr;
}

} // namespace

bool MapOfWindow(const keltra::sim::Chip& chip, int bar, WindowMap* map) {
    const BarRemap* r = Find(chip.Kind(), bar);
    if (!r) return false;
    const uint32_t range = chip.ReadRegister(r->range) & ~0xFu;
    const uint32_t remap = chip.ReadRegister(r->remap);
    map->enabled = !r->enableBit || (remap & 1);
    map->base = remap & range;
    map->mask = ~range;
    map->flashCycles = true;
    if (r->descriptor) {
        const bool eightBit = (chip.ReadRegister(r->descriptor) & 3) == 0;
        const uint16_t id = chip.DeviceId();
        const bool byteLaneBoard = id == 0x0B04 || id == 0x0B09;
        map->flashCycles = eightBit && (!byteLaneBoard || (chip.ReadRegister(0x0C) & 0x10));
    }
    return true;
}

bool ShowsHomeRam(const WindowMap& map, const keltra::sim::LocalRegion& region) {
    return map.enabled && region.kind == keltra::sim::RegionKind::Ram && map.base == region.base &&
           map.mask >= region.size - 1;
}

bool DecodeMemoryInstruction(const uint8_t* p, MemoryInstruction* out) {
    MemoryInstruction d;
    int i = 0;
    bool opsize = false;
    while (p[i] == 0x66) {
        opsize = true;
        ++i;
    }
    uint8_t rex = 0;
    if ((p[i] & 0xF0) == 0x40) rex = p[i++];
    if (rex & 8) return false; // 64-bit operand
    const uint8_t op = p[i++];
    const int wide = opsize ? 2 : 4;
    switch (op) {
    case 0x88: d.store = true, d.size = 1; break;
    case 0x89: d.store = true, d.size = wide; break;
    case 0x8A: d.size = 1; break;
    case 0x8B: d.size = wide, d.zeroExtend = !opsize; break;
    case 0xC6: d.store = d.immediate = true, d.size = 1; break;
    case 0xC7: d.store = d.immediate = true, d.size = wide; break;
    case 0x0F:
        if (opsize || (p[i] != 0xB6 && p[i] != 0xB7)) return false;
        d.size = p[i++] == 0xB6 ? 1 : 2;
        d.zeroExtend = true;
        break;
    default: return false;
    }
    const uint8_t modrm = p[i++];
    const int mod = modrm >> 6, rm = modrm & 7;
    if (mod == 3) return false;
    d.reg = ((modrm >> 3) & 7) | (rex & 4 ? 8 : 0);
    if (d.immediate && (modrm & 0x38)) return false;
    if (rm == 4) {
        const uint8_t sib = p[i++];
        if (mod == 0 && (sib & 7) == 5) i += 4;
    } else if (mod == 0 && rm == 5) {
        i += 4; // RIP-relative
    }
    if (mod == 1) i += 1;
    if (mod == 2) i += 4;
    if (d.immediate) {
        d.value = 0;
        for (int k = 0; k < d.size; ++k)
            d.value |= uint32_t(p[i + k]) << (8 * k);
        i += d.size;
    }
    if (d.size == 1 && !rex && !d.immediate && d.reg >= 4 && !(d.zeroExtend)) {
        d.highByte = true; // ah, ch, dh, bh without a REX prefix
        d.reg -= 4;
    }
    d.length = i;
    *out = d;
    return true;
}

uint64_t LoadIntoRegister(const MemoryInstruction& in, uint64_t reg, uint32_t loaded) {
    if (in.zeroExtend) return loaded;
    if (in.size == 2) return (reg & ~0xFFFFull) | (loaded & 0xFFFF);
    if (in.highByte) return (reg & ~0xFF00ull) | (uint64_t(loaded & 0xFF) << 8);
    return (reg & ~0xFFull) | (loaded & 0xFF);
}

uint32_t StoredValue(const MemoryInstruction& in, uint64_t reg) {
    if (in.immediate) return in.value;
    uint64_t v = in.highByte ? reg >> 8 : reg;
    return static_cast<uint32_t>(in.size == 4 ? v : v & ((1ull << (8 * in.size)) - 1));
}

} // namespace keltra::vekapi
