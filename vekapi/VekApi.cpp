// VekApi over the simulated bus of VEK boards (sim/). One lock serialises every call.
#include "VekApi.h"
#include "VekSim.h"

#include "Bus.h"
#include "LowMemory.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using keltra::sim::Board;
using keltra::sim::BoardDesc;
using keltra::sim::Chip;

constexpr U8 kVersionMajor = 3, kVersionMinor = 2, kVersionRevision = 0;
constexpr size_t kLogLines = 20000;
constexpr uint32_t kCommonBufferSize = 0x10000;
constexpr uint32_t kCommonBufferPhysical = 0x01000000;

struct Injection {
    uint32_t skip;
    uint32_t status;
    uint32_t count;
};

struct Handle {
    std::shared_ptr<Board> board;
};

struct Sim {
    std::mutex lock;
    bool loaded = false;
    std::vector<std::shared_ptr<Board>> bus;     // present boards, in find order
    std::vector<std::shared_ptr<Board>> removed; // vanished boards: mappings stay valid
    std::string stateFolder;
    std::string busError;
    std::map<VEK_HANDLE, Handle> handles;
    VEK_HANDLE nextHandle = 1;
    std::map<std::string, std::deque<Injection>> injections;
    std::deque<std::string> log;
    bool logging = true;
    bool findWritesCount = false; // index finds answer the matches so far in *request
    uint8_t* commonBuffer = nullptr;
};

Sim& TheSim() {
    static Sim* sim = new Sim; // never destroyed: calls may come during process exit
    return *sim;
}

std::string CallName(const char* call) {
    std::string name = call ? call : "";
    if (name.compare(0, 3, "Vek") == 0) name.erase(0, 3);
    return name;
}

void Log(Sim& s, const char* format, ...) {
    if (!s.logging) return;
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    s.log.emplace_back(line);
    if (s.log.size() > kLogLines) s.log.pop_front();
}

// Suffix for a log line: "" on success, " !<status>" otherwise.
std::string Outcome(U32 status, bool injected = false) {
    if (status == ApiSuccess) return "";
    return " !" + std::to_string(status) + (injected ? " injected" : "");
}

bool Injected(Sim& s, const char* call, U32& status) {
    auto it = s.injections.find(CallName(call));
    if (it == s.injections.end() || it->second.empty()) return false;
    Injection& in = it->second.front();
    if (in.skip > 0) {
        --in.skip;
        return false;
    }
    status = in.status;
    if (in.count != VEK_SIM_FOREVER && --in.count == 0) it->second.pop_front();
    return true;
}

void SaveEeprom(Sim& s, const Board& board) {
    if (s.stateFolder.empty()) return;
    std::string error;
    if (!keltra::sim::SaveEepromState(s.stateFolder, board, &error))
        std::fprintf(stderr, "Keltra simulator: cannot keep the EEPROM contents: %s\n",
                     error.c_str());
}

void InstallBus(Sim& s, const std::vector<BoardDesc>& descs, const std::string& stateFolder) {
    s.handles.clear();
    s.bus.clear();
    s.removed.clear();
    s.findWritesCount = false;
    s.stateFolder = stateFolder;
    for (const BoardDesc& desc : descs) {
        std::shared_ptr<Board> board(
            keltra::sim::BuildBoard(desc, keltra::vekapi::LowMemoryAllocator(), stateFolder));
        Board* raw = board.get();
        raw->chip->SetEepromListener([&s, raw] { SaveEeprom(s, *raw); });
        s.bus.push_back(std::move(board));
    }
    s.loaded = true;
}

void ReportBusError(Sim& s, const std::string& error) {
    s.busError = error;
    if (!error.empty())
        std::fprintf(stderr, "Keltra simulator: %s; using the default bus.\n", error.c_str());
}

void LoadFile(Sim& s, const std::string& path) {
    keltra::sim::BusLoadResult r = keltra::sim::LoadBusFile(path);
    ReportBusError(s, r.error);
    InstallBus(s, r.boards, keltra::sim::StateFolderFor(path));
}

Sim& Ready() {
    Sim& s = TheSim();
    if (!s.loaded) LoadFile(s, keltra::sim::DefaultBusFilePath());
    return s;
}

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

