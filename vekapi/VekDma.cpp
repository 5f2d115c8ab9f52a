// DMA block channels: not modelled, every call answers ApiUnsupported.
#include "SimState.h"

using namespace keltra::vekapi;

namespace {

U32 Unsupported(const char* name) {
    return ApiCall(name, nullptr, ApiUnsupported).Finish();
}

} // namespace

extern "C" {

VEKAPI U32 VEKAPI_CALL VekDmaBlockChannelOpen(VEK_HANDLE, U32, const VEK_DMA_CHANNEL_DESC*) {
    return Unsupported("DmaBlockChannelOpen");
}

VEKAPI U32 VEKAPI_CALL VekDmaBlockTransfer(VEK_HANDLE, U32, const VEK_DMA_TRANSFER*) {
    return Unsupported("DmaBlockTransfer");
}

VEKAPI U32 VEKAPI_CALL VekDmaBlockChannelClose(VEK_HANDLE, U32) {
    return Unsupported("DmaBlockChannelClose");
}

} // extern "C"
