/*
 * Plays the board program as a state machine that moves on the host's calls. A reset release with
 * the download word in mailbox 6 leads through WaitReady and Ready to Running. A FLASH job needs
 * two rings of the same doorbell: the first answers the query with the buffer address, the second
 * runs the whole job at once in RunJob. The host learns the result later, from polls counted in
 * JobBusy. Both waits share polls_, so entering either one sets it to 0.
 */
#include "IopFirmware.h"

#include "Chip.h"
#include "FlashChip.h"

#include <vector>

namespace keltra::sim {

uint32_t DefaultFlashDevice(uint32_t deviceId) {
    return deviceId == 0x0B02 || deviceId == 0x0B03 ? kFlashAm29f040 : kFlashAt49lv040;
}

IopFirmware::IopFirmware(Chip& chip, uint32_t flashDevice)
    : chip_(chip), flashDevice_(flashDevice) {}

void IopFirmware::ClearReports() {
    started_ = false;
    startEntry_ = 0;
    job_ = IopFlashJob();
}

void IopFirmware::OnResetReleased() {
    polls_ = 0;
    queried_ = 0;
    state_ = chip_.ReadMailbox(6) == IOPW_PCI_DOWNLOAD ? State::WaitReady : State::Running;
}

void IopFirmware::OnMailboxRead(int index) {
    if (index != 6) return;
    if (state_ == State::WaitReady && !knobs_.neverReady && ++polls_ >= knobs_.readyPolls) {
        chip_.WriteMailbox(6, IOPW_READY);
        state_ = State::Ready;
    } else if (state_ == State::JobBusy && ++polls_ >= knobs_.donePolls) {
        // The status goes in before DONE, so that a host that sees DONE in mailbox 6 finds the
        // status in mailbox 5.
        chip_.WriteMailbox(5, job_.status);
        chip_.WriteMailbox(6, IOPW_DONE);
        state_ = State::Running;
    }
}

void IopFirmware::OnMailboxWrite(int index, uint32_t value) {
    if (index == 6 && value == IOPW_START && state_ == State::Ready) {
        started_ = true;
        startEntry_ = chip_.ReadMailbox(7);
        state_ = State::Running;
    }
}

void IopFirmware::OnDoorbell() {
    if (knobs_.doorbellNeverTaken || state_ == State::WaitReady) return;
    const uint32_t code = chip_.PciToLocalDoorbell();
    // Only its own requests: other doorbell bits stay for whoever else serves them.
    if (code != IOP_DOORBELL_FLASH_PROGRAM && code != IOP_DOORBELL_FLASH_READ) return;
    chip_.ClearPciToLocalDoorbell(code);
    if (chip_.ReadMailbox(5) == IOPW_FLASH_QUERY) {
        chip_.WriteMailbox(6, kBufferAddress);
        chip_.WriteMailbox(5, IOPW_FLASH_QUERY_ACK);
        queried_ = code;
        return;
    }
    // A ring that follows a query for the other code is cleared above but starts no job.
    if (queried_ == code) RunJob(code);
}

void IopFirmware::RunJob(uint32_t code) {
    queried_ = 0;
    job_ = IopFlashJob();
    job_.code = code;
    job_.offset = chip_.ReadMailbox(5);
    job_.size = chip_.ReadMailbox(6);
    // A read carries no device number, so the device check below can fail only for a program job.
    job_.device = code == IOP_DOORBELL_FLASH_PROGRAM ? chip_.ReadMailbox(7) : flashDevice_;
    LocalRegion* flash = chip_.Local().ByName("flash");
    // The sum is 64 bits wide: offset FFFFFFFFh with size 2 gives 100000001h and fails the range
    // check instead of wrapping to 1.
    const uint64_t end = uint64_t(job_.offset) + job_.size;
    if (knobs_.errorStatus != 0) {
        job_.status = knobs_.errorStatus;
    } else if (job_.device != flashDevice_) {
        job_.status = IOP_STATUS_WRONG_DEVICE;
    } else if (!flash || end > flash->size || job_.size > kBufferSize) {
        job_.status = IOP_STATUS_BAD_RANGE;
    } else {
        std::vector<uint8_t> bytes(job_.size);
        bool ok;
        if (code == IOP_DOORBELL_FLASH_PROGRAM) {
            ok = chip_.Local().Read(kBufferAddress, bytes.data(), bytes.size()) &&
                 (flashChip_
                      ? flashChip_->ProgramAsBoard(job_.offset, bytes.data(), bytes.size())
                      : chip_.Local().Write(flash->base + job_.offset, bytes.data(), bytes.size()));
        } else {
            ok = chip_.Local().Read(flash->base + job_.offset, bytes.data(), bytes.size()) &&
                 chip_.Local().Write(kBufferAddress, bytes.data(), bytes.size());
        }
        job_.status = ok ? IOP_STATUS_OK : IOP_STATUS_BAD_RANGE;
    }
    polls_ = 0;
    state_ = State::JobBusy;
}

} // namespace keltra::sim
