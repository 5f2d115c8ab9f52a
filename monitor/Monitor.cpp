/*
 * Takes received bytes and the current time from the caller and turns them into work on the board
 * and queued output. While a transfer is active, bytes go to the XModem receiver; otherwise they
 * go to the frame parser, and a finished frame runs a command that may queue a reply. A reset
 * command reads mailbox 6 and may start a download, whose finished image is then stored in the
 * board. Output leaves only through the queue, where an empty chunk with the hangup flag closes
 * the line; after that no more input is taken.
 */
#include "monitor/Monitor.h"

#include <cstdio>

namespace keltra::monitor {

namespace {

std::string Hex(uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%llx", static_cast<unsigned long long>(v));
    return buf;
}

// Widths other than 1 and 2 get the full 32-bit mask.
uint32_t WidthMask(int width) {
    return width == 1 ? 0xFFu : width == 2 ? 0xFFFFu : 0xFFFFFFFFu;
}

// The caller must make sure that four bytes exist from at onwards; there is no bounds check here.
uint32_t Word(const std::vector<uint8_t>& d, size_t at, bool bigEndian) {
    if (bigEndian)
        return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 |
               d[at + 3];
    return uint32_t(d[at + 3]) << 24 | uint32_t(d[at + 2]) << 16 | uint32_t(d[at + 1]) << 8 | d[at];
}

} // namespace

// Returns true only when the terminating record is reached, so an image cut off before it is
// refused. The list is cleared first, which lets a caller retry with the other byte order; after
// false it may still hold the records found so far.
bool WalkRecords(const std::vector<uint8_t>& image, bool bigEndian,
                 std::vector<ImageRecord>& records) {
    records.clear();
    size_t pos = 0;
    while (pos + 8 <= image.size()) {
        ImageRecord r;
        r.address = Word(image, pos, bigEndian);
        r.length = Word(image, pos + 4, bigEndian);
        if (r.address == 0 && r.length == 0) return true;
        r.offset = pos + 8;
        // The offset is at most the image size here, so the subtraction cannot wrap. A length read
        // in the wrong byte order usually fails here: 0x10 becomes 0x10000000.
        if (r.length > image.size() - r.offset) return false;
        if (r.length) records.push_back(r);
        pos = r.offset + r.length;
        // Headers start on 4-byte boundaries: 5 data bytes at offset 8 end at 13, and the next
        // header is at 16.
        pos = (pos + 3) & ~size_t(3);
    }
    return false;
}

Monitor::Monitor(const MonitorConfig& config, Board& board)
    : cfg_(config), board_(board), xmodem_(config.xmSettings) {}

void Monitor::Start(int64_t now) {
    if (!cfg_.banner.empty()) Send(cfg_.banner, now);
    if (cfg_.receiveAtStart) StartXModem(Download::Raw, now);
}

// For banner, echo and XModem bytes, which skip the reply faults. Empty strings are dropped, so an
// empty chunk in the queue always means a hangup.
void Monitor::Send(const std::string& bytes, int64_t now) {
    if (bytes.empty() || hungUp_) return;
    out_.push_back({bytes, now, false});
}

// Chooses the consumer anew for each byte, because a reset frame in the middle of the buffer can
// start a transfer that the remaining bytes belong to. Bytes left after a hangup or quit are
// discarded.
void Monitor::Receive(const uint8_t* data, size_t count, int64_t now) {
    for (size_t i = 0; i < count && !hungUp_ && !quit_; ++i) {
        const uint8_t b = data[i];
        if (xmodem_.Active()) {
            const char c = static_cast<char>(b);
            if (xmodem_.BetweenBlocks() && c != kSoh && c != kEot && c != kCan) {
                // A command between blocks means the sender has gone.
                auto ev = parser_.Feed(b);
                if (ev.kind == FrameParser::Kind::Frame) {
                    // Abort and clear the kind before running the command: a reset frame may start
                    // a new transfer, which would otherwise be stopped or lose its kind.
                    xmodem_.Abort("command received");
                    Log("xmodem: aborted by a command frame");
                    download_ = Download::None;
                    HandleFrame(ev.frame, now);
                }
                continue;
            }
            std::string o;
            xmodem_.Feed(b, now, o);
            Send(o, now);
            if (xmodem_.HangupRequested()) {
                // The receiver's last output is already queued, so it goes out before the line
                // closes.
                out_.push_back({"", now, true});
                hungUp_ = true;
                Log("fault: closing the line during the transfer");
                return;
            }
            if (xmodem_.GetState() == XModemReceiver::State::Done)
                FinishXModem(now);
            else if (xmodem_.GetState() == XModemReceiver::State::Failed) {
                Log("xmodem: " + xmodem_.FailReason());
                download_ = Download::None;
            }
            continue;
        }
        auto ev = parser_.Feed(b);
        switch (ev.kind) {
        case FrameParser::Kind::Terminal:
            if (cfg_.echo) Send(ev.text == "\r" ? std::string("\r\n") : ev.text, now);
            if (!textSent_ && !cfg_.sendText.empty()) {
                textSent_ = true;
                Send(cfg_.sendText, now);
            }
            break;
        case FrameParser::Kind::Frame:
            // Queued before the command runs, so the echo comes ahead of the reply.
            if (cfg_.echoFrames)
                Send("~p" + std::string(1, ev.frame.letter) + ev.frame.params + "\r", now);
            HandleFrame(ev.frame, now);
            break;
        case FrameParser::Kind::Dropped: Log("dropped frame text: " + ev.text); break;
        case FrameParser::Kind::None: break;
        }
    }
}

void Monitor::Tick(int64_t now) {
    if (!xmodem_.Active() || hungUp_) return;
    std::string o;
    xmodem_.Tick(now, o);
    Send(o, now);
    if (xmodem_.GetState() == XModemReceiver::State::Failed) {
        Log("xmodem: " + xmodem_.FailReason());
        download_ = Download::None;
    }
}

int64_t Monitor::NextDeadline() const {
    return xmodem_.Deadline();
}

// Applies the faults in a fixed order. A hangup or a withheld reply returns early and leaves the
// later fault counts unused. The text "12ab" normally goes out as SOH, 12ab, CR; truncated it is
// SOH, 12.
void Monitor::Reply(const std::string& text, int64_t now) {
    auto& f = cfg_.faults;
    if (hangupPending_) {
        hangupPending_ = false;
        out_.push_back({std::string(1, kSoh) + text.substr(0, text.size() / 2), now, false});
        out_.push_back({"", now, true});
        hungUp_ = true;
        Log("fault: closing the line mid-reply");
        return;
    }
    if (f.noAnswer.Take()) {
        Log("fault: reply withheld");
        return;
    }
    std::string t = text;
    if (f.garble.Take()) t.assign(t.empty() ? 1 : t.size(), '#');
    std::string bytes(1, kSoh);
    if (f.truncate.Take())
        bytes += t.substr(0, t.size() / 2);
    else
        bytes += t + kCr;
    if (f.noSoh.Take()) bytes.erase(0, 1);
    if (f.dropEvery > 0) {
        std::string kept;
        // The counter runs on across replies. With N = 3 and two 4-byte replies, the first loses
        // its third byte and the second its second byte.
        for (char c : bytes)
            if (++droppedCounter_ % static_cast<uint64_t>(f.dropEvery) != 0) kept += c;
        bytes.swap(kept);
    }
    int64_t at = now + f.delayMs;
    if (f.splitBytes > 0) {
        // Five bytes split by 2 with a gap of 20 give pieces of 2, 2 and 1 bytes at 0, 20 and 40
        // ms after the delay.
        for (size_t i = 0; i < bytes.size(); i += f.splitBytes) {
            out_.push_back({bytes.substr(i, f.splitBytes), at, false});
            at += f.splitGapMs;
        }
    } else if (!bytes.empty()) {
        out_.push_back({bytes, at, false});
    }
    // Logs the text after garbling, but without the effects of truncation, a missing SOH or
    // dropped bytes.
    Log("reply: " + t);
}

void Monitor::HandleFrame(const Frame& f, int64_t now) {
    ++frames_;
    Log(std::string("frame: ") + f.letter + f.params);
    // The count includes this frame. Reply uses up the flag if the command answers; otherwise the
    // block at the end closes the line.
    if (cfg_.faults.hangupAfterFrames > 0 && frames_ >= cfg_.faults.hangupAfterFrames)
        hangupPending_ = true;
    uint64_t a = 0, v = 0;
    int width = 0;
    switch (f.letter) {
    case '@': Reply(cfg_.identText.empty() ? cfg_.identity.Format() : cfg_.identText, now); break;
    case '!': Reset(now); break;
    // Each read letter falls through to the shared code, and a width already set is kept: g stays
    // 1, h becomes 2, i becomes 4.
    case 'g': width = 1; [[fallthrough]];
    case 'h': width = width ? width : 2; [[fallthrough]];
    case 'i':
        width = width ? width : 4;
        if (ParseHex(f.params, a))
            Reply(Hex(board_.Read(a, width)), now);
        else
            Reply(kFailure, now);
        break;
    case 'G': width = 1; [[fallthrough]];
    case 'H': width = width ? width : 2; [[fallthrough]];
    case 'I':
        width = width ? width : 4;
        // Writes send nothing back even when the parameters are bad. Excess high bits are cut off:
        // H with value 12345 writes 2345.
        if (ParseHexPair(f.params, a, v))
            board_.Write(a, width, static_cast<uint32_t>(v) & WidthMask(width));
        else
            Log("bad write parameters");
        break;
    case 'k':
        Reply(ParseHex(f.params, a) && !cfg_.eepromFail && EepromRead(a) ? kEepromOk : kFailure,
              now);
        break;
    case 'K':
        Reply(ParseHex(f.params, a) && !cfg_.eepromFail && EepromWrite(a) ? kEepromOk : kFailure,
              now);
        break;
    case 'z': {
        uint32_t value = 0;
        // The range check comes before the cast, since 0x100000001 would otherwise narrow to
        // register 1.
        bool ok = ParseHex(f.params, a) && a < 0x100 &&
                  board_.CpuRegister(static_cast<unsigned>(a), value);
        Reply(ok ? Hex(value) : std::string(kFailure), now);
        break;
    }
    case 'Z':
        if (!ParseHexPair(f.params, a, v) || a >= 0x100 ||
            !board_.SetCpuRegister(static_cast<unsigned>(a), static_cast<uint32_t>(v)))
            Log("bad CPU register write");
        break;
    case 'Q':
        if (cfg_.allowQuit) {
            Reply("bye", now);
            quit_ = true;
            break;
        }
        [[fallthrough]];
    default: Log(std::string("unknown command letter ") + f.letter); break;
    }
    if (hangupPending_) {
        hangupPending_ = false;
        out_.push_back({"", now, true});
        hungUp_ = true;
        Log("fault: closing the line");
    }
}

// Copies the start of the EEPROM into the buffer in board memory. The count must be a nonzero
// multiple of 4 within the part's size, and is checked before anything is allocated.
bool Monitor::EepromRead(uint64_t count) {
    auto& chip = board_.Chip();
    if (count == 0 || count % 4 || count > chip.GetEeprom().SizeBytes()) return false;
    std::vector<uint8_t> e(count);
    chip.ReadEeprom(0, e.data(), e.size());
    const uint64_t buffer = cfg_.identity.EepromBuffer();
    for (size_t k = 0; k < count / 4; ++k) {
        // The first 16-bit word, low byte first, becomes the upper half: bytes 34 12 78 56 are
        // written as 0x12345678.
        uint32_t hi = e[4 * k] | uint32_t(e[4 * k + 1]) << 8;
        uint32_t lo = e[4 * k + 2] | uint32_t(e[4 * k + 3]) << 8;
        board_.Write(buffer + 4 * k, 4, hi << 16 | lo);
    }
    return true;
}

// The reverse of EepromRead, with the same count rules and word order; the whole buffer is
// collected before the chip is written once.
bool Monitor::EepromWrite(uint64_t count) {
    auto& chip = board_.Chip();
    if (count == 0 || count % 4 || count > chip.GetEeprom().SizeBytes()) return false;
    std::vector<uint8_t> e(count);
    const uint64_t buffer = cfg_.identity.EepromBuffer();
    for (size_t k = 0; k < count / 4; ++k) {
        uint32_t v = board_.Read(buffer + 4 * k, 4);
        e[4 * k] = static_cast<uint8_t>(v >> 16);
        e[4 * k + 1] = static_cast<uint8_t>(v >> 24);
        e[4 * k + 2] = static_cast<uint8_t>(v);
        e[4 * k + 3] = static_cast<uint8_t>(v >> 8);
    }
    chip.WriteEeprom(0, e.data(), e.size());
    return true;
}

void Monitor::Reset(int64_t now) {
    Log("reset");
    board_.ResetCpu();
    if (!cfg_.banner.empty()) Send(cfg_.banner, now);
    // The request stays in mailbox 6 until a download clears it, so a reset after a failed
    // transfer can start another.
    const uint32_t word = board_.Mailbox(6);
    if (word == IOPW_SERIAL_RAM)
        StartXModem(Download::Ram, now);
    else if (word == IOPW_SERIAL_FLASH)
        StartXModem(Download::Flash, now);
}

void Monitor::StartXModem(Download kind, int64_t now) {
    download_ = kind;
    xmodem_.SetFaults(cfg_.xmFaults);
    std::string o;
    xmodem_.Start(now, o);
    Send(o, now);
    Log(kind == Download::Flash ? "xmodem: receiving a FLASH image"
        : kind == Download::Ram ? "xmodem: receiving a RAM image"
                                : "xmodem: receiving");
}

void Monitor::FinishXModem(int64_t now) {
    ++transfers_;
    lastImage_ = xmodem_.Data();
    const Download kind = download_;
    download_ = Download::None;
    // Runs before the image is examined, so images rejected below are passed on too.
    if (onImage) onImage(lastImage_);
    char msg[160];
    if (cfg_.xmRaw || kind == Download::Raw) {
        board_.LoadBytes(cfg_.xmRawAddress, lastImage_.data(), lastImage_.size());
        std::snprintf(msg, sizeof msg, "\r\nReceived %zu bytes at %llx\r\n", lastImage_.size(),
                      static_cast<unsigned long long>(cfg_.xmRawAddress));
        Log(msg + 2);
        Send(msg, now);
        return;
    }
    std::vector<ImageRecord> records;
    bool bigEndian = cfg_.imageBigEndian;
    // The configured byte order is only the first try; the opposite one is tested before the image
    // is refused.
    if (!WalkRecords(lastImage_, bigEndian, records)) {
        bigEndian = !bigEndian;
        if (!WalkRecords(lastImage_, bigEndian, records)) {
            Send("\r\nDownload rejected: the image holds no valid records\r\n", now);
            Log("xmodem: image without valid records");
            return;
        }
    }
    size_t bytes = 0;
    for (const auto& r : records) {
        // Records of a FLASH image are loaded into board memory first as well; programming then
        // copies from the FLASH buffer.
        board_.LoadBytes(r.address, lastImage_.data() + r.offset, r.length);
        bytes += r.length;
    }
    if (kind == Download::Flash) {
        const uint32_t offset = board_.Mailbox(7);
        const uint32_t length = board_.Mailbox(5);
        // Added in 64 bits, because offset 0xFFFFFFFF plus length 1 would wrap to 0. Without a
        // FLASH region the size is 0 and any nonzero length is rejected.
        if (uint64_t(offset) + length > board_.FlashSize()) {
            std::snprintf(msg, sizeof msg,
                          "\r\nFLASH download rejected: %x bytes at offset %x do not fit\r\n",
                          length, offset);
        } else {
            auto data = board_.ReadBytes(cfg_.identity.flashBuffer, length);
            board_.ProgramFlash(offset, data.data(), data.size());
            std::snprintf(msg, sizeof msg, "\r\nFLASH programmed: %x bytes at offset %x\r\n",
                          length, offset);
        }
    } else {
        std::snprintf(msg, sizeof msg,
                      "\r\nRAM download complete: %zu records, %zu bytes, entry %08x\r\n",
                      records.size(), bytes, board_.Mailbox(7));
    }
    // Ends the request even when FLASH programming was rejected. The raw path and the invalid
    // image path return earlier and leave the mailbox as it is.
    board_.SetMailbox(6, 0);
    // Skips the leading CR LF, which is meant for the terminal.
    Log(msg + 2);
    Send(msg, now);
}

} // namespace keltra::monitor
