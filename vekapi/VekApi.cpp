// VekApi.dll: first body. Only the version answers; every other call fails.
#include "VekApi.h"

extern "C" {

VEKAPI U32 VEKAPI_CALL VekSdkVersion(U8* major, U8* minor, U8* revision) {
    if (!major || !minor || !revision) return ApiNullParam;
    *major = 3;
    *minor = 2;
    *revision = 0;
    return ApiSuccess;
}

VEKAPI U32 VEKAPI_CALL VekPciDeviceFind(DEVICE_LOCATOR*, U32*) {
    return ApiUnsupported;
}
VEKAPI U32 VEKAPI_CALL VekPciDeviceOpen(DEVICE_LOCATOR*, VEK_HANDLE*) {
    return ApiUnsupported;
}
VEKAPI U32 VEKAPI_CALL VekPciDeviceClose(VEK_HANDLE) {
    return ApiUnsupported;
}
VEKAPI U32 VEKAPI_CALL VekRegisterRead(VEK_HANDLE, U32, U32* status) {
    if (status) *status = ApiUnsupported;
    return 0xFFFFFFFFu;
}
VEKAPI U32 VEKAPI_CALL VekRegisterWrite(VEK_HANDLE, U32, U32) {
    return ApiUnsupported;
}
VEKAPI U32 VEKAPI_CALL VekRegisterReadAll(VEK_HANDLE, U32, U32, U32*) {
    return ApiUnsupported;
}
VEKAPI U32 VEKAPI_CALL VekPciConfigRegisterRead(U32, U32, U32, U32* status) {
    if (status) *status = ApiUnsupported;
    return 0xFFFFFFFFu;
}
VEKAPI U32 VEKAPI_CALL VekPciConfigRegisterWrite(U32, U32, U32, U32*) {
    return ApiUnsupported;
}
VEKAPI U32 VEKAPI_CALL VekPciConfigRegisterReadAll(U32, U32, U32*) {
    return ApiUnsupported;
}
VEKAPI U32 VEKAPI_CALL VekRegisterMailboxRead(VEK_HANDLE, U32, U32* status) {
    if (status) *status = ApiUnsupported;
    return 0xFFFFFFFFu;
}
VEKAPI U32 VEKAPI_CALL VekRegisterMailboxWrite(VEK_HANDLE, U32, U32) {
    return ApiUnsupported;
}
VEKAPI U32 VEKAPI_CALL VekRegisterDoorbellSet(VEK_HANDLE, U32) {
    return ApiUnsupported;
}
VEKAPI U32 VEKAPI_CALL VekBusIopRead(VEK_HANDLE, U32, U32, VEK_BOOLEAN, void*, U32, U32) {
    return ApiUnsupported;
}
VEKAPI U32 VEKAPI_CALL VekBusIopWrite(VEK_HANDLE, U32, U32, VEK_BOOLEAN, const void*, U32, U32) {
    return ApiUnsupported;
}
VEKAPI U32 VEKAPI_CALL VekIoPortRead(VEK_HANDLE, U32, U32, U32*) {
    return ApiUnsupported;
}
VEKAPI U32 VEKAPI_CALL VekIoPortWrite(VEK_HANDLE, U32, U32, U32*) {
    return ApiUnsupported;
}
VEKAPI U32 VEKAPI_CALL VekPciBaseAddressesGet(VEK_HANDLE, U32*) {
    return ApiUnsupported;
}
VEKAPI U32 VEKAPI_CALL VekPciCommonBufferGet(VEK_HANDLE, VEK_COMMON_BUFFER*) {
    return ApiUnsupported;
}
VEKAPI VEK_BOOLEAN VEKAPI_CALL VekSerialEepromPresent(VEK_HANDLE, U32* status) {
    if (status) *status = ApiUnsupported;
    return 0;
}
VEKAPI U32 VEKAPI_CALL VekSerialEepromRead(VEK_HANDLE, U32, void*, U32) {
    return ApiUnsupported;
}
VEKAPI U32 VEKAPI_CALL VekSerialEepromWrite(VEK_HANDLE, U32, const void*, U32) {
    return ApiUnsupported;
}
VEKAPI U32 VEKAPI_CALL VekDmaBlockChannelOpen(VEK_HANDLE, U32, const VEK_DMA_CHANNEL_DESC*) {
    return ApiUnsupported;
}
VEKAPI U32 VEKAPI_CALL VekDmaBlockTransfer(VEK_HANDLE, U32, const VEK_DMA_TRANSFER*) {
    return ApiUnsupported;
}
VEKAPI U32 VEKAPI_CALL VekDmaBlockChannelClose(VEK_HANDLE, U32) {
    return ApiUnsupported;
}
}