void FillLocator(DEVICE_LOCATOR& out, const BoardDesc& b) {
    out.DeviceId = b.deviceId;
    out.VendorId = b.vendorId;
    out.BusNumber = b.bus;
    out.SlotNumber = b.slot;
    std::memset(out.SerialNumber, 0, sizeof out.SerialNumber);
    std::strncpy(out.SerialNumber, b.location.c_str(), sizeof out.SerialNumber - 1);
}

// The board of an open handle; status ApiInvalidHandle or ApiNoDevice when there is none.
Board* BoardOf(Sim& s, VEK_HANDLE handle, U32& status) {
    auto it = s.handles.find(handle);
    if (it == s.handles.end()) {
        status = ApiInvalidHandle;
        return nullptr;
    }
    for (const auto& b : s.bus) {
        if (b == it->second.board) {
            status = ApiSuccess;
            return b.get();
        }
    }
    status = ApiNoDevice;
    return nullptr;
}

Board* BoardAt(Sim& s, U32 bus, U32 slot) {
    for (const auto& b : s.bus)
        if (b->desc.bus == bus && b->desc.slot == slot) return b.get();
    return nullptr;
}

U32 CopyText(const std::string& text, char* buffer, U32 size, U32* needed) {
    U32 need = static_cast<U32>(text.size() + 1);
    if (needed) *needed = need;
    if (buffer && size > 0) {
        size_t n = std::min<size_t>(size - 1, text.size());
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
    }
    return buffer && size >= need ? ApiSuccess : ApiInvalidSize;
}

// I/O-window access: the port's offset in the register window, or false.
bool IoOffset(const Chip& chip, U32 port, U32& offset) {
    if (chip.Layout().bars[1].use != keltra::sim::BarUse::RegistersIo) return false;
    uint32_t bar = chip.ReadConfig(0x14);
    if (!(bar & 1)) return false;
    uint32_t base = bar & ~3u;
    if (port < base || port - base >= chip.RegisterBytes()) return false;
    offset = port - base;
    return true;
}

uint32_t AccessBytes(U32 access) {
    return access == 0 ? 1 : access == 1 ? 2 : 4;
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

VEKAPI U32 VEKAPI_CALL VekPciDeviceFind(DEVICE_LOCATOR* location, U32* request) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    Ready();
    U32 status = ApiSuccess;
    U32 req = request ? *request : 0;
    if (Injected(s, "PciDeviceFind", status)) {
        Log(s, "PciDeviceFind %u%s", req, Outcome(status, true).c_str());
        return status;
    }
    if (!location || !request) {
        status = ApiNullParam;
    } else if (req >= VEK_FIND_COUNT_REQUEST) {
        U32 count = 0;
        for (const auto& b : s.bus)
            if (Matches(*location, b->desc)) ++count;
        *request = count;
        Log(s, "PciDeviceFind %u = %u", req, count);
        return ApiSuccess;
    } else {
        U32 index = 0;
        status = ApiNoDevice;
        for (const auto& b : s.bus) {
            if (!Matches(*location, b->desc)) continue;
            if (index++ == req) {
                FillLocator(*location, b->desc);
                if (s.findWritesCount) *request = index;
                status = ApiSuccess;
                break;
            }
        }
    }
    Log(s, "PciDeviceFind %u%s", req, Outcome(status).c_str());
    return status;
}

VEKAPI U32 VEKAPI_CALL VekPciDeviceOpen(DEVICE_LOCATOR* location, VEK_HANDLE* handle) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    Ready();
    U32 status = ApiSuccess;
    if (Injected(s, "PciDeviceOpen", status)) {
        Log(s, "PciDeviceOpen%s", Outcome(status, true).c_str());
        return status;
    }
    if (!location || !handle) {
        Log(s, "PciDeviceOpen%s", Outcome(ApiNullParam).c_str());
        return ApiNullParam;
    }
    for (const auto& b : s.bus) {
        if (!Matches(*location, b->desc)) continue;
        VEK_HANDLE h = s.nextHandle++;
        if (s.nextHandle == 0) s.nextHandle = 1;
        s.handles[h] = Handle{b};
        *handle = h;
        Log(s, "PciDeviceOpen %u/%u -> h%u", b->desc.bus, b->desc.slot, h);
        return ApiSuccess;
    }
    Log(s, "PciDeviceOpen%s", Outcome(ApiNoDevice).c_str());
    return ApiNoDevice;
}

