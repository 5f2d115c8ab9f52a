// FLASH programming and reading over PCI for the Download window: the IOP does it through the
// mailbox protocol, or the host does it itself through local space 0 (IOP730: space 1) pointed
// at the FLASH. The JEDEC sequences are FlashProgram.h's; this file sets the window up and puts
// the registers back.
//
//   CVekFlashLink link(handle, access);                 // HostFlashVek.h, or a test link
//   FlashTarget t{CHIP_7440, BOARD_7440_TVB_860, FLASH_AM29F040, 0xFFF80000, FLASH_ACCESS_HOST};
//   t.resetIop = TRUE;                                   // "Reset IOP after download"
//   t.iop = &iopLink;                                    // for FLASH_ACCESS_IOP
//   ProgramFlashPci(link, t, window, data, size, offset);
//   std::vector<BYTE> buffer(FlashSizeOf(t.boardType) - offset);
//   ReadFlash(link, t, window, offset, buffer.data());
#pragma once

#include <cstdint>
#include <memory>

#include "FlashProgram.h"

namespace iopproto {

constexpr int kFlashBarCount = 7;

// What host FLASH access needs of the device. Success is TRUE.
class CFlashDeviceLink {
public:
    virtual ~CFlashDeviceLink() = default;
    // The mapped addresses of the base-address windows (VekPciBaseAddressesGet).
    virtual BOOL BaseAddresses(DWORD addresses[kFlashBarCount]) = 0;
    // Local configuration registers, by PCI-view offset.
    virtual BOOL RegisterRead(DWORD offset, DWORD* value) = 0;
    virtual BOOL RegisterWrite(DWORD offset, DWORD value) = 0;
    // Space 0 of the local bus, remapped, 8-bit accesses (VekBusIopRead).
    virtual BOOL BusRead8(DWORD address, BYTE* buffer, DWORD count) = 0;
    virtual BOOL ResetIop(BOOL holdInReset) = 0;
    virtual void Sleep(DWORD ms) = 0;
    virtual uint64_t NowMs() = 0;
    // Byte accesses to `size` bytes of a window at a mapped address.
    virtual std::unique_ptr<CFlashBus> OpenWindow(DWORD address, DWORD size) = 0;
    // The window [address, address + size) is set up for FLASH (true) or given back (false);
    // while set up, other users of the window (the console) refuse it.
    virtual void WindowBusy(DWORD /*address*/, DWORD /*size*/, bool /*busy*/) {}
};

// The current device as FLASH access sees it (ChipType, BoardType, FlashDevice, FlashAccess).
struct FlashTarget {
    int chipType = 0;
    int boardType = 0;
    DWORD flashDevice = 0;
    DWORD flashBase = 0;
    int flashAccess = 0;
    BOOL resetIop = FALSE;   // hold the IOP in reset while the host programs
    CIopLink* iop = nullptr; // FLASH_ACCESS_IOP
};

// The registers MapFlashWindow changes, as they were.
struct SavedFlashWindow {
    int chipType = 0;
    bool saved = false;
    DWORD remap = 0;      // 04h (IOP730: ACh)
    DWORD descriptor = 0; // 18h
    bool endian = false;  // 0Ch saved (the two TVB-860 boards)
    DWORD endianValue = 0;
};

// Points the window at the FLASH: checks range, enable and fit before any write, then writes
// the remap (8-bit bus, byte lane). `window` in: the window's mapped address; out: the FLASH
// start. `windowSize` out: the bytes from there to the window's end.
BOOL MapFlashWindow(CFlashDeviceLink& link, const FlashTarget& target, CDownloadWindow& window,
                    DWORD* windowAddress, DWORD* windowSize, SavedFlashWindow* saved);
// Writes back whatever MapFlashWindow saved; TRUE.
BOOL RestoreFlashWindow(CFlashDeviceLink& link, SavedFlashWindow* saved);

// Programs `size` bytes at the FLASH offset: by the IOP or by the host (ID, erase, program,
// verify), as the target's access says. The registers are restored in every case.
BOOL ProgramFlashPci(CFlashDeviceLink& link, const FlashTarget& target, CDownloadWindow& window,
                     const BYTE* data, DWORD size, DWORD flashOffset);
// Reads from the FLASH offset to the FLASH's end (FlashSizeOf(boardType) - offset bytes).
BOOL ReadFlash(CFlashDeviceLink& link, const FlashTarget& target, CDownloadWindow& window,
               DWORD flashOffset, BYTE* buffer);

} // namespace iopproto
