#include "Chip.h"

#include <algorithm>

namespace keltra::sim {

namespace {
constexpr uint32_t kVpdFlag = 0x80000000u;
constexpr uint32_t kEepromClockBit = 1u << 24;
constexpr uint32_t kEepromSelectBit = 1u << 25;
constexpr uint32_t kEepromDataInBit = 1u << 26;
constexpr uint32_t kEepromDataOutBit = 1u << 27;

uint32_t FieldMask(uint8_t width) {
    return width == 32 ? 0xFFFFFFFFu : 0xFFFFu;
}
} // namespace

Chip::Chip(ChipKind kind, uint16_t deviceId, uint16_t vendorId, uint32_t eepromType,
           RegionAllocator& allocator, uint32_t flashBase, uint32_t flashSize)
    : layout_(&LayoutOf(kind)), deviceId_(deviceId), vendorId_(vendorId),
      regs_(layout_->registerBytes / 4), regIndex_(layout_->registerBytes / 4, -1),
      cpu_(layout_->cpuRegisterCount), eeprom_(eepromType), local_(allocator),
      microwire_(eeprom_, [this] { NotifyEeprom(); }),
      eepromPins_(kind == ChipKind::Pci7420 || kind == ChipKind::Pci7440 ||
                  kind == ChipKind::Pci7460) {
    cfgIndex_.fill(-1);
    for (size_t i = 0; i < layout_->registerCount; ++i)
        regIndex_[layout_->registers[i].offset / 4] = static_cast<int16_t>(i);
    for (size_t i = 0; i < layout_->configCount; ++i)
        cfgIndex_[layout_->config[i].offset / 4] = static_cast<int16_t>(i);
    for (size_t i = 0; i < layout_->regionCount; ++i) {
        const RegionDesc& r = layout_->regions[i];
        local_.AddRegion(r.name, r.base, r.size, r.kind);
    }
    if (flashBase == kUseDefault) flashBase = layout_->flashBase;
    if (flashBase != ~0u && flashSize != 0)
        local_.AddRegion("flash", flashBase, flashSize, RegionKind::Flash);
    PowerOnReset();
}

bool Chip::IsRegisterOffset(uint32_t offset) const {
    return offset < layout_->registerBytes && (offset & 3) == 0;
}

const RegDesc* Chip::RegisterDesc(uint32_t offset) const {
    if (!IsRegisterOffset(offset)) return nullptr;
    int16_t i = regIndex_[offset / 4];
    return i < 0 ? nullptr : &layout_->registers[i];
}

const RegDesc* Chip::ConfigDesc(uint32_t offset) const {
    if (!IsConfigOffset(offset)) return nullptr;
    int16_t i = cfgIndex_[offset / 4];
    return i < 0 ? nullptr : &layout_->config[i];
}

uint32_t Chip::ResetValue(const RegDesc& desc) const {
    if (desc.flags & kRegBoardId) return (static_cast<uint32_t>(deviceId_) << 16) | vendorId_;
    return desc.reset;
}

uint32_t Chip::ReadRegister(uint32_t pciOffset) const {
    if (!RegisterDesc(pciOffset)) return 0;
    uint32_t v = regs_[pciOffset / 4];
    if (HasBridgeDma() && pciOffset == kBridgeIntCtrlStatus) v = InterruptStatus(v);
    if (IsIopInterruptStatus(pciOffset)) v = IopInterruptStatus(pciOffset, v);
    if (pciOffset == layout_->controlOffset) {
        v &= ~kControlPresentBit;
        if (eeprom_.Present()) v |= kControlPresentBit;
        if (eepromPins_) {
            v &= ~kEepromDataOutBit;
            if (microwire_.DataOut()) v |= kEepromDataOutBit;
        }
    }
    return v;
}

void Chip::WriteRegister(uint32_t pciOffset, uint32_t value, uint32_t byteMask) {
    Write(pciOffset, value, byteMask, false);
}

void Chip::WriteRegisterLocal(uint32_t pciOffset, uint32_t value, uint32_t byteMask) {
    Write(pciOffset, value, byteMask, true);
}

void Chip::Write(uint32_t pciOffset, uint32_t value, uint32_t byteMask, bool local) {
    const RegDesc* desc = RegisterDesc(pciOffset);
    if (!desc) return;
    value &= byteMask;
    uint32_t writable = (desc->writable | (local ? desc->localOnly : 0)) & byteMask;
    if (pciOffset == layout_->controlOffset) {
        WriteControl(value, writable);
        return;
    }
    if (HasBridgeDma() && pciOffset == kBridgeDmaCommand) {
        WriteDmaCommand(value, byteMask);
        return;
    }
    if (local && WriteDoorbellLocal(pciOffset, value)) return;
    if (int ch = IopDmaChannel(pciOffset); ch >= 0) {
        WriteIopDmaCommand(ch, value, byteMask);
        return;
    }
    uint32_t& r = regs_[pciOffset / 4];
    if (desc->flags & kRegSetOnWrite) {
        r |= value;
        return;
    }
    r = (r & ~writable) | (value & writable);
    r &= ~(value & desc->w1c);
    r &= ~desc->pulse;
}

void Chip::WriteControl(uint32_t value, uint32_t writable) {
    const RegDesc& desc = *RegisterDesc(layout_->controlOffset);
    const bool wasHeld = CpuHeld();
    if (value & kControlResetBit) SoftwareReset();
    uint32_t& r = regs_[layout_->controlOffset / 4];
    r = (r & ~writable) | (value & writable);
    r &= ~desc.pulse;
    if (value & kControlReloadBit) ReloadFromEeprom();
    if (eepromPins_)
        microwire_.Drive(r & kEepromSelectBit, r & kEepromClockBit, r & kEepromDataInBit);
    if (wasHeld && !CpuHeld() && releaseListener_) releaseListener_();
}

bool Chip::CpuHeld() const {
    if (layout_->kind == ChipKind::Pci7460 || layout_->kind == ChipKind::None) return false;
    const uint32_t c = regs_[layout_->controlOffset / 4];
    if (c & kControlResetBit) return true;
    if (layout_->kind == ChipKind::Iop730) return (c & 1) != 0;
    uint8_t latch = 0;
    local_.Read(kCpuLatchAddress, &latch, 1);
    return (latch & 1) != 0;
}

uint32_t Chip::ReadConfig(uint32_t offset) const {
    if (!IsConfigOffset(offset)) return 0;
    uint32_t v = cfg_[offset / 4];
    if (layout_->kind == ChipKind::Pci7460 && offset == layout_->pmcsrOffset) {
        // Data byte and scale come from the hidden registers by the data select (bits 12-9).
        int slot = -1;
        switch ((v >> 9) & 0xF) {
        case 0: slot = 0; break;
        case 3: slot = 1; break;
        case 4: slot = 2; break;
        case 7: slot = 3; break;
        default: break;
        }
        v &= 0x00FF9FFFu;
        if (slot >= 0) {
            v |= ((hidden_[0] >> (8 * slot)) & 0xFF) << 24;
            v |= ((hidden_[1] >> (2 * slot)) & 0x3) << 13;
        }
    }
    return v;
}

void Chip::WriteConfig(uint32_t offset, uint32_t value) {
    const RegDesc* desc = ConfigDesc(offset);
    if (!desc) return;
    if (offset == layout_->vpdOffset) {
        WriteVpdAddress(value);
        return;
    }
    uint32_t& r = cfg_[offset / 4];
    r = (r & ~desc->writable) | (value & desc->writable);
    r &= ~(value & desc->w1c);
}

bool Chip::LatchConfigStatus(uint32_t offset, uint32_t bits) {
    const RegDesc* desc = ConfigDesc(offset);
    if (!desc || bits == 0 || (bits & ~desc->w1c)) return false;
    cfg_[offset / 4] |= bits;
    return true;
}

void Chip::WriteVpdAddress(uint32_t value) {
    // Bits 30-16: EEPROM byte address; bit 31: 1 = write the data register, 0 = read into it.
    uint32_t& addr = cfg_[layout_->vpdOffset / 4];
    uint32_t& data = cfg_[layout_->vpdOffset / 4 + 1];
    uint32_t size = eeprom_.SizeBytes();
    uint32_t byte = ((value >> 16) & 0x7FFC);
    if (size) byte %= size;
    addr = (addr & 0x0000FFFFu) | (byte << 16);
    uint8_t bytes[4];
    if (value & kVpdFlag) {
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<uint8_t>(data >> (8 * i));
        WriteEeprom(byte, bytes, 4);
    } else {
        eeprom_.ReadBytes(byte, bytes, 4);
        data =
            bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
        addr |= kVpdFlag;
    }
}

uint32_t Chip::ReadMailbox(int index) const {
    if (index < 0 || index >= layout_->mailboxCount) return 0;
    return regs_[layout_->mailboxOffsets[index] / 4];
}

void Chip::WriteMailbox(int index, uint32_t value) {
    if (index < 0 || index >= layout_->mailboxCount) return;
    regs_[layout_->mailboxOffsets[index] / 4] = value;
}

void Chip::RingPciToLocalDoorbell(uint32_t bits) {
    if (HasDoorbells()) regs_[layout_->pciToLocalDoorbell / 4] |= bits;
}

uint32_t Chip::PciToLocalDoorbell() const {
    return HasDoorbells() ? regs_[layout_->pciToLocalDoorbell / 4] : 0;
}

void Chip::ClearPciToLocalDoorbell(uint32_t bits) {
    if (HasDoorbells()) regs_[layout_->pciToLocalDoorbell / 4] &= ~bits;
}

void Chip::RingLocalToPciDoorbell(uint32_t bits) {
    if (HasDoorbells()) regs_[layout_->localToPciDoorbell / 4] |= bits;
}

uint32_t Chip::LocalToPciDoorbell() const {
    return HasDoorbells() ? regs_[layout_->localToPciDoorbell / 4] : 0;
}

void Chip::ReadEeprom(uint32_t offset, void* buffer, size_t count) const {
    eeprom_.ReadBytes(offset, buffer, count);
}

void Chip::WriteEeprom(uint32_t offset, const void* buffer, size_t count) {
    eeprom_.WriteBytes(offset, buffer, count);
    NotifyEeprom();
}

void Chip::LoadEepromContents(const std::vector<uint8_t>& bytes) {
    eeprom_.SetBytes(bytes);
}

void Chip::NotifyEeprom() {
    if (eepromListener_) eepromListener_();
}

void Chip::StoreRegistersToEeprom() {
    if (!eeprom_.Fitted()) return;
    for (size_t i = 0; i < layout_->eepromMapCount; ++i) {
        const EepromMapEntry& e = layout_->eepromMap[i];
        uint32_t reg = 0;
        switch (e.target) {
        case EepromTarget::Config: reg = cfg_[e.regOffset / 4]; break;
        case EepromTarget::Local: reg = regs_[e.regOffset / 4]; break;
        case EepromTarget::Hidden: reg = hidden_[e.regOffset & 1]; break;
        }
        if (e.target == EepromTarget::Local && e.regOffset == layout_->controlOffset)
            reg &= ~(kControlPresentBit | kControlReloadBit | kControlResetBit);
        uint32_t v = (reg >> e.shift) & FieldMask(e.width);
        if (e.width == 16) {
            if (e.swapBytes) v = ((v & 0xFF) << 8) | (v >> 8);
            eeprom_.SetWord(e.eepromOffset / 2, static_cast<uint16_t>(v));
        } else {
            eeprom_.SetValue(e.eepromOffset, v);
        }
    }
    if (layout_->kind == ChipKind::Iop730) eeprom_.SetValue(0x100, kIop730ClockBcd);
}

void Chip::PowerOnReset() {
    for (size_t i = 0; i < layout_->registerCount; ++i) {
        const RegDesc& s = layout_->registers[i];
        regs_[s.offset / 4] = ResetValue(s);
    }
    cfg_.fill(0);
    for (size_t i = 0; i < layout_->configCount; ++i) {
        const RegDesc& s = layout_->config[i];
        cfg_[s.offset / 4] = ResetValue(s);
    }
    hidden_.fill(0);
    std::fill(cpu_.begin(), cpu_.end(), 0);
    dma_ = {};
    ReloadFromEeprom();
}

void Chip::SoftwareReset() {
    dma_ = {};
    // Mailboxes 2-7 carry the monitor's protocol words across the reset.
    uint32_t kept[8] = {};
    for (int i = 2; i < layout_->mailboxCount && i < 8; ++i)
        kept[i] = ReadMailbox(i);
    for (size_t i = 0; i < layout_->registerCount; ++i) {
        const RegDesc& s = layout_->registers[i];
        regs_[s.offset / 4] = ResetValue(s);
    }
    for (size_t i = 0; i < layout_->configCount; ++i) {
        const RegDesc& s = layout_->config[i];
        if (s.flags & kRegSoftReset) cfg_[s.offset / 4] = ResetValue(s);
    }
    for (int i = 2; i < layout_->mailboxCount && i < 8; ++i)
        WriteMailbox(i, kept[i]);
    if (layout_->kind == ChipKind::Pci7420 || layout_->kind == ChipKind::Pci7440) {
        const uint8_t zero = 0;
        local_.Write(kCpuLatchAddress, &zero, 1);
    }
}

void Chip::ReloadFromEeprom() {
    if (!eeprom_.Present()) return;
    for (size_t i = 0; i < layout_->eepromMapCount; ++i) {
        const EepromMapEntry& e = layout_->eepromMap[i];
        uint32_t v =
            e.width == 16 ? eeprom_.Word(e.eepromOffset / 2) : eeprom_.Value(e.eepromOffset);
        if (e.width == 16 && e.swapBytes) v = ((v & 0xFF) << 8) | (v >> 8);
        uint32_t mask = FieldMask(e.width) << e.shift;
        uint32_t* reg = nullptr;
        switch (e.target) {
        case EepromTarget::Config: reg = &cfg_[e.regOffset / 4]; break;
        case EepromTarget::Local: reg = &regs_[e.regOffset / 4]; break;
        case EepromTarget::Hidden: reg = &hidden_[e.regOffset & 1]; break;
        }
        if (e.target == EepromTarget::Local && e.regOffset == layout_->controlOffset) {
            // The reload never sets the reset and reload bits; "present" is the chip's own.
            const uint32_t own = kControlPresentBit | kControlReloadBit | kControlResetBit;
            mask &= ~own;
        }
        *reg = (*reg & ~mask) | ((v << e.shift) & mask);
    }
}

LocalRegion* Chip::BarRegion(int bar) {
    if (bar < 0 || bar >= 6 || layout_->bars[bar].use != BarUse::Region) return nullptr;
    return local_.ByName(layout_->bars[bar].region);
}

uint32_t Chip::ReadCpuRegister(int index) const {
    return index >= 0 && index < static_cast<int>(cpu_.size()) ? cpu_[index] : 0;
}

void Chip::WriteCpuRegister(int index, uint32_t value) {
    if (index >= 0 && index < static_cast<int>(cpu_.size())) cpu_[index] = value;
}

} // namespace keltra::sim
