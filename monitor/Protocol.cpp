/*
 * Splits incoming bytes into command frames and terminal text, and turns a board's identity into
 * its reply line and into the layout of the simulated board. FrameParser keeps its state between
 * calls, so bytes must be fed one at a time and in order. DefaultIdentity supplies the keywords
 * and addresses that Identity::Format prints and LayoutFor reads, which keeps the reply and the
 * board in step.
 */
#include "monitor/Protocol.h"

#include <cstdio>

#include "HexText.h"

namespace keltra::monitor {

// Gives at most one event per byte; Kind::None means the byte was absorbed. For example '~', 'p',
// 'r', '1', CR gives four None events and then a Frame with letter 'r' and params "1".
FrameParser::Event FrameParser::Feed(uint8_t byte) {
    Event ev;
    const char c = static_cast<char>(byte);
    switch (state_) {
    case State::Idle:
        if (c == '~') {
            state_ = State::Tilde;
        } else {
            ev.kind = Kind::Terminal;
            ev.text.assign(1, c);
        }
        return ev;
    case State::Tilde:
        if (c == 'p') {
            state_ = State::Frame;
            buf_.clear();
        } else if (c == '~') {
            // Only the first '~' is released. The state stays Tilde for the second one, so "~~p"
            // gives a terminal "~" and still opens a frame.
            ev.kind = Kind::Terminal;
            ev.text = "~";
        } else {
            state_ = State::Idle;
            ev.kind = Kind::Terminal;
            ev.text = std::string("~") + c;
        }
        return ev;
    case State::Frame:
        if (c == '\r') {
            state_ = State::Idle;
            // "~p" directly followed by CR holds no letter, so there is no buf_[0] to take.
            if (buf_.empty()) {
                ev.kind = Kind::Dropped;
                return ev;
            }
            ev.kind = Kind::Frame;
            ev.frame.letter = buf_[0];
            ev.frame.params = buf_.substr(1);
            buf_.clear();
            return ev;
        }
        // LF must be tested before the control byte check below, which would drop the whole frame.
        if (c == '\n') return ev;
        if (c == '~') {
            ev.kind = Kind::Dropped;
            // The swap hands the partial text to the event and leaves buf_ empty.
            ev.text.swap(buf_);
            state_ = State::Tilde;
            return ev;
        }
        if (byte < 0x20 || byte >= 0x7F || buf_.size() >= kMaxFrame) {
            ev.kind = Kind::Dropped;
            ev.text.swap(buf_);
            // After a control or non-ASCII byte the rest of the line counts as terminal text
            // again. A printable 65th byte goes to Overlong instead, so the tail of a long frame
            // is not taken for typing.
            state_ = byte < 0x20 || byte >= 0x7F ? State::Idle : State::Overlong;
            return ev;
        }
        buf_ += c;
        return ev;
    case State::Overlong:
        if (c == '\r') state_ = State::Idle;
        return ev;
    }
    return ev;
}

bool ParseHex(std::string_view text, uint64_t& value) {
    return ParseHexDigits(text, 16, value);
}

// "10  2F" splits at index 2, resumes at index 4 and gives 0x10 and 0x2F. `first` may already be
// set when the second number fails.
bool ParseHexPair(std::string_view text, uint64_t& first, uint64_t& second) {
    auto space = text.find(' ');
    if (space == std::string_view::npos) return false;
    auto rest = text.find_first_not_of(' ', space);
    if (rest == std::string_view::npos) return false;
    return ParseHex(text.substr(0, space), first) && ParseHex(text.substr(rest), second);
}

std::string Identity::Format() const {
    char buf[512];
    // An empty keyword is printed as "-" so that the fields after it keep their positions.
    std::snprintf(buf, sizeof buf, "%08x %x %x %x %x %s %s %x %x %x %x %x %x %x %x", version,
                  registerBase, registerBaseHigh, chipId, capabilities,
                  eepromKeyword.empty() ? "-" : eepromKeyword.c_str(),
                  flashKeyword.empty() ? "-" : flashKeyword.c_str(), flashBase, value9,
                  eepromBuffer, eepromBufferHigh, value12, flashBuffer, value14, value15);
    return buf;
}

Identity DefaultIdentity(BoardKind kind) {
    Identity id;
    switch (kind) {
    case BoardKind::Vek7420:
        id.registerBase = 0xA0000000;
        id.chipId = 0x7420;
        id.eepromKeyword = "Eeprom93CS46";
        id.flashKeyword = "AM29F40";
        id.flashBase = 0xFFF80000;
        id.eepromBuffer = 0xA0100000;
        id.flashBuffer = 0xA0200000;
        break;
    case BoardKind::Vek7440:
        id.registerBase = 0xA0000000;
        id.chipId = 0x7440;
        id.eepromKeyword = "Eeprom93CS56";
        id.flashKeyword = "AM29F40";
        id.flashBase = 0xFFF00000;
        id.eepromBuffer = 0xA0100000;
        id.flashBuffer = 0xA0200000;
        break;
    case BoardKind::Iop730:
        id.registerBase = 0xD0000000;
        id.chipId = 0x0730;
        id.eepromKeyword = "Eeprom93CS66";
        id.flashKeyword = "AM29LV040B";
        id.flashBase = 0xFFF80000;
        id.eepromBuffer = 0x00F00000;
        id.flashBuffer = 0x01000000;
        break;
    }
    return id;
}

int EepromTypeForKeyword(const std::string& k) {
    // The index in this table is the type number, so the order must not change.
    static const char* const kKeywords[] = {"Eeprom93CS46", "Eeprom93CS56", "Eeprom93CS66",
                                            "EepromX24012", "EepromX24022", "EepromX24042",
                                            "EepromX24162"};
    for (int i = 0; i < 7; ++i)
        if (k == kKeywords[i]) return i;
    return -1;
}

uint32_t FlashKeywordSize(const std::string& k) {
    return k == "MBM29LV160" ? 0x200000 : 0x80000;
}

BoardLayout LayoutFor(BoardKind kind, const Identity& id, bool bigEndian) {
    BoardLayout l;
    l.kind = kind;
    l.registerBase = id.RegisterBase();
    l.flashBase = id.flashBase;
    l.flashSize = FlashKeywordSize(id.flashKeyword);
    // The monitor's FLASH keywords name the JEDEC part the board carries.
    const struct {
        const char* keyword;
        keltra::sim::FlashChipKind kind;
    } parts[] = {{"AM29F40", keltra::sim::FlashChipKind::Am29f040},
                 {"AM29LV040B", keltra::sim::FlashChipKind::Am29lv040b},
                 {"AT49LV040", keltra::sim::FlashChipKind::At49lv040}};
    for (const auto& p : parts) {
        if (id.flashKeyword == p.keyword) {
            l.hasFlashChip = true;
            l.flashChip = p.kind;
        }
    }
    l.bigEndian = bigEndian;
    int type = EepromTypeForKeyword(id.eepromKeyword);
    // The fallback numbers match the keywords DefaultIdentity gives each board: 0 is Eeprom93CS46,
    // 1 is Eeprom93CS56, 2 is Eeprom93CS66.
    if (type < 0) type = kind == BoardKind::Vek7420 ? 0 : kind == BoardKind::Vek7440 ? 1 : 2;
    l.eepromType = static_cast<uint32_t>(type);
    return l;
}

} // namespace keltra::monitor
