/*
 * Turns a text description of a simulated PCI bus into board descriptions and builds running
 * boards from them. LoadBusFile reads the text and ParseBusText checks it; when the file is absent
 * or bad, the built-in bus is used instead. BuildBoard then creates the chip, its flash and its
 * firmware, and fills the EEPROM in layers, with saved state as the last one. That state lives in
 * one file per bus and slot, in a folder named after the bus file, and is written through a
 * temporary file.
 */
#include "Bus.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

#include "HexText.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace keltra::sim {

namespace fs = std::filesystem;

// The ids, locations and EEPROM types come from each kind's layout, as they do for a parsed board
// that leaves them out. The suffix "-0" equals the first number ParseBusText gives to a location
// prefix.
std::vector<BoardDesc> DefaultBus() {
    struct Row {
        ChipKind kind;
        uint32_t bus, slot;
    };
    const Row rows[] = {{ChipKind::Iop730, 1, 10},
                        {ChipKind::Pci7440, 1, 11},
                        {ChipKind::Pci7420, 2, 4},
                        {ChipKind::Pci7460, 3, 5}};
    std::vector<BoardDesc> bus;
    for (const Row& r : rows) {
        const ChipLayout& l = LayoutOf(r.kind);
        BoardDesc b;
        b.kind = r.kind;
        b.deviceId = l.defaultDeviceId;
        b.bus = r.bus;
        b.slot = r.slot;
        b.location = std::string(l.defaultLocation) + "-0";
        b.eepromType = l.defaultEepromType;
        bus.push_back(b);
    }
    return bus;
}

namespace {

// The casts matter because tolower is undefined for a negative char, which bytes above 0x7F can
// be.
bool IEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Takes hex with or without the 0x prefix. The 64-bit result is compared with max before it is
// narrowed, and out changes only on success.
bool ParseHex(std::string_view t, uint32_t max, uint32_t& out) {
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) t.remove_prefix(2);
    uint64_t v;
    if (!keltra::ParseHexDigits(t, 8, v) || v > max) return false;
    out = static_cast<uint32_t>(v);
    return true;
}

// Decimal unless prefixed: "10" is ten and "0x10" is sixteen. The limit of nine digits keeps the
// sum at or below 999999999, so 32 bits cannot overflow before the check against max.
bool ParseNumber(std::string_view t, uint32_t max, uint32_t& out) {
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) return ParseHex(t, max, out);
    if (t.empty() || t.size() > 9) return false;
    uint32_t v = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint32_t>(c - '0');
    }
    if (v > max) return false;
    out = v;
    return true;
}

// Compares with the names FormatBus prints, so written kinds can be read back.
bool ParseKind(std::string_view t, ChipKind& kind) {
    for (ChipKind k : {ChipKind::Pci7420, ChipKind::Pci7440, ChipKind::Pci7460, ChipKind::Iop730,
                       ChipKind::None}) {
        if (IEquals(t, ChipKindName(k))) {
            kind = k;
            return true;
        }
    }
    return false;
}

// Accepts a type name or its number, up to and including kEepromNone.
bool ParseEepromType(std::string_view t, uint32_t& type) {
    for (uint32_t i = 0; i <= kEepromNone; ++i) {
        if (IEquals(t, EepromTypeName(i))) {
            type = i;
            return true;
        }
    }
    return ParseNumber(t, kEepromNone, type);
}

// The tokens are views into the line, so the text behind it must outlive them. Runs of spaces and
// tabs give no empty tokens.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// The flags tell a value given in the text from a default, since bus=0 and a missing bus must be
// treated differently. The line number is kept for errors found after all lines are read.
struct PendingBoard {
    BoardDesc desc;
    bool hasDevice = false, hasBus = false, hasSlot = false, hasEeprom = false;
    int line = 0;
};

} // namespace

