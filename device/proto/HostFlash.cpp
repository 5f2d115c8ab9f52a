#include "HostFlash.h"

#include "AppTypes.h"

namespace iopproto {

namespace {

constexpr DWORD kNotMapped = 0xFFFFFFFFu;
constexpr DWORD kMinWindow = 0x80000;
constexpr DWORD kEndianByteLane = 1u << 4;
constexpr DWORD kSpaceEnable = 1u;
constexpr DWORD kResetPauseMs = 1000;

bool EndianBoard(int boardType) {
    return boardType == BOARD_7440_TVB_860 || boardType == BOARD_CPCI_7440_TVB_860;
}

bool Bridge(int chipType) {
    return chipType == CHIP_7420 || chipType == CHIP_7440;
}

// The FLASH window's mapped address (entry 2, IOP730 entry 1), or FALSE with the message.
BOOL WindowAddress(CFlashDeviceLink& link, const FlashTarget& t, CDownloadWindow& w,
                   DWORD* address) {
    DWORD bars[kFlashBarCount] = {};
    const int entry = t.chipType == CHIP_IOP730 ? 1 : 2;
    if (!link.BaseAddresses(bars) || bars[entry] == kNotMapped || bars[entry] == 0) {
        w.AddMessage("ERROR: Unable to get virtual address for Local Space access");
        return FALSE;
    }
    *address = bars[entry];
    return TRUE;
}

// The window set up for FLASH between construction and Release; the registers go back in
// every case.
class CMappedFlash {
public:
    CMappedFlash(CFlashDeviceLink& link, const FlashTarget& t, CDownloadWindow& w)
        : m_link(link), m_target(t), m_window(w) {}
    ~CMappedFlash() { Release(""); }
    BOOL Map(DWORD address) {
        m_address = address;
        if (!MapFlashWindow(m_link, m_target, m_window, &m_address, &m_size, &m_saved)) {
            m_window.AddMessage("ERROR: Unable to initialize for FLASH access");
            return FALSE;
        }
        m_link.WindowBusy(m_address, m_size, true);
        m_busy = true;
        return TRUE;
    }
    DWORD Address() const { return m_address; }
    DWORD Size() const { return m_size; }
    void Release(const char* status) {
        if (m_busy) m_link.WindowBusy(m_address, m_size, false);
        m_busy = false;
        if (!m_saved.saved) return;
        if (*status) m_window.SetStatus(status, TRUE);
        RestoreFlashWindow(m_link, &m_saved);
    }

private:
    CFlashDeviceLink& m_link;
    const FlashTarget& m_target;
    CDownloadWindow& m_window;
    SavedFlashWindow m_saved;
    DWORD m_address = 0, m_size = 0;
    bool m_busy = false;
};

BOOL ProgramFlashHost(CFlashDeviceLink& link, const FlashTarget& t, CDownloadWindow& w,
                      const BYTE* data, DWORD size, DWORD offset) {
    if (t.flashDevice != FLASH_AM29F040 && t.flashDevice != FLASH_AM29LV040B &&
        t.flashDevice != FLASH_AT49LV040) {
        w.AddMessage("ERROR: Unable to program FLASH - type selected is unsupported");
        return FALSE;
    }
    DWORD address = 0;
    if (!WindowAddress(link, t, w, &address)) return FALSE;
    if (t.resetIop) {
        w.SetStatus("Putting IOP CPU in reset if supported...", TRUE);
        link.ResetIop(TRUE);
        link.Sleep(kResetPauseMs);
    }
    w.SetStatus("Initializing VEK chip for FLASH access...", TRUE);
    CMappedFlash mapped(link, t, w);
    if (!mapped.Map(address)) return FALSE;
    std::unique_ptr<CFlashBus> bus = link.OpenWindow(mapped.Address(), mapped.Size());
    FlashJob job;
    job.bus = bus.get();
    job.window = &w;
    job.nowMs = [&link] { return link.NowMs(); };
    job.flashSize = FlashSizeOf(t.boardType);
    const BOOL ok = ProgramFlashDevice(job, t.flashDevice, offset, size, data);
    mapped.Release("Restoring VEK chip settings...");
    if (ok && t.resetIop && !w.m_bCancel) {
        link.ResetIop(FALSE);
        w.SetStatus("Resetting the IOP...", TRUE);
        link.Sleep(kResetPauseMs);
    }
    return ok;
}

} // namespace

BOOL MapFlashWindow(CFlashDeviceLink& link, const FlashTarget& t, CDownloadWindow& w,
                    DWORD* windowAddress, DWORD* windowSize, SavedFlashWindow* saved) {
    *saved = SavedFlashWindow();
    const bool bridge = Bridge(t.chipType);
    if (!bridge && t.chipType != CHIP_IOP730) {
        w.AddMessage("ERROR: Local Space range is too small (min = 512k)");
        return FALSE;
    }
    // Everything is read and checked before the first write.
    DWORD range = 0, remap = 0, descriptor = 0, endian = 0;
    const DWORD rangeReg = bridge ? 0x00 : 0xA8, remapReg = bridge ? 0x04 : 0xAC;
    const bool endianBoard = bridge && EndianBoard(t.boardType);
    if (!link.RegisterRead(rangeReg, &range) || !link.RegisterRead(remapReg, &remap) ||
        (bridge && !link.RegisterRead(0x18, &descriptor)) ||
        (endianBoard && !link.RegisterRead(0x0C, &endian)))
        return FALSE;
    range &= ~0xFu;
    const DWORD span = 0u - range;
    if (range == 0 || span < kMinWindow) {
        w.AddMessage("ERROR: Local Space range is too small (min = 512k)");
        return FALSE;
    }
    if (!(remap & kSpaceEnable)) {
        w.AddMessage("ERROR: Local Space is disabled - cannot access FLASH");
        return FALSE;
    }
    const DWORD inside = t.flashBase & ~range;
    if (uint64_t(inside) + FlashSizeOf(t.boardType) > span) {
        w.AddMessage("ERROR: FLASH does not fit in the Local Space window");
        return FALSE;
    }
    saved->chipType = t.chipType;
    saved->remap = remap;
    saved->descriptor = descriptor;
    saved->endian = endianBoard;
    saved->endianValue = endian;
    saved->saved = true;
    if (endianBoard) link.RegisterWrite(0x0C, endian | kEndianByteLane);
    link.RegisterWrite(remapReg, (t.flashBase & range) | kSpaceEnable);
    if (bridge) link.RegisterWrite(0x18, descriptor & ~3u);
    *windowAddress += inside;
    *windowSize = span - inside;
    return TRUE;
}

BOOL RestoreFlashWindow(CFlashDeviceLink& link, SavedFlashWindow* saved) {
    if (!saved->saved) return TRUE;
    if (Bridge(saved->chipType)) {
        link.RegisterWrite(0x04, saved->remap);
        link.RegisterWrite(0x18, saved->descriptor);
        if (saved->endian) link.RegisterWrite(0x0C, saved->endianValue);
    } else {
        link.RegisterWrite(0xAC, saved->remap);
    }
    saved->saved = false;
    return TRUE;
}

BOOL ProgramFlashPci(CFlashDeviceLink& link, const FlashTarget& t, CDownloadWindow& w,
                     const BYTE* data, DWORD size, DWORD flashOffset) {
    if (t.flashAccess == FLASH_ACCESS_IOP) {
        const BOOL ok = t.iop && IopFlashProgram(*t.iop, w, data, size, flashOffset, t.flashDevice);
        if (ok) w.AddMessage("IOP should now be resetting...\n");
        return ok;
    }
    if (t.flashAccess == FLASH_ACCESS_HOST)
        return ProgramFlashHost(link, t, w, data, size, flashOffset);
    w.AddMessage("ERROR: Unsupported Flash Access Method - operation aborted.");
    return FALSE;
}

BOOL ReadFlash(CFlashDeviceLink& link, const FlashTarget& t, CDownloadWindow& w, DWORD flashOffset,
               BYTE* buffer) {
    if (t.flashAccess != FLASH_ACCESS_IOP && t.flashAccess != FLASH_ACCESS_HOST) {
        w.AddMessage("ERROR: Unsupported Flash Access Method - operation aborted.");
        return FALSE;
    }
    const DWORD flashSize = FlashSizeOf(t.boardType);
    if (flashOffset >= flashSize) {
        w.AddMessage("ERROR: Offset is too large - exceeds FLASH limit");
        return FALSE;
    }
    w.SetStatus("Preparing to read IOP FLASH....", TRUE);
    const DWORD count = flashSize - flashOffset;
    if (t.flashAccess == FLASH_ACCESS_IOP)
        return t.iop && IopFlashRead(*t.iop, w, buffer, count, flashOffset);
    DWORD address = 0;
    if (!WindowAddress(link, t, w, &address)) return FALSE;
    w.SetStatus("Initializing VEK Chip for FLASH access....", TRUE);
    CMappedFlash mapped(link, t, w);
    if (!mapped.Map(address)) return FALSE;
    w.SetStatus("Reading FLASH through PCI....", TRUE);
    const BOOL ok = link.BusRead8(t.flashBase + flashOffset, buffer, count);
    if (!ok) w.AddMessage("ERROR: Unable to read FLASH through PCI");
    mapped.Release("Restoring VEK Chip settings....");
    return ok;
}

} // namespace iopproto
