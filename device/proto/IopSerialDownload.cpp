#include "IopSerialDownload.h"

#include <vector>

#include "ImageRecords.h"

namespace iopproto {

namespace {

constexpr char kProtocolFailed[] = "ERROR: Unable to execute Serial download protocol.";
constexpr DWORD kRecordHeaderBytes = 8;

BOOL WriteMailbox(CSerialIopLink& link, int chipType, int mailbox, DWORD value) {
    const DWORD offset = SerialMailboxOffset(chipType, mailbox);
    return offset != 0 && link.RegisterWrite(offset, value) ? TRUE : FALSE;
}

BOOL ResetAndSend(CSerialIopLink& link, CDownloadWindow& window, const BYTE* image, DWORD size,
                  DWORD pauseMs, const char* failure) {
    window.SetStatus("Resetting the IOP....", TRUE);
    if (!link.ResetIop()) {
        window.AddMessage("ERROR: Unable to reset the IOP");
        return FALSE;
    }
    link.Sleep(pauseMs);
    if (!link.XModemSend(image, size, window)) {
        if (!window.m_bCancel) window.AddMessage(failure);
        return FALSE;
    }
    return TRUE;
}

} // namespace

BOOL DownloadRamSerial(CSerialIopLink& link, CDownloadWindow& window, int chipType,
                       const BYTE* image, DWORD size, DWORD entryPoint) {
    window.SetStatus("Initiating Serial download to IOP RAM....", TRUE);
    if (!WriteMailbox(link, chipType, 6, IOPW_SERIAL_RAM) ||
        !WriteMailbox(link, chipType, 7, entryPoint)) {
        window.AddMessage(kProtocolFailed);
        return FALSE;
    }
    return ResetAndSend(link, window, image, size, kSerialRamPauseMs,
                        "ERROR: Serial download failed");
}

BOOL DownloadFlashSerial(CSerialIopLink& link, CDownloadWindow& window, int chipType,
                         const BYTE* image, DWORD size, DWORD flashOffset, bool bigEndian) {
    window.SetStatus("Initiating Serial download to IOP....", TRUE);
    // One data record and the end record: a second data record would be lost on the board.
    ImageRecordWalker walker(image, size, bigEndian);
    ImageRecord first, second;
    if (size < 2 * kRecordHeaderBytes || !walker.Next(first) || walker.Next(second) ||
        walker.Failed()) {
        window.AddMessage("ERROR: Serial FLASH download needs an image of one record");
        return FALSE;
    }
    std::vector<BYTE> copy(image, image + size);
    WriteImageWord(copy.data(), link.FlashBuffer(), bigEndian);
    const DWORD length = ReadImageWord(copy.data() + 4, bigEndian);
    window.SetStatus("Informing IOP of FLASH download....", TRUE);
    if (!WriteMailbox(link, chipType, 7, flashOffset)) {
        window.AddMessage(kProtocolFailed);
        return FALSE;
    }
    if (!WriteMailbox(link, chipType, 6, IOPW_SERIAL_FLASH)) {
        window.AddMessage("ERROR: Unable to execute Serial download protocol");
        return FALSE;
    }
    if (!WriteMailbox(link, chipType, 5, length)) {
        window.AddMessage(kProtocolFailed);
        return FALSE;
    }
    return ResetAndSend(link, window, copy.data(), size, kSerialFlashPauseMs,
                        "ERROR: Serial FLASH download failed");
}

} // namespace iopproto
