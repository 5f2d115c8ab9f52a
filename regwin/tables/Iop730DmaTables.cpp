/*
 * Holds the constant tables for a DMA register window, its three channels and its bit-field
 * editors. One descriptor covers the whole window, with separate orders for writing and for
 * validating the same 18 edits. The channel descriptors split those edits into disjoint groups and
 * add each channel's own command register, which has no edit. The editor descriptors map single
 * bits or digits of one register value to dialog controls.
 */
#include "Iop730DmaTables.h"

#include "regwin_iop_dma_ids.h"
#include "WindowTypes.h"

namespace regwin {

namespace {
// 84 bytes are 21 registers, 200h to 250h. 18 of them have edits; the other three, 204h, 224h and
// 244h, are the ones named in kIop730DmaChannels.
const ReadBlock kDmaBlocks[] = {{0x200, 84}};

// In the order of writing.
const ApplyReg kDmaRegs[] = {
    {IDC_IDMA_R200, 0x200}, {IDC_IDMA_R208, 0x208}, {IDC_IDMA_R20C, 0x20C}, {IDC_IDMA_R210, 0x210},
    {IDC_IDMA_R214, 0x214}, {IDC_IDMA_R218, 0x218}, {IDC_IDMA_R21C, 0x21C}, {IDC_IDMA_R220, 0x220},
    {IDC_IDMA_R228, 0x228}, {IDC_IDMA_R22C, 0x22C}, {IDC_IDMA_R230, 0x230}, {IDC_IDMA_R234, 0x234},
    {IDC_IDMA_R238, 0x238}, {IDC_IDMA_R23C, 0x23C}, {IDC_IDMA_R240, 0x240}, {IDC_IDMA_R248, 0x248},
    {IDC_IDMA_R24C, 0x24C}, {IDC_IDMA_R250, 0x250},
};

// The same 18 edits as kDmaRegs in another order, which decides the edit that is tested first. An
// edit added to one table has to be added to the other by hand.
const UINT kDmaValidate[] = {
    IDC_IDMA_R200, IDC_IDMA_R214, IDC_IDMA_R234, IDC_IDMA_R220, IDC_IDMA_R210, IDC_IDMA_R230,
    IDC_IDMA_R20C, IDC_IDMA_R22C, IDC_IDMA_R218, IDC_IDMA_R238, IDC_IDMA_R21C, IDC_IDMA_R23C,
    IDC_IDMA_R208, IDC_IDMA_R228, IDC_IDMA_R250, IDC_IDMA_R240, IDC_IDMA_R24C, IDC_IDMA_R248,
};

// The channel lists hold 7, 7 and 4 edits, which together are the 18 of kDmaRegs with none shared.
// A new edit belongs in one of them as well.
const UINT kCh0Edits[] = {IDC_IDMA_R200, IDC_IDMA_R208, IDC_IDMA_R20C, IDC_IDMA_R210,
                          IDC_IDMA_R214, IDC_IDMA_R218, IDC_IDMA_R21C};
const UINT kCh1Edits[] = {IDC_IDMA_R220, IDC_IDMA_R228, IDC_IDMA_R22C, IDC_IDMA_R230,
                          IDC_IDMA_R234, IDC_IDMA_R238, IDC_IDMA_R23C};
const UINT kCh2Edits[] = {IDC_IDMA_R240, IDC_IDMA_R248, IDC_IDMA_R24C, IDC_IDMA_R250};

const BitField kModeFields[] = {
    {IDC_DMM_BIT9, FieldKind::Check, 9},   {IDC_DMM_BIT10, FieldKind::Check, 10},
    {IDC_DMM_BIT11, FieldKind::Check, 11}, {IDC_DMM_BIT12, FieldKind::Check, 12},
    {IDC_DMM_BIT13, FieldKind::Check, 13}, {IDC_DMM_BIT14, FieldKind::Check, 14},
    {IDC_DMM_BIT15, FieldKind::Check, 15}, {IDC_DMM_BIT16, FieldKind::Check, 16},
    {IDC_DMM_BIT17, FieldKind::Check, 17}, {IDC_DMM_BIT18, FieldKind::Check, 18},
    {IDC_DMM_BIT19, FieldKind::Check, 19}, {IDC_DMM_BIT20, FieldKind::Check, 20},
};

// Not a subset of kModeFields: bits 6 and 7 appear here alone, and bits 16-20 there alone. Hence
// two editors for the mode registers.
const BitField kCh2ModeFields[] = {
    {IDC_DM2_BIT6, FieldKind::Check, 6},   {IDC_DM2_BIT7, FieldKind::Check, 7},
    {IDC_DM2_BIT9, FieldKind::Check, 9},   {IDC_DM2_BIT10, FieldKind::Check, 10},
    {IDC_DM2_BIT11, FieldKind::Check, 11}, {IDC_DM2_BIT12, FieldKind::Check, 12},
    {IDC_DM2_BIT13, FieldKind::Check, 13}, {IDC_DM2_BIT14, FieldKind::Check, 14},
    {IDC_DM2_BIT15, FieldKind::Check, 15},
};

// In the order of the hex tests. Bits 16-31 pass through.
const BitField kThresholdFields[] = {
    HexEdit(IDC_DTH_NIB0, 0, 4),
    HexEdit(IDC_DTH_NIB1, 4, 4),
    HexEdit(IDC_DTH_NIB2, 8, 4),
    HexEdit(IDC_DTH_NIB3, 12, 4),
};

// Keyed by register offset, because both channels open the same threshold editor and the offset
// tells them apart.
const EditorTitle kThresholdTitles[] = {
    {0x21C, "CH0 Threshold", nullptr},
    {0x23C, "CH1 Threshold", nullptr},
};
} // namespace

const char* const kIop730DmaWriteFail = "Vek DMA Register Read Error!";

const ApplyDesc kIop730Dma = {
    WT_IOP730_DMA,
    kDmaBlocks,
    1,
    kDmaRegs,
    CountOf(kDmaRegs),
    nullptr,
    0,
    kIop730DmaWriteFail,
    kIop730DmaWriteFail,
    nullptr,
    kDmaValidate,
    CountOf(kDmaValidate),
    "Writing to VEK Register failed",
};

// The array index is the channel number. Command registers lie 20h apart: 204h + 2 * 20h = 244h
// for channel 2.
const ChannelDesc kIop730DmaChannels[3] = {
    {0x204, IDC_IDMA_CH0_ENABLE, IDC_IDMA_CH0_DONE, kCh0Edits, CountOf(kCh0Edits),
     "Writing to DMA Channel 0 Registers failed"},
    {0x224, IDC_IDMA_CH1_ENABLE, IDC_IDMA_CH1_DONE, kCh1Edits, CountOf(kCh1Edits),
     "Writing to DMA Channel 1 Registers failed"},
    {0x244, IDC_IDMA_CH2_ENABLE, IDC_IDMA_CH2_DONE, kCh2Edits, CountOf(kCh2Edits),
     "Writing to DMA Channel 2 Registers failed"},
};

// The zero offset and null text leave the editor without a register to write; it works on a value
// alone. With check boxes only, there is no hex text to test.
const EditorDesc kIop730DmaMode = {
    kModeFields, CountOf(kModeFields), HexTest::Silent, 0, nullptr, nullptr, false,
};

const EditorDesc kIop730DmaCh2Mode = {
    kCh2ModeFields, CountOf(kCh2ModeFields), HexTest::Silent, 0, nullptr, nullptr, false,
};

const EditorDesc kIop730DmaThreshold = {
    kThresholdFields, CountOf(kThresholdFields), HexTest::Message, 0, nullptr, nullptr, false,
    kThresholdTitles, CountOf(kThresholdTitles),
};

} // namespace regwin
