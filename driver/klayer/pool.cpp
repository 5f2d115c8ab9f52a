// Native kernel layer: pool memory, accounted per tag.
#include "klayer_state.h"

using namespace kl;

PVOID ExAllocatePoolWithTag(POOL_TYPE PoolType, SIZE_T NumberOfBytes, ULONG Tag) {
    // Paged pool needs a lower level than nonpaged pool.
    CheckIrqlAtMost(PoolType == PagedPool ? APC_LEVEL : DISPATCH_LEVEL, "ExAllocatePoolWithTag");
    if (Tag == 0) Violation("BAD_POOL_CALLER", "pool allocation without a tag");
    if (Inject(Fault::Pool)) return nullptr;
    // A request for 0 bytes still gets a block of its own, which can be freed like any other.
    void* p = malloc(NumberOfBytes ? NumberOfBytes : 1);
    // Filled with a pattern, so code that relies on zeroed memory shows up.
    memset(p, 0xA5, NumberOfBytes ? NumberOfBytes : 1);
    std::lock_guard<std::recursive_mutex> g(S().mu);
    S().pool[p] = {Tag, NumberOfBytes};
    // Per tag: the number of live blocks and their bytes.
    auto& c = S().perTag[Tag];
    c.first++;
    c.second += NumberOfBytes;
    return p;
}

static void FreePool(PVOID P, ULONG Tag, bool checkTag) {
    CheckIrqlAtMost(DISPATCH_LEVEL, "ExFreePool");
    std::lock_guard<std::recursive_mutex> g(S().mu);
    auto it = S().pool.find(P);
    if (it == S().pool.end()) Violation("BAD_POOL_CALLER", "free of memory not from the pool");
    if (checkTag && it->second.tag != Tag) Violation("BAD_POOL_CALLER", "free with the wrong tag");
    // Charges the tag recorded at allocation, as ExFreePool passes none.
    auto& c = S().perTag[it->second.tag];
    c.first--;
    c.second -= it->second.size;
    // Once erased, a second free of the same address is reported instead of reaching free().
    S().pool.erase(it);
    free(P);
}

VOID ExFreePoolWithTag(PVOID P, ULONG Tag) {
    FreePool(P, Tag, true);
}
VOID ExFreePool(PVOID P) {
    FreePool(P, 0, false);
}
