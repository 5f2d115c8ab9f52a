// The IOP730 interrupt status registers as the chip's own logic drives them.
//
// 1B0h bit 11 (PCI doorbell interrupt) reads 1 while the local-to-PCI doorbell 1A4h is not 0,
// 1B8h bit 11 (local doorbell interrupt) while the PCI-to-local doorbell 1A0h is not 0: a ring
// sets them, clearing the doorbell clears them. Bits 8-10 come from the DMA channels
// (IopDma.cpp). The other status bits, which no write of the PCI side changes, follow their
// events (SetInterruptStatus).
#include "Chip.h"

namespace keltra::sim {

namespace {
constexpr uint32_t kPciIntStatus = 0x1B0, kLocalIntStatus = 0x1B8;
constexpr uint32_t kDoorbellBit = 1u << 11;
// Status bits an event may set or drop: the read-only ones but the doorbell bit.
constexpr uint32_t kPciEventBits = 0x000F3700;   // 8-10, 12, 13, 16-19
constexpr uint32_t kLocalEventBits = 0xFF001736; // 1, 2, 4, 5, 8-10, 12, 24-31
} // namespace

bool Chip::IsIopInterruptStatus(uint32_t pciOffset) const {
    return layout_->kind == ChipKind::Iop730 &&
           (pciOffset == kPciIntStatus || pciOffset == kLocalIntStatus);
}

uint32_t Chip::IopInterruptStatus(uint32_t pciOffset, uint32_t stored) const {
    const uint32_t doorbell = pciOffset == kPciIntStatus ? regs_[layout_->localToPciDoorbell / 4]
                                                         : regs_[layout_->pciToLocalDoorbell / 4];
    stored &= ~kDoorbellBit;
    return doorbell ? stored | kDoorbellBit : stored;
}

bool Chip::SetInterruptStatus(uint32_t pciOffset, uint32_t bits, bool on) {
    if (!IsIopInterruptStatus(pciOffset) || bits == 0) return false;
    const uint32_t allowed = pciOffset == kPciIntStatus ? kPciEventBits : kLocalEventBits;
    if (bits & ~allowed) return false;
    uint32_t& r = regs_[pciOffset / 4];
    r = on ? r | bits : r & ~bits;
    return true;
}

} // namespace keltra::sim
