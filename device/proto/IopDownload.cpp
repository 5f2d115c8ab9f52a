#include "IopDownload.h"

#include <cstdio>

#include "AppTypes.h"
#include "ImageRecords.h"

namespace iopproto {

namespace {

constexpr DWORD kRecordOverhead = 16; // the first header and the end record

BOOL ProgramFlashPci(const DownloadContext& ctx, const BYTE* data, DWORD size, DWORD offset) {
    CDownloadWindow& w = *ctx.window;
    BOOL ok = FALSE;
    if (ctx.flashAccess == FLASH_ACCESS_IOP) {
        ok = ctx.pci && IopFlashProgram(*ctx.pci, w, data, size, offset, ctx.flashDevice);
        if (ok) w.AddMessage("IOP should now be resetting...\n");
    } else if (ctx.flashAccess == FLASH_ACCESS_HOST && ctx.programFlashHost) {
        ok = ctx.programFlashHost(data, size, offset);
    } else {
        w.AddMessage("ERROR: Unsupported Flash Access Method - operation aborted.");
    }
    return ok;
}

} // namespace

BOOL DownloadImage(const DownloadContext& ctx, const BYTE* image, DWORD size, DWORD flashOffset,
                   DWORD address, DWORD entryPoint, int target) {
    CDownloadWindow& w = *ctx.window;
    const bool serial = ctx.mode == LinkMode::Serial;
    if (ctx.mode == LinkMode::None || (serial && !ctx.serial) || (!serial && !ctx.pci))
        return FALSE;
    DWORD dataSize = size;
    if (serial) {
        if (size < kRecordOverhead) return FALSE;
        address = ReadImageWord(image, ctx.imageBigEndian);
        dataSize = size - kRecordOverhead;
    }
    if (target == DOWNLOAD_RAM) {
        if (serial) {
            AddRamMessages(w, address, entryPoint);
            return DownloadRamSerial(*ctx.serial, w, ctx.chipType, image, size, entryPoint);
        }
        return DownloadRamPci(*ctx.pci, w, image, size, address, entryPoint);
    }
    if (target != DOWNLOAD_FLASH) return FALSE;
    if (!CheckFlashFit(w, dataSize, flashOffset, FlashSizeOf(ctx.boardType))) return FALSE;
    if (serial)
        return DownloadFlashSerial(*ctx.serial, w, ctx.chipType, image, size, flashOffset,
                                   ctx.imageBigEndian);
    const BOOL ok = ProgramFlashPci(ctx, image, size, flashOffset);
    if (!ok && w.m_bCancel && ctx.warningBox)
        ctx.warningBox("Warning:  FLASH may have been erased.  Please reprogram it.");
    return ok;
}

} // namespace iopproto
