#include "ConsoleAccess.h"

#include <windows.h>

#include "Keltra.h"
#include "VekApi.h"

namespace keltra::console {

namespace {

class CProgramConsoleDevice : public ConsoleDevice {
public:
    ConnectionMode Mode() const override { return theApp.m_nConnectionMode.load(); }
    ChipType Chip() const override { return ChipType(theApp.m_CurrentDevice.m_nChipType); }

    uint32_t BaseAddressesGet(uint32_t out[kBaseAddressCount]) override {
        return VekPciBaseAddressesGet(theApp.m_hDevice, out);
    }
    uint32_t CommonBufferGet(uint32_t* v, uint32_t* p, uint32_t* s) override {
        VEK_COMMON_BUFFER b{};
        U32 st = VekPciCommonBufferGet(theApp.m_hDevice, &b);
        if (st == ApiSuccess) {
            *v = b.VirtualAddress;
            *p = b.PhysicalAddress;
            *s = b.Size;
        }
        return st;
    }
    uint32_t IoPortRead(uint32_t port, uint32_t width, uint32_t* value) override {
        U32 v = 0;
        U32 st = VekIoPortRead(theApp.m_hDevice, port, width, &v);
        *value = v;
        return st;
    }
    uint32_t IoPortWrite(uint32_t port, uint32_t width, uint32_t value) override {
        U32 v = value;
        return VekIoPortWrite(theApp.m_hDevice, port, width, &v);
    }
    uint32_t SdkVersion(uint8_t* major, uint8_t* minor, uint8_t* revision) override {
        return VekSdkVersion(major, minor, revision);
    }

    bool RegisterRead(uint32_t offset, uint32_t* value) override {
        CDeviceAccess* a = Access();
        DWORD v = 0;
        if (!a || a->RegisterRead(theApp.m_hDevice, offset, &v) != TRUE) return false;
        *value = v;
        return true;
    }
    bool RegisterWrite(uint32_t offset, uint32_t value) override {
        CDeviceAccess* a = Access();
        return a && a->RegisterWrite(theApp.m_hDevice, offset, value) == TRUE;
    }
    bool PciConfigRead(uint32_t offset, uint32_t* value) override {
        CDeviceAccess* a = Access();
        DWORD v = 0;
        const CDeviceProperties& d = theApp.m_CurrentDevice;
        if (!a || a->PciConfigRead(d.m_dwBusNumber, d.m_dwSlotNumber, offset, &v) != TRUE)
            return false;
        *value = v;
        return true;
    }
    bool PciConfigWrite(uint32_t offset, uint32_t value) override {
        CDeviceAccess* a = Access();
        DWORD v = value;
        const CDeviceProperties& d = theApp.m_CurrentDevice;
        return a && a->PciConfigWrite(d.m_dwBusNumber, d.m_dwSlotNumber, offset, &v) == TRUE;
    }
    bool MemoryRead(uint32_t address, uint32_t* value, int width) override {
        CDeviceAccess* a = Access();
        DWORD v = 0;
        if (!a || a->MemoryRead(theApp.m_hDevice, address, &v, width) != TRUE) return false;
        *value = v;
        return true;
    }
    bool MemoryWrite(uint32_t address, uint32_t value, int width) override {
        CDeviceAccess* a = Access();
        return a && a->MemoryWrite(theApp.m_hDevice, address, value, width) == TRUE;
    }
    void SetCommandActive(bool on) override { theApp.m_SerialAccess.m_bCommandActive = on; }

private:
    // Mode none has no access object to call.
    static CDeviceAccess* Access() {
        if (theApp.m_nConnectionMode.load() == MODE_NONE) return nullptr;
        return theApp.m_pDeviceAccess;
    }
};

} // namespace

ConsoleDevice& ProgramConsoleDevice() {
    static CProgramConsoleDevice device;
    return device;
}

} // namespace keltra::console