VEKAPI U32 VEKAPI_CALL VekPciDeviceClose(VEK_HANDLE handle) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    Ready();
    U32 status = ApiSuccess;
    bool injected = Injected(s, "PciDeviceClose", status);
    if (!injected) status = s.handles.erase(handle) ? ApiSuccess : ApiInvalidHandle;
    Log(s, "PciDeviceClose h%u%s", handle, Outcome(status, injected).c_str());
    return status;
}

VEKAPI U32 VEKAPI_CALL VekRegisterRead(VEK_HANDLE handle, U32 offset, U32* status) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    Ready();
    U32 st = ApiSuccess;
    U32 value = 0xFFFFFFFFu;
    bool injected = Injected(s, "RegisterRead", st);
    if (!injected) {
        Board* b = BoardOf(s, handle, st);
        if (b && !b->chip->IsRegisterOffset(offset)) st = ApiInvalidRegister;
        if (st == ApiSuccess) value = b->chip->ReadRegister(offset);
    }
    if (status) *status = st;
    Log(s, "RegisterRead %X = %08X%s", offset, value, Outcome(st, injected).c_str());
    return value;
}

VEKAPI U32 VEKAPI_CALL VekRegisterWrite(VEK_HANDLE handle, U32 offset, U32 value) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    Ready();
    U32 st = ApiSuccess;
    bool injected = Injected(s, "RegisterWrite", st);
    if (!injected) {
        Board* b = BoardOf(s, handle, st);
        if (b && !b->chip->IsRegisterOffset(offset)) st = ApiInvalidRegister;
        if (st == ApiSuccess) b->chip->WriteRegister(offset, value);
    }
    Log(s, "RegisterWrite %X %08X%s", offset, value, Outcome(st, injected).c_str());
    return st;
}

VEKAPI U32 VEKAPI_CALL VekRegisterReadAll(VEK_HANDLE handle, U32 offset, U32 byteCount,
                                          U32* buffer) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    Ready();
    U32 st = ApiSuccess;
    bool injected = Injected(s, "RegisterReadAll", st);
    if (!injected) {
        Board* b = BoardOf(s, handle, st);
        if (b) {
            if (!buffer)
                st = ApiNullParam;
            else if (byteCount == 0 || (byteCount & 3))
                st = ApiInvalidSize;
            else if ((offset & 3) || offset >= b->chip->RegisterBytes() ||
                     byteCount > b->chip->RegisterBytes() - offset)
                st = ApiInvalidRegister;
            else
                for (U32 i = 0; i < byteCount / 4; ++i)
                    buffer[i] = b->chip->ReadRegister(offset + 4 * i);
        }
    }
    Log(s, "RegisterReadAll %X %X%s", offset, byteCount, Outcome(st, injected).c_str());
    return st;
}

VEKAPI U32 VEKAPI_CALL VekPciConfigRegisterRead(U32 bus, U32 slot, U32 offset, U32* status) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    Ready();
    U32 st = ApiSuccess;
    U32 value = 0xFFFFFFFFu;
    bool injected = Injected(s, "PciConfigRegisterRead", st);
    if (!injected) {
        Board* b = BoardAt(s, bus, slot);
        if (!b)
            st = ApiConfigAccessFailed;
        else if (!Chip::IsConfigOffset(offset))
            st = ApiInvalidRegister;
        else
            value = b->chip->ReadConfig(offset);
    }
    if (status) *status = st;
    Log(s, "ConfigRead %u/%u %X = %08X%s", bus, slot, offset, value, Outcome(st, injected).c_str());
    return value;
}

VEKAPI U32 VEKAPI_CALL VekPciConfigRegisterWrite(U32 bus, U32 slot, U32 offset, U32* value) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    Ready();
    U32 st = ApiSuccess;
    bool injected = Injected(s, "PciConfigRegisterWrite", st);
    if (!injected) {
        Board* b = BoardAt(s, bus, slot);
        if (!value)
            st = ApiNullParam;
        else if (!b)
            st = ApiConfigAccessFailed;
        else if (!Chip::IsConfigOffset(offset))
            st = ApiInvalidRegister;
        else
            b->chip->WriteConfig(offset, *value);
    }
    Log(s, "ConfigWrite %u/%u %X %08X%s", bus, slot, offset, value ? *value : 0,
        Outcome(st, injected).c_str());
    return st;
}

