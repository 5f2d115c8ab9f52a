// Devices and configuration space: version, find, open, close, configuration registers.
#include "SimState.h"

#include <cstring>

using namespace keltra::vekapi;

namespace {

// Answers calls that look for, open and close simulated PCI devices, and gives access to their
// configuration space. Finding and opening both walk the simulator's bus list with one matching
// rule. Opening hands out a number kept in the shared handle table until it is closed, while the
// configuration calls need no handle and go by bus and slot. Apart from the version query, each
// call runs inside an ApiCall object, which carries the state and status and may arrive with a
// failure already injected; the body is then skipped.
constexpr U8 kVersionMajor = 3, kVersionMinor = 2, kVersionRevision = 0;

// A field equal to VEK_ANY matches every board. The serial number is copied and cut at 15
// characters first, so an unterminated one cannot be read past its end; an empty one matches any
// board.
bool Matches(const DEVICE_LOCATOR& want, const BoardDesc& b) {
    if (want.DeviceId != VEK_ANY && want.DeviceId != b.deviceId) return false;
    if (want.VendorId != VEK_ANY && want.VendorId != b.vendorId) return false;
    if (want.BusNumber != VEK_ANY && want.BusNumber != b.bus) return false;
    if (want.SlotNumber != VEK_ANY && want.SlotNumber != b.slot) return false;
    char text[16];
    std::memcpy(text, want.SerialNumber, 16);
    text[15] = '\0';
    return text[0] == '\0' || b.location == text;
}

// Clearing the whole name and copying at most 15 characters keeps it terminated, with no stale
// bytes from the caller's search pattern behind it.
void FillLocator(DEVICE_LOCATOR& out, const BoardDesc& b) {
    out.DeviceId = b.deviceId;
    out.VendorId = b.vendorId;
    out.BusNumber = b.bus;
    out.SlotNumber = b.slot;
    std::memset(out.SerialNumber, 0, sizeof out.SerialNumber);
    std::strncpy(out.SerialNumber, b.location.c_str(), sizeof out.SerialNumber - 1);
}

} // namespace

extern "C" {

VEKAPI U32 VEKAPI_CALL VekSdkVersion(U8* major, U8* minor, U8* revision) {
    if (!major || !minor || !revision) return ApiNullParam;
    *major = kVersionMajor;
    *minor = kVersionMinor;
    *revision = kVersionRevision;
    return ApiSuccess;
}

// The location is both search pattern and result: a hit overwrites its wildcards with the board's
// own numbers, so a caller stepping through several devices must restore the pattern before each
// request.
VEKAPI U32 VEKAPI_CALL VekPciDeviceFind(DEVICE_LOCATOR* location, U32* request) {
    ApiCall call("PciDeviceFind");
    U32 req = request ? *request : 0;
    if (call.injected) return call.Finish(" %u", req);
    Sim& s = call.sim;
    if (!location || !request) {
        call.status = ApiNullParam;
    } else if (req >= VEK_FIND_COUNT_REQUEST) {
        U32 count = 0;
        for (const auto& b : s.bus)
            if (Matches(*location, b->desc)) ++count;
        *request = count;
        return call.Finish(" %u = %u", req, count);
    } else {
        U32 index = 0;
        call.status = ApiNoDevice;
        for (const auto& b : s.bus) {
            if (!Matches(*location, b->desc)) continue;
            // The request counts matches from 0. Request 1 skips the first match and takes the
            // second, leaving index at 2, which is the number written back when findWritesCount is
            // set. The loop must stop here, as the pattern has just been overwritten.
            if (index++ == req) {
                FillLocator(*location, b->desc);
                if (s.findWritesCount) *request = index;
                call.status = ApiSuccess;
                break;
            }
        }
    }
    return call.Finish(" %u", req);
}

// Takes the first match in bus order and leaves the location unchanged. Each successful open uses
// a new handle number, even for a board that is already open.
VEKAPI U32 VEKAPI_CALL VekPciDeviceOpen(DEVICE_LOCATOR* location, VEK_HANDLE* handle) {
    ApiCall call("PciDeviceOpen");
    if (call.injected) return call.Finish();
    if (!location || !handle) {
        call.status = ApiNullParam;
        return call.Finish();
    }
    Sim& s = call.sim;
    for (const auto& b : s.bus) {
        if (!Matches(*location, b->desc)) continue;
        VEK_HANDLE h = s.nextHandle++;
        // After the counter wraps, 0 is skipped because it is never a valid handle.
        if (s.nextHandle == 0) s.nextHandle = 1;
        s.handles[h] = Handle{b};
        *handle = h;
        return call.Finish(" %u/%u -> h%u", b->desc.bus, b->desc.slot, h);
    }
    call.status = ApiNoDevice;
    return call.Finish();
}

VEKAPI U32 VEKAPI_CALL VekPciDeviceClose(VEK_HANDLE handle) {
    ApiCall call("PciDeviceClose");
    if (!call.injected)
        call.status = call.sim.handles.erase(handle) ? ApiSuccess : ApiInvalidHandle;
    return call.Finish(" h%u", handle);
}

// Returns the register value, not the status. A failed read gives all ones, which a register could
// also hold, so only the status tells the two apart.
VEKAPI U32 VEKAPI_CALL VekPciConfigRegisterRead(U32 bus, U32 slot, U32 offset, U32* status) {
    ApiCall call("PciConfigRegisterRead", "ConfigRead");
    U32 value = 0xFFFFFFFFu;
    if (!call.injected) {
        Board* b = BoardAt(call.sim, bus, slot);
        if (!b)
            call.status = ApiConfigAccessFailed;
        else if (!Chip::IsConfigOffset(offset))
            call.status = ApiInvalidRegister;
        else
            value = b->chip->ReadConfig(offset);
    }
    if (status) *status = call.status;
    call.Finish(" %u/%u %X = %08X", bus, slot, offset, value);
    return value;
}

VEKAPI U32 VEKAPI_CALL VekPciConfigRegisterWrite(U32 bus, U32 slot, U32 offset, U32* value) {
    ApiCall call("PciConfigRegisterWrite", "ConfigWrite");
    if (!call.injected) {
        Board* b = BoardAt(call.sim, bus, slot);
        if (!value)
            call.status = ApiNullParam;
        else if (!b)
            call.status = ApiConfigAccessFailed;
        else if (!Chip::IsConfigOffset(offset))
            call.status = ApiInvalidRegister;
        else
            b->chip->WriteConfig(offset, *value);
    }
    return call.Finish(" %u/%u %X %08X", bus, slot, offset, value ? *value : 0);
}

// Reads one dword per four header bytes: a 64-byte header fills buffer[0] to buffer[15] from
// offsets 00h to 3Ch. The buffer's size is not passed in, so the caller must provide enough room.
VEKAPI U32 VEKAPI_CALL VekPciConfigRegisterReadAll(U32 bus, U32 slot, U32* buffer) {
    ApiCall call("PciConfigRegisterReadAll", "ConfigReadAll");
    if (!call.injected) {
        Board* b = BoardAt(call.sim, bus, slot);
        if (!buffer)
            call.status = ApiNullParam;
        else if (!b)
            call.status = ApiConfigAccessFailed;
        else
            for (U32 i = 0; i < b->chip->ConfigHeaderBytes() / 4; ++i)
                buffer[i] = b->chip->ReadConfig(4 * i);
    }
    return call.Finish(" %u/%u", bus, slot);
}

} // extern "C"
