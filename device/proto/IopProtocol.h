// Host side of the monitor's mailbox protocol: waiting for the monitor after a reset, starting a
// downloaded program, and the FLASH program and read requests the IOP carries out itself.
// Words and the firmware contract: IopWords.h. Everything runs on the caller's thread; the
// pauses go through the link so tests run them on a fake clock.
#pragma once

#include "IopWords.h"
#include "MonitorSession.h"

namespace iopproto {

// What the protocol needs of the board: its mailboxes 5-7, the PCI-to-local doorbell, the
// local bus (space 0, 32-bit accesses) and the IOP reset. Success is TRUE.
class CIopLink {
public:
    virtual ~CIopLink() = default;
    virtual BOOL MailboxWrite(int mailbox, DWORD value) = 0;
    virtual BOOL MailboxRead(int mailbox, DWORD* value) = 0;
    virtual BOOL DoorbellSet(DWORD code) = 0;
    // The PCI-to-local doorbell register as it reads now (non-zero: not taken).
    virtual DWORD DoorbellPending() = 0;
    virtual BOOL BusWrite(DWORD address, const BYTE* data, DWORD count) = 0;
    virtual BOOL BusRead(DWORD address, BYTE* data, DWORD count) = 0;
    virtual BOOL ResetIop() = 0;
    virtual void Sleep(DWORD ms) = 0;
};

// The Download window as the protocol sees it: the XModem sender's status and pump, plus the
// message list.
class CDownloadWindow : public serialproto::CXModemWindow {
public:
    virtual void AddMessage(const char* text) = 0;
};

// Time limits, in polls and milliseconds.
constexpr int kReadyPolls = 41;
constexpr DWORD kReadyPollMs = 200;
constexpr int kQueryRounds = 3;
constexpr int kQueryPolls = 5;
constexpr DWORD kQueryPollMs = 100;
constexpr int kFlashPolls = 128;
constexpr DWORD kFlashWritePollMs = 1000;
constexpr DWORD kFlashReadPollMs = 200;

BOOL WaitIopReady(CIopLink& link);
BOOL StartIopProgram(CIopLink& link, DWORD entryPoint);
BOOL QueryIop(CIopLink& link, CDownloadWindow& window, DWORD doorbellCode, DWORD* bufferAddress);
BOOL IopFlashProgram(CIopLink& link, CDownloadWindow& window, const BYTE* data, DWORD size,
                     DWORD flashOffset, DWORD flashDevice);
BOOL IopFlashRead(CIopLink& link, CDownloadWindow& window, BYTE* buffer, DWORD size,
                  DWORD flashOffset);
// "RAM Application:" with the download address and entry point.
void AddRamMessages(CDownloadWindow& window, DWORD address, DWORD entryPoint);
// The PCI RAM download: ready wait, the data into IOP memory, the start.
BOOL DownloadRamPci(CIopLink& link, CDownloadWindow& window, const BYTE* data, DWORD size,
                    DWORD address, DWORD entryPoint);

// FLASH size of a board (256 KB on "PCI 7420 TVB-SH3", 512 KB otherwise) and the checks made
// before anything is written; FALSE adds the message.
DWORD FlashSizeOf(int boardType);
BOOL CheckFlashFit(CDownloadWindow& window, DWORD dataSize, DWORD flashOffset, DWORD flashSize);

// The mailboxes as local registers over the serial link (5, 6, 7), or 0 when the chip has none.
DWORD SerialMailboxOffset(int chipType, int mailbox);

} // namespace iopproto