VEKAPI U32 VEKAPI_CALL VekPciConfigRegisterReadAll(U32 bus, U32 slot, U32* buffer) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    Ready();
    U32 st = ApiSuccess;
    bool injected = Injected(s, "PciConfigRegisterReadAll", st);
    if (!injected) {
        Board* b = BoardAt(s, bus, slot);
        if (!buffer)
            st = ApiNullParam;
        else if (!b)
            st = ApiConfigAccessFailed;
        else
            for (U32 i = 0; i < b->chip->ConfigHeaderBytes() / 4; ++i)
                buffer[i] = b->chip->ReadConfig(4 * i);
    }
    Log(s, "ConfigReadAll %u/%u%s", bus, slot, Outcome(st, injected).c_str());
    return st;
}

VEKAPI U32 VEKAPI_CALL VekRegisterMailboxRead(VEK_HANDLE handle, U32 mailbox, U32* status) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    Ready();
    U32 st = ApiSuccess;
    U32 value = 0xFFFFFFFFu;
    bool injected = Injected(s, "RegisterMailboxRead", st);
    if (!injected) {
        Board* b = BoardOf(s, handle, st);
        if (b && b->chip->MailboxCount() == 0)
            st = ApiUnsupported;
        else if (b && mailbox >= static_cast<U32>(b->chip->MailboxCount()))
            st = ApiInvalidIndex;
        if (st == ApiSuccess) value = b->chip->ReadMailbox(static_cast<int>(mailbox));
    }
    if (status) *status = st;
    Log(s, "MailboxRead %u = %08X%s", mailbox, value, Outcome(st, injected).c_str());
    return value;
}

VEKAPI U32 VEKAPI_CALL VekRegisterMailboxWrite(VEK_HANDLE handle, U32 mailbox, U32 value) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    Ready();
    U32 st = ApiSuccess;
    bool injected = Injected(s, "RegisterMailboxWrite", st);
    if (!injected) {
        Board* b = BoardOf(s, handle, st);
        if (b && b->chip->MailboxCount() == 0)
            st = ApiUnsupported;
        else if (b && mailbox >= static_cast<U32>(b->chip->MailboxCount()))
            st = ApiInvalidIndex;
        if (st == ApiSuccess) b->chip->WriteMailbox(static_cast<int>(mailbox), value);
    }
    Log(s, "MailboxWrite %u %08X%s", mailbox, value, Outcome(st, injected).c_str());
    return st;
}

VEKAPI U32 VEKAPI_CALL VekRegisterDoorbellSet(VEK_HANDLE handle, U32 value) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    Ready();
    U32 st = ApiSuccess;
    bool injected = Injected(s, "RegisterDoorbellSet", st);
    if (!injected) {
        Board* b = BoardOf(s, handle, st);
        if (b && !b->chip->HasDoorbells()) st = ApiUnsupported;
        if (st == ApiSuccess) b->chip->RingPciToLocalDoorbell(value);
    }
    Log(s, "DoorbellSet %08X%s", value, Outcome(st, injected).c_str());
    return st;
}

static U32 BusIop(const char* name, VEK_HANDLE handle, U32 space, U32 address, void* readBuffer,
                  const void* writeBuffer, U32 byteCount, U32 accessType) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    Ready();
    U32 st = ApiSuccess;
    bool injected = Injected(s, name, st);
    if (!injected) {
        Board* b = BoardOf(s, handle, st);
        if (b) {
            uint32_t unit = AccessBytes(accessType);
            if (!readBuffer && !writeBuffer)
                st = ApiNullParam;
            else if (space != 0)
                st = ApiInvalidSpace;
            else if (accessType > 2)
                st = ApiInvalidAccessType;
            else if (byteCount == 0 || byteCount % unit)
                st = ApiInvalidSize;
            else if (address % unit)
                st = ApiInvalidAddress;
            else if (readBuffer ? !b->chip->Local().Read(address, readBuffer, byteCount)
                                : !b->chip->Local().Write(address, writeBuffer, byteCount))
                st = ApiInvalidAddress;
        }
    }
    Log(s, "%s %X %X %u%s", name, address, byteCount, accessType, Outcome(st, injected).c_str());
    return st;
}

