// XModem receiver (128-byte blocks, 8-bit checksum) as the monitor runs it after a download
// reset: NAKs until the first block, ACK/NAK per block, ACK at EOT. Time is passed in (ms).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace keltra::monitor {

struct XModemFaults {
    int nakCount = 0; // NAKs given to a good block before it is taken
    int nakBlock = 0; // the block they hit (count from 1; 0 = every block)
    int canCount = 0; // CANs sent in place of the ACK of canBlock
    int canBlock = 1;
    bool noStart = false;      // never send the start NAK
    int silentAfter = -1;      // answer nothing once this many blocks were taken
    int eotNaks = 0;           // NAKs given to the first EOTs
    int hangupAfterBlocks = 0; // ask for the line to be closed when this block arrives
};

class XModemReceiver {
public:
    enum class State { Idle, Starting, Receiving, Done, Failed };

    static constexpr size_t kMaxImage = 16u << 20;

    struct Settings {
        int startIntervalMs = 1000; // between start NAKs
        int startTries = 60;
        int byteTimeoutMs = 1000;  // inside a block
        int idleTimeoutMs = 10000; // between blocks
        int maxErrors = 10;
    };

    XModemReceiver() = default;
    explicit XModemReceiver(const Settings& s) : settings_(s) {}

    void SetFaults(const XModemFaults& f) { faults_ = f; }
    void Start(int64_t now, std::string& out);
    void Feed(uint8_t byte, int64_t now, std::string& out);
    void Tick(int64_t now, std::string& out);
    int64_t Deadline() const; // INT64_MAX when nothing is due

    State GetState() const { return state_; }
    bool Active() const { return state_ == State::Starting || state_ == State::Receiving; }
    // Between blocks: a byte that is not SOH, EOT or CAN is not part of the transfer.
    bool BetweenBlocks() const { return Active() && !inBlock_; }
    void Abort(const std::string& reason) {
        state_ = State::Failed;
        reason_ = reason;
    }
    bool HangupRequested() const { return hangup_; }
    const std::string& FailReason() const { return reason_; }
    const std::vector<uint8_t>& Data() const { return data_; }
    int Blocks() const { return blocks_; }
    int Naks() const { return naksSent_; }

private:
    void Fail(const std::string& reason, std::string& out, bool cancel);
    void Nak(int64_t now, std::string& out);
    void BlockComplete(int64_t now, std::string& out);
    bool Silent() const { return faults_.silentAfter >= 0 && blocks_ >= faults_.silentAfter; }

    Settings settings_;
    XModemFaults faults_;
    State state_ = State::Idle;
    std::string reason_;
    std::vector<uint8_t> data_;
    uint8_t block_[131]{};
    size_t have_ = 0;
    bool inBlock_ = false;
    uint8_t expected_ = 1;
    int blocks_ = 0;
    int errors_ = 0;
    int startsSent_ = 0;
    int naksSent_ = 0;
    int nakFaultsLeft_ = 0;
    int nakFaultBlock_ = -1;
    int eotNaksLeft_ = 0;
    bool canDone_ = false;
    bool hangup_ = false;
    int64_t deadline_ = 0;
    int64_t lastInput_ = 0;
};

} // namespace keltra::monitor
