// Every register of the simulated chips with its reset value and access bits, in one table per
// chip. Values the chips' documentation leaves open are chosen here; change them only here.
//
// Columns: offset, reset value, writable bits, write-1-to-clear bits, pulse bits (act when
// written as 1, read 0), flags, name, bits writable only from the local side (the board's
// processor, e.g. through its monitor; default none). Offsets not listed read 0 and ignore
// writes.
#include "ChipLayout.h"

#include "Eeprom.h"

namespace keltra::sim {

namespace {

// Full mask, used in two columns with opposite effect: as writable bits it makes a plain
// read/write register, as write-1-to-clear bits (the local-to-PCI doorbells at 64h and 1A4h) it
// makes one where a written 1 removes the bit and a written 0 leaves it.
constexpr uint32_t ALL = 0xFFFFFFFFu;
// Same value as ALL but another meaning: in kLayouts it marks a register or address that the chip
// does not have. 0 cannot serve for this, because 00h is a real register offset. The 7460, for
// example, has no doorbells and carries NONE in both doorbell places, so such an entry must be
// tested before it is used as an offset.
constexpr uint32_t NONE = ~0u;
// Set on the interrupt line row 3Ch of the four real chips and, where present, on their power
// management control and hot swap rows; kNoneConfig has no such row.
constexpr uint32_t SR = kRegSoftReset;
// Rows with this flag (00h and 2Ch of each header) hold 0 as reset value and no writable bits, so
// the table itself supplies no ID and a PCI write cannot change one. The EEPROM maps load the same
// two offsets.
constexpr uint32_t ID = kRegBoardId;
// For the PCI-to-local doorbells at 60h and 1A0h. Their writable mask is 0, so without this flag a
// ring would store nothing. The bits a ring sets stay until the local side takes them, as
// IopFirmware::OnDoorbell does with ClearPciToLocalDoorbell.
constexpr uint32_t SET = kRegSetOnWrite;

// ---- 7420 / 7440 local registers (PCI view) ----
#define BRIDGE_COMMON_LOCAL(ENDIAN_WRITABLE, ENDIAN_LOCAL, ID_VALUE, REV_VALUE)                    \
    {0x00, 0xFFF00000, ALL, 0, 0, 0, "Range for PCI to Local Space 0"},                            \
        {0x04, 0x00000001, ALL, 0, 0, 0, "Remap for PCI to Local Space 0"},                        \
        {0x08, 0x00000000, ALL, 0, 0, 0, "Local Arbitration"},                                     \
        {0x0C, 0x00000000, ENDIAN_WRITABLE, 0, 0, 0, "Endian Descriptor", ENDIAN_LOCAL},           \
        {0x10, 0x00000000, ALL, 0, 0, 0, "Range for Expansion ROM"},                               \
        {0x14, 0x00000000, ALL, 0, 0, 0, "Remap for Expansion ROM"},                               \
        {0x18, 0x00000043, 0xFDFFFFFF, 0, 0, 0, "Bus Region Descriptor Space 0/ROM"},              \
        {0x1C, 0x00000000, ALL, 0, 0, 0, "Range for Direct Master"},                               \
        {0x20, 0x00000000, ALL, 0, 0, 0, "Local Base for Direct Master Memory"},                   \
        {0x24, 0x00000000, ALL, 0, 0, 0, "Local Base for Direct Master I/O/CFG"},                  \
        {0x28, 0x00000000, ALL, 0, 0, 0, "PCI Remap for Direct Master"},                           \
        {0x2C, 0x00000000, ALL, 0, 0, 0, "PCI Config Address for Direct Master"},                  \
        {0x30, 0x00000000, 0x00000000, 0, 0, 0, "Outbound Post Queue Interrupt Status"},           \
        {0x34, 0x00000008, 0x00000008, 0, 0, 0, "Outbound Post Queue Interrupt Mask"},             \
        {0x48, 0x00000000, ALL, 0, 0, 0, "Mailbox 2"},                                             \
        {0x4C, 0x00000000, ALL, 0, 0, 0, "Mailbox 3"},                                             \
        {0x50, 0x00000000, ALL, 0, 0, 0, "Mailbox 4"},                                             \
        {0x54, 0x00000000, ALL, 0, 0, 0, "Mailbox 5"},                                             \
        {0x58, 0x00000000, ALL, 0, 0, 0, "Mailbox 6"},                                             \
        {0x5C, 0x00000000, ALL, 0, 0, 0, "Mailbox 7"},                                             \
        {0x60, 0x00000000, 0, 0, 0, SET, "PCI to Local Doorbell"},                                 \
        {0x64, 0x00000000, 0, ALL, 0, 0, "Local to PCI Doorbell"},                                 \
        {0x68, 0x0F000000, 0x000F1FFF, 0, 0, 0, "Interrupt Control/Status"},                       \
        {0x6C, 0x8000767E, 0x67FDFFFF, 0, kControlReloadBit, 0, "Control", 0x80000000},            \
        {0x70, ID_VALUE, 0, 0, 0, 0, "Permanent ID"},                                              \
        {0x74, REV_VALUE, 0, 0, 0, 0, "Permanent Revision"},                                       \
        {0x78, 0x00000000, ALL, 0, 0, 0, "Mailbox 0"},                                             \
        {0x7C, 0x00000000, ALL, 0, 0, 0, "Mailbox 1"},                                             \
        {0x80, 0x00000000, ALL, 0, 0, 0, "DMA Channel 0 Mode"},                                    \
        {0x84, 0x00000000, ALL, 0, 0, 0, "DMA Channel 0 PCI Address"},                             \
        {0x88, 0x00000000, ALL, 0, 0, 0, "DMA Channel 0 Local Address"},                           \
        {0x8C, 0x00000000, ALL, 0, 0, 0, "DMA Channel 0 Transfer Size"},                           \
        {0x90, 0x00000000, ALL, 0, 0, 0, "DMA Channel 0 Descriptor Pointer"},                      \
        {0x94, 0x00000000, ALL, 0, 0, 0, "DMA Channel 1 Mode"},                                    \
        {0x98, 0x00000000, ALL, 0, 0, 0, "DMA Channel 1 PCI Address"},                             \
        {0x9C, 0x00000000, ALL, 0, 0, 0, "DMA Channel 1 Local Address"},                           \
        {0xA0, 0x00000000, ALL, 0, 0, 0, "DMA Channel 1 Transfer Size"},                           \
        {0xA4, 0x00000000, ALL, 0, 0, 0, "DMA Channel 1 Descriptor Pointer"},                      \
        {0xA8, 0x00001010, 0x00000101, 0, 0x00000E0E, 0, "DMA Command/Status"},                    \
        {0xAC, 0x00000000, ALL, 0, 0, 0, "DMA Arbitration"},                                       \
        {0xB0, 0x00000000, ALL, 0, 0, 0, "DMA Threshold"},                                         \
        {0xC0, 0x00000002, 0x0000003F, 0, 0, 0, "Messaging Queue Configuration"},                  \
        {0xC4, 0x00000000, ALL, 0, 0, 0, "Queue Base Address"},                                    \
        {0xC8, 0x00000000, ALL, 0, 0, 0, "Inbound Free Head Pointer"},                             \
        {0xCC, 0x00000000, ALL, 0, 0, 0, "Inbound Free Tail Pointer"},                             \
        {0xD0, 0x00000000, ALL, 0, 0, 0, "Inbound Post Head Pointer"},                             \
        {0xD4, 0x00000000, ALL, 0, 0, 0, "Inbound Post Tail Pointer"},                             \
        {0xD8, 0x00000000, ALL, 0, 0, 0, "Outbound Free Head Pointer"},                            \
        {0xDC, 0x00000000, ALL, 0, 0, 0, "Outbound Free Tail Pointer"},                            \
        {0xE0, 0x00000000, ALL, 0, 0, 0, "Outbound Post Head Pointer"},                            \
        {0xE4, 0x00000000, ALL, 0, 0, 0, "Outbound Post Tail Pointer"},                            \
        {0xE8, 0x00000000, 0xFFFFFFDF, 0, 0, 0, "Queue Status/Control"},                           \
        {0xF0, 0xFFFF0000, ALL, 0, 0, 0, "Range for PCI to Local Space 1"},                        \
        {0xF4, 0x40000001, ALL, 0, 0, 0, "Remap for PCI to Local Space 1"}, {                      \
        0xF8, 0x00000043, ALL, 0, 0, 0, "Bus Region Descriptor Space 1"                            \
    }

// Here the PCI side may write only bits 7-0 of the endian register 0Ch, and no bit of it is
// reserved for the local side. In the shared rows, the DMA status A8h mixes kinds of bits: of a
// write of 00000303h, bits 0 and 8 are stored while bits 1 and 9 only act and read back 0. Range
// and remap describe the same window as kBridgeRegions: range FFF00000h means 1 MB, and remap
// 40000001h without its low bit is the base of space1.
const RegDesc k7420Local[] = {BRIDGE_COMMON_LOCAL(0x000000FF, 0, 0x74201E6B, 0x0000000B)};

// Bit 10 of 0Ch is split off for the board's processor: the PCI mask FFFFFBFFh and the local mask
// 00000400h share no bit, so a PCI write of 00000400h changes nothing. The three dual address rows
// follow the shared ones, which puts B4h after F8h. The table is therefore not sorted by offset,
// and a lookup must not assume that it is.
const RegDesc k7440Local[] = {
    BRIDGE_COMMON_LOCAL(0xFFFFFBFF, 0x00000400, 0x74401E6B, 0x000000AB),
    {0xB4, 0x00000000, ALL, 0, 0, 0, "DMA Channel 0 Dual Address"},
    {0xB8, 0x00000000, ALL, 0, 0, 0, "DMA Channel 1 Dual Address"},
    {0xFC, 0x00000000, ALL, 0, 0, 0, "Direct Master Dual Address"},
};

// ---- 7420 / 7440 configuration header ----
// Status error bits of 04h (31:27, 24): latched by the chip, cleared by writing 1.
#define STATUS_ERRORS 0xF9000000u
// The low bits left out of a base address mask tell the host the window size: after a write of
// FFFFFFFFh, base address 2 holds FFF00000h, which means 1 MB. Base address 1 keeps bit 0 set, the
// PCI mark of an I/O window. In 04h the error bits clear on 1, so writing back a value just read
// also clears the errors it shows: 82800007h written back leaves 02800007h.
const RegDesc k7420Config[] = {
    {0x00, 0, 0, 0, 0, ID, "Device/Vendor ID"},
    {0x04, 0x02800007, 0x00000147, STATUS_ERRORS, 0, 0, "Status/Command"},
    {0x08, 0x06800002, 0, 0, 0, 0, "Class Code/Revision"},
    {0x0C, 0x00002008, 0x0000FFFF, 0, 0, 0, "BIST/Header/Latency/Cache Line"},
    {0x10, 0xFEBF0000, 0xFFFFFF00, 0, 0, 0, "Base Address 0 (registers, memory)"},
    {0x14, 0x0000E001, 0xFFFFFF00, 0, 0, 0, "Base Address 1 (registers, I/O)"},
    {0x18, 0xFE000000, 0xFFF00000, 0, 0, 0, "Base Address 2 (local space 0)"},
    {0x1C, 0xFE100000, 0xFFFF0000, 0, 0, 0, "Base Address 3 (local space 1)"},
    {0x2C, 0, 0, 0, 0, ID, "Subsystem ID/Subsystem Vendor ID"},
    {0x30, 0x00000000, 0xFFFF0001, 0, 0, 0, "Expansion ROM Base"},
    {0x3C, 0x0000010B, 0x000000FF, 0, 0, SR, "Max Latency/Min Grant/Interrupt Pin/Line"},
};

// Adds a capability list to the 7420's header. Bit 20 of 04h announces it (0290h in the status
// half, against 0280h on the 7420), and 34h points to the first entry. Each entry holds its ID in
// bits 7-0 and the next offset in bits 15-8: 00024801h at 40h leads to 48h, 00004C06h there leads
// to 4Ch, and 00000003h ends the list. Moving an entry means changing the link before it and the
// matching offset in kLayouts.
const RegDesc k7440Config[] = {
    {0x00, 0, 0, 0, 0, ID, "Device/Vendor ID"},
    {0x04, 0x02900007, 0x00000147, STATUS_ERRORS, 0, 0, "Status/Command"},
    {0x08, 0x0680000B, 0, 0, 0, 0, "Class Code/Revision"},
    {0x0C, 0x00002008, 0x0000FFFF, 0, 0, 0, "BIST/Header/Latency/Cache Line"},
    {0x10, 0xFEBF1000, 0xFFFFFF00, 0, 0, 0, "Base Address 0 (registers, memory)"},
    {0x14, 0x0000E101, 0xFFFFFF00, 0, 0, 0, "Base Address 1 (registers, I/O)"},
    {0x18, 0xFE200000, 0xFFF00000, 0, 0, 0, "Base Address 2 (local space 0)"},
    {0x1C, 0xFE300000, 0xFFFF0000, 0, 0, 0, "Base Address 3 (local space 1)"},
    {0x2C, 0, 0, 0, 0, ID, "Subsystem ID/Subsystem Vendor ID"},
    {0x30, 0x00000000, 0xFFFF0001, 0, 0, 0, "Expansion ROM Base"},
    {0x34, 0x00000040, 0, 0, 0, 0, "Capability Pointer"},
    {0x3C, 0x0000010B, 0x000000FF, 0, 0, SR, "Max Latency/Min Grant/Interrupt Pin/Line"},
    {0x40, 0x00024801, 0, 0, 0, 0, "Power Management Capability"},
    // The data scale (bits 14-13) is the board processor's to set.
    {0x44, 0x00000000, 0x00001F03, 0x00008000, 0, SR, "Power Management Control/Status",
     0x00006000},
    {0x48, 0x00004C06, 0x000A0000, 0x00C00000, 0, SR, "Hot Swap Control"},
    {0x4C, 0x00000003, 0xFFFF0000, 0, 0, 0, "VPD Address"},
    {0x50, 0x00000000, ALL, 0, 0, 0, "VPD Data"},
};

// ---- 7460 ----
const RegDesc k7460Local[] = {
    {0x00, 0xFFFF0000, ALL, 0, 0, 0, "Range for Space 0"},
    {0x04, 0xFFFF0000, ALL, 0, 0, 0, "Range for Space 1"},
    {0x08, 0xFFFF0000, ALL, 0, 0, 0, "Range for Space 2"},
    {0x0C, 0xFFFF0000, ALL, 0, 0, 0, "Range for Space 3"},
    {0x10, 0x00000000, ALL, 0, 0, 0, "Range for Expansion ROM"},
    {0x14, 0x00000001, ALL, 0, 0, 0, "Remap for Space 0"},
    {0x18, 0x01000001, ALL, 0, 0, 0, "Remap for Space 1"},
    {0x1C, 0x02000001, ALL, 0, 0, 0, "Remap for Space 2"},
    {0x20, 0x03000001, ALL, 0, 0, 0, "Remap for Space 3"},
    {0x24, 0x00000000, ALL, 0, 0, 0, "Remap for Expansion ROM"},
    {0x28, 0x00000003, ALL, 0, 0, 0, "Bus Region Descriptor Space 0"},
    {0x2C, 0x00000003, ALL, 0, 0, 0, "Bus Region Descriptor Space 1"},
    {0x30, 0x00000003, ALL, 0, 0, 0, "Bus Region Descriptor Space 2"},
    {0x34, 0x00000003, ALL, 0, 0, 0, "Bus Region Descriptor Space 3"},
    {0x38, 0x00000000, ALL, 0, 0, 0, "Bus Region Descriptor Expansion ROM"},
    {0x3C, 0x00000000, ALL, 0, 0, 0, "Chip Select 0"},
    {0x40, 0x00000000, ALL, 0, 0, 0, "Chip Select 1"},
    {0x44, 0x00000000, ALL, 0, 0, 0, "Chip Select 2"},
    {0x48, 0x00000000, ALL, 0, 0, 0, "Chip Select 3"},
    {0x4C, 0x00000000, 0x007F03DB, 0, 0x00000C00, 0, "Interrupt Control/Status"},
    {0x50, 0x00780000, 0xE7FFFFFF, 0, kControlReloadBit, 0, "Target Response/EEPROM/Init Control"},
    {0x54, 0x00000000, 0x03FFFFFF, 0, 0, 0, "General Purpose I/O Control"},
};

// Four 64 KB windows, one for each local space, take base addresses 2 to 5. Only the cache line
// byte of 0Ch and the latency byte differ in treatment from the other chips: the mask 000000FFh
// keeps the latency at 20h, so a write of FFFFh leaves 20FFh. The default addresses of all chips
// are kept apart, for example register windows at FEBF0000h, FEBF1000h and FEBF2000h, so that
// boards with different chips do not overlap at reset; a new default must keep to this.
const RegDesc k7460Config[] = {
    {0x00, 0, 0, 0, 0, ID, "Device/Vendor ID"},
    {0x04, 0x02900007, 0x00000147, STATUS_ERRORS, 0, 0, "Status/Command"},
    {0x08, 0x06800001, 0, 0, 0, 0, "Class Code/Revision"},
    {0x0C, 0x00002008, 0x000000FF, 0, 0, 0, "BIST/Header/Latency/Cache Line"},
    {0x10, 0xFEBF2000, 0xFFFFFF00, 0, 0, 0, "Base Address 0 (registers, memory)"},
    {0x14, 0x0000E201, 0xFFFFFF00, 0, 0, 0, "Base Address 1 (registers, I/O)"},
    {0x18, 0xFE400000, 0xFFFF0000, 0, 0, 0, "Base Address 2 (local space 0)"},
    {0x1C, 0xFE410000, 0xFFFF0000, 0, 0, 0, "Base Address 3 (local space 1)"},
    {0x20, 0xFE420000, 0xFFFF0000, 0, 0, 0, "Base Address 4 (local space 2)"},
    {0x24, 0xFE430000, 0xFFFF0000, 0, 0, 0, "Base Address 5 (local space 3)"},
    {0x2C, 0, 0, 0, 0, ID, "Subsystem ID/Subsystem Vendor ID"},
    {0x30, 0x00000000, 0xFFFF0001, 0, 0, 0, "Expansion ROM Base"},
    {0x34, 0x00000040, 0, 0, 0, 0, "Capability Pointer"},
    {0x3C, 0x0000010A, 0x000000FF, 0, 0, SR, "Max Latency/Min Grant/Interrupt Pin/Line"},
    {0x40, 0x00024801, 0, 0, 0, 0, "Power Management Capability"},
    {0x44, 0x00000000, 0x00001F03, 0x00008000, 0, SR, "Power Management Control/Status"},
    {0x48, 0x00004C06, 0x000A0000, 0x00C00000, 0, SR, "Hot Swap Control"},
    {0x4C, 0x00000003, 0xFFFF0000, 0, 0, 0, "VPD Address"},
    {0x50, 0x00000000, ALL, 0, 0, 0, "VPD Data"},
};

// ---- IOP730 ----
const RegDesc kIop730Local[] = {
    {0x000, 0x00000000, 0x0000000F, 0, 0, 0, "Queue Configuration"},
    {0x004, 0x00000000, ALL, 0, 0, 0, "Queue Base Address"},
    {0x008, 0x00000000, ALL, 0, 0, 0, "Inbound Free Head Pointer"},
    {0x00C, 0x00000000, ALL, 0, 0, 0, "Inbound Free Tail Pointer"},
    {0x010, 0x00000000, ALL, 0, 0, 0, "Inbound Post Head Pointer"},
    {0x014, 0x00000000, ALL, 0, 0, 0, "Inbound Post Tail Pointer"},
    {0x018, 0x00000000, ALL, 0, 0, 0, "Outbound Free Head Pointer"},
    {0x01C, 0x00000000, ALL, 0, 0, 0, "Outbound Free Tail Pointer"},
    {0x020, 0x00000000, ALL, 0, 0, 0, "Outbound Post Head Pointer"},
    {0x024, 0x00000000, ALL, 0, 0, 0, "Outbound Post Tail Pointer"},
    {0x028, 0x00000000, 0x000001FC, 0, 0, 0, "Queue Status/Control"},
    {0x030, 0x00000000, 0x00000000, 0, 0, 0, "Outbound Post Queue Interrupt Status"},
    {0x034, 0x00000008, 0x00000008, 0, 0, 0, "Outbound Post Queue Interrupt Mask"},
    {0x050, 0x00000000, ALL, 0, 0, 0, "Inbound Queue Port"},
    {0x054, 0x00000000, ALL, 0, 0, 0, "Outbound Queue Port"},
    {0x080, 0x00000000, 0xEFFFFFFF, 0, kControlReloadBit, 0, "Local Control"},
    {0x084, 0x00000000, 0xFFDCFFFF, 0, 0, 0, "Local Configuration 84h"},
    {0x088, 0x00000000, ALL, 0, 0, 0, "Local Bus Timeout"},
    {0x08C, 0x00000000, ALL, 0, 0, 0, "Local Configuration 8Ch"},
    {0x090, 0x00000000, ALL, 0, 0, 0, "Local Configuration 90h"},
    {0x094, 0x00000000, ALL, 0, 0, 0, "Local Configuration 94h"},
    {0x098, 0x00000000, ALL, 0, 0, 0, "Local Configuration 98h"},
    {0x0A0, 0xFFF00000, ALL, 0, 0, 0, "Local Configuration A0h"},
    {0x0A4, 0x00000000, ALL, 0, 0, 0, "Local Configuration A4h"},
    {0x0A8, 0xFFF80000, ALL, 0, 0, 0, "Local Configuration A8h"},
    {0x0AC, 0xFFF80001, ALL, 0, 0, 0, "Local Configuration ACh"},
    {0x0B0, 0xFFFF0000, ALL, 0, 0, 0, "Local Configuration B0h"},
    {0x0B4, 0x10000001, ALL, 0, 0, 0, "Local Configuration B4h"},
    {0x0B8, 0x00000000, ALL, 0, 0, 0, "Local Configuration B8h"},
    {0x0BC, 0x00000000, ALL, 0, 0, 0, "Local Configuration BCh"},
    {0x0C0, 0x00000000, ALL, 0, 0, 0, "Local Configuration C0h"},
    {0x0C4, 0x00000000, ALL, 0, 0, 0, "Local Configuration C4h"},
    {0x0C8, 0x00000000, ALL, 0, 0, 0, "Local Configuration C8h"},
    {0x0CC, 0x00000000, ALL, 0, 0, 0, "Local Configuration CCh"},
    {0x0D0, 0x00000000, ALL, 0, 0, 0, "Local Configuration D0h"},
    {0x0D4, 0x00000000, ALL, 0, 0, 0, "Local Configuration D4h"},
    {0x0D8, 0x00000000, ALL, 0, 0, 0, "Local Configuration D8h"},
    {0x0DC, 0x00000000, ALL, 0, 0, 0, "Local Configuration DCh"},
    {0x0E0, 0x00000000, ALL, 0, 0, 0, "Local Configuration E0h"},
    {0x0E4, 0x00000000, ALL, 0, 0, 0, "Local Configuration E4h"},
    {0x0E8, 0x07301E6B, 0, 0, 0, 0, "Hard-coded ID"},
    {0x0EC, 0x000000A1, 0, 0, 0, 0, "Hard-coded Revision"},
#define MC(n)                                                                                      \
    { 0x100 + 4 * (n), 0x00000000, ALL, 0, 0, 0, "Memory Controller" }
    // The board: LCS0# the 512 KB FLASH at FFF80000h, LCS1# 64 KB at 10000000h, DRAM 1 MB at 0.
    MC(0),
    MC(1),
    MC(2),
    {0x10C, 0xFFF80001, ALL, 0, 0, 0, "LCS0# Base Address"},
    {0x110, 0xFFF80000, ALL, 0, 0, 0, "LCS0# Range"},
    MC(5),
    MC(6),
    MC(7),
    {0x120, 0x10000001, ALL, 0, 0, 0, "LCS1# Base Address"},
    {0x124, 0xFFFF0000, ALL, 0, 0, 0, "LCS1# Range"},
    MC(10),
    MC(11),
    MC(12),
    MC(13),
    MC(14),
    MC(15),
    MC(16),
    MC(17),
    MC(18),
    MC(19),
    MC(20),
    {0x154, 0x00411000, ALL, 0, 0, 0, "SDRAM Refresh"}, // 1041 cycles at 66.666 MHz
    MC(22),
    MC(23),
    {0x160, 0x00000001, ALL, 0, 0, 0, "DRAM Base Address"},
    {0x164, 0xFFF00000, ALL, 0, 0, 0, "DRAM Range"},
    MC(26),
#undef MC
    {0x180, 0x00000000, ALL, 0, 0, 0, "Mailbox 0"},
    {0x184, 0x00000000, ALL, 0, 0, 0, "Mailbox 1"},
    {0x188, 0x00000000, ALL, 0, 0, 0, "Mailbox 2"},
    {0x18C, 0x00000000, ALL, 0, 0, 0, "Mailbox 3"},
    {0x190, 0x00000000, ALL, 0, 0, 0, "Mailbox 4"},
    {0x194, 0x00000000, ALL, 0, 0, 0, "Mailbox 5"},
    {0x198, 0x00000000, ALL, 0, 0, 0, "Mailbox 6"},
    {0x19C, 0x00000000, ALL, 0, 0, 0, "Mailbox 7"},
    {0x1A0, 0x00000000, 0, 0, 0, SET, "PCI to Local Doorbell"},
    {0x1A4, 0x00000000, 0, ALL, 0, 0, "Local to PCI Doorbell"},
    {0x1B0, 0x00000000, 0x00000001, 0, 0, 0, "PCI Interrupt Status"},
    {0x1B4, 0x00000000, ALL, 0, 0, 0, "PCI Interrupt Enable"},
    {0x1B8, 0x00000000, 0x0031E0C8, 0, 0, 0, "Local Interrupt Status"},
    {0x1BC, 0x00000000, ALL, 0, 0, 0, "Local Interrupt Enable"},
    {0x1C0, 0x00000000, 0, 0, 0, 0, "PCI Abort Address"},
#define DMA_CHANNEL(base)                                                                          \
    {base + 0x00, 0x00000000, ALL, 0, 0, 0, "DMA Mode"},                                           \
        {base + 0x04, 0x00000010, 0x0000000F, 0, 0, 0, "DMA Command/Status"},                      \
        {base + 0x08, 0x00000000, ALL, 0, 0, 0, "DMA Transfer Count"},                             \
        {base + 0x0C, 0x00000000, ALL, 0, 0, 0, "DMA PCI Address"},                                \
        {base + 0x10, 0x00000000, ALL, 0, 0, 0, "DMA Local Address"},                              \
        {base + 0x14, 0x00000000, ALL, 0, 0, 0, "DMA Descriptor Pointer"},                         \
        {base + 0x18, 0x00000000, ALL, 0, 0, 0, "DMA Dual Address"}, {                             \
        base + 0x1C, 0x00000000, ALL, 0, 0, 0, "DMA Threshold"                                     \
    }
    DMA_CHANNEL(0x200),
    DMA_CHANNEL(0x220),
    {0x240, 0x00000000, ALL, 0, 0, 0, "DMA Mode"},
    {0x244, 0x00000010, 0x0000000F, 0, 0, 0, "DMA Command/Status"},
    {0x248, 0x00000000, ALL, 0, 0, 0, "DMA Transfer Byte Count"},
    {0x24C, 0x00000000, ALL, 0, 0, 0, "DMA Source Address"},
    {0x250, 0x00000000, ALL, 0, 0, 0, "DMA Destination Address"},
#undef DMA_CHANNEL
};

// No base address leads to the chip's registers here; all three open local memory. The mask
// FFF80000h of base address 1 gives 512 KB, the size of the board's FLASH. The capability list
// runs 40h, 54h, 58h: 00025401h links to 54h and 00005806h to 58h. The power data rows at 48h to
// 50h lie between the entries but are not part of the list, so 48h must not be taken for hot swap
// control as on the 7440.
const RegDesc kIop730Config[] = {
    {0x00, 0, 0, 0, 0, ID, "Device/Vendor ID"},
    {0x04, 0x02900007, 0x00000147, STATUS_ERRORS, 0, 0, "Status/Command"},
    {0x08, 0x0E000001, 0, 0, 0, 0, "Class Code/Revision"},
    {0x0C, 0x00002008, 0x0000FFFF, 0, 0, 0, "BIST/Header/Latency/Cache Line"},
    {0x10, 0xFE500000, 0xFFF00000, 0, 0, 0, "Base Address 0 (local space 0)"},
    {0x14, 0xFE600000, 0xFFF80000, 0, 0, 0, "Base Address 1 (local space 1, FLASH)"},
    {0x18, 0xFE680000, 0xFFFF0000, 0, 0, 0, "Base Address 2 (local space 2)"},
    {0x2C, 0, 0, 0, 0, ID, "Subsystem ID/Subsystem Vendor ID"},
    {0x30, 0x00000000, 0xFFFF0001, 0, 0, 0, "Expansion ROM Base"},
    {0x34, 0x00000040, 0, 0, 0, 0, "Capability Pointer"},
    {0x3C, 0x0000010B, 0x000000FF, 0, 0, SR, "Max Latency/Min Grant/Interrupt Pin/Line"},
    {0x40, 0x00025401, 0, 0, 0, 0, "Power Management Capability"},
    // The data scale (bits 14-13) is the board processor's to set.
    {0x44, 0x00000000, 0x00001F03, 0x00008000, 0, SR, "Power Management Control/Status",
     0x00006000},
    {0x48, 0x00000000, ALL, 0, 0, 0, "Power Management Data Scale"},
    {0x4C, 0x00000000, ALL, 0, 0, 0, "Power Consumed"},
    {0x50, 0x00000000, ALL, 0, 0, 0, "Power Dissipated"},
    {0x54, 0x00005806, 0x000A0000, 0x00C00000, 0, SR, "Hot Swap Control"},
    {0x58, 0x00000003, 0xFFFF0000, 0, 0, 0, "VPD Address"},
    {0x5C, 0x00000000, ALL, 0, 0, 0, "VPD Data"},
};

// Header of a device without a bridge chip: no base addresses, hence no windows, and no capability
// pointer, which agrees with bit 20 of 04h being 0. The command half resets to 0, while the other
// headers start with 7, that is with I/O, memory and bus master enabled.
const RegDesc kNoneConfig[] = {
    {0x00, 0, 0, 0, 0, ID, "Device/Vendor ID"},
    {0x04, 0x02800000, 0x00000147, STATUS_ERRORS, 0, 0, "Status/Command"},
    {0x08, 0xFF000000, 0, 0, 0, 0, "Class Code/Revision"},
    {0x2C, 0, 0, 0, 0, ID, "Subsystem ID/Subsystem Vendor ID"},
};

// ---- Local regions (RAM and FLASH on the board's local bus) ----
const RegionDesc kBridgeRegions[] = {
    {"space0", 0x00000000, 0x00100000, RegionKind::Ram},
    {"space1", 0x40000000, 0x00010000, RegionKind::Ram},
    {"latch", 0x80000000, 0x00000010, RegionKind::Ram}, // board CPU-reset latch
};
// Each base is the reset remap without its low bit (01000001h gives 01000000h) and each size
// follows from the range FFFF0000h and the base address mask. A region that changes here needs the
// same change in those registers.
const RegionDesc k7460Regions[] = {
    {"space0", 0x00000000, 0x00010000, RegionKind::Ram},
    {"space1", 0x01000000, 0x00010000, RegionKind::Ram},
    {"space2", 0x02000000, 0x00010000, RegionKind::Ram},
    {"space3", 0x03000000, 0x00010000, RegionKind::Ram},
};
// space0 must keep its 1 MB: the buffer of IopFirmware starts at 00080000h and is 80000h long, so
// it ends exactly at the end of this region. In a smaller one, large FLASH jobs would fail with a
// bad range. Base address 1 refers to a region named flash that is not in this list; it has to be
// added separately before that firmware can run a job.
const RegionDesc kIop730Regions[] = {
    {"space0", 0x00000000, 0x00100000, RegionKind::Ram},
    {"space2", 0x10000000, 0x00010000, RegionKind::Ram},
};

// ---- EEPROM load maps ----
using T = EepromTarget;
// Columns: EEPROM byte offset, width in bits, target, register offset, bit position in the
// register, byte swap. A 16-bit entry fills half a register: the word at 00h goes to bits 31-16 of
// configuration 00h and the word at 02h to bits 15-0. The shared entries cover bytes 00h to 53h
// without a gap, so a chip's own entry starts at 54h.
#define BRIDGE_EEPROM_COMMON(MIN_GNT_SWAPPED)                                                      \
    {0x00, 16, T::Config, 0x00, 16, false}, {0x02, 16, T::Config, 0x00, 0, false},                 \
        {0x04, 32, T::Config, 0x08, 0, false}, {0x08, 16, T::Config, 0x3C, 16, MIN_GNT_SWAPPED},   \
        {0x0A, 16, T::Config, 0x3C, 0, false}, {0x0C, 32, T::Local, 0x78, 0, false},               \
        {0x10, 32, T::Local, 0x7C, 0, false}, {0x14, 32, T::Local, 0x00, 0, false},                \
        {0x18, 32, T::Local, 0x04, 0, false}, {0x1C, 32, T::Local, 0x08, 0, false},                \
        {0x20, 32, T::Local, 0x0C, 0, false}, {0x24, 32, T::Local, 0x10, 0, false},                \
        {0x28, 32, T::Local, 0x14, 0, false}, {0x2C, 32, T::Local, 0x18, 0, false},                \
        {0x30, 32, T::Local, 0x1C, 0, false}, {0x34, 32, T::Local, 0x20, 0, false},                \
        {0x38, 32, T::Local, 0x24, 0, false}, {0x3C, 32, T::Local, 0x28, 0, false},                \
        {0x40, 32, T::Local, 0x2C, 0, false}, {0x44, 16, T::Config, 0x2C, 16, false},              \
        {0x46, 16, T::Config, 0x2C, 0, false}, {0x48, 32, T::Local, 0xF0, 0, false},               \
        {0x4C, 32, T::Local, 0xF4, 0, false}, {                                                    \
        0x50, 32, T::Local, 0xF8, 0, false                                                         \
    }

// The 7420 keeps Min Grant in the high byte of word 4, the 7440 Max Latency.
const EepromMapEntry k7420Eeprom[] = {BRIDGE_EEPROM_COMMON(true),
                                      {0x54, 32, T::Config, 0x30, 0, false}};
// The last value goes to hot swap control 48h, where the 7420 loads its expansion ROM base. It
// ends at byte 58h, the 88 bytes that kLayouts gives for both chips.
const EepromMapEntry k7440Eeprom[] = {BRIDGE_EEPROM_COMMON(false),
                                      {0x54, 32, T::Config, 0x48, 0, false}};

// Bytes 06h and 10h load nothing: the entry at 04h fills only the upper half of configuration 04h,
// and the one at 12h only the lower half of 34h. From 28h to 7Ch the local registers follow in
// order, so the register is the EEPROM offset minus 28h; 78h loads 50h, for example. The two
// Hidden entries carry 0 and 1 in the register column, which are not register offsets. The map
// ends at 88h, the 136 bytes in kLayouts.
const EepromMapEntry k7460Eeprom[] = {
    {0x00, 32, T::Config, 0x00, 0, false}, {0x04, 16, T::Config, 0x04, 16, false},
    {0x08, 32, T::Config, 0x08, 0, false}, {0x0C, 32, T::Config, 0x2C, 0, false},
    {0x12, 16, T::Config, 0x34, 0, false}, {0x14, 32, T::Config, 0x3C, 0, false},
    {0x18, 32, T::Config, 0x40, 0, false}, {0x1C, 32, T::Config, 0x44, 0, false},
    {0x20, 32, T::Config, 0x48, 0, false}, {0x24, 32, T::Config, 0x4C, 0, false},
    {0x28, 32, T::Local, 0x00, 0, false},  {0x2C, 32, T::Local, 0x04, 0, false},
    {0x30, 32, T::Local, 0x08, 0, false},  {0x34, 32, T::Local, 0x0C, 0, false},
    {0x38, 32, T::Local, 0x10, 0, false},  {0x3C, 32, T::Local, 0x14, 0, false},
    {0x40, 32, T::Local, 0x18, 0, false},  {0x44, 32, T::Local, 0x1C, 0, false},
    {0x48, 32, T::Local, 0x20, 0, false},  {0x4C, 32, T::Local, 0x24, 0, false},
    {0x50, 32, T::Local, 0x28, 0, false},  {0x54, 32, T::Local, 0x2C, 0, false},
    {0x58, 32, T::Local, 0x30, 0, false},  {0x5C, 32, T::Local, 0x34, 0, false},
    {0x60, 32, T::Local, 0x38, 0, false},  {0x64, 32, T::Local, 0x3C, 0, false},
    {0x68, 32, T::Local, 0x40, 0, false},  {0x6C, 32, T::Local, 0x44, 0, false},
    {0x70, 32, T::Local, 0x48, 0, false},  {0x74, 32, T::Local, 0x4C, 0, false},
    {0x78, 32, T::Local, 0x50, 0, false},  {0x7C, 32, T::Local, 0x54, 0, false},
    {0x80, 32, T::Hidden, 0, 0, false},    {0x84, 32, T::Hidden, 1, 0, false},
};

// v numbers 32-bit values, not bytes or 16-bit words: IOPV(24, 0x100) is the value at EEPROM byte
// 60h, loaded into local register 100h.
#define IOPV(v, reg)                                                                               \
    { static_cast<uint16_t>(4 * (v)), 32, T::Local, reg, 0, false }
// The same numbering for configuration registers: IOPC(53, 0x00) reads byte D4h.
#define IOPC(v, reg)                                                                               \
    { static_cast<uint16_t>(4 * (v)), 32, T::Config, reg, 0, false }
// The values 0 to 63 fill bytes 00h to FFh in a fixed order that is not the register order: 80h,
// the register with the reload bit, comes last. Values 24 to 50 follow a rule, register 100h + 4 *
// (v - 24), so value 50 loads 168h. Some targets, such as configuration 00h, 08h and 34h, have no
// writable bits in kIop730Config, so a load has to store past the PCI write masks or those values
// would be lost.
const EepromMapEntry kIop730Eeprom[] = {
    IOPV(0, 0x84),   IOPV(1, 0x88),   IOPV(2, 0x8C),   IOPV(3, 0x90),   IOPV(4, 0x94),
    IOPV(5, 0x98),   IOPV(6, 0xA0),   IOPV(7, 0xA4),   IOPV(8, 0xA8),   IOPV(9, 0xAC),
    IOPV(10, 0xB0),  IOPV(11, 0xB4),  IOPV(12, 0xB8),  IOPV(13, 0xBC),  IOPV(14, 0xC0),
    IOPV(15, 0xC4),  IOPV(16, 0xC8),  IOPV(17, 0xCC),  IOPV(18, 0xD0),  IOPV(19, 0xD4),
    IOPV(20, 0xD8),  IOPV(21, 0xDC),  IOPV(22, 0xE0),  IOPV(23, 0xE4),  IOPV(24, 0x100),
    IOPV(25, 0x104), IOPV(26, 0x108), IOPV(27, 0x10C), IOPV(28, 0x110), IOPV(29, 0x114),
    IOPV(30, 0x118), IOPV(31, 0x11C), IOPV(32, 0x120), IOPV(33, 0x124), IOPV(34, 0x128),
    IOPV(35, 0x12C), IOPV(36, 0x130), IOPV(37, 0x134), IOPV(38, 0x138), IOPV(39, 0x13C),
    IOPV(40, 0x140), IOPV(41, 0x144), IOPV(42, 0x148), IOPV(43, 0x14C), IOPV(44, 0x150),
    IOPV(45, 0x154), IOPV(46, 0x158), IOPV(47, 0x15C), IOPV(48, 0x160), IOPV(49, 0x164),
    IOPV(50, 0x168), IOPV(51, 0x180), IOPV(52, 0x184), IOPC(53, 0x00),  IOPC(54, 0x08),
    IOPC(55, 0x2C),  IOPC(56, 0x34),  IOPC(57, 0x3C),  IOPC(58, 0x40),  IOPC(59, 0x48),
    IOPC(60, 0x4C),  IOPC(61, 0x50),  IOPC(62, 0x54),  IOPV(63, 0x80),
};
#undef IOPV
#undef IOPC

// Takes the length from the array type, so a row added to a table is counted in kLayouts by
// itself. A pointer does not match the parameter, which is why the rows with nullptr tables give a
// literal 0. The parameter T hides the EepromTarget alias above.
template <typename T, size_t N> constexpr size_t Count(const T (&)[N]) {
    return N;
}

// The rows are filled by position, so their order must follow the fields of ChipLayout, and a
// pointer and its count must stay together. The second number is the end of the configuration
// rows: 40h on the 7420, whose last row is 3Ch. Mailbox offsets are listed one by one because the
// 7420 and 7440 keep mailboxes 0 and 1 at 78h and 7Ch but 2 to 7 from 48h on. Windows refer to
// regions by name, so renaming a region means changing both places.
const ChipLayout kLayouts[] = {
    {ChipKind::None,
     0x100,
     0x40,
     nullptr,
     0,
     kNoneConfig,
     Count(kNoneConfig),
     NONE,
     {},
     0,
     NONE,
     NONE,
     NONE,
     NONE,
     NONE,
     {},
     nullptr,
     0,
     NONE,
     nullptr,
     0,
     0,
     kEepromNone,
     0xFFFF,
     "Pci0000",
     0},
    {ChipKind::Pci7420,
     0x100,
     0x40,
     k7420Local,
     Count(k7420Local),
     k7420Config,
     Count(k7420Config),
     0x6C,
     {0x78, 0x7C, 0x48, 0x4C, 0x50, 0x54, 0x58, 0x5C},
     8,
     0x60,
     0x64,
     NONE,
     NONE,
     NONE,
     {{BarUse::RegistersMemory, nullptr},
      {BarUse::RegistersIo, nullptr},
      {BarUse::Region, "space0"},
      {BarUse::Region, "space1"},
      {BarUse::None, nullptr},
      {BarUse::None, nullptr}},
     kBridgeRegions,
     Count(kBridgeRegions),
     0xFFF80000,
     k7420Eeprom,
     Count(k7420Eeprom),
     88,
     kEeprom93CS46,
     0x0B02,
     "Pci7420",
     0},
    {ChipKind::Pci7440,
     0x100,
     0x54,
     k7440Local,
     Count(k7440Local),
     k7440Config,
     Count(k7440Config),
     0x6C,
     {0x78, 0x7C, 0x48, 0x4C, 0x50, 0x54, 0x58, 0x5C},
     8,
     0x60,
     0x64,
     0x44,
     0x48,
     0x4C,
     {{BarUse::RegistersMemory, nullptr},
      {BarUse::RegistersIo, nullptr},
      {BarUse::Region, "space0"},
      {BarUse::Region, "space1"},
      {BarUse::None, nullptr},
      {BarUse::None, nullptr}},
     kBridgeRegions,
     Count(kBridgeRegions),
     0xFFF00000,
     k7440Eeprom,
     Count(k7440Eeprom),
     88,
     kEeprom93CS56,
     0x0B04,
     "Pci7440",
     0},
    {ChipKind::Pci7460,
     0x100,
     0x54,
     k7460Local,
     Count(k7460Local),
     k7460Config,
     Count(k7460Config),
     0x50,
     {},
     0,
     NONE,
     NONE,
     0x44,
     0x48,
     0x4C,
     {{BarUse::RegistersMemory, nullptr},
      {BarUse::RegistersIo, nullptr},
      {BarUse::Region, "space0"},
      {BarUse::Region, "space1"},
      {BarUse::Region, "space2"},
      {BarUse::Region, "space3"}},
     k7460Regions,
     Count(k7460Regions),
     NONE,
     k7460Eeprom,
     Count(k7460Eeprom),
     136,
     kEeprom93CS56,
     0x0B05,
     "Pci7460",
     0},
    {ChipKind::Iop730,
     0x400,
     0x60,
     kIop730Local,
     Count(kIop730Local),
     kIop730Config,
     Count(kIop730Config),
     0x80,
     {0x180, 0x184, 0x188, 0x18C, 0x190, 0x194, 0x198, 0x19C},
     8,
     0x1A0,
     0x1A4,
     0x44,
     0x54,
     0x58,
     {{BarUse::Region, "space0"},
      {BarUse::Region, "flash"},
      {BarUse::Region, "space2"},
      {BarUse::None, nullptr},
      {BarUse::None, nullptr},
      {BarUse::None, nullptr}},
     kIop730Regions,
     Count(kIop730Regions),
     0xFFF80000,
     kIop730Eeprom,
     Count(kIop730Eeprom),
     260,
     kEeprom93CS66,
     0x0730,
     "Iop730",
     70},
};

} // namespace

const char* ChipKindName(ChipKind kind) {
    switch (kind) {
    case ChipKind::Pci7420: return "7420";
    case ChipKind::Pci7440: return "7440";
    case ChipKind::Pci7460: return "7460";
    case ChipKind::Iop730: return "iop730";
    // Covers ChipKind::None and any value outside the enumeration, so the result is never null.
    default: return "none";
    }
}

// The reference points into the static table, so a caller may keep it for as long as the program
// runs.
const ChipLayout& LayoutOf(ChipKind kind) {
    // The search compares kinds instead of indexing, so the rows after the first may stand in any
    // order.
    for (const auto& l : kLayouts)
        if (l.kind == kind) return l;
    // An unmatched kind gets the first row, so ChipKind::None must stay first in kLayouts; with
    // another chip there, an unknown kind would behave as that chip.
    return kLayouts[0];
}

} // namespace keltra::sim
