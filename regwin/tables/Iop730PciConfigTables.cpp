#include "Iop730PciConfigTables.h"

#include "regwin_iop_pci_ids.h"

namespace regwin {

namespace {
// One digit per two-bit scale, masked to its bits: a digit above 3 leaves the neighbours alone.
const BitField kDataScaleFields[] = {
    HexEdit(IDC_IDS_SCALE0, 0, 2),  HexEdit(IDC_IDS_SCALE1, 2, 2),  HexEdit(IDC_IDS_SCALE2, 4, 2),
    HexEdit(IDC_IDS_SCALE3, 6, 2),  HexEdit(IDC_IDS_SCALE4, 8, 2),  HexEdit(IDC_IDS_SCALE5, 10, 2),
    HexEdit(IDC_IDS_SCALE6, 12, 2), HexEdit(IDC_IDS_SCALE7, 14, 2),
};

// D0 to D3, lowest byte first.
const BitField kPowerConsumedFields[] = {
    HexEdit(IDC_IPW_CONSUMED0, 0, 8),
    HexEdit(IDC_IPW_CONSUMED1, 8, 8),
    HexEdit(IDC_IPW_CONSUMED2, 16, 8),
    HexEdit(IDC_IPW_CONSUMED3, 24, 8),
};
const BitField kPowerDissipatedFields[] = {
    HexEdit(IDC_IPW_DISSIPATED0, 0, 8),
    HexEdit(IDC_IPW_DISSIPATED1, 8, 8),
    HexEdit(IDC_IPW_DISSIPATED2, 16, 8),
    HexEdit(IDC_IPW_DISSIPATED3, 24, 8),
};

template <int N> constexpr EditorDesc ValueOnlyEditor(const BitField (&fields)[N]) {
    return {fields, N, HexTest::Message, 0, nullptr, nullptr, false};
}
} // namespace

const EditorDesc kIop730PmDataScale = ValueOnlyEditor(kDataScaleFields);
const EditorDesc kIop730PowerConsumed = ValueOnlyEditor(kPowerConsumedFields);
const EditorDesc kIop730PowerDissipated = ValueOnlyEditor(kPowerDissipatedFields);

} // namespace regwin
