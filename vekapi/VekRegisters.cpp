// Registers, mailboxes and doorbells of an open device.
#include "SimState.h"

using namespace keltra::vekapi;

namespace {

// The board of a handle that has mailboxes, with `mailbox` among them.
Board* MailboxBoard(ApiCall& call, VEK_HANDLE handle, U32 mailbox) {
    Board* b = BoardOf(call.sim, handle, call.status);
    if (b && b->chip->MailboxCount() == 0)
        call.status = ApiUnsupported;
    else if (b && mailbox >= static_cast<U32>(b->chip->MailboxCount()))
        call.status = ApiInvalidIndex;
    return call.status == ApiSuccess ? b : nullptr;
}

} // namespace

extern "C" {

VEKAPI U32 VEKAPI_CALL VekRegisterRead(VEK_HANDLE handle, U32 offset, U32* status) {
    ApiCall call("RegisterRead");
    U32 value = 0xFFFFFFFFu;
    if (!call.injected) {
        Board* b = BoardOf(call.sim, handle, call.status);
        if (b && !b->chip->IsRegisterOffset(offset)) call.status = ApiInvalidRegister;
        if (call.status == ApiSuccess) value = b->chip->ReadRegister(offset);
    }
    if (status) *status = call.status;
    call.Finish(" %X = %08X", offset, value);
    return value;
}

VEKAPI U32 VEKAPI_CALL VekRegisterWrite(VEK_HANDLE handle, U32 offset, U32 value) {
    ApiCall call("RegisterWrite");
    if (!call.injected) {
        Board* b = BoardOf(call.sim, handle, call.status);
        if (b && !b->chip->IsRegisterOffset(offset)) call.status = ApiInvalidRegister;
        if (call.status == ApiSuccess) b->chip->WriteRegister(offset, value);
        call.changesWindows = true;
    }
    return call.Finish(" %X %08X", offset, value);
}

VEKAPI U32 VEKAPI_CALL VekRegisterReadAll(VEK_HANDLE handle, U32 offset, U32 byteCount,
                                          U32* buffer) {
    ApiCall call("RegisterReadAll");
    if (!call.injected) {
        Board* b = BoardOf(call.sim, handle, call.status);
        if (b) {
            if (!buffer)
                call.status = ApiNullParam;
            else if (byteCount == 0 || (byteCount & 3))
                call.status = ApiInvalidSize;
            else if ((offset & 3) || offset >= b->chip->RegisterBytes() ||
                     byteCount > b->chip->RegisterBytes() - offset)
                call.status = ApiInvalidRegister;
            else
                for (U32 i = 0; i < byteCount / 4; ++i)
                    buffer[i] = b->chip->ReadRegister(offset + 4 * i);
        }
    }
    return call.Finish(" %X %X", offset, byteCount);
}

VEKAPI U32 VEKAPI_CALL VekRegisterMailboxRead(VEK_HANDLE handle, U32 mailbox, U32* status) {
    ApiCall call("RegisterMailboxRead", "MailboxRead");
    U32 value = 0xFFFFFFFFu;
    if (!call.injected) {
        if (Board* b = MailboxBoard(call, handle, mailbox)) {
            if (b->firmware) b->firmware->OnMailboxRead(static_cast<int>(mailbox));
            value = b->chip->ReadMailbox(static_cast<int>(mailbox));
        }
    }
    if (status) *status = call.status;
    call.Finish(" %u = %08X", mailbox, value);
    return value;
}

VEKAPI U32 VEKAPI_CALL VekRegisterMailboxWrite(VEK_HANDLE handle, U32 mailbox, U32 value) {
    ApiCall call("RegisterMailboxWrite", "MailboxWrite");
    if (!call.injected) {
        if (Board* b = MailboxBoard(call, handle, mailbox)) {
            b->chip->WriteMailbox(static_cast<int>(mailbox), value);
            if (b->firmware) b->firmware->OnMailboxWrite(static_cast<int>(mailbox), value);
        }
    }
    return call.Finish(" %u %08X", mailbox, value);
}

VEKAPI U32 VEKAPI_CALL VekRegisterDoorbellSet(VEK_HANDLE handle, U32 value) {
    ApiCall call("RegisterDoorbellSet", "DoorbellSet");
    if (!call.injected) {
        Board* b = BoardOf(call.sim, handle, call.status);
        if (b && !b->chip->HasDoorbells()) call.status = ApiUnsupported;
        if (call.status == ApiSuccess) {
            b->chip->RingPciToLocalDoorbell(value);
            if (b->firmware) b->firmware->OnDoorbell();
        }
    }
    return call.Finish(" %08X", value);
}

} // extern "C"
