// The board's monitor program, as far as the host's mailbox protocol sees it. It has no thread:
// the host's calls step it (a release of the CPU reset, a poll of a mailbox, a mailbox write,
// a ring of the doorbell).
//
//   IopFirmware fw(chip, FlashDeviceNumber::At49lv040);
//   fw.OnResetReleased();        // reads mailbox 6: AAAAAAAAh starts the PCI download wait
//   fw.OnMailboxRead(6);         // each poll counts; READY after readyPolls polls
//   fw.OnMailboxWrite(6, v);     // 55555555h records a start at mailbox 7
//   fw.OnDoorbell();             // FLASH query, then the FLASH program or read job
//
// FLASH jobs go through the chip's local memory (so a FLASH model behind it sees them); the
// buffer lives in board RAM at kBufferAddress.
#pragma once

#include <cstdint>

#include "IopWords.h"

namespace keltra::sim {

class Chip;
class FlashChip;

// The program's FLASH device numbers (as mailbox 7 carries them).
enum FlashDeviceNumber : uint32_t {
    kFlashNone = 0,
    kFlashAm29f040 = 2,
    kFlashAm29lv040b = 3,
    kFlashAt49lv040 = 4,
};

// The FLASH device of a board by its device ID (0B02h, 0B03h: Am29F040; others AT49LV040).
uint32_t DefaultFlashDevice(uint32_t deviceId);

struct IopFirmwareKnobs {
    uint32_t readyPolls = 2; // polls of mailbox 6 before READY
    bool neverReady = false; // READY never comes
    uint32_t donePolls = 1;  // polls of mailbox 6 before DONE
    bool doorbellNeverTaken = false;
    uint32_t errorStatus = 0; // non-zero: every FLASH job reports it
};

struct IopFlashJob {
    uint32_t code = 0; // doorbell code; 0: none yet
    uint32_t offset = 0, size = 0, device = 0;
    uint32_t status = 0;
};

class IopFirmware {
public:
    static constexpr uint32_t kBufferAddress = 0x00080000;
    static constexpr uint32_t kBufferSize = 0x00080000;

    IopFirmware(Chip& chip, uint32_t flashDevice);

    IopFirmwareKnobs& Knobs() { return knobs_; }
    void OnResetReleased();
    void OnMailboxRead(int index);
    void OnMailboxWrite(int index, uint32_t value);
    void OnDoorbell();

    bool Started() const { return started_; }
    uint32_t StartEntry() const { return startEntry_; }
    const IopFlashJob& LastJob() const { return job_; }
    uint32_t FlashDevice() const { return flashDevice_; }
    void SetFlashDevice(uint32_t device) { flashDevice_ = device; }
    // The JEDEC chip the program writes through (none: the FLASH region's bytes).
    void SetFlashChip(FlashChip* flash) { flashChip_ = flash; }
    // Clears the start and job reports.
    void ClearReports();

private:
    enum class State { Running, WaitReady, Ready, JobBusy };
    void RunJob(uint32_t code);

    Chip& chip_;
    FlashChip* flashChip_ = nullptr;
    uint32_t flashDevice_;
    IopFirmwareKnobs knobs_;
    State state_ = State::Running;
    uint32_t polls_ = 0;
    uint32_t queried_ = 0; // doorbell code of an accepted query
    bool started_ = false;
    uint32_t startEntry_ = 0;
    IopFlashJob job_;
};

} // namespace keltra::sim
