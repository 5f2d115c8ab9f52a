// Simulated PCI bus: the boards, the bus settings file and the state kept across restarts.
//
// Bus file (text, one statement per line, '#' starts a comment):
//   board <kind> [device=<hex>] [vendor=<hex>] [bus=<n>] [slot=<n>] [location=<text>]
//         [eeprom=<type>] [flash=<hex>|none] [flashsize=<hex>]
//         [flashchip=am29f040|am29lv040b|at49lv040|absent]
//         [flashbyteus=<n>] [flashsectorus=<n>] [flashchipus=<n>]   (busy times, decimal us)
//   eeprom <byte offset> <word> [<word> ...]     (16-bit hex words, EEPROM address order)
//   eeprom32 <byte offset> <value> [<value> ...] (32-bit hex values, high half first)
//   erase                                        (the board's EEPROM starts blank)
// <kind> is 7420, 7440, 7460, iop730 or none (a device of a kind no one recognises).
// Hex numbers may carry 0x; bus and slot are decimal unless written 0x... . The eeprom lines
// apply to the board above them and are laid over its default image. <type> is 93CS46,
// 93CS56, 93CS66, X24012, X24022, X24042, X24162 or none. A file without board lines is an
// empty bus. Defaults: vendor 1E6B, the kind's device ID, EEPROM type and FLASH base, bus 1,
// slot = board number, location "<driver prefix>-<n>" (for example Pci7460-0).
#pragma once

#include "Chip.h"
#include "FlashChip.h"
#include "IopFirmware.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace keltra::sim {

struct BoardDesc {
    ChipKind kind = ChipKind::None;
    uint32_t deviceId = 0;
    uint32_t vendorId = kVendorId;
    uint32_t bus = 0;
    uint32_t slot = 0;
    std::string location; // at most 15 characters
    uint32_t eepromType = kEepromNone;
    uint32_t flashBase = Chip::kUseDefault;
    uint32_t flashSize = kDefaultFlashSize;
    // The JEDEC chip in the FLASH region; without hasFlashChip the one the board's device ID
    // carries (DefaultFlashChip).
    FlashChipKind flashChip = FlashChipKind::At49lv040;
    bool hasFlashChip = false;
    FlashTiming flashTiming;
    bool eraseEeprom = false;
    // (byte offset, word) laid over the default EEPROM image.
    std::vector<std::pair<uint32_t, uint16_t>> eepromWords;
};

// The FLASH part and base of a board by its device ID: 0B02h, 0B03h Am29F040, others
// AT49LV040; the FLASH at FFF00000h on 0B03h, 0B04h and 0B09h, else the kind's base.
FlashChipKind DefaultFlashChip(uint32_t deviceId);
uint32_t DefaultFlashBase(ChipKind kind, uint32_t deviceId);

// The default bus: IOP730 TVB, PCI 7440 TVB-860, PCI 7420 TVB-401B, PCI 7460 TVB.
std::vector<BoardDesc> DefaultBus();

struct BusParseResult {
    bool ok = false;
    std::vector<BoardDesc> boards;
    int line = 0; // line of the error
    std::string error;
};

constexpr size_t kMaxBoards = 32;
constexpr size_t kMaxBusTextBytes = 1 << 20;

BusParseResult ParseBusText(std::string_view text);
// Bus file text that parses back to these boards (without EEPROM lines).
std::string FormatBus(const std::vector<BoardDesc>& boards);

// One board on the bus: its place and its chip.
struct Board {
    BoardDesc desc;
    std::unique_ptr<Chip> chip;
    // The monitor program on boards with mailboxes (nullptr otherwise); the chip's CPU
    // release starts it.
    std::unique_ptr<IopFirmware> firmware;
    // The FLASH chip behind the chip's FLASH region (nullptr without one).
    std::unique_ptr<FlashChip> flash;
};

// Builds a board: default EEPROM image from its registers, the board line's EEPROM values, the
// EEPROM saved in stateFolder (when given and present), then the power-on reset (which reloads the
// registers from the EEPROM).
std::unique_ptr<Board> BuildBoard(const BoardDesc& desc,
                                  RegionAllocator& allocator = HeapAllocator(),
                                  const std::string& stateFolder = std::string());

// Settings file and state folder.
//   KELTRA_SIM_BUS names the bus file; otherwise <application data>/Keltra/SimBus.txt
//   (APPDATA on Windows, XDG_CONFIG_HOME or ~/.config elsewhere).
//   The state folder is the bus file's path with ".state" appended.
std::string DefaultBusFilePath();
std::string StateFolderFor(const std::string& busFilePath);

struct BusLoadResult {
    std::vector<BoardDesc> boards;
    bool usedDefault = false; // the file was missing or malformed
    std::string error;        // set when malformed (or unreadable)
};

// Missing file: the default bus. Malformed: the default bus, and `error` says why (the caller
// reports it once).
BusLoadResult LoadBusFile(const std::string& path);

// State of one board in a state folder (EEPROM image file named by bus and slot).
std::string EepromStatePath(const std::string& stateFolder, const BoardDesc& desc);
// Loads a saved EEPROM image when one of the board's EEPROM size exists. True if loaded.
bool LoadEepromState(const std::string& stateFolder, Board& board);
// Saves the board's EEPROM atomically (temporary file, then rename). False with a reason.
bool SaveEepromState(const std::string& stateFolder, const Board& board, std::string* error);

// Writes a whole file through a temporary file and a rename, so a crash leaves either the old
// or the new contents. Creates the folder when missing.
bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes,
                     std::string* error);
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, size_t maxBytes);

} // namespace keltra::sim
