// The 7420/7440 DMA channels, the derived interrupt status bits and the local side's doorbell
// writes.
//
// A8h: bit 0/8 enable; bits 1-3/9-11 start, abort, clear interrupt (act when written as 1,
// read 0); bit 4/12 done (read-only). A start on an enabled channel runs it: Transfer Size bytes
// move between the local address and the PCI address (descriptor pointer bit 3: 1 = local to
// PCI), then done is set, and with mode bit 10 the channel's interrupt (68h bit 21/22) until
// Clear Interrupt. A held channel runs until released; clearing its enable pauses it, setting
// it again resumes. Abort stops a channel and sets done. Chaining mode (bit 9) moves nothing.
#include "Chip.h"

namespace keltra::sim {

namespace {
constexpr uint32_t kChannelBase[2] = {0x80, 0x94};
constexpr uint32_t kEnable = 1u << 0, kStart = 1u << 1, kAbort = 1u << 2, kClear = 1u << 3,
                   kDone = 1u << 4;
constexpr uint32_t kModeChaining = 1u << 9, kModeInterruptWhenDone = 1u << 10;
constexpr uint32_t kDescLocalToPci = 1u << 3;
constexpr uint32_t kMaxTransfer = 0x007FFFFFu; // transfer size bits 22-0
constexpr uint32_t kPciToLocalDoorbell = 0x60, kLocalToPciDoorbell = 0x64;
} // namespace

bool Chip::HasBridgeDma() const {
    return layout_->kind == ChipKind::Pci7420 || layout_->kind == ChipKind::Pci7440;
}

uint32_t Chip::InterruptStatus(uint32_t v) const {
    v &= ~((1u << 13) | (1u << 20) | (1u << 21) | (1u << 22));
    if (regs_[kLocalToPciDoorbell / 4]) v |= 1u << 13;
    if (regs_[kPciToLocalDoorbell / 4]) v |= 1u << 20;
    if (dma_[0].interrupt) v |= 1u << 21;
    if (dma_[1].interrupt) v |= 1u << 22;
    return v;
}

void Chip::WriteDmaCommand(uint32_t value, uint32_t byteMask) {
    uint32_t& r = regs_[kBridgeDmaCommand / 4];
    for (int ch = 0; ch < 2; ++ch) {
        int shift = 8 * ch;
        if (!((byteMask >> shift) & 0xFF)) continue;
        uint32_t b = (value >> shift) & 0xFF;
        DmaChannel& c = dma_[ch];
        r = (r & ~(kEnable << shift)) | ((b & kEnable) << shift);
        bool enabled = b & kEnable;
        if (b & kClear) c.interrupt = false;
        if (b & kAbort) {
            c.running = false;
            r |= kDone << shift;
            continue;
        }
        if ((b & kStart) && enabled && !c.running) {
            if (regs_[kChannelBase[ch] / 4] & kModeChaining) {
                r |= kDone << shift; // descriptor chains are not walked
                continue;
            }
            c.running = true;
            r &= ~(kDone << shift);
        }
        RunDma(ch);
    }
}

void Chip::RunDma(int ch) {
    DmaChannel& c = dma_[ch];
    uint32_t& r = regs_[kBridgeDmaCommand / 4];
    if (!c.running || c.held || !((r >> (8 * ch)) & kEnable)) return;
    MoveDmaData(ch);
    c.running = false;
    r |= kDone << (8 * ch);
    if (regs_[kChannelBase[ch] / 4] & kModeInterruptWhenDone) c.interrupt = true;
}

void Chip::MoveDmaData(int ch) {
    uint32_t base = kChannelBase[ch] / 4;
    uint32_t pci = regs_[base + 1], local = regs_[base + 2];
    uint32_t size = regs_[base + 3] & kMaxTransfer;
    bool toPci = regs_[base + 4] & kDescLocalToPci;
    for (uint32_t i = 0; i < size; ++i) {
        if (toPci) {
            uint8_t b = 0xFF;
            if (!local_.Read(local + i, &b, 1)) b = 0xFF;
            if (host_) host_->Write(pci + i, b);
        } else {
            uint8_t b = host_ ? host_->Read(pci + i) : 0xFF;
            local_.Write(local + i, &b, 1);
        }
    }
}

void Chip::HoldDmaChannel(int channel, bool hold) {
    if (!HasBridgeDma() || channel < 0 || channel > 1) return;
    dma_[channel].held = hold;
    RunDma(channel);
}

bool Chip::DmaRunning(int channel) const {
    return HasBridgeDma() && channel >= 0 && channel <= 1 && dma_[channel].running;
}

bool Chip::WriteDoorbellLocal(uint32_t pciOffset, uint32_t value) {
    if (!HasBridgeDma()) return false;
    if (pciOffset == layout_->localToPciDoorbell) {
        RingLocalToPciDoorbell(value);
        return true;
    }
    if (pciOffset == layout_->pciToLocalDoorbell) {
        ClearPciToLocalDoorbell(value);
        return true;
    }
    return false;
}

} // namespace keltra::sim
