// The serial EEPROM of an open device.
#include "SimState.h"

using namespace keltra::vekapi;

namespace {

// Reads, writes and detects the serial EEPROM on the board behind an open handle. Reading and
// writing share one routine, which receives the caller's buffer in the slot for its direction and
// null in the other, so two nulls mean the caller passed none. Transfers start at EEPROM offset 0
// and go through the board's chip object once the checks pass.
U32 EepromAccess(bool write, VEK_HANDLE handle, U32 type, void* readBuffer, const void* writeBuffer,
                 U32 byteCount) {
    ApiCall call(write ? "SerialEepromWrite" : "SerialEepromRead",
                 write ? "EepromWrite" : "EepromRead");
    Board* b = call.injected ? nullptr : BoardOf(call.sim, handle, call.status);
    if (b) {
        const keltra::sim::Eeprom& e = b->chip->GetEeprom();
        uint32_t typeSize = keltra::sim::EepromSizeBytes(type);
        if (!readBuffer && !writeBuffer)
            call.status = ApiNullParam;
        else if (type > keltra::sim::kEepromNone)
            call.status = ApiInvalidIndex;
        else if (typeSize == 0 || !e.Fitted())
            call.status = ApiUnsupported;
        else if (byteCount == 0 || byteCount > typeSize || byteCount > e.SizeBytes())
            call.status = ApiInvalidSize;
        else if (write)
            b->chip->WriteEeprom(0, writeBuffer, byteCount); // the listener keeps it
        else
            b->chip->ReadEeprom(0, readBuffer, byteCount);
    }
    return call.Finish(" %u %X", type, byteCount);
}

} // namespace

extern "C" {

// A result of 0 means either no EEPROM or a failed call; the optional status separates the two.
VEKAPI VEK_BOOLEAN VEKAPI_CALL VekSerialEepromPresent(VEK_HANDLE handle, U32* status) {
    ApiCall call("SerialEepromPresent", "EepromPresent");
    VEK_BOOLEAN present = 0;
    Board* b = call.injected ? nullptr : BoardOf(call.sim, handle, call.status);
    if (b) present = b->chip->EepromPresent() ? 1 : 0;
    if (status) *status = call.status;
    call.Finish(" = %u", present);
    return present;
}

VEKAPI U32 VEKAPI_CALL VekSerialEepromRead(VEK_HANDLE handle, U32 eepromType, void* buffer,
                                           U32 byteCount) {
    return EepromAccess(false, handle, eepromType, buffer, nullptr, byteCount);
}

VEKAPI U32 VEKAPI_CALL VekSerialEepromWrite(VEK_HANDLE handle, U32 eepromType, const void* buffer,
                                            U32 byteCount) {
    return EepromAccess(true, handle, eepromType, nullptr, buffer, byteCount);
}

} // extern "C"
