#include "IopProtocol.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "AppTypes.h"

namespace iopproto {

namespace {

// 32-bit bus transfers move whole words: counts are rounded up and the tail zero-padded.
DWORD RoundUp4(DWORD n) {
    return (n + 3u) & ~3u;
}

void Fail(CDownloadWindow& window, const char* text) {
    window.AddMessage(text);
    window.SetStatus("", FALSE);
}

// Up to `polls` pauses, each followed by a read of mailbox 6; TRUE when it holds `word`.
BOOL PollMailbox6(CIopLink& link, DWORD word, int polls, DWORD ms) {
    for (int i = 0; i < polls; ++i) {
        link.Sleep(ms);
        DWORD v = 0;
        if (link.MailboxRead(6, &v) && v == word) return TRUE;
    }
    return FALSE;
}

// After the DONE poll: the monitor's status in mailbox 5 (0 = OK).
BOOL JobSucceeded(CIopLink& link, CDownloadWindow& window, BOOL done) {
    if (!done) {
        Fail(window, "ERROR: Timed out waiting for IOP to finish FLASH write");
        return FALSE;
    }
    DWORD status = 1;
    link.MailboxRead(5, &status);
    if (status != 0) {
        Fail(window, "ERROR: IOP reported an error while programming FLASH");
        return FALSE;
    }
    return TRUE;
}

} // namespace

void AddRamMessages(CDownloadWindow& window, DWORD address, DWORD entryPoint) {
    char line[64];
    window.AddMessage("RAM Application:");
    std::snprintf(line, sizeof line, "   Download Address: %08Xh", static_cast<unsigned>(address));
    window.AddMessage(line);
    std::snprintf(line, sizeof line, "   CPU Entry Point: %08Xh",
                  static_cast<unsigned>(entryPoint));
    window.AddMessage(line);
}

BOOL WaitIopReady(CIopLink& link) {
    if (!link.MailboxWrite(6, IOPW_PCI_DOWNLOAD)) return FALSE;
    if (!link.ResetIop()) return FALSE;
    return PollMailbox6(link, IOPW_READY, kReadyPolls, kReadyPollMs);
}

BOOL StartIopProgram(CIopLink& link, DWORD entryPoint) {
    return link.MailboxWrite(7, entryPoint) && link.MailboxWrite(6, IOPW_START) ? TRUE : FALSE;
}

BOOL QueryIop(CIopLink& link, CDownloadWindow& window, DWORD doorbellCode, DWORD* bufferAddress) {
    for (int round = 0; round < kQueryRounds; ++round) {
        link.MailboxWrite(5, IOPW_FLASH_QUERY);
        link.DoorbellSet(doorbellCode);
        for (int i = 0; i < kQueryPolls; ++i) {
            link.Sleep(kQueryPollMs);
            DWORD v = 0;
            if (link.MailboxRead(5, &v) && v == IOPW_FLASH_QUERY_ACK) {
                DWORD address = 0;
                if (!link.MailboxRead(6, &address)) return FALSE;
                *bufferAddress = address;
                return TRUE;
            }
        }
    }
    if (link.DoorbellPending() != 0) window.AddMessage("ERROR: IOP is not responding");
    return FALSE;
}

BOOL IopFlashProgram(CIopLink& link, CDownloadWindow& window, const BYTE* data, DWORD size,
                     DWORD flashOffset, DWORD flashDevice) {
    window.SetStatus("Verifying IOP supports local FLASH programming....", TRUE);
    DWORD buffer = 0;
    if (!QueryIop(link, window, IOP_DOORBELL_FLASH_PROGRAM, &buffer)) {
        Fail(window, "ERROR: IOP does not support local FLASH programming");
        return FALSE;
    }
    window.SetStatus("Transferring data to IOP memory....", TRUE);
    const DWORD padded = RoundUp4(size);
    if (padded < size || uint64_t(buffer) + padded > 0x100000000ull) {
        Fail(window, "ERROR: Unable to transfer data to IOP through PCI");
        return FALSE;
    }
    std::vector<BYTE> words(padded, 0);
    if (size) std::memcpy(words.data(), data, size);
    if (!link.BusWrite(buffer, words.data(), padded)) {
        Fail(window, "ERROR: Unable to transfer data to IOP through PCI");
        return FALSE;
    }
    window.SetStatus("Waiting for IOP to perform FLASH write....", TRUE);
    link.MailboxWrite(5, flashOffset);
    link.MailboxWrite(6, size);
    link.MailboxWrite(7, flashDevice);
    link.DoorbellSet(IOP_DOORBELL_FLASH_PROGRAM);
    const BOOL done = PollMailbox6(link, IOPW_DONE, kFlashPolls, kFlashWritePollMs);
    window.SetStatus("", FALSE);
    return JobSucceeded(link, window, done);
}

BOOL IopFlashRead(CIopLink& link, CDownloadWindow& window, BYTE* buffer, DWORD size,
                  DWORD flashOffset) {
    window.SetStatus("Verifying IOP supports local FLASH reading....", TRUE);
    DWORD address = 0;
    if (!QueryIop(link, window, IOP_DOORBELL_FLASH_READ, &address)) {
        Fail(window, "ERROR: IOP does not support local FLASH read");
        return FALSE;
    }
    window.SetStatus("Waiting for IOP to perform FLASH read....", TRUE);
    link.MailboxWrite(5, flashOffset);
    link.MailboxWrite(6, size);
    link.DoorbellSet(IOP_DOORBELL_FLASH_READ);
    const BOOL done = PollMailbox6(link, IOPW_DONE, kFlashPolls, kFlashReadPollMs);
    if (!JobSucceeded(link, window, done)) return FALSE;
    window.SetStatus("Reading FLASH data from IOP local memory....", TRUE);
    const DWORD padded = RoundUp4(size);
    std::vector<BYTE> words(padded, 0);
    if (padded < size || uint64_t(address) + padded > 0x100000000ull ||
        !link.BusRead(address, words.data(), padded)) {
        Fail(window, "ERROR: Unable to transfer data from IOP through PCI");
        return FALSE;
    }
    if (size) std::memcpy(buffer, words.data(), size);
    window.SetStatus("", FALSE);
    return TRUE;
}

BOOL DownloadRamPci(CIopLink& link, CDownloadWindow& window, const BYTE* data, DWORD size,
                    DWORD address, DWORD entryPoint) {
    AddRamMessages(window, address, entryPoint);
    window.SetStatus("PCI download to RAM: Waiting till IOP is ready ....", TRUE);
    window.PumpMessages();
    if (window.m_bCancel) {
        window.AddMessage("*** User Cancelled ***");
        return FALSE;
    }
    if (!WaitIopReady(link)) {
        window.AddMessage("ERROR: Unable to execute PCI download protocol.");
        return FALSE;
    }
    window.SetStatus("Downloading data to IOP RAM....", TRUE);
    const DWORD padded = RoundUp4(size);
    std::vector<BYTE> words(padded, 0);
    if (size) std::memcpy(words.data(), data, size);
    if (padded < size || uint64_t(address) + padded > 0x100000000ull ||
        !link.BusWrite(address, words.data(), padded)) {
        window.AddMessage("ERROR: PCI data download failed");
        return FALSE;
    }
    window.SetStatus("Starting IOP RAM Application....", TRUE);
    if (!StartIopProgram(link, entryPoint)) {
        window.AddMessage("ERROR: Unable to start the RAM application");
        return FALSE;
    }
    return TRUE;
}

DWORD FlashSizeOf(int boardType) {
    return boardType == BOARD_7420_TVB_SH3 ? 0x40000u : 0x80000u;
}

BOOL CheckFlashFit(CDownloadWindow& window, DWORD dataSize, DWORD flashOffset, DWORD flashSize) {
    char line[96];
    if (dataSize > flashSize) {
        std::snprintf(line, sizeof line, "ERROR: Image (%dkb) exceeds FLASH size(%dkb)",
                      static_cast<int>(dataSize / 1024), static_cast<int>(flashSize / 1024));
        window.AddMessage(line);
        return FALSE;
    }
    if (uint64_t(flashOffset) + dataSize > flashSize) {
        window.AddMessage("ERROR: Image exceeds FLASH limit - Offset is too large");
        return FALSE;
    }
    return TRUE;
}

DWORD SerialMailboxOffset(int chipType, int mailbox) {
    if (mailbox < 5 || mailbox > 7) return 0;
    switch (chipType) {
    case CHIP_7420:
    case CHIP_7440: return 0x54u + 4u * static_cast<DWORD>(mailbox - 5);
    case CHIP_IOP730: return 0x194u + 4u * static_cast<DWORD>(mailbox - 5);
    default: return 0;
    }
}

} // namespace iopproto
