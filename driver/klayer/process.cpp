// Native kernel layer: processes, attachment, object handles and references, and views of
// the physical memory section.
#include "klayer_state.h"

#include <algorithm>
#include <memory>

// A process is no more than an id and its list of section views.
struct _EPROCESS {
    int id;
    std::vector<kl::View> views;
};

namespace kl {

namespace {

// Set by SetCurrentProcess for this thread; null means the first process.
thread_local PEPROCESS t_process = nullptr;
// Processes this thread is attached to, the innermost last.
thread_local std::vector<PEPROCESS> t_attached;

struct Processes {
    std::vector<std::unique_ptr<_EPROCESS>> all;
    std::map<HANDLE, int> handles; // open kernel handles to the section
    // Counts by object address; an entry goes away when its count returns to 0.
    std::map<PVOID, long> references;
    uintptr_t nextHandle = 0x100;
    // Next free base address for low and for high views. Both only grow between resets, so the
    // address of an unmapped view is not handed out again.
    uint64_t nextLow = 0x20000000, nextHigh = 0x7F0000000000ULL;
    bool high = false;
    int sectionObject = 0;
    PEPROCESS dispatchIn = nullptr; // its address stands for the section
};

// Allocated once and never destroyed, so it stays usable while static objects are torn down at
// exit.
Processes& P() {
    static Processes* p = new Processes;
    return *p;
}

const wchar_t kPhysicalMemory[] = L"\\Device\\PhysicalMemory";

// The innermost attached process wins over the thread's own; views are added to and removed from
// this one.
PEPROCESS Effective() {
    if (!t_attached.empty()) return t_attached.back();
    return CurrentProcess();
}

} // namespace

// Pointers to earlier processes are invalid after this. nextHandle runs on, so an old handle does
// not match a new one.
void ResetProcesses() {
    Processes& p = P();
    p.all.clear();
    p.handles.clear();
    p.references.clear();
    p.nextLow = 0x20000000;
    p.nextHigh = 0x7F0000000000ULL;
    p.high = false;
    p.sectionObject = 0;
    p.dispatchIn = nullptr;
    t_process = nullptr;
    t_attached.clear();
    // Leaves one process in the list, the one CurrentProcess falls back to.
    NewProcess();
}

// Returns one line for each kind of leftover, or an empty string when handles, references and
// views are all released.
std::string ProcessLeaks() {
    std::string r;
    Processes& p = P();
    if (!p.handles.empty()) r += std::to_string(p.handles.size()) + " kernel handles open\n";
    long refs = 0;
    for (auto& [o, n] : p.references)
        refs += n;
    if (refs) r += std::to_string(refs) + " object references held\n";
    size_t views = 0;
    for (auto& proc : p.all)
        views += proc->views.size();
    if (views) r += std::to_string(views) + " section views mapped\n";
    return r;
}

PEPROCESS NewProcess() {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    auto proc = std::make_unique<_EPROCESS>();
    // Ids follow the position in the list, starting at 1.
    proc->id = (int)P().all.size() + 1;
    P().all.push_back(std::move(proc));
    return P().all.back().get();
}

PEPROCESS CurrentProcess() {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    // t_process is compared with the live processes before use: ResetProcesses clears it for the
    // calling thread alone, so another thread may still hold a pointer to a destroyed one.
    if (t_process) {
        for (auto& p : P().all)
            if (p.get() == t_process) return t_process;
    }
    return P().all.empty() ? nullptr : P().all.front().get();
}

void SetCurrentProcess(PEPROCESS process) {
    t_process = process;
}

// Returns a copy, so the result does not follow later mappings.
std::vector<View> Views(PEPROCESS process) {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    return process->views;
}

void DispatchInProcess(PEPROCESS process) {
    P().dispatchIn = process;
}

PEPROCESS DispatchProcess() {
    return P().dispatchIn;
}

// While on, views that ask for a low address are placed in the high range as well.
void PlaceViewsHigh(bool on) {
    P().high = on;
}

} // namespace kl

using namespace kl;

PEPROCESS PsGetCurrentProcess(void) {
    return Effective();
}

PEPROCESS IoGetRequestorProcess(PIRP Irp) {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    return InfoOf(Irp).requestor;
}

// Saves the process in effect before the attach, so that the matching detach can check the order.
VOID KeStackAttachProcess(PEPROCESS Process, PRKAPC_STATE ApcState) {
    CheckIrqlAtMost(DISPATCH_LEVEL, "KeStackAttachProcess");
    ApcState->Process = Effective();
    t_attached.push_back(Process);
}

VOID KeUnstackDetachProcess(PRKAPC_STATE ApcState) {
    if (t_attached.empty()) Violation("INVALID_PROCESS_DETACH", "detach without an attach");
    t_attached.pop_back();
    // After the pop, the process in effect must be the one saved at the attach. Attaching to A,
    // then B, and detaching with A's state first leaves A in effect where the saved one was
    // expected.
    if (Effective() != ApcState->Process)
        Violation("INVALID_PROCESS_DETACH", "detach in another order than the attaches");
}

VOID ObReferenceObject(PVOID Object) {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    P().references[Object]++;
}

VOID ObDereferenceObject(PVOID Object) {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    auto it = P().references.find(Object);
    if (it == P().references.end() || it->second == 0)
        Violation("OBJECT_REFERENCE_UNDERFLOW", "ObDereferenceObject without a reference");
    // Erasing at 0 makes a further dereference fail the check above.
    if (--it->second == 0) P().references.erase(it);
}

