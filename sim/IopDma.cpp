// The IOP730 DMA channels 0-2 and their interrupt status bits.
//
// Command/status 204h, 224h, 244h: bit 0 enable; bit 1 start; bits 2 (abort) and 3 (clear
// interrupt) act when written as 1 and read 0; bit 4 done (read-only). A start on an enabled
// channel runs it at once, then bit 1 reads 0 and done 1; a start on a disabled channel stays
// pending (bit 1 reads 1) until abort drops it or a write clears it. Channels 0 and 1 move
// Transfer Count bytes between the local address and the PCI address in host memory (bit 3
// of the descriptor pointer set: local to PCI), as the bridge channels do; channel 2 copies
// Transfer Byte Count bytes from the source to the destination address in local memory,
// skipping the bytes outside the local regions. With "Done Interrupt Enable" (mode bit 10, channel
// 2 bit 13) the end sets the channel's bit (8 + channel) of 1B0h and 1B8h; clear interrupt clears
// them.
#include "Chip.h"

namespace keltra::sim {

namespace {
constexpr uint32_t kIopChannelBase[3] = {0x200, 0x220, 0x240};
constexpr uint32_t kEnable = 1u << 0, kStart = 1u << 1, kAbort = 1u << 2, kClear = 1u << 3,
                   kDone = 1u << 4;
constexpr uint32_t kModeInterrupt[3] = {1u << 10, 1u << 10, 1u << 13};
constexpr uint32_t kDescLocalToPci = 1u << 3;
constexpr uint32_t kMaxTransfer = 0x007FFFFFu;
constexpr uint32_t kPciIntStatus = 0x1B0, kLocalIntStatus = 0x1B8;
} // namespace

int Chip::IopDmaChannel(uint32_t pciOffset) const {
    if (layout_->kind != ChipKind::Iop730) return -1;
    for (int ch = 0; ch < 3; ++ch)
        if (pciOffset == kIopChannelBase[ch] + 4) return ch;
    return -1;
}

void Chip::WriteIopDmaCommand(int ch, uint32_t value, uint32_t byteMask) {
    uint32_t& r = regs_[(kIopChannelBase[ch] + 4) / 4];
    if (!(byteMask & 0xFF)) return;
    uint32_t intBit = 1u << (8 + ch);
    if (value & kClear) {
        regs_[kPciIntStatus / 4] &= ~intBit;
        regs_[kLocalIntStatus / 4] &= ~intBit;
    }
    r = (r & ~(kEnable | kStart)) | (value & kEnable);
    if (value & kAbort) return; // drops a pending start
    if (!(value & kStart)) return;
    if (!(value & kEnable)) {
        r |= kStart; // pending until enabled and started again
        return;
    }
    MoveIopDmaData(ch);
    r |= kDone;
    if (regs_[kIopChannelBase[ch] / 4] & kModeInterrupt[ch]) {
        regs_[kPciIntStatus / 4] |= intBit;
        regs_[kLocalIntStatus / 4] |= intBit;
    }
}

void Chip::MoveIopDmaData(int ch) {
    uint32_t base = kIopChannelBase[ch] / 4;
    uint32_t count = regs_[base + 2] & kMaxTransfer;
    if (ch == 2) {
        uint32_t from = regs_[base + 3], to = regs_[base + 4];
        for (uint32_t i = 0; i < count; ++i) {
            uint8_t b = 0;
            if (local_.Read(from + i, &b, 1)) local_.Write(to + i, &b, 1);
        }
        return;
    }
    MoveBusBytes(regs_[base + 4], regs_[base + 3], count, regs_[base + 5] & kDescLocalToPci);
}

} // namespace keltra::sim