// Works in two passes: the first reads the statements line by line, the second fills in places and
// locations, which depend on the whole list. The first error ends the parse and no boards are
// returned. Empty text is valid and gives an empty bus.
BusParseResult ParseBusText(std::string_view text) {
    BusParseResult result;
    auto fail = [&](int line, std::string message) {
        result.ok = false;
        result.line = line;
        result.error = "line " + std::to_string(line) + ": " + message;
        result.boards.clear();
        return result;
    };
    if (text.size() > kMaxBusTextBytes) return fail(1, "the file is larger than 1 MB");

    std::vector<PendingBoard> boards;
    int lineNo = 0;
    size_t pos = 0;
    // The <= lets a last line without a newline be read; pos then becomes size + 1 and ends the
    // loop. Text that ends in a newline gives one more empty line, which is skipped.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // The comment is cut before the character check, so it may hold control characters. It
        // also means that no value can contain '#'.
        size_t hash = line.find('#');
        if (hash != std::string_view::npos) line = line.substr(0, hash);
        for (char c : line) {
            // CR passes because lines of CRLF files end in one; the loop below strips it.
            if (c == '\r') continue;
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
                return fail(lineNo, "control character in the line");
        }
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.remove_suffix(1);
        auto tokens = Tokens(line);
        if (tokens.empty()) continue;
        std::string_view word = tokens[0];

        if (IEquals(word, "board")) {
            if (boards.size() >= kMaxBoards)
                return fail(lineNo, "more than " + std::to_string(kMaxBoards) + " boards");
            if (tokens.size() < 2)
                return fail(lineNo, "board needs a kind (7420, 7440, 7460, iop730, none)");
            PendingBoard b;
            b.line = lineNo;
            if (!ParseKind(tokens[1], b.desc.kind))
                return fail(lineNo, "unknown board kind \"" + std::string(tokens[1]) + "\"");
            // Keys may come in any order, and a repeated key overwrites the earlier one: bus=1
            // bus=2 gives bus 2.
            for (size_t i = 2; i < tokens.size(); ++i) {
                std::string_view t = tokens[i];
                size_t eq = t.find('=');
                // The split is at the first '=', so a value may contain more of them. A token such
                // as "=5" has no key and is refused.
                if (eq == std::string_view::npos || eq == 0)
                    return fail(lineNo, "expected key=value, found \"" + std::string(t) + "\"");
                std::string_view key = t.substr(0, eq), value = t.substr(eq + 1);
                uint32_t v = 0;
                if (IEquals(key, "device")) {
                    // Ids are read as hex even without a prefix, so device=7420 means 0x7420,
                    // while bus and slot below are decimal unless they start with 0x.
                    if (!ParseHex(value, 0xFFFF, v))
                        return fail(lineNo, "device must be 1-4 hex digits");
                    b.desc.deviceId = v;
                    b.hasDevice = true;
                } else if (IEquals(key, "vendor")) {
                    if (!ParseHex(value, 0xFFFF, v))
                        return fail(lineNo, "vendor must be 1-4 hex digits");
                    b.desc.vendorId = v;
                } else if (IEquals(key, "bus")) {
                    if (!ParseNumber(value, 255, v)) return fail(lineNo, "bus must be 0-255");
                    b.desc.bus = v;
                    b.hasBus = true;
                } else if (IEquals(key, "slot")) {
                    if (!ParseNumber(value, 31, v)) return fail(lineNo, "slot must be 0-31");
                    b.desc.slot = v;
                    b.hasSlot = true;
                } else if (IEquals(key, "location")) {
                    if (value.empty() || value.size() > 15)
                        return fail(lineNo, "location must be 1-15 characters");
                    b.desc.location = std::string(value);
                } else if (IEquals(key, "eeprom")) {
                    if (!ParseEepromType(value, v))
                        return fail(lineNo, "unknown EEPROM type \"" + std::string(value) + "\"");
                    b.desc.eepromType = v;
                    b.hasEeprom = true;
                } else if (IEquals(key, "flash")) {
                    if (IEquals(value, "none"))
                        b.desc.flashBase = ~0u;
                    else if (!ParseHex(value, 0xFFFFFFFF, b.desc.flashBase))
                        return fail(lineNo, "flash must be a hex address or none");
                } else if (IEquals(key, "flashsize")) {
                    if (!ParseHex(value, 0x1000000, v) || v == 0)
                        return fail(lineNo, "flashsize must be 1 to 1000000 (hex)");
                    b.desc.flashSize = v;
                } else if (IEquals(key, "flashchip")) {
                    if (!ParseFlashChipKind(value, b.desc.flashChip))
                        return fail(lineNo, "flashchip must be am29f040, am29lv040b, at49lv040 "
                                            "or absent");
                    b.desc.hasFlashChip = true;
                } else if (IEquals(key, "flashbyteus") || IEquals(key, "flashsectorus") ||
                           IEquals(key, "flashchipus")) {
                    // The largest value, 100 seconds, has nine digits and so still fits
                    // ParseNumber's digit limit.
                    if (!ParseNumber(value, 100000000, v))
                        return fail(lineNo, std::string(key) + " must be 0-100000000 (us)");
                    // The conditional selects the field itself and assigns to it. The last case
                    // can only be flashchipus, as the branch admits just these three keys.
                    FlashTiming& t = b.desc.flashTiming;
                    (IEquals(key, "flashbyteus")     ? t.byteUs
                     : IEquals(key, "flashsectorus") ? t.sectorUs
                                                     : t.chipUs) = v;
                } else {
                    return fail(lineNo, "unknown key \"" + std::string(key) + "\"");
                }
            }
            // Defaults are filled in only after all keys are read, but still on the board line:
            // the EEPROM statements that follow need the final type to know the size.
            const ChipLayout& l = LayoutOf(b.desc.kind);
            if (!b.hasDevice) {
                if (b.desc.kind == ChipKind::None) return fail(lineNo, "board none needs device=");
                b.desc.deviceId = l.defaultDeviceId;
            }
            if (!b.hasEeprom) b.desc.eepromType = l.defaultEepromType;
            if (b.desc.kind == ChipKind::None && b.desc.eepromType != kEepromNone)
                return fail(lineNo, "board none has no EEPROM");
            boards.push_back(std::move(b));
        } else if (IEquals(word, "eeprom") || IEquals(word, "eeprom32") || IEquals(word, "erase")) {
            if (boards.empty()) return fail(lineNo, std::string(word) + " before any board line");
            // EEPROM statements apply to the latest board line, so their order in the text
            // matters.
            PendingBoard& b = boards.back();
            uint32_t size = EepromSizeBytes(b.desc.eepromType);
            if (size == 0) return fail(lineNo, "this board has no EEPROM");
            if (IEquals(word, "erase")) {
                if (tokens.size() != 1) return fail(lineNo, "erase takes no arguments");
                b.desc.eraseEeprom = true;
                // Drops the words listed so far; words after the erase are kept and written over
                // the 0xFF fill.
                b.desc.eepromWords.clear();
                continue;
            }
            bool wide = IEquals(word, "eeprom32");
            uint32_t offset = 0;
            if (tokens.size() < 3) return fail(lineNo, "expected an offset and at least one value");
            // The offset is hex and must be even because the contents are kept as 16-bit words. In
            // an EEPROM of 0x100 bytes the last valid offset is 0xFE.
            if (!ParseHex(tokens[1], size - 1, offset) || (offset & 1))
                return fail(lineNo, "offset must be even and inside the EEPROM");
            for (size_t i = 2; i < tokens.size(); ++i) {
                uint32_t v = 0;
                if (!ParseHex(tokens[i], wide ? 0xFFFFFFFFu : 0xFFFFu, v))
                    return fail(lineNo, std::string("bad ") + (wide ? "value" : "word") + " \"" +
                                            std::string(tokens[i]) + "\"");
                uint32_t bytes = wide ? 4 : 2;
                // The 64-bit sum cannot wrap. With size 0x100 and offset 0xFE a word just fits
                // (0x100), while a 32-bit value is refused (0x102).
                if (static_cast<uint64_t>(offset) + bytes > size)
                    return fail(lineNo, "values run past the end of the EEPROM");
                if (wide) {
                    // The high half goes to the lower offset: "eeprom32 10 12345678" stores 1234
                    // at 10h and 5678 at 12h. BuildBoard writes each word low byte first, so the
                    // bytes are 34 12 78 56.
                    b.desc.eepromWords.emplace_back(offset, static_cast<uint16_t>(v >> 16));
                    b.desc.eepromWords.emplace_back(offset + 2, static_cast<uint16_t>(v));
                } else {
                    b.desc.eepromWords.emplace_back(offset, static_cast<uint16_t>(v));
                }
                offset += bytes;
            }
        } else {
            return fail(lineNo, "unknown statement \"" + std::string(word) + "\"");
        }
    }

    std::map<std::string, int> counters;
    std::map<std::pair<uint32_t, uint32_t>, int> places;
    for (size_t i = 0; i < boards.size(); ++i) {
        BoardDesc& s = boards[i].desc;
        if (!boards[i].hasBus) s.bus = 1;
        // The default slot is the board's position in the list, counted from 0. It can meet a slot
        // given in the text: if the first board has slot=1 and the second names no place, both are
        // at bus 1 slot 1 and the parse fails.
        if (!boards[i].hasSlot) s.slot = static_cast<uint32_t>(i);
        auto key = std::make_pair(s.bus, s.slot);
        if (places.count(key))
            return fail(boards[i].line,
                        "bus " + std::to_string(s.bus) + " slot " + std::to_string(s.slot) +
                            " is taken by the board on line " + std::to_string(places[key]));
        places[key] = boards[i].line;
        if (s.location.empty()) {
            std::string prefix = LayoutOf(s.kind).defaultLocation;
            // Numbers run per prefix and count only boards without a location of their own.
            s.location = prefix + "-" + std::to_string(counters[prefix]++);
        }
        result.boards.push_back(s);
    }
    result.ok = true;
    return result;
}

