// State of the simulated library: the bus, open handles, injections and the access log.
#include "SimState.h"
#include "VekSim.h"

#include "LowMemory.h"
#include "TrapWindows.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace keltra::vekapi {

namespace {

constexpr size_t kLogLines = 20000;

} // namespace

Sim& TheSim() {
    static Sim* sim = new Sim; // never destroyed: calls may come during process exit
    return *sim;
}

namespace {

void AddLine(Sim& s, const char* line) {
    s.log.emplace_back(line);
    if (s.log.size() > kLogLines) s.log.pop_front();
}

bool TakeInjection(Sim& s, const char* call, U32& status) {
    if (s.injections.empty()) return false;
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

} // namespace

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
    AddLine(s, line);
}

void InstallBus(Sim& s, const std::vector<BoardDesc>& descs, const std::string& stateFolder) {
    ForgetWindows();
    s.handles.clear();
    s.bus.clear();
    s.removed.clear();
    s.findWritesCount = false;
    s.host.Clear();
    s.stateFolder = stateFolder;
    for (const BoardDesc& desc : descs) {
        std::shared_ptr<Board> board(
            keltra::sim::BuildBoard(desc, LowMemoryAllocator(), stateFolder));
        Board* raw = board.get();
        raw->chip->SetEepromListener([&s, raw] { SaveEeprom(s, *raw); });
        raw->chip->SetHostMemory(&s.host);
        s.bus.push_back(std::move(board));
    }
    s.loaded = true;
    SyncWindows(s);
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

Locked::Locked(bool ready) : sim(TheSim()), guard_(sim.lock) {
    if (ready && !sim.loaded) LoadFile(sim, keltra::sim::DefaultBusFilePath());
}

ApiCall::ApiCall(const char* call, const char* logName, U32 initialStatus)
    : status(initialStatus), logName_(logName ? logName : call) {
    injected = TakeInjection(sim, call, status);
}

ApiCall::~ApiCall() {
    if (changesWindows) SyncWindows(sim);
}

U32 ApiCall::Finish() {
    return Finish("%s", "");
}

U32 ApiCall::Finish(const char* details, ...) {
    if (!sim.logging) return status;
    char line[256];
    size_t n = std::min(std::strlen(logName_), sizeof line - 1);
    std::memcpy(line, logName_, n);
    line[n] = '\0';
    va_list args;
    va_start(args, details);
    int added = std::vsnprintf(line + n, sizeof line - n, details, args);
    va_end(args);
    if (added > 0) n = std::min(n + size_t(added), sizeof line - 1);
    if (status != ApiSuccess)
        std::snprintf(line + n, sizeof line - n, " !%u%s", status, injected ? " injected" : "");
    AddLine(sim, line);
    return status;
}

} // namespace keltra::vekapi
