// The simulated library's state and the wrapper every call goes through.
#ifndef VEKAPI_SIMSTATE_H
#define VEKAPI_SIMSTATE_H

#include "VekApi.h"

#include "Bus.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace keltra::vekapi {

using keltra::sim::Board;
using keltra::sim::BoardDesc;
using keltra::sim::Chip;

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
    keltra::sim::HostMemory host; // what the boards' DMA channels reach over PCI
};

// The one library state (never destroyed).
Sim& TheSim();

// A call name without its "Vek" prefix.
std::string CallName(const char* call);
void Log(Sim& s, const char* format, ...);
void InstallBus(Sim& s, const std::vector<BoardDesc>& descs, const std::string& stateFolder);
void ReportBusError(Sim& s, const std::string& error);
void LoadFile(Sim& s, const std::string& path);

// The board of an open handle; status ApiInvalidHandle or ApiNoDevice when there is none.
Board* BoardOf(Sim& s, VEK_HANDLE handle, U32& status);
Board* BoardAt(Sim& s, U32 bus, U32 slot);
U32 CopyText(const std::string& text, char* buffer, U32 size, U32* needed);

// Holds the lock for one call; with `ready`, the bus is loaded first.
class Locked {
public:
    explicit Locked(bool ready = true);
    Sim& sim;

private:
    std::lock_guard<std::mutex> guard_;
};

// One library call: locked, bus loaded, an injected status taken. When `injected` is set the
// call does nothing but log. Finish logs "<logName><details>" and the outcome.
class ApiCall : public Locked {
public:
    // `call` names the injection; `logName` (default: the same) starts the log line.
    explicit ApiCall(const char* call, const char* logName = nullptr,
                     U32 initialStatus = ApiSuccess);
    // With changesWindows (a register write), the windows follow the registers afterwards.
    ~ApiCall();
    bool changesWindows = false;
    U32 status;
    bool injected;
    // Logs the line and answers the status.
    U32 Finish();
    U32 Finish(const char* details, ...)
#ifdef __GNUC__
        __attribute__((format(printf, 2, 3)))
#endif
        ;

private:
    const char* logName_;
};

} // namespace keltra::vekapi

#endif
