// Simulated VEK chip: 7420, 7440, 7460 or IOP730 (or a device of unknown kind).
//
// Use:
//   keltra::sim::Chip chip(keltra::sim::ChipKind::Pci7440, 0x0B04, 0x1E6B, kEeprom93CS56);
//   uint32_t id = chip.ReadRegister(0x70);          // PCI-view local register offsets
//   chip.WriteRegister(0x6C, ctl | 0x40000000);     // software reset
//   uint32_t cmd = chip.ReadConfig(0x04);           // configuration space
//   chip.WriteMailbox(0, 0x1234);                   // mailboxes 0-7 (register aliases)
//   chip.Local().Write(0x1000, data, n);            // local bus memory
//   chip.WriteEeprom(0, bytes, n);                  // EEPROM word order; see Eeprom.h
//   chip.ReloadFromEeprom();                        // as the control register's reload bit
//
// On the 7420, 7440 and 7460 the control register's bits 24 (clock), 25 (chip select) and 26
// (data in) drive the serial EEPROM, and bit 27 reads its data out (see Microwire.h).
//
// The object is not thread-safe: callers serialise access (VekApi holds one lock). Offsets
// outside the register space, or not a multiple of 4, read 0 and ignore writes; callers that
// must refuse them check IsRegisterOffset / IsConfigOffset first.
#pragma once

#include "ChipLayout.h"
#include "Eeprom.h"
#include "HostMemory.h"
#include "LocalMemory.h"
#include "Microwire.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace keltra::sim {

class Chip {
public:
    // flashBase ~0u: no FLASH region; flashSize bytes otherwise (placed at flashBase).
    Chip(ChipKind kind, uint16_t deviceId, uint16_t vendorId, uint32_t eepromType,
         RegionAllocator& allocator = HeapAllocator(), uint32_t flashBase = kUseDefault,
         uint32_t flashSize = kDefaultFlashSize);
    static constexpr uint32_t kUseDefault = 0xFFFFFFFEu;

    ChipKind Kind() const { return layout_->kind; }
    const ChipLayout& Layout() const { return *layout_; }
    uint16_t DeviceId() const { return deviceId_; }
    uint16_t VendorId() const { return vendorId_; }

    // Local configuration and run-time registers, by PCI-view offset.
    uint32_t RegisterBytes() const { return layout_->registerBytes; }
    bool IsRegisterOffset(uint32_t offset) const;
    uint32_t ReadRegister(uint32_t pciOffset) const;
    // byteMask selects the bytes written (narrower accesses through the I/O window).
    void WriteRegister(uint32_t pciOffset, uint32_t value, uint32_t byteMask = 0xFFFFFFFFu);
    // A write as the board's processor makes it: also the bits writable only locally; on the
    // 7420/7440 the doorbells take their local meaning (64h ORs the bits in, 60h clears the
    // bits written as 1).
    void WriteRegisterLocal(uint32_t pciOffset, uint32_t value, uint32_t byteMask = 0xFFFFFFFFu);

    // Configuration space (256 bytes; the header is ConfigHeaderBytes long).
    uint32_t ConfigHeaderBytes() const { return layout_->configHeaderBytes; }
    static bool IsConfigOffset(uint32_t offset) { return offset < 0x100 && (offset & 3) == 0; }
    uint32_t ReadConfig(uint32_t offset) const;
    void WriteConfig(uint32_t offset, uint32_t value);
    // The chip's own side: sets write-1-to-clear status bits of a configuration dword, as the
    // event they report does. False (nothing set) when a bit is not one of them.
    bool LatchConfigStatus(uint32_t offset, uint32_t bits);

    // Mailboxes (shared by both sides) and doorbells.
    int MailboxCount() const { return layout_->mailboxCount; }
    uint32_t ReadMailbox(int index) const;
    void WriteMailbox(int index, uint32_t value);
    bool HasDoorbells() const { return layout_->pciToLocalDoorbell != ~0u; }
    // PCI side: ring the PCI-to-local doorbell (bits are ORed in).
    void RingPciToLocalDoorbell(uint32_t bits);
    // Local side: read and acknowledge the PCI-to-local doorbell, ring the local-to-PCI one.
    uint32_t PciToLocalDoorbell() const;
    void ClearPciToLocalDoorbell(uint32_t bits);
    void RingLocalToPciDoorbell(uint32_t bits);
    uint32_t LocalToPciDoorbell() const;
    // IOP730 interrupt status (1B0h, 1B8h): the chip's logic sets (on) or drops status bits
    // that no PCI write changes, as their events do. False (nothing changed) on another
    // register or chip, or for a bit that is writable, derived (bit 11) or not a status.
    bool SetInterruptStatus(uint32_t pciOffset, uint32_t bits, bool on);

