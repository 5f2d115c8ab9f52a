// DownloadImage: the entry point of every download of the Download window. It picks the
// serial or PCI path and the RAM or FLASH target; host FLASH programming is supplied by the
// caller (it needs the mapped window).
#pragma once

#include <functional>

#include "DownloadPrepare.h"
#include "IopSerialDownload.h"

namespace iopproto {

enum class LinkMode { None, Pci, Serial };

struct DownloadContext {
    LinkMode mode = LinkMode::None;
    int chipType = 0;
    int boardType = 0;
    int flashAccess = 0; // FlashAccess
    DWORD flashDevice = 0;
    CIopLink* pci = nullptr;
    CSerialIopLink* serial = nullptr;
    CDownloadWindow* window = nullptr;
    bool imageBigEndian = false; // header order of a serial record image
    // Host FLASH programming (data, size, FLASH offset); none: the host access is refused.
    std::function<BOOL(const BYTE*, DWORD, DWORD)> programFlashHost;
    // The warning box after a cancelled FLASH programming.
    std::function<void(const char*)> warningBox;
};

BOOL DownloadImage(const DownloadContext& ctx, const BYTE* image, DWORD size, DWORD flashOffset,
                   DWORD address, DWORD entryPoint, int target);

} // namespace iopproto