// Ids are printed in hex and places in decimal, as ParseBusText reads them. The line carries kind,
// ids, place, location and EEPROM type; flash settings and EEPROM contents are not part of it.
std::string FormatBus(const std::vector<BoardDesc>& boards) {
    std::string out = "# Keltra simulated bus\n";
    char line[200];
    for (const BoardDesc& b : boards) {
        std::snprintf(line, sizeof line,
                      "board %s device=%04X vendor=%04X bus=%u slot=%u location=%s eeprom=%s\n",
                      ChipKindName(b.kind), b.deviceId, b.vendorId, b.bus, b.slot,
                      b.location.c_str(),
                      EepromTypeName(b.eepromType) ? EepromTypeName(b.eepromType) : "none");
        out += line;
    }
    return out;
}

FlashChipKind DefaultFlashChip(uint32_t deviceId) {
    return deviceId == 0x0B02 || deviceId == 0x0B03 ? FlashChipKind::Am29f040
                                                    : FlashChipKind::At49lv040;
}

uint32_t DefaultFlashBase(ChipKind kind, uint32_t deviceId) {
    if ((kind == ChipKind::Pci7420 || kind == ChipKind::Pci7440) &&
        (deviceId == 0x0B03 || deviceId == 0x0B04 || deviceId == 0x0B09))
        return 0xFFF00000;
    // Passes the marker on, which leaves the choice of the base to Chip.
    return Chip::kUseDefault;
}

