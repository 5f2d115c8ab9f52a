#include "MsgQueueTables.h"

#include "regwin_bridge_ids.h"
#include "regwin_iop_ids.h"
#include "WindowTypes.h"

namespace regwin {

// ------------------------------------------------------------------------- 7420 message queue

namespace {
const ReadBlock k7420MqBlocks[] = {{0x30, 8}, {0xC0, 44}};

const RegEdit k7420MqRegs[] = {
    {IDC_MQ_R30, IDC_MQ_O30, 0x30, "(30h)", "(B0h)", 0, 32, RE_READ_ONLY},
    {IDC_MQ_R34, IDC_MQ_O34, 0x34, "(34h)", "(B4h)"},
    {IDC_MQ_RC0, IDC_MQ_OC0, 0xC0, "(C0h)", "(140h)"},
    {IDC_MQ_RC4, IDC_MQ_OC4, 0xC4, "(C4h)", "(144h)"},
    {IDC_MQ_RC8, IDC_MQ_OC8, 0xC8, "(C8h)", "(148h)"},
    {IDC_MQ_RCC, IDC_MQ_OCC, 0xCC, "(CCh)", "(14Ch)"},
    {IDC_MQ_RD0, IDC_MQ_OD0, 0xD0, "(D0h)", "(150h)"},
    {IDC_MQ_RD4, IDC_MQ_OD4, 0xD4, "(D4h)", "(154h)"},
    {IDC_MQ_RD8, IDC_MQ_OD8, 0xD8, "(D8h)", "(158h)"},
    {IDC_MQ_RDC, IDC_MQ_ODC, 0xDC, "(DCh)", "(15Ch)"},
    {IDC_MQ_RE0, IDC_MQ_OE0, 0xE0, "(E0h)", "(160h)"},
    {IDC_MQ_RE4, IDC_MQ_OE4, 0xE4, "(E4h)", "(164h)"},
    {IDC_MQ_RE8, IDC_MQ_OE8, 0xE8, "(E8h)", "(168h)"},
};

const UINT k7420MqValidate[] = {IDC_MQ_R34, IDC_MQ_RC0, IDC_MQ_RC4, IDC_MQ_RC8,
                                IDC_MQ_RCC, IDC_MQ_RD0, IDC_MQ_RD4, IDC_MQ_RE8,
                                IDC_MQ_RD8, IDC_MQ_RDC, IDC_MQ_RE0, IDC_MQ_RE4};

const BitField k7420QsFields[] = {
    {IDC_QS_BIT0, FieldKind::Check, 0}, {IDC_QS_BIT1, FieldKind::Check, 1},
    {IDC_QS_BIT2, FieldKind::Check, 2}, {IDC_QS_BIT3, FieldKind::Check, 3},
    {IDC_QS_BIT4, FieldKind::Check, 4}, {IDC_QS_BIT5, FieldKind::Indicator, 5},
    {IDC_QS_BIT6, FieldKind::Check, 6}, {IDC_QS_BIT7, FieldKind::Check, 7},
};
} // namespace

const char* const k7420MsgQueueWriteFail = "Writing to VEK Register failed";
const char* const k7420QueueStatusSerialTitle = "Unit Status / Control Register (168h)";

const ImmediateDesc k7420MsgQueue = {
    WT_7420_MSG_QUEUE,
    k7420MqBlocks,
    2,
    k7420MqRegs,
    int(sizeof k7420MqRegs / sizeof k7420MqRegs[0]),
    k7420MqValidate,
    int(sizeof k7420MqValidate / sizeof k7420MqValidate[0]),
    LabelRule::PciWhenModePci,
    true,
    k7420MsgQueueWriteFail,
    "Register Read Error!",
};

const EditorDesc k7420QueueStatus = {
    k7420QsFields,
    int(sizeof k7420QsFields / sizeof k7420QsFields[0]),
    HexTest::Silent,
    0xE8,
    "VekRegisterWrite () FAILED",
    nullptr,
    false,
};

const char* MsgQueue7420SizeText(DWORD c0) {
    switch (c0 & 0x3E) {
    case 0x02: return " 4K Max Entries, 16 KB FIFO SIZE,  64 KB FIFO MEM";
    case 0x04: return " 8K Max Entries, 32 KB FIFO SIZE, 128 KB FIFO MEM";
    case 0x08: return "16K Max Entries, 64 KB FIFO SIZE, 256 KB FIFO MEM";
    case 0x10: return "32K Max Entries, 128 KB FIFO SIZE, 512 KB FIFO MEM";
    case 0x20: return "64K Max Entries, 256 KB FIFO SIZE, 1 MB FIFO MEM";
    default: return "Size Unknown";
    }
}

// ----------------------------------------------------------------------- IOP730 message queue

namespace {
const ReadBlock kIopMqBlocks[] = {{0x00, 44}, {0x30, 8}, {0x50, 8}};

const ApplyReg kIopMqRegs[] = {
    {IDC_IMQ_R00, 0x00}, {IDC_IMQ_R04, 0x04}, {IDC_IMQ_R08, 0x08},
    {IDC_IMQ_R0C, 0x0C}, {IDC_IMQ_R10, 0x10}, {IDC_IMQ_R14, 0x14},
    {IDC_IMQ_R18, 0x18}, {IDC_IMQ_R1C, 0x1C}, {IDC_IMQ_R20, 0x20},
    {IDC_IMQ_R24, 0x24}, {IDC_IMQ_R28, 0x28}, {IDC_IMQ_R30, 0x30, RE_READ_ONLY},
    {IDC_IMQ_R34, 0x34}, {IDC_IMQ_R50, 0x50}, {IDC_IMQ_R54, 0x54},
};

const CheckPair kIopMqPairs[] = {
    {IDC_IMQ_QUEUE_ENABLE, IDC_IMQ_R00, 0},
    {IDC_IMQ_MASK_INT, IDC_IMQ_R34, 3},
};

const BitField kIopQsFields[] = {
    {IDC_IQS_BIT2, FieldKind::Check, 2}, {IDC_IQS_BIT3, FieldKind::Check, 3},
    {IDC_IQS_BIT4, FieldKind::Check, 4}, {IDC_IQS_BIT5, FieldKind::Check, 5},
    {IDC_IQS_BIT6, FieldKind::Check, 6}, {IDC_IQS_BIT7, FieldKind::Check, 7},
    {IDC_IQS_BIT8, FieldKind::Check, 8},
};
} // namespace

const ApplyDesc kIop730MsgQueue = {
    WT_IOP730_MSG_QUEUE,
    kIopMqBlocks,
    3,
    kIopMqRegs,
    int(sizeof kIopMqRegs / sizeof kIopMqRegs[0]),
    kIopMqPairs,
    int(sizeof kIopMqPairs / sizeof kIopMqPairs[0]),
    "Vek Register Write Error!",
    "Vek Register Write Error!",
    "ERROR: Vek MQR Read Error!",
};

const EditorDesc kIop730QueueStatus = {
    kIopQsFields,    int(sizeof kIopQsFields / sizeof kIopQsFields[0]),
    HexTest::Silent, 0x28,
    nullptr,         nullptr,
    false,
};

const char* Iop730QueueSizeText(DWORD r00) {
    static const char* const texts[8] = {
        " 128 Max Entries, 512 KB Queue Size,  2 KB Queue Memory",
        " 512 Max Entries, 2 KB Queue Size, 8 KB Queue Memory",
        "2K Max Entries, 8 KB Queue Size, 32 KB Queue Memory",
        "4K Max Entries, 16 KB Queue Size, 64 KB Queue Memory",
        "8K Max Entries, 32 KB Queue Size, 128 KB Queue Memory",
        "16K Max Entries, 64 KB Queue Size, 256 KB Queue Memory",
        "32K Max Entries, 128 KB Queue Size, 512 KB Queue Memory",
        "64K Max Entries, 256 KB Queue Size, 1 MB Queue Memory",
    };
    return texts[(r00 >> 1) & 7];
}

} // namespace regwin
