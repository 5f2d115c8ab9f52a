/*
 * Receives an image in XModem blocks, with the caller supplying the bytes and the clock and
 * sending whatever is appended to `out`. Feed collects a block, BlockComplete checks and answers
 * it, and Tick acts once the deadline has passed. Start resets the transfer and must come first;
 * after Done or Failed, further bytes and ticks are ignored until the next Start. The configured
 * faults alter the answers along the way.
 */
#include "monitor/XModem.h"

#include <climits>

#include "monitor/Protocol.h"

namespace keltra::monitor {

// Faults have to be set before this call, because the EOT NAK count is copied here.
void XModemReceiver::Start(int64_t now, std::string& out) {
    state_ = State::Starting;
    reason_.clear();
    data_.clear();
    have_ = 0;
    inBlock_ = false;
    expected_ = 1;
    blocks_ = errors_ = startsSent_ = naksSent_ = 0;
    nakFaultBlock_ = -1;
    nakFaultsLeft_ = 0;
    eotNaksLeft_ = faults_.eotNaks;
    canDone_ = hangup_ = false;
    lastInput_ = now;
    if (!faults_.noStart) {
        out += kNak;
        ++startsSent_;
        ++naksSent_;
    }
    deadline_ = now + settings_.startIntervalMs;
}

void XModemReceiver::Fail(const std::string& reason, std::string& out, bool cancel) {
    if (cancel && !Silent()) out += std::string(2, kCan);
    state_ = State::Failed;
    reason_ = reason;
}

void XModemReceiver::Nak(int64_t now, std::string& out) {
    inBlock_ = false;
    have_ = 0;
    // A stored block resets errors_, so this counts failures in a row: with maxErrors at 10 the
    // eleventh one ends the transfer. NAKs given as a fault are not counted.
    if (++errors_ > settings_.maxErrors) {
        Fail("too many errors", out, true);
        return;
    }
    if (!Silent()) {
        out += kNak;
        ++naksSent_;
    }
    deadline_ = now + settings_.idleTimeoutMs;
}

void XModemReceiver::Feed(uint8_t byte, int64_t now, std::string& out) {
    if (!Active()) return;
    lastInput_ = now;
    // This comes before the control codes are looked at, since inside a block the values of SOH,
    // EOT and CAN are ordinary data.
    if (inBlock_) {
        block_[have_++] = byte;
        deadline_ = now + settings_.byteTimeoutMs;
        if (have_ == sizeof block_) BlockComplete(now, out);
        return;
    }
    switch (static_cast<char>(byte)) {
    case kSoh:
        inBlock_ = true;
        have_ = 0;
        state_ = State::Receiving;
        deadline_ = now + settings_.byteTimeoutMs;
        break;
    case kEot:
        if (state_ != State::Receiving) break; // stray EOT before the first block
        if (Silent()) break;
        if (eotNaksLeft_ > 0) {
            --eotNaksLeft_;
            out += kNak;
            ++naksSent_;
            break;
        }
        out += kAck;
        state_ = State::Done;
        break;
    case kCan:
        // The sender cancels with a single CAN.
        Fail("cancelled by the sender", out, false);
        break;
    default: break; // noise between blocks: the idle time-out NAKs
    }
}

void XModemReceiver::BlockComplete(int64_t now, std::string& out) {
    inBlock_ = false;
    have_ = 0;
    const uint8_t number = block_[0];
    const uint8_t complement = block_[1];
    uint8_t sum = 0;
    for (int i = 0; i < 128; ++i)
        sum = static_cast<uint8_t>(sum + block_[2 + i]);
    // Number and complement must add up to 0xFF, as 0x05 and 0xFA do. The checksum is the data sum
    // modulo 256.
    if (static_cast<uint8_t>(number + complement) != 0xFF || sum != block_[130]) {
        Nak(now, out);
        return;
    }
    deadline_ = now + settings_.idleTimeoutMs;
    // At the start expected_ - 1 is 0, so without the blocks_ test a first block numbered 0 would
    // be acknowledged as a repeat and lost.
    if (number == static_cast<uint8_t>(expected_ - 1) && blocks_ > 0) {
        if (!Silent()) out += kAck; // a repeat of the block already taken
        return;
    }
    if (number != expected_) {
        Fail("block out of sequence", out, true);
        return;
    }
    // Counts from 1 without wrapping, unlike the 8-bit block number, which goes from 255 to 0.
    const int index = blocks_ + 1;
    if (faults_.hangupAfterBlocks > 0 && index >= faults_.hangupAfterBlocks) {
        hangup_ = true;
        return;
    }
    if (Silent()) return;
    if (faults_.nakCount > 0 && (faults_.nakBlock == 0 || faults_.nakBlock == index)) {
        // The count is loaded once per block, so resends use it up: with nakCount 2 a block is
        // refused twice and its third copy taken.
        if (nakFaultBlock_ != index) {
            nakFaultBlock_ = index;
            nakFaultsLeft_ = faults_.nakCount;
        }
        if (nakFaultsLeft_ > 0) {
            --nakFaultsLeft_;
            out += kNak;
            ++naksSent_;
            return;
        }
    }
    if (data_.size() + 128 > kMaxImage) {
        Fail("image too large", out, true);
        return;
    }
    data_.insert(data_.end(), block_ + 2, block_ + 130);
    ++blocks_;
    ++expected_;
    errors_ = 0;
    if (faults_.canCount > 0 && !canDone_ && faults_.canBlock == index) {
        canDone_ = true;
        out += std::string(static_cast<size_t>(faults_.canCount), kCan);
        // A single CAN leaves the transfer running. The block is already stored, so a resend of it
        // is acknowledged as a repeat.
        if (faults_.canCount >= 2) {
            state_ = State::Failed;
            reason_ = "cancelled by the receiver";
        }
        return;
    }
    out += kAck;
}

void XModemReceiver::Tick(int64_t now, std::string& out) {
    if (!Active() || now < deadline_) return;
    if (state_ == State::Starting && !inBlock_) {
        // Intervals are counted even when no NAK is sent. With the defaults the receiver gives up
        // after 60 seconds, or with noStart after 10 seconds without input.
        if (startsSent_ >= settings_.startTries ||
            (faults_.noStart && now - lastInput_ >= settings_.startIntervalMs * int64_t(10))) {
            Fail("no sender", out, false);
            return;
        }
        if (!faults_.noStart) {
            out += kNak;
            ++naksSent_;
        }
        ++startsSent_;
        deadline_ = now + settings_.startIntervalMs;
        return;
    }
    if (Silent()) {
        // A silent receiver fails after half the idle time without input, 5 seconds by default;
        // otherwise the deadline moves to that point.
        if (now - lastInput_ >= settings_.idleTimeoutMs / 2)
            Fail("silent", out, false);
        else
            deadline_ = lastInput_ + settings_.idleTimeoutMs / 2;
        return;
    }
    Nak(now, out); // a block cut short, or nothing for the idle time
}

int64_t XModemReceiver::Deadline() const {
    return Active() ? deadline_ : INT64_MAX;
}

} // namespace keltra::monitor
