#include "PciDeviceAccess.h"

#include "Keltra.h"

namespace {

void RealSleep(DWORD ms) {
    ::Sleep(ms);
}
CPciDeviceAccess::SleepFunction g_sleep = &RealSleep;

constexpr DWORD kEepromPresent = 0x10000000; // bit 28
constexpr DWORD kReload = 0x20000000;        // bit 29
constexpr DWORD kSoftReset = 0x40000000;     // bit 30
constexpr DWORD kClearReloadReset = 0x9FFFFFFF;
// Writing back the hot-swap register must not acknowledge its pending status bits.
constexpr DWORD kHotSwapKeep = 0xFF3DFFFF;
constexpr DWORD kPmeStatus = 0x8000;

// A register saved before the reset, restored only when it could be read.
struct Saved {
    DWORD value = 0;
    bool valid = false;
};

Saved SaveConfig(DWORD offset) {
    U32 status = 0;
    const CDeviceProperties& d = theApp.m_CurrentDevice;
    Saved s;
    s.value = VekPciConfigRegisterRead(d.m_dwBusNumber, d.m_dwSlotNumber, offset, &status);
    s.valid = status == ApiSuccess;
    return s;
}

void RestoreConfig(DWORD offset, const Saved& s, DWORD keepMask = 0xFFFFFFFF) {
    if (!s.valid) return;
    U32 value = s.value & keepMask;
    const CDeviceProperties& d = theApp.m_CurrentDevice;
    VekPciConfigRegisterWrite(d.m_dwBusNumber, d.m_dwSlotNumber, offset, &value);
}

Saved SaveMailbox(VEK_HANDLE h, DWORD mailbox) {
    U32 status = 0;
    Saved s;
    s.value = VekRegisterMailboxRead(h, mailbox, &status);
    s.valid = status == ApiSuccess;
    return s;
}

void RestoreMailbox(VEK_HANDLE h, DWORD mailbox, const Saved& s) {
    if (s.valid) VekRegisterMailboxWrite(h, mailbox, s.value);
}

Saved SaveRegister(VEK_HANDLE h, DWORD offset) {
    U32 status = 0;
    Saved s;
    s.value = VekRegisterRead(h, offset, &status);
    s.valid = status == ApiSuccess;
    return s;
}

DWORD ReadReg(VEK_HANDLE h, DWORD offset) {
    U32 status = 0;
    return VekRegisterRead(h, offset, &status);
}

} // namespace

CPciDeviceAccess::SleepFunction CPciDeviceAccess::SetSleepFunction(SleepFunction fn) {
    SleepFunction old = g_sleep;
    g_sleep = fn ? fn : &RealSleep;
    return old;
}

BOOL CPciDeviceAccess::PciConfigRead(DWORD bus, DWORD slot, DWORD offset, DWORD* value) {
    U32 status = 0;
    *value = VekPciConfigRegisterRead(bus, slot, offset, &status);
    return status == ApiSuccess;
}

BOOL CPciDeviceAccess::RegisterRead(VEK_HANDLE handle, DWORD offset, DWORD* value) {
    U32 status = 0;
    *value = VekRegisterRead(handle, offset, &status);
    return status == ApiSuccess;
}

BOOL CPciDeviceAccess::RegisterWrite(VEK_HANDLE handle, DWORD offset, DWORD value) {
    if (VekRegisterWrite(handle, offset, value) == ApiSuccess) return TRUE;
    AfxMessageBox("ERROR: Unable to write to Register", MB_OK);
    return FALSE;
}

BOOL CPciDeviceAccess::PciConfigWrite(DWORD bus, DWORD slot, DWORD offset, DWORD* value) {
    U32 v = *value;
    return VekPciConfigRegisterWrite(bus, slot, offset, &v) == ApiSuccess;
}

BOOL CPciDeviceAccess::RegisterReadAll(VEK_HANDLE handle, DWORD start, DWORD byteCount,
                                       DWORD* buffer) {
    static_assert(sizeof(DWORD) == sizeof(U32), "register words are 32 bits");
    if (VekRegisterReadAll(handle, start, byteCount, reinterpret_cast<U32*>(buffer)) == ApiSuccess)
        return TRUE;
    AfxMessageBox("ERROR: Unable to read VEK Register.", MB_OK);
    return FALSE;
}

BOOL CPciDeviceAccess::PciConfigReadAll(DWORD bus, DWORD slot, DWORD* buffer) {
    if (VekPciConfigRegisterReadAll(bus, slot, reinterpret_cast<U32*>(buffer)) == ApiSuccess)
        return TRUE;
    AfxMessageBox("ERROR: Unable to read PCI Registers.", MB_OK);
    return FALSE;
}

BOOL CPciDeviceAccess::SerialEepromRead(VEK_HANDLE handle, int eepromType, void* buffer,
                                        DWORD byteCount) {
    if (VekSerialEepromRead(handle, U32(eepromType), buffer, byteCount) == ApiSuccess) return TRUE;
    AfxMessageBox("ERROR: Unable to read from Serial EEPROM.", MB_OK);
    return FALSE;
}

BOOL CPciDeviceAccess::SerialEepromWrite(VEK_HANDLE handle, int eepromType, void* buffer,
                                         DWORD byteCount) {
    if (VekSerialEepromWrite(handle, U32(eepromType), buffer, byteCount) == ApiSuccess) return TRUE;
    AfxMessageBox("ERROR: Unable to write to Serial EEPROM.", MB_OK);
    return FALSE;
}