VEKAPI U32 VEKAPI_CALL VekBusIopRead(VEK_HANDLE handle, U32 space, U32 address, VEK_BOOLEAN,
                                     void* buffer, U32 byteCount, U32 accessType) {
    return BusIop("BusIopRead", handle, space, address, buffer, nullptr, byteCount, accessType);
}

VEKAPI U32 VEKAPI_CALL VekBusIopWrite(VEK_HANDLE handle, U32 space, U32 address, VEK_BOOLEAN,
                                      const void* buffer, U32 byteCount, U32 accessType) {
    return BusIop("BusIopWrite", handle, space, address, nullptr, buffer, byteCount, accessType);
}

static U32 IoPort(bool write, VEK_HANDLE handle, U32 port, U32 width, U32* value) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    Ready();
    const char* name = write ? "IoPortWrite" : "IoPortRead";
    U32 st = ApiSuccess;
    bool injected = Injected(s, name, st);
    if (!injected) {
        Board* b = BoardOf(s, handle, st);
        U32 offset = 0;
        if (b) {
            uint32_t unit = AccessBytes(width);
            if (!value)
                st = ApiNullParam;
            else if (width > 2)
                st = ApiInvalidAccessType;
            else if (port % unit || !IoOffset(*b->chip, port, offset))
                st = ApiInvalidAddress;
            else {
                uint32_t shift = 8 * (offset & 3);
                uint32_t mask = (unit == 4 ? 0xFFFFFFFFu : ((1u << (8 * unit)) - 1)) << shift;
                uint32_t reg = offset & ~3u;
                if (write)
                    b->chip->WriteRegister(reg, *value << shift, mask);
                else
                    *value = (b->chip->ReadRegister(reg) & mask) >> shift;
            }
        }
    }
    Log(s, "%s %X %u %08X%s", name, port, width, value ? *value : 0, Outcome(st, injected).c_str());
    return st;
}

VEKAPI U32 VEKAPI_CALL VekIoPortRead(VEK_HANDLE handle, U32 port, U32 width, U32* value) {
    return IoPort(false, handle, port, width, value);
}

VEKAPI U32 VEKAPI_CALL VekIoPortWrite(VEK_HANDLE handle, U32 port, U32 width, U32* value) {
    return IoPort(true, handle, port, width, value);
}

VEKAPI U32 VEKAPI_CALL VekPciBaseAddressesGet(VEK_HANDLE handle,
                                              U32 addresses[VEK_BASE_ADDRESS_COUNT]) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    Ready();
    U32 st = ApiSuccess;
    bool injected = Injected(s, "PciBaseAddressesGet", st);
    if (!injected) {
        Board* b = BoardOf(s, handle, st);
        if (b && !addresses) st = ApiNullParam;
        if (st == ApiSuccess) {
            for (int i = 0; i < VEK_BASE_ADDRESS_COUNT; ++i) {
                keltra::sim::LocalRegion* r = b->chip->BarRegion(i);
                uintptr_t p = r ? reinterpret_cast<uintptr_t>(r->data) : 0;
                addresses[i] =
                    p && p + r->size <= 0x100000000ull ? static_cast<U32>(p) : VEK_NOT_MAPPED;
            }
        }
    }
    Log(s, "PciBaseAddressesGet%s", Outcome(st, injected).c_str());
    return st;
}

VEKAPI U32 VEKAPI_CALL VekPciCommonBufferGet(VEK_HANDLE handle, VEK_COMMON_BUFFER* buffer) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    Ready();
    U32 st = ApiSuccess;
    bool injected = Injected(s, "PciCommonBufferGet", st);
    if (!injected) {
        BoardOf(s, handle, st);
        if (st == ApiSuccess && !buffer) st = ApiNullParam;
        if (st == ApiSuccess && !s.commonBuffer)
            s.commonBuffer = keltra::vekapi::LowMemoryAllocator().Allocate(kCommonBufferSize);
        uintptr_t p = reinterpret_cast<uintptr_t>(s.commonBuffer);
        if (st == ApiSuccess && (!p || p + kCommonBufferSize > 0x100000000ull)) st = ApiNoResources;
        if (st == ApiSuccess) {
            buffer->VirtualAddress = static_cast<U32>(p);
            buffer->PhysicalAddress = kCommonBufferPhysical;
            buffer->Size = kCommonBufferSize;
        }
    }
    Log(s, "PciCommonBufferGet%s", Outcome(st, injected).c_str());
    return st;
}

