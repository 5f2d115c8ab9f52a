#include "DmaTables.h"

#include "AppTypes.h"
#include "WindowTypes.h"
#include "regwin_dma_runtime_ids.h"

namespace regwin {

namespace {

#define N(a) int(sizeof a / sizeof a[0])

const ReadBlock kDmaBlocks[] = {{0x80, 64}};

#define DMA_COMMON_REGS                                                                            \
    {IDC_DMA_R80, IDC_DMA_O80, 0x80, "(80h)", "(100h)"},                                           \
        {IDC_DMA_R84, IDC_DMA_O84, 0x84, "(84h)", "(104h)"},                                       \
        {IDC_DMA_R88, IDC_DMA_O88, 0x88, "(88h)", "(108h)"},                                       \
        {IDC_DMA_R8C, IDC_DMA_O8C, 0x8C, "(8Ch)", "(10Ch)"},                                       \
        {IDC_DMA_R90, IDC_DMA_O90, 0x90, "(90h)", "(110h)"},                                       \
        {IDC_DMA_R94, IDC_DMA_O94, 0x94, "(94h)", "(114h)"},                                       \
        {IDC_DMA_R98, IDC_DMA_O98, 0x98, "(98h)", "(118h)"},                                       \
        {IDC_DMA_R9C, IDC_DMA_O9C, 0x9C, "(9Ch)", "(11Ch)"},                                       \
        {IDC_DMA_RA0, IDC_DMA_OA0, 0xA0, "(A0h)", "(120h)"},                                       \
        {IDC_DMA_RA4, IDC_DMA_OA4, 0xA4, "(A4h)", "(124h)"},                                       \
        {IDC_DMA_CS0, IDC_DMA_GROUP_CS0, 0xA8, "Command/Status (A8h)", "Command/Status (128h)", 0, \
         8,           RE_NO_MESSAGE},                                                              \
        {IDC_DMA_CS1, IDC_DMA_GROUP_CS1, 0xA8, "Command/Status (A9h)", "Command/Status (129h)", 8, \
         8,           RE_NO_MESSAGE},                                                              \
    {                                                                                              \
        IDC_DMA_RB0, IDC_DMA_OB0, 0xB0, "(B0h)", "(130h)"                                          \
    }

const RegEdit k7420DmaRegs[] = {DMA_COMMON_REGS};
const RegEdit k7440DmaRegs[] = {
    DMA_COMMON_REGS,
    {IDC_DMA_RB4, IDC_DMA_OB4, 0xB4, "(B4h)", "(134h)"},
    {IDC_DMA_RB8, IDC_DMA_OB8, 0xB8, "(B8h)", "(138h)"},
};

#define DMA_COMMON_ORDER                                                                           \
    IDC_DMA_R80, IDC_DMA_R84, IDC_DMA_R88, IDC_DMA_R8C, IDC_DMA_R90, IDC_DMA_R94, IDC_DMA_R98,     \
        IDC_DMA_R9C, IDC_DMA_RA0, IDC_DMA_RA4, IDC_DMA_CS0, IDC_DMA_CS1, IDC_DMA_RB0

const UINT k7420DmaValidate[] = {DMA_COMMON_ORDER};
const UINT k7440DmaValidate[] = {DMA_COMMON_ORDER, IDC_DMA_RB4, IDC_DMA_RB8};

const char* const kDmaWriteFail = "Writing to VEK Register failed";
const char* const kReadError = "Register Read Error!";

const BitField kDescPtrFields[] = {
    {IDC_DP_PCI_SPACE, FieldKind::Radio, 0, 1, 1},
    {IDC_DP_LOCAL_SPACE, FieldKind::Radio, 0, 1, 0},
    {IDC_DP_END_OF_CHAIN, FieldKind::Check, 1},
    {IDC_DP_INT_TC, FieldKind::Check, 2},
    {IDC_DP_LOCAL_TO_PCI, FieldKind::Radio, 3, 1, 1},
    {IDC_DP_PCI_TO_LOCAL, FieldKind::Radio, 3, 1, 0},
    HexField(IDC_DP_ADDRESS, 0, 32)
        .WithMask(0xFFFFFFF0u)
        .WithFlags(FF_IN_PLACE)
        .WithDigits(8)
        .WithLimit(8),
};

#define CHANNEL_MODE_FIELDS                                                                        \
    {IDC_CM_WIDTH8, FieldKind::Radio, 0, 2, 0}, {IDC_CM_WIDTH16, FieldKind::Radio, 0, 2, 1},       \
        {IDC_CM_WIDTH32, FieldKind::Radio, 0, 2, 3, 2},                                            \
        HexField(IDC_CM_WAIT_STATES, 2, 4).WithLimit(8), {IDC_CM_BIT6, FieldKind::Check, 6},       \
        {IDC_CM_BIT7, FieldKind::Check, 7}, {IDC_CM_BIT8, FieldKind::Check, 8},                    \
        {IDC_CM_BIT9, FieldKind::Check, 9}, {IDC_CM_BIT10, FieldKind::Check, 10},                  \
        {IDC_CM_BIT11, FieldKind::Check, 11}, {IDC_CM_BIT12, FieldKind::Check, 12},                \
        {IDC_CM_BIT13, FieldKind::Check, 13}, {IDC_CM_BIT14, FieldKind::Check, 14},                \
        {IDC_CM_BIT15, FieldKind::Check, 15}, {IDC_CM_BIT16, FieldKind::Check, 16}, {              \
        IDC_CM_BIT17, FieldKind::Check, 17                                                         \
    }

const BitField k7420ChannelModeFields[] = {CHANNEL_MODE_FIELDS};
const BitField k7440ChannelModeFields[] = {
    CHANNEL_MODE_FIELDS,
    {IDC_CM_DAC_LOAD, FieldKind::Radio, 18, 1, 1},
    {IDC_CM_DAC_REGISTER, FieldKind::Radio, 18, 1, 0},
};

const BitField kThresholdFields[] = {
    HexField(IDC_TH_NIBBLE0, 0, 4).WithLimit(8),  HexField(IDC_TH_NIBBLE1, 4, 4).WithLimit(8),
    HexField(IDC_TH_NIBBLE2, 8, 4).WithLimit(8),  HexField(IDC_TH_NIBBLE3, 12, 4).WithLimit(8),
    HexField(IDC_TH_NIBBLE4, 16, 4).WithLimit(8), HexField(IDC_TH_NIBBLE5, 20, 4).WithLimit(8),
    HexField(IDC_TH_NIBBLE6, 24, 4).WithLimit(8), HexField(IDC_TH_NIBBLE7, 28, 4).WithLimit(8),
};

} // namespace

const ImmediateDesc k7420Dma = {
    WT_7420_DMA,
    kDmaBlocks,
    1,
    k7420DmaRegs,
    N(k7420DmaRegs),
    k7420DmaValidate,
    N(k7420DmaValidate),
    LabelRule::PciWhenModePci,
    true,
    kDmaWriteFail,
    kReadError,
};

const ImmediateDesc k7440Dma = {
    WT_7440_DMA,
    kDmaBlocks,
    1,
    k7440DmaRegs,
    N(k7440DmaRegs),
    k7440DmaValidate,
    N(k7440DmaValidate),
    LabelRule::PciWhenModePci,
    true,
    kDmaWriteFail,
    kReadError,
};

const char* DmaStatusText(int channel, DWORD b) {
    bool done = (b >> 4) & 1, enabled = b & 1;
    if (done && enabled)
        return channel == 0 ? "Transfer \n  Complete / Ready" : "Transfer\n  Complete / Ready";
    if (done) return channel == 0 ? "Channel \n  Disabled" : "Channel\n  Disabled";
    if (enabled) return "Transfer\n  in Progress";
    return "Channel\n  Paused";
}

const EditorDesc kDescPtr = {
    kDescPtrFields, N(kDescPtrFields), HexTest::Silent, 0x90, "Writing Register FAILED", "ERROR",
    false,
};

const char* DescPtrTitle(DWORD offset) {
    if (offset == 0x90) return "CH0 Descriptor Pointer";
    if (offset == 0xA4) return "CH1 Descriptor Pointer";
    return nullptr;
}

const EditorDesc k7420ChannelMode = {
    k7420ChannelModeFields,
    N(k7420ChannelModeFields),
    HexTest::Silent,
    0x80,
    "Writing Register FAILED",
    "ERROR",
    false,
};

const EditorDesc k7440ChannelMode = {
    k7440ChannelModeFields,
    N(k7440ChannelModeFields),
    HexTest::Message,
    0x80,
    "Writing Register FAILED",
    "ERROR",
    false,
};

const char* ChannelModeTitle(DWORD offset, int mode) {
    bool serial = mode == MODE_SERIAL;
    if (offset == 0x80) return serial ? "DMA Channel 0 (100h)" : "DMA Channel 0 (80h)";
    if (offset == 0x94) return serial ? "DMA Channel 1 (114h)" : "DMA Channel 1 (94h)";
    return nullptr;
}

const EditorDesc kDmaThreshold = {
    kThresholdFields,
    N(kThresholdFields),
    HexTest::Message,
    0xB0,
    "Writing to Register FAILED",
    "ERROR",
    false,
};

} // namespace regwin

namespace regwin {
DWORD DmaCommandValue(DWORD a8, int channel, DmaCommand command) {
    DWORD bit = 1u << (int(command) + 8 * channel);
    return command == DmaCommand::Enable ? a8 ^ bit : a8 | bit;
}
} // namespace regwin
