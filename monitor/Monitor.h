// The simulated monitor firmware: command frames in, replies and terminal echo out, and the
// XModem receiver of serial downloads. Pure logic; the line itself is the caller's.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "monitor/BoardModel.h"
#include "monitor/Protocol.h"
#include "monitor/XModem.h"

namespace keltra::monitor {

// How many replies a fault hits: 0 none, -1 every one, N the next N.
struct FaultCount {
    int remaining = 0;
    bool Take() {
        if (remaining == 0) return false;
        if (remaining > 0) --remaining;
        return true;
    }
};

struct ReplyFaults {
    FaultCount noAnswer;       // the reply is not sent
    FaultCount noSoh;          // sent without its SOH
    FaultCount garble;         // its text replaced by '#'
    FaultCount truncate;       // SOH and the first half of the text, no CR
    int delayMs = 0;           // before each reply
    size_t splitBytes = 0;     // replies written in pieces of this many bytes ...
    int splitGapMs = 20;       // ... this far apart
    int dropEvery = 0;         // every Nth reply byte is lost
    int hangupAfterFrames = 0; // the Nth frame gets half its reply, then the line closes
};

struct MonitorConfig {
    Identity identity;
    std::string identText;   // replaces the identification text when not empty
    bool echo = true;        // echo terminal bytes (not frames)
    bool echoFrames = false; // echo command frames too
    std::string banner;      // sent at start and after each reset
    std::string sendText;    // sent once, after the first typed character
    bool eepromFail = false; // 'k' and 'K' answer the failure status
    bool allowQuit = false;  // "~pQ" ends the monitor
    bool imageBigEndian = false;
    bool xmRaw = false; // store received bytes at xmRawAddress, as they are
    uint64_t xmRawAddress = 0;
    bool receiveAtStart = false;
    XModemReceiver::Settings xmSettings;
    ReplyFaults faults;
    XModemFaults xmFaults;
};

struct OutChunk {
    std::string bytes;
    int64_t notBefore = 0;
    bool hangup = false; // close the line after this chunk
};

class Monitor {
public:
    Monitor(const MonitorConfig& config, Board& board);

    void Start(int64_t now);
    void Receive(const uint8_t* data, size_t count, int64_t now);
    void Tick(int64_t now);
    int64_t NextDeadline() const;

    std::deque<OutChunk>& Output() { return out_; }
    bool QuitRequested() const { return quit_; }
    bool InXModem() const { return xmodem_.Active(); }
    const XModemReceiver& Receiver() const { return xmodem_; }
    const std::vector<uint8_t>& LastImage() const { return lastImage_; }
    int Transfers() const { return transfers_; }
    int Frames() const { return frames_; }

    std::function<void(const std::string&)> log;
    std::function<void(const std::vector<uint8_t>&)> onImage; // each completed transfer

    // Success status of 'k'/'K'; the failure status is "@".
    static constexpr const char* kEepromOk = "0";
    static constexpr const char* kFailure = "@";

private:
    enum class Download { None, Ram, Flash, Raw };

    void HandleFrame(const Frame& f, int64_t now);
    void Reply(const std::string& text, int64_t now);
    void Send(const std::string& bytes, int64_t now);
    void Reset(int64_t now);
    void StartXModem(Download kind, int64_t now);
    void FinishXModem(int64_t now);
    bool EepromRead(uint64_t count);
    bool EepromWrite(uint64_t count);
    void Log(const std::string& s) {
        if (log) log(s);
    }

    MonitorConfig cfg_;
    Board& board_;
    FrameParser parser_;
    XModemReceiver xmodem_;
    Download download_ = Download::None;
    std::deque<OutChunk> out_;
    uint64_t droppedCounter_ = 0;
    int frames_ = 0;
    int transfers_ = 0;
    bool quit_ = false;
    bool textSent_ = false;
    bool hungUp_ = false;
    bool hangupPending_ = false;
    std::vector<uint8_t> lastImage_;
};

// Records of a download image: address and length words (in the given byte order), the
// data, zero padding to 4 bytes; ended by a record of address 0 and length 0.
struct ImageRecord {
    uint32_t address = 0;
    uint32_t length = 0;
    size_t offset = 0; // of the data in the image
};
bool WalkRecords(const std::vector<uint8_t>& image, bool bigEndian,
                 std::vector<ImageRecord>& records);

} // namespace keltra::monitor
