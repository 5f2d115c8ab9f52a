#include "C7460LocalTables.h"

#include "WindowTypes.h"
#include "c7460_local_ids.h"

namespace regwin {

namespace {
const ReadBlock kLcBlocks[] = {{0x00, 60}};

// In offset order, the order of validation and writing.
const ApplyReg kLcRegs[] = {
    {IDC_L6_R00, 0x00}, {IDC_L6_R04, 0x04}, {IDC_L6_R08, 0x08}, {IDC_L6_R0C, 0x0C},
    {IDC_L6_R10, 0x10}, {IDC_L6_R14, 0x14}, {IDC_L6_R18, 0x18}, {IDC_L6_R1C, 0x1C},
    {IDC_L6_R20, 0x20}, {IDC_L6_R24, 0x24}, {IDC_L6_R28, 0x28}, {IDC_L6_R2C, 0x2C},
    {IDC_L6_R30, 0x30}, {IDC_L6_R34, 0x34}, {IDC_L6_R38, 0x38},
};

const CheckPair kLcPairs[] = {
    {IDC_L6_S0_ENABLE, IDC_L6_R14, 0},
    {IDC_L6_S1_ENABLE, IDC_L6_R18, 0},
    {IDC_L6_S2_ENABLE, IDC_L6_R1C, 0},
    {IDC_L6_S3_ENABLE, IDC_L6_R20, 0},
};

const ReadBlock kCsBlocks[] = {{0x3C, 16}};

const ApplyReg kCsRegs[] = {
    {IDC_CS6_R3C, 0x3C},
    {IDC_CS6_R40, 0x40},
    {IDC_CS6_R44, 0x44},
    {IDC_CS6_R48, 0x48},
};

const CheckPair kCsPairs[] = {
    {IDC_CS6_CS0_ENABLE, IDC_CS6_R3C, 0},
    {IDC_CS6_CS1_ENABLE, IDC_CS6_R40, 0},
    {IDC_CS6_CS2_ENABLE, IDC_CS6_R44, 0},
    {IDC_CS6_CS3_ENABLE, IDC_CS6_R48, 0},
};
} // namespace

const ApplyDesc k7460LocalConfig = {
    WT_7460_LOCAL_CONFIG,
    kLcBlocks,
    CountOf(kLcBlocks),
    kLcRegs,
    CountOf(kLcRegs),
    kLcPairs,
    CountOf(kLcPairs),
    "LCR Register Write Error!",
    "Vek Local Configuration Registers Write Error!",
    "ERROR: Vek LCR Read Error!",
};

const ApplyDesc k7460ChipSelect = {
    WT_7460_CHIP_SELECT,
    kCsBlocks,
    CountOf(kCsBlocks),
    kCsRegs,
    CountOf(kCsRegs),
    kCsPairs,
    CountOf(kCsPairs),
    "CSR Register Write Error!",
    "Vek Registers Write Error!",
    "ERROR: Vek CSR Read Error!",
};

} // namespace regwin