NTSTATUS ObReferenceObjectByHandle(HANDLE Handle, ACCESS_MASK, POBJECT_TYPE, KPROCESSOR_MODE,
                                   PVOID* Object, POBJECT_HANDLE_INFORMATION) {
    CheckIrqlAtMost(PASSIVE_LEVEL, "ObReferenceObjectByHandle");
    std::lock_guard<std::recursive_mutex> g(S().mu);
    if (!P().handles.count(Handle)) return STATUS_INVALID_PARAMETER;
    *Object = &P().sectionObject;
    P().references[*Object]++;
    return STATUS_SUCCESS;
}

NTSTATUS ZwOpenSection(HANDLE* SectionHandle, ACCESS_MASK, POBJECT_ATTRIBUTES ObjectAttributes) {
    CheckIrqlAtMost(PASSIVE_LEVEL, "ZwOpenSection");
    *SectionHandle = nullptr;
    if (!(ObjectAttributes->Attributes & OBJ_KERNEL_HANDLE))
        Violation("USER_HANDLE_FROM_KERNEL", "section opened without OBJ_KERNEL_HANDLE");
    // The name is compared without regard to case.
    std::wstring name = Lower(FromUnicode(ObjectAttributes->ObjectName));
    if (name != Lower(kPhysicalMemory)) return STATUS_OBJECT_NAME_NOT_FOUND;
    if (Inject(Fault::OpenSection)) return STATUS_INSUFFICIENT_RESOURCES;
    std::lock_guard<std::recursive_mutex> g(S().mu);
    // Adds before use, so the first handle is 0x104 and the next 0x108.
    HANDLE h = (HANDLE)(P().nextHandle += 4);
    P().handles[h] = 1;
    *SectionHandle = h;
    return STATUS_SUCCESS;
}

// References taken through the handle stay; they are released by ObDereferenceObject.
NTSTATUS ZwClose(HANDLE Handle) {
    CheckIrqlAtMost(PASSIVE_LEVEL, "ZwClose");
    std::lock_guard<std::recursive_mutex> g(S().mu);
    return P().handles.erase(Handle) ? STATUS_SUCCESS : STATUS_INVALID_PARAMETER;
}

// Records a view in the process in effect and returns a made-up base address; no memory stands
// behind it.
NTSTATUS ZwMapViewOfSection(HANDLE SectionHandle, HANDLE ProcessHandle, PVOID* BaseAddress,
                            ULONG_PTR ZeroBits, SIZE_T CommitSize, PLARGE_INTEGER SectionOffset,
                            SIZE_T* ViewSize, SECTION_INHERIT InheritDisposition, ULONG,
                            ULONG Win32Protect) {
    CheckIrqlAtMost(PASSIVE_LEVEL, "ZwMapViewOfSection");
    (void)CommitSize;
    if (ProcessHandle != NtCurrentProcess())
        Violation("HARNESS", "views only into the current process");
    std::lock_guard<std::recursive_mutex> g(S().mu);
    if (!P().handles.count(SectionHandle)) return STATUS_INVALID_PARAMETER;
    if (Inject(Fault::MapView)) return STATUS_INSUFFICIENT_RESOURCES;
    const uint64_t granularity = 0x10000, page = 0x1000;
    // The offset goes down to a 64 KB boundary and the size up to whole pages. Offset 0xF0012345
    // with size 0x100 gives offset 0xF0010000, lead 0x2345 and size 0x3000.
    uint64_t offset = (uint64_t)SectionOffset->QuadPart & ~(granularity - 1);
    uint64_t lead = (uint64_t)SectionOffset->QuadPart - offset;
    // The caller gets the rounded offset back and must add the lead to the base to reach the bytes
    // it asked for.
    SectionOffset->QuadPart = (LONGLONG)offset;
    if (*ViewSize == 0) // to the end of the section: all physical memory behind the offset
        Violation("VIEW_TO_SECTION_END", "a view of size 0 of the physical memory section");
    uint64_t size = (lead + *ViewSize + page - 1) & ~(page - 1);
    // ZeroBits above 32 is read as an address mask: 0x7FFFFFFF has no bits above 32 and asks for a
    // low address. The value 32 does so too, while 0 allows a high one.
    bool low = ZeroBits > 32 ? (ZeroBits >> 32) == 0 : ZeroBits >= 32;
    uint64_t& next = low && !P().high ? P().nextLow : P().nextHigh;
    uint64_t base = next;
    // Moves on in 64 KB steps, so a view of 0x3000 bytes uses up 0x10000 and each base stays
    // aligned.
    next += (size + granularity - 1) & ~(granularity - 1);
    Effective()->views.push_back({base, size, offset, InheritDisposition, Win32Protect});
    *BaseAddress = (PVOID)(uintptr_t)base;
    *ViewSize = size;
    return STATUS_SUCCESS;
}

NTSTATUS ZwUnmapViewOfSection(HANDLE ProcessHandle, PVOID BaseAddress) {
    CheckIrqlAtMost(PASSIVE_LEVEL, "ZwUnmapViewOfSection");
    if (ProcessHandle != NtCurrentProcess())
        Violation("HARNESS", "views only of the current process");
    std::lock_guard<std::recursive_mutex> g(S().mu);
    // Searches the process in effect, so the thread must be attached as it was when the view was
    // mapped.
    auto& v = Effective()->views;
    auto a = (uint64_t)(uintptr_t)BaseAddress;
    auto it = std::find_if(v.begin(), v.end(),
                           [&](const View& x) { return a >= x.base && a < x.base + x.size; });
    if (it == v.end()) return STATUS_NOT_MAPPED_VIEW;
    v.erase(it);
    return STATUS_SUCCESS;
}