VEKAPI VEK_BOOLEAN VEKAPI_CALL VekSerialEepromPresent(VEK_HANDLE handle, U32* status) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    Ready();
    U32 st = ApiSuccess;
    VEK_BOOLEAN present = 0;
    bool injected = Injected(s, "SerialEepromPresent", st);
    if (!injected) {
        Board* b = BoardOf(s, handle, st);
        if (b) present = b->chip->EepromPresent() ? 1 : 0;
    }
    if (status) *status = st;
    Log(s, "EepromPresent = %u%s", present, Outcome(st, injected).c_str());
    return present;
}

static U32 EepromAccess(bool write, VEK_HANDLE handle, U32 type, void* readBuffer,
                        const void* writeBuffer, U32 byteCount) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    Ready();
    const char* name = write ? "SerialEepromWrite" : "SerialEepromRead";
    U32 st = ApiSuccess;
    bool injected = Injected(s, name, st);
    if (!injected) {
        Board* b = BoardOf(s, handle, st);
        if (b) {
            const keltra::sim::Eeprom& e = b->chip->GetEeprom();
            uint32_t typeSize = keltra::sim::EepromSizeBytes(type);
            if (!readBuffer && !writeBuffer)
                st = ApiNullParam;
            else if (type > keltra::sim::kEepromNone)
                st = ApiInvalidIndex;
            else if (typeSize == 0 || !e.Fitted())
                st = ApiUnsupported;
            else if (byteCount == 0 || byteCount > typeSize || byteCount > e.SizeBytes())
                st = ApiInvalidSize;
            else if (write) {
                b->chip->WriteEeprom(0, writeBuffer, byteCount); // the listener keeps it
            } else {
                b->chip->ReadEeprom(0, readBuffer, byteCount);
            }
        }
    }
    Log(s, "%s %u %X%s", write ? "EepromWrite" : "EepromRead", type, byteCount,
        Outcome(st, injected).c_str());
    return st;
}

VEKAPI U32 VEKAPI_CALL VekSerialEepromRead(VEK_HANDLE handle, U32 eepromType, void* buffer,
                                           U32 byteCount) {
    return EepromAccess(false, handle, eepromType, buffer, nullptr, byteCount);
}

VEKAPI U32 VEKAPI_CALL VekSerialEepromWrite(VEK_HANDLE handle, U32 eepromType, const void* buffer,
                                            U32 byteCount) {
    return EepromAccess(true, handle, eepromType, nullptr, buffer, byteCount);
}

static U32 Unsupported(const char* name) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    Ready();
    U32 st = ApiUnsupported;
    bool injected = Injected(s, name, st);
    Log(s, "%s%s", name, Outcome(st, injected).c_str());
    return st;
}

VEKAPI U32 VEKAPI_CALL VekDmaBlockChannelOpen(VEK_HANDLE, U32, const VEK_DMA_CHANNEL_DESC*) {
    return Unsupported("DmaBlockChannelOpen");
}

VEKAPI U32 VEKAPI_CALL VekDmaBlockTransfer(VEK_HANDLE, U32, const VEK_DMA_TRANSFER*) {
    return Unsupported("DmaBlockTransfer");
}

VEKAPI U32 VEKAPI_CALL VekDmaBlockChannelClose(VEK_HANDLE, U32) {
    return Unsupported("DmaBlockChannelClose");
}

// ---- Test control ----

VEKAPI U32 VEKAPI_CALL VekSimLoadBus(const char* text, const char* stateFolder) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    keltra::sim::BusParseResult r = keltra::sim::ParseBusText(text ? text : "");
    std::string folder = stateFolder ? stateFolder : "";
    if (!r.ok) {
        ReportBusError(s, "bus text: " + r.error);
        InstallBus(s, keltra::sim::DefaultBus(), folder);
        return ApiFailed;
    }
    s.busError.clear();
    InstallBus(s, r.boards, folder);
    return ApiSuccess;
}

