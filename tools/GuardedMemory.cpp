// Single loads and stores at typed addresses, guarded: an access violation at one of these
// six instructions resumes at a failure return; any other fault is left to others. The
// handler is registered last, so handlers registered first (window models) see faults first.
#include <windows.h>

#include <cstdint>

#include "ConsoleAccess.h"

// Win64: rcx = address, rdx = value or value pointer; eax = 1 done, 0 faulted. The access
// is each routine's first instruction, so the stack is as on entry when it faults.
asm(R"(
    .text
    .p2align 4
    .globl keltra_guarded_load8
keltra_guarded_load8:
    movzbl (%rcx), %eax
    movl %eax, (%rdx)
    movl $1, %eax
    ret
    .globl keltra_guarded_load16
keltra_guarded_load16:
    movzwl (%rcx), %eax
    movl %eax, (%rdx)
    movl $1, %eax
    ret
    .globl keltra_guarded_load32
keltra_guarded_load32:
    movl (%rcx), %eax
    movl %eax, (%rdx)
    movl $1, %eax
    ret
    .globl keltra_guarded_store8
keltra_guarded_store8:
    movb %dl, (%rcx)
    movl $1, %eax
    ret
    .globl keltra_guarded_store16
keltra_guarded_store16:
    movw %dx, (%rcx)
    movl $1, %eax
    ret
    .globl keltra_guarded_store32
keltra_guarded_store32:
    movl %edx, (%rcx)
    movl $1, %eax
    ret
    .globl keltra_guarded_fail
keltra_guarded_fail:
    xorl %eax, %eax
    ret
)");

extern "C" {
int keltra_guarded_load8(uintptr_t address, uint32_t* value);
int keltra_guarded_load16(uintptr_t address, uint32_t* value);
int keltra_guarded_load32(uintptr_t address, uint32_t* value);
int keltra_guarded_store8(uintptr_t address, uint32_t value);
int keltra_guarded_store16(uintptr_t address, uint32_t value);
int keltra_guarded_store32(uintptr_t address, uint32_t value);
void keltra_guarded_fail();
}

namespace keltra::console {

namespace {

LONG CALLBACK GuardHandler(EXCEPTION_POINTERS* info) {
    if (info->ExceptionRecord->ExceptionCode != EXCEPTION_ACCESS_VIOLATION)
        return EXCEPTION_CONTINUE_SEARCH;
    const void* at = info->ExceptionRecord->ExceptionAddress;
    const void* guarded[] = {
        reinterpret_cast<const void*>(&keltra_guarded_load8),
        reinterpret_cast<const void*>(&keltra_guarded_load16),
        reinterpret_cast<const void*>(&keltra_guarded_load32),
        reinterpret_cast<const void*>(&keltra_guarded_store8),
        reinterpret_cast<const void*>(&keltra_guarded_store16),
        reinterpret_cast<const void*>(&keltra_guarded_store32),
    };
    for (const void* g : guarded) {
        if (at == g) {
            info->ContextRecord->Rip = reinterpret_cast<DWORD64>(&keltra_guarded_fail);
            return EXCEPTION_CONTINUE_EXECUTION;
        }
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

class CGuardedMemory : public MemoryAccessor {
public:
    CGuardedMemory() { m_handler = ::AddVectoredExceptionHandler(0, &GuardHandler); }
    ~CGuardedMemory() override {
        if (m_handler) ::RemoveVectoredExceptionHandler(m_handler);
    }
    bool Load(uint32_t address, int width, uint32_t* value) override {
        uint32_t v = 0;
        int ok = width == 1   ? keltra_guarded_load8(address, &v)
                 : width == 2 ? keltra_guarded_load16(address, &v)
                              : keltra_guarded_load32(address, &v);
        if (ok) *value = v;
        return ok != 0;
    }
    bool Store(uint32_t address, int width, uint32_t value) override {
        int ok = width == 1   ? keltra_guarded_store8(address, value)
                 : width == 2 ? keltra_guarded_store16(address, value)
                              : keltra_guarded_store32(address, value);
        return ok != 0;
    }

private:
    void* m_handler = nullptr;
};

} // namespace

MemoryAccessor& GuardedMemory() {
    static CGuardedMemory memory;
    return memory;
}

} // namespace keltra::console