BOOL CPciDeviceAccess::ResetIop(VEK_HANDLE handle, BOOL holdInReset) {
    switch (theApp.m_CurrentDevice.m_nChipType) {
    case CHIP_7420: return Reset7420(handle, holdInReset, false);
    case CHIP_7440: return Reset7420(handle, holdInReset, true);
    case CHIP_IOP730: return ResetIop730(handle, holdInReset);
    case CHIP_7460: return Reset7460(handle);
    default: return FALSE;
    }
}

BOOL CPciDeviceAccess::HoldIopInReset(VEK_HANDLE handle) {
    // That board latches its CPU reset at local address 80000000h.
    if (theApp.m_CurrentDevice.m_nChipType == CHIP_7420 &&
        theApp.m_CurrentDevice.m_nBoardType == BOARD_7420_TVB_401B) {
        U8 one = 1;
        VekBusIopWrite(handle, 0, 0x80000000u, 1, &one, 1, VekAccess8Bit);
    }
    return TRUE;
}

BOOL CPciDeviceAccess::Reset7420(VEK_HANDLE h, BOOL hold, bool is7440) {
    if (hold) return HoldIopInReset(h);
    const DWORD c = ReadReg(h, 0x6C) & kClearReloadReset;
    const bool eeprom = (c & kEepromPresent) != 0;
    Saved mb0, mb1, intLine, hotSwap, pm;
    if (eeprom) {
        mb0 = SaveMailbox(h, 0);
        mb1 = SaveMailbox(h, 1);
        intLine = SaveConfig(0x3C);
        if (is7440) {
            hotSwap = SaveConfig(0x48);
            pm = SaveConfig(0x44);
        }
    }
    VekRegisterWrite(h, 0x6C, c | kSoftReset);
    g_sleep(100);
    VekRegisterWrite(h, 0x6C, c);
    if (eeprom) {
        VekRegisterWrite(h, 0x6C, c | kReload);
        g_sleep(100);
        VekRegisterWrite(h, 0x6C, c);
        RestoreConfig(0x3C, intLine);
        RestoreMailbox(h, 0, mb0);
        RestoreMailbox(h, 1, mb1);
        if (is7440) {
            RestoreConfig(0x48, hotSwap, kHotSwapKeep);
            RestoreConfig(0x44, pm, ~kPmeStatus);
        }
    }
    g_sleep(500);
    return TRUE;
}

BOOL CPciDeviceAccess::ResetIop730(VEK_HANDLE h, BOOL hold) {
    const DWORD r = ReadReg(h, 0x80);
    const DWORD keep = r & 0x00800010; // bits 4 and 23 survive the reset
    const DWORD c = r & 0x9F7FFFEE;    // bits 0, 4, 23, 29, 30 cleared
    if (c & kEepromPresent) {
        Saved mb0 = SaveMailbox(h, 0);
        Saved mb1 = SaveMailbox(h, 1);
        Saved hotSwap = SaveConfig(0x54);
        Saved intLine = SaveConfig(0x3C);
        Saved pm = SaveConfig(0x44);
        VekRegisterWrite(h, 0x80, c | 0x40000001);
        g_sleep(10);
        VekRegisterWrite(h, 0x80, c | 0x20000001);
        VekRegisterWrite(h, 0x80, hold ? (c | 1) : c);
        g_sleep(10);
        RestoreConfig(0x3C, intLine);
        RestoreMailbox(h, 0, mb0);
        RestoreMailbox(h, 1, mb1);
        RestoreConfig(0x54, hotSwap, kHotSwapKeep);
        RestoreConfig(0x44, pm, ~kPmeStatus);
    } else {
        VekRegisterWrite(h, 0x80, c | 0x40000001);
        VekRegisterWrite(h, 0xE0, 0x50000000);
        VekRegisterWrite(h, 0xD0, 0);
        VekRegisterWrite(h, 0x80, c | 1);
        g_sleep(100);
        if (!hold) VekRegisterWrite(h, 0x80, c);
    }
    VekRegisterWrite(h, 0x80, ReadReg(h, 0x80) | keep);
    g_sleep(500);
    return TRUE;
}

BOOL CPciDeviceAccess::Reset7460(VEK_HANDLE h) {
    const DWORD c = ReadReg(h, 0x50) & kClearReloadReset;
    const bool eeprom = (c & kEepromPresent) != 0;
    Saved intLine, hotSwap, pm, intCsr;
    if (eeprom) {
        intLine = SaveConfig(0x3C);
        hotSwap = SaveConfig(0x48);
        pm = SaveConfig(0x44);
        intCsr = SaveRegister(h, 0x4C);
    }
    VekRegisterWrite(h, 0x50, c | kSoftReset);
    g_sleep(100);
    VekRegisterWrite(h, 0x50, c);
    if (eeprom) {
        VekRegisterWrite(h, 0x50, c | kReload);
        g_sleep(100);
        RestoreConfig(0x3C, intLine);
        RestoreConfig(0x48, hotSwap, kHotSwapKeep);
        RestoreConfig(0x44, pm, ~kPmeStatus);
        // Bits 10 and 11 are edge clears: writing them back would clear pending interrupts.
        if (intCsr.valid) VekRegisterWrite(h, 0x4C, intCsr.value & ~DWORD(0xC00));
    }
    g_sleep(500);
    return TRUE;
}