    // Serial EEPROM.
    const Eeprom& GetEeprom() const { return eeprom_; }
    bool EepromPresent() const { return eeprom_.Present(); }
    void ReadEeprom(uint32_t offset, void* buffer, size_t count) const;
    void WriteEeprom(uint32_t offset, const void* buffer, size_t count);
    // Replaces the whole contents (state restore) without calling the change listener.
    void LoadEepromContents(const std::vector<uint8_t>& bytes);
    // Called after every change of the EEPROM contents through this object.
    void SetEepromListener(std::function<void()> listener) {
        eepromListener_ = std::move(listener);
    }
    // EEPROM image that reloads the current register values (what a default board carries).
    void StoreRegistersToEeprom();

    // Reset and reload, as the control register's bits do them.
    void PowerOnReset();
    void SoftwareReset();
    void ReloadFromEeprom();
    // The board CPU is held in reset: control bit 30, on the IOP730 also 80h bit 0, on the
    // 7420/7440 boards also the latch at 80000000h (a soft reset clears it).
    bool CpuHeld() const;
    // Called when a control register write releases the CPU (the board's program starts).
    void SetCpuReleaseListener(std::function<void()> listener) {
        releaseListener_ = std::move(listener);
    }

    // Local bus.
    LocalMemory& Local() { return local_; }
    const LocalMemory& Local() const { return local_; }
    // The local region a base-address window shows, or nullptr.
    LocalRegion* BarRegion(int bar);

    // IOP730 CPU registers (0-69); other chips have none.
    int CpuRegisterCount() const { return layout_->cpuRegisterCount; }
    uint32_t ReadCpuRegister(int index) const;
    void WriteCpuRegister(int index, uint32_t value);

    // 7420/7440 DMA channels (BridgeDma.cpp) and IOP730 channels 0 and 1 (IopDma.cpp).
    // Transfers reach the host memory set here (none: reads FFh, writes dropped). A held channel
    // keeps running after its start until released.
    void SetHostMemory(HostMemory* host) { host_ = host; }
    void HoldDmaChannel(int channel, bool hold);
    bool DmaRunning(int channel) const;

    // 7460 hidden power-management registers (loaded from the EEPROM only).
    uint32_t Hidden(int index) const { return hidden_[index & 1]; }

private:
    const RegDesc* RegisterDesc(uint32_t offset) const;
    const RegDesc* ConfigDesc(uint32_t offset) const;
    uint32_t ResetValue(const RegDesc& desc) const;
    void Write(uint32_t pciOffset, uint32_t value, uint32_t byteMask, bool local);
    void WriteControl(uint32_t value, uint32_t writable);
    void WriteVpdAddress(uint32_t value);
    void NotifyEeprom();
    bool HasBridgeDma() const;
    bool WriteDoorbellLocal(uint32_t pciOffset, uint32_t value); // true: handled
    void WriteDmaCommand(uint32_t value, uint32_t byteMask);
    void RunDma(int channel);
    void MoveDmaData(int channel);
    // Moves bytes between local memory and host memory (local bytes outside the regions read
    // FFh, writes there are dropped).
    void MoveBusBytes(uint32_t local, uint32_t pci, uint32_t count, bool toPci);
    uint32_t InterruptStatus(uint32_t stored) const;
    // IOP730 1B0h/1B8h (IopInterrupts.cpp): bit 11 follows the doorbells.
    bool IsIopInterruptStatus(uint32_t pciOffset) const;
    uint32_t IopInterruptStatus(uint32_t pciOffset, uint32_t stored) const;
    // IOP730 DMA (IopDma.cpp): the channel whose command/status register is at the offset.
    int IopDmaChannel(uint32_t pciOffset) const;
    void WriteIopDmaCommand(int channel, uint32_t value, uint32_t byteMask);
    void MoveIopDmaData(int channel);

    struct DmaChannel {
        bool running = false;
        bool held = false;
        bool interrupt = false; // done with "interrupt when done": 68h bit 21/22
    };
    std::array<DmaChannel, 2> dma_{};
    HostMemory* host_ = nullptr;

    const ChipLayout* layout_;
    uint16_t deviceId_, vendorId_;
    std::vector<uint32_t> regs_;
    std::vector<int16_t> regIndex_;
    std::array<uint32_t, 64> cfg_{};
    std::array<int16_t, 64> cfgIndex_{};
    std::array<uint32_t, 2> hidden_{};
    std::vector<uint32_t> cpu_;
    Eeprom eeprom_;
    LocalMemory local_;
    std::function<void()> eepromListener_;
    std::function<void()> releaseListener_;
    MicrowireEeprom microwire_;
    bool eepromPins_; // control register bits 24-27 drive the EEPROM lines
};

} // namespace keltra::sim
