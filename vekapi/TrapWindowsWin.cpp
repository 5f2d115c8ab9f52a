// Windows: the trapped windows and their vectored exception handler.
#include "TrapWindows.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "LowMemory.h"
#include "WindowDecode.h"

namespace keltra::vekapi {

namespace {

constexpr uintptr_t kPage = 0x1000;
constexpr DWORD kTrapFlag = 0x100;

struct Window {
    Chip* chip;
    keltra::sim::LocalRegion* region;
    uintptr_t view;
    uint32_t size;
    WindowMap map;
    bool trapped;
};

// Under the library's lock.
std::vector<Window>& Windows() {
    static auto* windows = new std::vector<Window>;
    return *windows;
}

// A single-stepped instruction: the page shows its bus bytes until the step ends. The
// library's lock is held meanwhile.
struct Step {
    bool active = false;
    Window window{};
    uintptr_t page = 0;
    uint8_t home[kPage];
    uint8_t shown[kPage];
};
thread_local Step t_step;

// The bus bytes behind a window; false where the bus has nothing.
bool BusRead(const Window& w, uint32_t offset, uint8_t* value) {
    const uint32_t local = w.map.Local(offset);
    const keltra::sim::LocalRegion* r = w.chip->Local().Find(local, 1);
    if (!r) return false;
    if (r->kind == keltra::sim::RegionKind::Flash && !w.map.flashCycles) {
        *value = 0xFF;
        return true;
    }
    return w.chip->Local().Read(local, value, 1);
}

bool BusPresent(const Window& w, uint32_t offset, int count) {
    for (int k = 0; k < count; ++k)
        if (!w.chip->Local().Find(w.map.Local(offset + k), 1)) return false;
    return true;
}

void BusWrite(const Window& w, uint32_t offset, uint8_t value) {
    const uint32_t local = w.map.Local(offset);
    const keltra::sim::LocalRegion* r = w.chip->Local().Find(local, 1);
    if (!r || (r->kind == keltra::sim::RegionKind::Flash && !w.map.flashCycles)) return;
    w.chip->Local().Write(local, &value, 1);
}

const Window* WindowAt(uintptr_t address) {
    for (const Window& w : Windows())
        if (w.trapped && address >= w.view && address - w.view < w.size) return &w;
    return nullptr;
}

DWORD64& Register(CONTEXT* c, int reg) {
    return (&c->Rax)[reg];
}

bool Protect(uintptr_t address, size_t length, DWORD protection) {
    DWORD old = 0;
    return VirtualProtect(reinterpret_cast<void*>(address), length, protection, &old) != 0;
}

LONG Carry(EXCEPTION_POINTERS* info, const Window& w, uintptr_t address) {
    CONTEXT* c = info->ContextRecord;
    const uint32_t offset = static_cast<uint32_t>(address - w.view);
    MemoryInstruction in;
    if (DecodeMemoryInstruction(reinterpret_cast<const uint8_t*>(c->Rip), &in)) {
        if (offset + in.size > w.size || !BusPresent(w, offset, in.size))
            return EXCEPTION_CONTINUE_SEARCH;
        if (in.store) {
            const uint32_t v = StoredValue(in, Register(c, in.reg));
            for (int k = 0; k < in.size; ++k)
                BusWrite(w, offset + k, static_cast<uint8_t>(v >> (8 * k)));
        } else {
            uint32_t v = 0;
            for (int k = 0; k < in.size; ++k) {
                uint8_t b = 0xFF;
                BusRead(w, offset + k, &b);
                v |= uint32_t(b) << (8 * k);
            }
            Register(c, in.reg) = LoadIntoRegister(in, Register(c, in.reg), v);
        }
        c->Rip += in.length;
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    // Any other instruction runs once over the page's bus bytes.
    if (!BusPresent(w, offset, 1)) return EXCEPTION_CONTINUE_SEARCH;
    Step& s = t_step;
    s.window = w;
    s.page = address & ~(kPage - 1);
    const uint32_t first = static_cast<uint32_t>(s.page - w.view);
    uint8_t* own = w.region->data + first;
    std::memcpy(s.home, own, kPage);
    for (uint32_t k = 0; k < kPage; ++k) {
        s.shown[k] = 0xFF;
        BusRead(w, first + k, &s.shown[k]);
    }
    std::memcpy(own, s.shown, kPage);
    if (!Protect(s.page, kPage, PAGE_READWRITE)) {
        std::memcpy(own, s.home, kPage);
        return EXCEPTION_CONTINUE_SEARCH;
    }
    s.active = true;
    c->EFlags |= kTrapFlag;
    return EXCEPTION_CONTINUE_EXECUTION;
}

LONG EndStep(EXCEPTION_POINTERS* info) {
    Step& s = t_step;
    const uint32_t first = static_cast<uint32_t>(s.page - s.window.view);
    uint8_t* own = s.window.region->data + first;
    for (uint32_t k = 0; k < kPage; ++k)
        if (own[k] != s.shown[k]) BusWrite(s.window, first + k, own[k]);
    std::memcpy(own, s.home, kPage);
    Protect(s.page, kPage, PAGE_NOACCESS);
    s.active = false;
    info->ContextRecord->EFlags &= ~kTrapFlag;
    TheSim().lock.unlock();
    return EXCEPTION_CONTINUE_EXECUTION;
}

LONG CALLBACK WindowHandler(EXCEPTION_POINTERS* info) {
    const DWORD code = info->ExceptionRecord->ExceptionCode;
    if (code == EXCEPTION_SINGLE_STEP)
        return t_step.active ? EndStep(info) : EXCEPTION_CONTINUE_SEARCH;
    if (code != EXCEPTION_ACCESS_VIOLATION || t_step.active ||
        info->ExceptionRecord->NumberParameters < 2)
        return EXCEPTION_CONTINUE_SEARCH;
    const uintptr_t address = info->ExceptionRecord->ExceptionInformation[1];
    if (address >= 0x100000000ull) return EXCEPTION_CONTINUE_SEARCH;
    Sim& sim = TheSim();
    sim.lock.lock();
    const Window* w = WindowAt(address);
    const LONG r = w ? Carry(info, *w, address) : EXCEPTION_CONTINUE_SEARCH;
    if (!t_step.active) sim.lock.unlock();
    return r;
}

void EnsureHandler() {
    static void* handler = AddVectoredExceptionHandler(1, &WindowHandler);
    (void)handler;
}

void Collect(std::vector<Window>& out, const std::vector<std::shared_ptr<Board>>& boards) {
    for (const auto& b : boards) {
        for (int bar = 0; bar < 6; ++bar) {
            keltra::sim::LocalRegion* r = b->chip->BarRegion(bar);
            WindowMap map;
            if (!r || !MapOfWindow(*b->chip, bar, &map)) continue;
            const uintptr_t view = WindowOf(r->data);
            if (!view) continue;
            out.push_back(Window{b->chip.get(), r, view, r->size, map, !ShowsHomeRam(map, *r)});
        }
    }
}

} // namespace

void SyncWindows(Sim& s) {
    EnsureHandler();
    std::vector<Window> next;
    Collect(next, s.bus);
    Collect(next, s.removed);
    const std::vector<Window>& before = Windows();
    for (const Window& w : next) {
        bool wasTrapped = false;
        for (const Window& old : before)
            if (old.view == w.view) wasTrapped = old.trapped;
        if (w.trapped != wasTrapped)
            Protect(w.view, w.size, w.trapped ? PAGE_NOACCESS : PAGE_READWRITE);
    }
    Windows() = std::move(next);
}

void ForgetWindows() {
    Windows().clear();
}

} // namespace keltra::vekapi
