// Test control of the simulated library (VekSim.h).
#include "SimState.h"
#include "VekSim.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace keltra::vekapi;

namespace {

// The FLASH chip of the board at bus/slot, or nullptr with the status.
keltra::sim::FlashChip* FlashAt(Sim& s, U32 bus, U32 slot, const void* pointer, U32& status) {
    Board* b = BoardAt(s, bus, slot);
    status = !b ? ApiNoDevice : !b->flash ? ApiUnsupported : !pointer ? ApiNullParam : ApiSuccess;
    return status == ApiSuccess ? b->flash.get() : nullptr;
}

// The board at bus/slot, as its own firmware sees it.
U32 LocalSide(Sim& s, U32 bus, U32 slot, Board*& board) {
    board = BoardAt(s, bus, slot);
    return board ? ApiSuccess : ApiNoDevice;
}

} // namespace

extern "C" {

VEKAPI U32 VEKAPI_CALL VekSimLoadBus(const char* text, const char* stateFolder) {
    Locked call(false);
    keltra::sim::BusParseResult r = keltra::sim::ParseBusText(text ? text : "");
    std::string folder = stateFolder ? stateFolder : "";
    if (!r.ok) {
        ReportBusError(call.sim, "bus text: " + r.error);
        InstallBus(call.sim, keltra::sim::DefaultBus(), folder);
        return ApiFailed;
    }
    call.sim.busError.clear();
    InstallBus(call.sim, r.boards, folder);
    return ApiSuccess;
}

VEKAPI U32 VEKAPI_CALL VekSimLoadBusFile(const char* path) {
    Locked call(false);
    LoadFile(call.sim, path && *path ? std::string(path) : keltra::sim::DefaultBusFilePath());
    return call.sim.busError.empty() ? ApiSuccess : ApiFailed;
}

VEKAPI U32 VEKAPI_CALL VekSimGetBusError(char* buffer, U32 size, U32* needed) {
    Locked call(false);
    return CopyText(call.sim.busError, buffer, size, needed);
}

VEKAPI U32 VEKAPI_CALL VekSimDeviceCount(U32* count) {
    Locked call;
    if (!count) return ApiNullParam;
    *count = static_cast<U32>(call.sim.bus.size());
    return ApiSuccess;
}

VEKAPI U32 VEKAPI_CALL VekSimInjectStatusAfter(const char* name, U32 skip, U32 status, U32 count) {
    Locked call(false);
    if (!name) return ApiNullParam;
    auto& list = call.sim.injections[CallName(name)];
    if (count == 0)
        list.clear();
    else
        list.push_back(Injection{skip, status, count});
    return ApiSuccess;
}

VEKAPI U32 VEKAPI_CALL VekSimInjectStatus(const char* call, U32 status, U32 count) {
    return VekSimInjectStatusAfter(call, 0, status, count);
}

VEKAPI U32 VEKAPI_CALL VekSimClearInjections(void) {
    Locked call(false);
    call.sim.injections.clear();
    return ApiSuccess;
}

VEKAPI U32 VEKAPI_CALL VekSimRemoveDevice(U32 bus, U32 slot) {
    Locked call;
    Sim& s = call.sim;
    for (auto it = s.bus.begin(); it != s.bus.end(); ++it) {
        if ((*it)->desc.bus == bus && (*it)->desc.slot == slot) {
            s.removed.push_back(*it);
            s.bus.erase(it);
            Log(s, "Note device %u/%u removed", bus, slot);
            return ApiSuccess;
        }
    }
    return ApiNoDevice;
}

VEKAPI U32 VEKAPI_CALL VekSimGetLog(char* buffer, U32 size, U32* needed) {
    Locked call(false);
    std::string text;
    for (const auto& line : call.sim.log) {
        text += line;
        text += '\n';
    }
    return CopyText(text, buffer, size, needed);
}

VEKAPI U32 VEKAPI_CALL VekSimClearLog(void) {
    Locked call(false);
    call.sim.log.clear();
    return ApiSuccess;
}

VEKAPI U32 VEKAPI_CALL VekSimSetLogging(U32 enabled) {
    Locked call(false);
    call.sim.logging = enabled != 0;
    return ApiSuccess;
}

VEKAPI U32 VEKAPI_CALL VekSimSetFindWritesCount(U32 enabled) {
    Locked call(false);
    call.sim.findWritesCount = enabled != 0;
    return ApiSuccess;
}

VEKAPI U32 VEKAPI_CALL VekSimLogNote(const char* text) {
    Locked call(false);
    Log(call.sim, "Note %s", text ? text : "");
    return ApiSuccess;
}

VEKAPI U32 VEKAPI_CALL VekSimLocalMailboxWrite(U32 bus, U32 slot, U32 mailbox, U32 value) {
    Locked call;
    Board* b = nullptr;
    U32 st = LocalSide(call.sim, bus, slot, b);
    if (st != ApiSuccess) return st;
    if (mailbox >= static_cast<U32>(b->chip->MailboxCount())) return ApiInvalidIndex;
    b->chip->WriteMailbox(static_cast<int>(mailbox), value);
    return ApiSuccess;
}

VEKAPI U32 VEKAPI_CALL VekSimIopSet(U32 bus, U32 slot, const char* knob, U32 value) {
    Locked call;
    Board* b = BoardAt(call.sim, bus, slot);
    if (!b) return ApiNoDevice;
    if (!b->firmware) return ApiUnsupported;
    if (!knob) return ApiNullParam;
    const std::string name = knob;
    keltra::sim::IopFirmwareKnobs& k = b->firmware->Knobs();
    if (name == "readyPolls")
        k.readyPolls = value;
    else if (name == "neverReady")
        k.neverReady = value != 0;
    else if (name == "donePolls")
        k.donePolls = value;
    else if (name == "doorbellNeverTaken")
        k.doorbellNeverTaken = value != 0;
    else if (name == "errorStatus")
        k.errorStatus = value;
    else if (name == "flashDevice")
        b->firmware->SetFlashDevice(value);
    else if (name == "clearReports")
        b->firmware->ClearReports();
    else
        return ApiInvalidIndex;
    return ApiSuccess;
}

VEKAPI U32 VEKAPI_CALL VekSimFlashSet(U32 bus, U32 slot, const char* knob, U32 value) {
    Locked call;
    U32 status = 0;
    keltra::sim::FlashChip* flash = FlashAt(call.sim, bus, slot, knob, status);
    if (!flash) return status;
    const std::string name = knob;
    if (name == "fail")
        flash->InjectFailure();
    else if (name == "stuck")
        flash->SetStuckBusy(value != 0);
    else
        return ApiInvalidIndex;
    return ApiSuccess;
}

VEKAPI U32 VEKAPI_CALL VekSimFlashArray(U32 bus, U32 slot, U32 write, U32 offset, void* buffer,
                                        U32 count) {
    Locked call;
    U32 status = 0;
    keltra::sim::FlashChip* flash = FlashAt(call.sim, bus, slot, buffer, status);
    if (!flash) return status;
    std::vector<uint8_t>& a = flash->Array();
    if (offset > a.size() || count > a.size() - offset) return ApiInvalidSize;
    auto* bytes = static_cast<uint8_t*>(buffer);
    if (write)
        std::copy(bytes, bytes + count, a.begin() + offset);
    else
        std::copy(a.begin() + offset, a.begin() + offset + count, bytes);
    return ApiSuccess;
}

VEKAPI U32 VEKAPI_CALL VekSimIopGetReport(U32 bus, U32 slot, VEK_SIM_IOP_REPORT* report) {
    Locked call;
    Board* b = BoardAt(call.sim, bus, slot);
    if (!b) return ApiNoDevice;
    if (!b->firmware) return ApiUnsupported;
    if (!report) return ApiNullParam;
    const keltra::sim::IopFlashJob& job = b->firmware->LastJob();
    report->started = b->firmware->Started() ? 1 : 0;
    report->entry = b->firmware->StartEntry();
    report->jobCode = job.code;
    report->jobOffset = job.offset;
    report->jobSize = job.size;
    report->jobDevice = job.device;
    report->jobStatus = job.status;
    return ApiSuccess;
}

VEKAPI U32 VEKAPI_CALL VekSimLocalDoorbellRing(U32 bus, U32 slot, U32 bits) {
    Locked call;
    Board* b = nullptr;
    U32 st = LocalSide(call.sim, bus, slot, b);
    if (st != ApiSuccess) return st;
    if (!b->chip->HasDoorbells()) return ApiUnsupported;
    b->chip->RingLocalToPciDoorbell(bits);
    return ApiSuccess;
}

VEKAPI U32 VEKAPI_CALL VekSimLocalDoorbellTake(U32 bus, U32 slot, U32* bits) {
    Locked call;
    Board* b = nullptr;
    U32 st = LocalSide(call.sim, bus, slot, b);
    if (st != ApiSuccess) return st;
    if (!bits) return ApiNullParam;
    if (!b->chip->HasDoorbells()) return ApiUnsupported;
    *bits = b->chip->PciToLocalDoorbell();
    b->chip->ClearPciToLocalDoorbell(*bits);
    return ApiSuccess;
}

VEKAPI U32 VEKAPI_CALL VekSimLatchConfigStatus(U32 bus, U32 slot, U32 offset, U32 bits) {
    Locked call;
    Board* b = nullptr;
    U32 st = LocalSide(call.sim, bus, slot, b);
    if (st != ApiSuccess) return st;
    if (!keltra::sim::Chip::IsConfigOffset(offset)) return ApiInvalidRegister;
    if (!b->chip->LatchConfigStatus(offset, bits)) return ApiInvalidRegister;
    Log(call.sim, "Note status %X %08X latched", offset, bits);
    return ApiSuccess;
}

VEKAPI U32 VEKAPI_CALL VekSimInterruptStatus(U32 bus, U32 slot, U32 offset, U32 bits, U32 set) {
    Locked call;
    Board* b = nullptr;
    U32 st = LocalSide(call.sim, bus, slot, b);
    if (st != ApiSuccess) return st;
    if (b->chip->Kind() != keltra::sim::ChipKind::Iop730) return ApiUnsupported;
    if (!b->chip->SetInterruptStatus(offset, bits, set != 0)) return ApiInvalidRegister;
    Log(call.sim, "Note interrupt status %X %08X %s", offset, bits, set ? "raised" : "dropped");
    return ApiSuccess;
}

VEKAPI U32 VEKAPI_CALL VekSimDmaHold(U32 bus, U32 slot, U32 channel, U32 hold) {
    Locked call;
    Board* b = nullptr;
    U32 st = LocalSide(call.sim, bus, slot, b);
    if (st != ApiSuccess) return st;
    if (channel > 1) return ApiInvalidIndex;
    b->chip->HoldDmaChannel(static_cast<int>(channel), hold != 0);
    return ApiSuccess;
}

VEKAPI U32 VEKAPI_CALL VekSimHostMemoryWrite(U32 address, const void* buffer, U32 count) {
    Locked call;
    if (!buffer && count) return ApiNullParam;
    for (U32 i = 0; i < count; ++i)
        call.sim.host.Write(address + i, static_cast<const uint8_t*>(buffer)[i]);
    return ApiSuccess;
}

VEKAPI U32 VEKAPI_CALL VekSimHostMemoryRead(U32 address, void* buffer, U32 count) {
    Locked call;
    if (!buffer && count) return ApiNullParam;
    for (U32 i = 0; i < count; ++i)
        static_cast<uint8_t*>(buffer)[i] = call.sim.host.Read(address + i);
    return ApiSuccess;
}

} // extern "C"
