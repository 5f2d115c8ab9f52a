/*
 * Models the part as a command state machine in Write, a byte array, and a busy period that Read
 * reports as status. Programs and erases change the array at once; the busy time only delays when
 * Read shows the result. Busy() ends an operation when it is next asked, so no timer or thread is
 * involved. ProgramAsBoard bypasses the command sequence, while the FlashHook methods pass each
 * byte through Read or Write as its own bus cycle.
 */
#include "FlashChip.h"

#include <algorithm>
#include <chrono>

namespace keltra::sim {

namespace {
// Setting bit 20h folds ASCII letters to lower case and leaves digits unchanged, which is enough
// for the part names compared here.
bool IEq(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
    return true;
}
} // namespace

// On false, kind keeps the value the caller gave it.
bool ParseFlashChipKind(std::string_view text, FlashChipKind& kind) {
    for (FlashChipKind k : {FlashChipKind::Am29f040, FlashChipKind::Am29lv040b,
                            FlashChipKind::At49lv040, FlashChipKind::Absent}) {
        if (IEq(text, FlashChipKindName(k))) {
            kind = k;
            return true;
        }
    }
    return false;
}

const char* FlashChipKindName(FlashChipKind kind) {
    switch (kind) {
    case FlashChipKind::Am29f040: return "am29f040";
    case FlashChipKind::Am29lv040b: return "am29lv040b";
    case FlashChipKind::At49lv040: return "at49lv040";
    default: return "absent";
    }
}

uint16_t FlashChipId(FlashChipKind kind) {
    switch (kind) {
    case FlashChipKind::Am29f040: return 0x01A4;
    case FlashChipKind::Am29lv040b: return 0x014F;
    case FlashChipKind::At49lv040: return 0x1F13;
    default: return 0xFFFF;
    }
}

FlashChip::FlashChip(FlashChipKind kind, FlashTiming timing, std::function<uint64_t()> nowUs)
    : kind_(kind), timing_(timing), nowUs_(std::move(nowUs)), array_(kSize, 0xFF) {}

uint64_t FlashChip::Now() const {
    if (nowUs_) return nowUs_();
    using namespace std::chrono;
    return uint64_t(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

// The masks turn 5555h and 2AAAh into 555h and 2AAh for the parts that decode 11 bits; the
// AT49LV040 needs all 15 bits to match.
uint32_t FlashChip::UnlockMask() const {
    return kind_ == FlashChipKind::At49lv040 ? 0x7FFFu : 0x7FFu;
}

bool FlashChip::Busy() {
    // A failed or stuck operation ignores the clock and stays busy.
    if (busy_ && !failed_ && !stuck_ && Now() >= busyUntil_) busy_ = false;
    return busy_;
}

// Takes over and clears failNext_, so an injected failure hits one operation. Callers must test
// failNext_ before this call to leave the array unchanged on failure.
void FlashChip::StartBusy(uint64_t us, uint8_t expected) {
    busy_ = true;
    failed_ = failNext_;
    failNext_ = false;
    busyUntil_ = Now() + us;
    busyData_ = expected;
}

uint8_t FlashChip::Read(uint32_t offset) {
    if (kind_ == FlashChipKind::Absent) return 0xFF;
    offset %= kSize;
    if (Busy()) {
        // Each status read flips DQ6, even when different offsets are read. After programming 5Ah
        // the reads give C0h, 80h, C0h until the time is up, then the array; during an erase DQ7
        // is 0, so they alternate between 40h and 00h.
        toggle_ = !toggle_;
        uint8_t s = static_cast<uint8_t>((~busyData_) & 0x80);
        if (toggle_) s |= 0x40;
        if (failed_) s |= 0x20;
        return s;
    }
    if (autoselect_) {
        const uint16_t id = FlashChipId(kind_);
        // Only the low eight address bits count, so the codes repeat every 256 bytes.
        switch (offset & 0xFF) {
        case 0: return static_cast<uint8_t>(id >> 8);
        case 1: return static_cast<uint8_t>(id);
        default: return 0;
        }
    }
    return array_[offset];
}

void FlashChip::Write(uint32_t offset, uint8_t value) {
    if (kind_ == FlashChipKind::Absent) return;
    offset %= kSize;
    if (Busy()) {
        // Only a reset leaves a failed or stuck operation.
        if (value == 0xF0 && (failed_ || stuck_)) {
            busy_ = failed_ = false;
            state_ = State::ReadArray;
        }
        return;
    }
    // In the Program state F0h is data to be stored, not a reset.
    if (value == 0xF0 && state_ != State::Program) {
        state_ = State::ReadArray;
        autoselect_ = false;
        return;
    }
    switch (state_) {
    case State::ReadArray:
    case State::Autoselect:
        state_ = value == 0xAA && IsAddr(offset, 0x5555 & UnlockMask()) ? State::Unlock1
                                                                        : State::ReadArray;
        // A write that starts no unlock leaves autoselect on; Read goes by autoselect_, not by
        // state_.
        if (state_ == State::ReadArray && autoselect_) state_ = State::Autoselect;
        break;
    case State::Unlock1:
        state_ = value == 0x55 && IsAddr(offset, 0x2AAA & UnlockMask()) ? State::Unlock2
                                                                        : State::ReadArray;
        break;
    case State::Unlock2:
        // Set first, so a wrong address or unknown command falls back to reading.
        state_ = State::ReadArray;
        if (!IsAddr(offset, 0x5555 & UnlockMask())) break;
        if (value == 0x90) {
            autoselect_ = true;
            state_ = State::Autoselect;
        } else if (value == 0xA0) {
            state_ = State::Program;
        } else if (value == 0x80) {
            state_ = State::EraseSetup;
        }
        break;
    case State::Program: {
        state_ = State::ReadArray;
        // Programming can only turn 1 bits into 0: F0h stored and 3Ch written leaves 30h. Getting
        // 1 bits back takes an erase.
        const uint8_t next = array_[offset] & value;
        if (!failNext_) array_[offset] = next;
        busyOffset_ = offset;
        StartBusy(timing_.byteUs, value);
        break;
    }
    case State::EraseSetup:
        state_ = value == 0xAA && IsAddr(offset, 0x5555 & UnlockMask()) ? State::Erase1
                                                                        : State::ReadArray;
        break;
    case State::Erase1:
        state_ = value == 0x55 && IsAddr(offset, 0x2AAA & UnlockMask()) ? State::Erase2
                                                                        : State::ReadArray;
        break;
    case State::Erase2:
        state_ = State::ReadArray;
        if (value == 0x30) {
            // Clears the low 16 bits: offset 2ABCDh selects the sector at 20000h.
            const uint32_t sector = offset & ~(kSectorSize - 1);
            if (!failNext_) std::fill_n(array_.begin() + sector, kSectorSize, uint8_t(0xFF));
            busyOffset_ = sector;
            StartBusy(timing_.sectorUs, 0xFF);
        } else if (value == 0x10 && IsAddr(offset, 0x5555 & UnlockMask())) {
            if (!failNext_) std::fill(array_.begin(), array_.end(), uint8_t(0xFF));
            busyOffset_ = 0;
            StartBusy(timing_.chipUs, 0xFF);
        }
        break;
    }
}

bool FlashChip::ProgramAsBoard(uint32_t offset, const uint8_t* data, size_t count) {
    // Testing offset first keeps kSize - offset from wrapping, and comparing count with the
    // remainder avoids an overflowing sum.
    if (kind_ == FlashChipKind::Absent || Busy() || offset > kSize || count > kSize - offset)
        return false;
    // The injected failure is used up here, so a repeated call can succeed.
    if (failNext_) {
        failNext_ = false;
        return false;
    }
    state_ = State::ReadArray;
    autoselect_ = false;
    // Must come before the sector arithmetic, where offset + count - 1 would point before the
    // range or wrap at offset 0.
    if (count == 0) return true;
    // Sectors are erased whole, so their bytes outside the range become FFh as well. Offset FFFEh
    // with count 4 ends at 10001h and erases sectors 0 and 1.
    const uint32_t first = offset / kSectorSize;
    const uint32_t last = static_cast<uint32_t>((offset + count - 1) / kSectorSize);
    std::fill(array_.begin() + first * kSectorSize, array_.begin() + (last + 1) * kSectorSize,
              uint8_t(0xFF));
    for (size_t i = 0; i < count; ++i)
        array_[offset + i] &= data[i];
    return true;
}

// Bytes go in ascending order, so once one of them starts a program or erase, those arriving while
// it is busy are not stored.
bool FlashChip::OnFlashWrite(uint32_t regionOffset, const uint8_t* data, size_t count) {
    for (size_t i = 0; i < count; ++i)
        Write(regionOffset + static_cast<uint32_t>(i), data[i]);
    return true;
}

// These reads have side effects: while busy, each byte returned is a status byte and flips DQ6.
bool FlashChip::OnFlashRead(uint32_t regionOffset, uint8_t* data, size_t count) {
    for (size_t i = 0; i < count; ++i)
        data[i] = Read(regionOffset + static_cast<uint32_t>(i));
    return true;
}

} // namespace keltra::sim
