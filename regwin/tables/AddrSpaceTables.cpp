#include "AddrSpaceTables.h"

#include "regwin_iop_lc_ids.h"

namespace regwin {

namespace {
const BitField kAddrSpaceFields[] = {
    HexEdit(IDC_ASP_ADDRESS, 4, 28),
    {IDC_ASP_PCI32, FieldKind::Radio, 1, 2, 0},
    {IDC_ASP_BELOW_1MB, FieldKind::Radio, 1, 2, 1},
    {IDC_ASP_PCI64, FieldKind::Radio, 1, 2, 2},
    {IDC_ASP_MEMORY_SPACE, FieldKind::Check, 0},
    {IDC_ASP_PREFETCHABLE, FieldKind::Check, 3},
};

// Kinds 4, 10 and any other: empty title and caption.
const EditorTitle kAddrSpaceTitles[] = {
    {0, "Local Space 0 Range Register", "Local Space 0 Range"},
    {1, "Local Space 1 Range Register", "Local Space 1 Range"},
    {2, "Local Space 2 Range Register", "Local Space 2 Range"},
    {3, "Local Space 3 Range Register", "Local Space 3 Range"},
    {5, "PCI Base Address 0", "Memory Accesses to Local Registers"},
    {6, "PCI Base Address 2", "Local Address Space 0"},
    {7, "PCI Base Address 3", "Local Address Space 1"},
    {8, "PCI Base Address 4", "Local Address Space 2"},
    {9, "PCI Base Address 5", "Local Address Space 3"},
    {11, "PCI Base Address 1", "Local Space 1"},
    {12, "PCI Base Address 2", "Local Space 2"},
};
} // namespace

const EditorDesc kAddrSpace = {
    kAddrSpaceFields,
    CountOf(kAddrSpaceFields),
    HexTest::MessageUnlessEmpty,
    0,
    nullptr,
    nullptr,
    false,
    kAddrSpaceTitles,
    CountOf(kAddrSpaceTitles),
    IDC_ASP_CAPTION,
};

} // namespace regwin