VEKAPI U32 VEKAPI_CALL VekSimLoadBusFile(const char* path) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    LoadFile(s, path && *path ? std::string(path) : keltra::sim::DefaultBusFilePath());
    return s.busError.empty() ? ApiSuccess : ApiFailed;
}

VEKAPI U32 VEKAPI_CALL VekSimGetBusError(char* buffer, U32 size, U32* needed) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    return CopyText(s.busError, buffer, size, needed);
}

VEKAPI U32 VEKAPI_CALL VekSimDeviceCount(U32* count) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    Ready();
    if (!count) return ApiNullParam;
    *count = static_cast<U32>(s.bus.size());
    return ApiSuccess;
}

VEKAPI U32 VEKAPI_CALL VekSimInjectStatusAfter(const char* call, U32 skip, U32 status, U32 count) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!call) return ApiNullParam;
    auto& list = s.injections[CallName(call)];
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
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    s.injections.clear();
    return ApiSuccess;
}

VEKAPI U32 VEKAPI_CALL VekSimRemoveDevice(U32 bus, U32 slot) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    Ready();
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
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    std::string text;
    for (const auto& line : s.log) {
        text += line;
        text += '\n';
    }
    return CopyText(text, buffer, size, needed);
}

VEKAPI U32 VEKAPI_CALL VekSimClearLog(void) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    s.log.clear();
    return ApiSuccess;
}

VEKAPI U32 VEKAPI_CALL VekSimSetLogging(U32 enabled) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    s.logging = enabled != 0;
    return ApiSuccess;
}

VEKAPI U32 VEKAPI_CALL VekSimSetFindWritesCount(U32 enabled) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    s.findWritesCount = enabled != 0;
    return ApiSuccess;
}

VEKAPI U32 VEKAPI_CALL VekSimLogNote(const char* text) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    Log(s, "Note %s", text ? text : "");
    return ApiSuccess;
}

static U32 LocalSide(U32 bus, U32 slot, Board*& board) {
    Sim& s = TheSim();
    Ready();
    board = BoardAt(s, bus, slot);
    return board ? ApiSuccess : ApiNoDevice;
}

VEKAPI U32 VEKAPI_CALL VekSimLocalMailboxWrite(U32 bus, U32 slot, U32 mailbox, U32 value) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    Board* b = nullptr;
    U32 st = LocalSide(bus, slot, b);
    if (st != ApiSuccess) return st;
    if (mailbox >= static_cast<U32>(b->chip->MailboxCount())) return ApiInvalidIndex;
    b->chip->WriteMailbox(static_cast<int>(mailbox), value);
    return ApiSuccess;
}

VEKAPI U32 VEKAPI_CALL VekSimLocalDoorbellRing(U32 bus, U32 slot, U32 bits) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    Board* b = nullptr;
    U32 st = LocalSide(bus, slot, b);
    if (st != ApiSuccess) return st;
    if (!b->chip->HasDoorbells()) return ApiUnsupported;
    b->chip->RingLocalToPciDoorbell(bits);
    return ApiSuccess;
}

VEKAPI U32 VEKAPI_CALL VekSimLocalDoorbellTake(U32 bus, U32 slot, U32* bits) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    Board* b = nullptr;
    U32 st = LocalSide(bus, slot, b);
    if (st != ApiSuccess) return st;
    if (!bits) return ApiNullParam;
    if (!b->chip->HasDoorbells()) return ApiUnsupported;
    *bits = b->chip->PciToLocalDoorbell();
    b->chip->ClearPciToLocalDoorbell(*bits);
    return ApiSuccess;
}

VEKAPI U32 VEKAPI_CALL VekSimLatchConfigStatus(U32 bus, U32 slot, U32 offset, U32 bits) {
    Sim& s = TheSim();
    std::lock_guard<std::mutex> guard(s.lock);
    Board* b = nullptr;
    U32 st = LocalSide(bus, slot, b);
    if (st != ApiSuccess) return st;
    if (!Chip::IsConfigOffset(offset)) return ApiInvalidRegister;
    if (!b->chip->LatchConfigStatus(offset, bits)) return ApiInvalidRegister;
    Log(s, "Note status %X %08X latched", offset, bits);
    return ApiSuccess;
}

} // extern "C"