// The order of the EEPROM steps decides which contents win: first the chip's register values, then
// the erase, then the listed words, then a saved state file. The power-on reset follows all of
// them, so it runs with the final contents in place.
std::unique_ptr<Board> BuildBoard(const BoardDesc& desc, RegionAllocator& allocator,
                                  const std::string& stateFolder) {
    auto board = std::make_unique<Board>();
    board->desc = desc;
    const uint32_t flashBase = desc.flashBase == Chip::kUseDefault
                                   ? DefaultFlashBase(desc.kind, desc.deviceId)
                                   : desc.flashBase;
    board->chip = std::make_unique<Chip>(desc.kind, static_cast<uint16_t>(desc.deviceId),
                                         static_cast<uint16_t>(desc.vendorId), desc.eepromType,
                                         allocator, flashBase, desc.flashSize);
    Chip& chip = *board->chip;
    // The flash model exists only when the chip has a local region of that name. The board owns it
    // and the chip gets a plain pointer.
    if (chip.Local().ByName("flash")) {
        board->flash = std::make_unique<FlashChip>(
            desc.hasFlashChip ? desc.flashChip : DefaultFlashChip(desc.deviceId), desc.flashTiming);
        chip.Local().SetFlashHook(board->flash.get());
    }
    chip.StoreRegistersToEeprom();
    std::vector<uint8_t> image = chip.GetEeprom().Bytes();
    if (desc.eraseEeprom) std::fill(image.begin(), image.end(), 0xFF);
    for (const auto& [offset, word] : desc.eepromWords) {
        // Words outside the image are skipped. The parser refuses them already, but a description
        // can also be built in code.
        if (offset + 1 < image.size()) {
            image[offset] = static_cast<uint8_t>(word);
            image[offset + 1] = static_cast<uint8_t>(word >> 8);
        }
    }
    chip.LoadEepromContents(image);
    // A saved file replaces the whole image, including the listed words. The result is ignored
    // because having no file is normal, and the image loaded above then stays.
    if (!stateFolder.empty()) LoadEepromState(stateFolder, *board);
    chip.PowerOnReset();
    if (chip.MailboxCount() > 0) {
        board->firmware = std::make_unique<IopFirmware>(chip, DefaultFlashDevice(desc.deviceId));
        IopFirmware* fw = board->firmware.get();
        // The pointer is null when the chip has no flash region.
        fw->SetFlashChip(board->flash.get());
        // The listener keeps a plain pointer to the firmware the board owns, so replacing that
        // member requires setting a new listener too.
        chip.SetCpuReleaseListener([fw] { fw->OnResetReleased(); });
    }
    return board;
}

