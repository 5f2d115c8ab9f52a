/*
 * Builds a simulated board in two stages and takes it down again. The constructor gives the chip
 * its BARs and register defaults and puts it on the simulated bus; Install then makes the same
 * ranges reachable for the driver and creates the device object. Resources describes those ranges
 * in the form a start request needs. The address shift passed to Install must also go into the
 * translated resource list, or the driver maps addresses with no hardware behind them.
 */
#include "board.h"

namespace board {

Board::Board(sim7470::Variant v, unsigned n) : chip(v), n_(n) {
    space0_.b = space1_.b = rom_.b = this;
    space0_.space = 0;
    space1_.space = 1;
    rom_.space = sim7470::Chip::kSpaceRom;
    regPorts_.b = this;
    space3_.b = this;
    busPorts_.b = this;
    config_.b = this;
    chip.clock = kl::Now;
    chip.SetBarSize(0, kBar0Size, false);
    chip.SetBarSize(1, kIoBarSize, true);
    chip.SetBarSize(2, kSpace0Size, false);
    chip.SetBarSize(3, kSpace1Size, false);
    chip.SetBarSize(5, 0x100, true);
    chip.SetBarSize(6, kRomSize, false);
    chip.ConfigSet(0x10, (uint32_t)Mem(kBar0));
    // Bit 0 of a BAR marks it as I/O space. In the ROM register below, the same bit enables
    // address decoding.
    chip.ConfigSet(0x14, Port(kIoBar) | 1);
    chip.ConfigSet(0x18, (uint32_t)Mem(kSpace0));
    chip.ConfigSet(0x1C, (uint32_t)Mem(kSpace1));
    chip.ConfigSet(0x24, Port(kSpace3Port) | 1);
    chip.ConfigSet(0x30, (uint32_t)Mem(kRom) | 1);
    // Ranges and remaps as an EEPROM load leaves them.
    const uint32_t regs[][2] = {{0x00, 0xFFFF0000}, {0x04, 0xFFFFF000}, {0x0C, 0xFFFFFF01},
                                {0x10, 0xFFFF0000}, {0x14, 0x00000001}, {0x18, 0x00100001},
                                {0x20, 0x00000001}, {0x24, 0x00200000}};
    for (auto& r : regs) {
        chip.SetRegister(r[0], r[1]);
        // The reload image gets the same values, so a later EEPROM reload brings back exactly this
        // state.
        chip.SetReloadImage(r[0], r[1]);
    }
    bus.Attach(kBusNumber, kSlot + n, 0, &chip);
    bus.Attach(kBusNumber, 1, 0, &neighbour);
}

void Board::Install(uint64_t translate) {
    kl::AddPhysical(Mem(kBar0) + translate, kBar0Size, this);
    kl::AddPhysical(Mem(kSpace0) + translate, kSpace0Size, &space0_);
    kl::AddPhysical(Mem(kSpace1) + translate, kSpace1Size, &space1_);
    kl::AddPhysical(Mem(kRom) + translate, kRomSize, &rom_);
    kl::AddPorts(Port(kIoBar), kIoBarSize, &regPorts_);
    kl::AddPorts(Port(kSpace3Port), 0x100, &space3_);
    // The CF8h pair exists once per system, so only board 0 registers it.
    if (n_ == 0) kl::AddPorts(0xCF8, 8, &busPorts_);
    pdo = kl::CreatePdo(&config_);
    kl::SetLocation(pdo, kBusNumber, kSlot + n_, 0);
    source_ = kl::AddInterruptSource(kVector, [this] { return chip.InterruptAsserted(); });
}

// The removal request comes first because the driver may still touch the chip while it shuts down.
Board::~Board() {
    // The driver lets go of the chip before the chip goes.
    if (pdo && kl::DeviceAlive(pdo) && pdo->AttachedDevice)
        kl::PnpRequest(pdo, IRP_MN_REMOVE_DEVICE);
    if (source_) kl::RemoveInterruptSource(source_);
}

// Tests rely on this order: one erases the second entry to drop the I/O BAR, another reverses the
// list to put BAR0 last. Ports aren't shifted by translate, and BAR4 has no entry.
std::vector<CM_PARTIAL_RESOURCE_DESCRIPTOR> Board::Resources(uint64_t translate) const {
    std::vector<CM_PARTIAL_RESOURCE_DESCRIPTOR> r;
    auto add = [&](UCHAR type, uint64_t start, uint32_t length) {
        CM_PARTIAL_RESOURCE_DESCRIPTOR d = {};
        d.Type = type;
        d.u.Generic.Start.QuadPart = (LONGLONG)start;
        d.u.Generic.Length = length;
        r.push_back(d);
    };
    add(CmResourceTypeMemory, Mem(kBar0) + translate, kBar0Size);
    add(CmResourceTypePort, Port(kIoBar), kIoBarSize);
    add(CmResourceTypeMemory, Mem(kSpace0) + translate, kSpace0Size);
    add(CmResourceTypeMemory, Mem(kSpace1) + translate, kSpace1Size);
    add(CmResourceTypePort, Port(kSpace3Port), 0x100);
    add(CmResourceTypeMemory, Mem(kRom) + translate, kRomSize);
    CM_PARTIAL_RESOURCE_DESCRIPTOR irq = {};
    irq.Type = CmResourceTypeInterrupt;
    irq.u.Interrupt.Level = kIrql;
    irq.u.Interrupt.Vector = kVector;
    irq.u.Interrupt.Affinity = 1;
    r.push_back(irq);
    return r;
}

} // namespace board