// The override variable comes first, then the platform's configuration folder, then a file in the
// current directory. A variable that is set but empty counts as unset.
std::string DefaultBusFilePath() {
    const char* env = std::getenv("KELTRA_SIM_BUS");
    if (env && *env) return env;
#ifdef _WIN32
    const char* base = std::getenv("APPDATA");
    if (base && *base) return std::string(base) + "\\Keltra\\SimBus.txt";
    return "SimBus.txt";
#else
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/Keltra/SimBus.txt";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.config/Keltra/SimBus.txt";
    return "SimBus.txt";
#endif
}

// Appending to the full path gives each bus file its own folder beside it: SimBus.txt uses
// SimBus.txt.state.
std::string StateFolderFor(const std::string& busFilePath) {
    return busFilePath + ".state";
}

// Returns false if the file cannot be opened, fails while reading or is longer than maxBytes. In
// the last two cases bytes holds what was read so far, so callers must check the result before
// using it.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, size_t maxBytes) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bytes.clear();
    uint8_t chunk[4096];
    bool ok = true;
    for (;;) {
        size_t n = std::fread(chunk, 1, sizeof chunk, f);
        bytes.insert(bytes.end(), chunk, chunk + n);
        if (bytes.size() > maxBytes) {
            ok = false;
            break;
        }
        // A short read means end of file or an error, and ferror tells them apart. A file of
        // exactly 4096 bytes takes a second read, which returns 0.
        if (n < sizeof chunk) {
            ok = !std::ferror(f);
            break;
        }
    }
    std::fclose(f);
    return ok;
}

// Returns a usable bus in every case. usedDefault with an empty error means that no file was
// found; with an error text the file exists but was refused. An existing empty file is valid and
// gives no boards.
BusLoadResult LoadBusFile(const std::string& path) {
    BusLoadResult result;
    std::error_code ec;
    if (!fs::exists(fs::path(path), ec)) {
        result.boards = DefaultBus();
        result.usedDefault = true;
        return result;
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, kMaxBusTextBytes)) {
        result.boards = DefaultBus();
        result.usedDefault = true;
        result.error = path + ": cannot be read, or is larger than 1 MB";
        return result;
    }
    BusParseResult parsed =
        ParseBusText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!parsed.ok) {
        result.boards = DefaultBus();
        result.usedDefault = true;
        result.error = path + ": " + parsed.error;
        return result;
    }
    result.boards = std::move(parsed.boards);
    return result;
}

// Named by place alone, for example eeprom-bus1-slot10.bin, so a different board put in the same
// slot finds the same file.
std::string EepromStatePath(const std::string& stateFolder, const BoardDesc& desc) {
    return (fs::path(stateFolder) / ("eeprom-bus" + std::to_string(desc.bus) + "-slot" +
                                     std::to_string(desc.slot) + ".bin"))
        .string();
}

bool LoadEepromState(const std::string& stateFolder, Board& board) {
    const Eeprom& e = board.chip->GetEeprom();
    if (!e.Fitted()) return false;
    std::vector<uint8_t> bytes;
    // The length must match exactly: a longer file fails in the read and a shorter one in the
    // comparison. This also refuses state left by a board with another EEPROM size.
    if (!ReadWholeFile(EepromStatePath(stateFolder, board.desc), bytes, e.SizeBytes()) ||
        bytes.size() != e.SizeBytes())
        return false;
    board.chip->LoadEepromContents(bytes);
    return true;
}

bool SaveEepromState(const std::string& stateFolder, const Board& board, std::string* error) {
    return WriteFileAtomic(EepromStatePath(stateFolder, board.desc),
                           board.chip->GetEeprom().Bytes(), error);
}

// Writes a temporary file beside the target and renames it over the target, so a failed write
// leaves the old contents in place. The error pointer may be null.
bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes,
                     std::string* error) {
    auto failWith = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    std::error_code ec;
    fs::path target(path);
    // A failure here is not checked, because creating the temporary file then fails and reports
    // it.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::string temp = path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return failWith("cannot create " + temp);
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The call stands left of && so that it runs even after an earlier failure. This matters most
    // for fclose below, which must always release the file.
    ok = std::fflush(f) == 0 && ok;
#ifdef _WIN32
    ok = _commit(_fileno(f)) == 0 && ok;
#else
    // The data is forced to disk before the rename, so that the new name does not point to
    // contents still waiting to be written.
    ok = fsync(fileno(f)) == 0 && ok;
#endif
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        fs::remove(temp, ec);
        return failWith("cannot write " + temp);
    }
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        return failWith("cannot replace the file");
    }
    return true;
}

} // namespace keltra::sim
