/*
 * Describes one register window as constant data: the bytes to read, the edit that shows each
 * register, and the failure and confirmation texts. kIop730Cpu gathers the tables by pointer and
 * count. The tables stay private to this unit, while the descriptor and the prompt get external
 * linkage from the extern declarations in the header; without that include, a namespace-scope
 * const would be invisible to other units.
 */
#include "Iop730CpuTables.h"

#include "regwin_iop_cpu_ids.h"
#include "WindowTypes.h"

namespace regwin {

namespace {
// Indexes 0-69, one CpuRegisterRead each.
const ReadBlock kCpuBlocks[] = {{0, kIop730CpuRegisterCount * 4}};

// Register index and its edit. Some edits stand in the template in the other order of
// their ids (R5/R6, R13/R14, R21/R22, R29/R30): this table decides which is which.
const ApplyReg kCpuRegs[] = {
    {IDC_CPU_R0, 0},     {IDC_CPU_R1, 1},     {IDC_CPU_R2, 2},      {IDC_CPU_R3, 3},
    {IDC_CPU_R4, 4},     {IDC_CPU_R5, 5},     {IDC_CPU_R6, 6},      {IDC_CPU_R7, 7},
    {IDC_CPU_R8, 8},     {IDC_CPU_R9, 9},     {IDC_CPU_R10, 10},    {IDC_CPU_R11, 11},
    {IDC_CPU_R12, 12},   {IDC_CPU_R13, 13},   {IDC_CPU_R14, 14},    {IDC_CPU_R15, 15},
    {IDC_CPU_R16, 16},   {IDC_CPU_R17, 17},   {IDC_CPU_R18, 18},    {IDC_CPU_R19, 19},
    {IDC_CPU_R20, 20},   {IDC_CPU_R21, 21},   {IDC_CPU_R22, 22},    {IDC_CPU_R23, 23},
    {IDC_CPU_R24, 24},   {IDC_CPU_R25, 25},   {IDC_CPU_R26, 26},    {IDC_CPU_R27, 27},
    {IDC_CPU_R28, 28},   {IDC_CPU_R29, 29},   {IDC_CPU_R30, 30},    {IDC_CPU_R31, 31},
    {IDC_CPU_MSR, 32},   {IDC_CPU_CR, 33},    {IDC_CPU_CDBCR, 34},  {IDC_CPU_CTR, 35},
    {IDC_CPU_DAC, 36},   {IDC_CPU_DBCR, 37},  {IDC_CPU_DBSR, 38},   {IDC_CPU_DCCR, 39},
    {IDC_CPU_DCWR, 40},  {IDC_CPU_DEAR, 41},  {IDC_CPU_ESR, 42},    {IDC_CPU_EVPR, 43},
    {IDC_CPU_IAC, 44},   {IDC_CPU_ICCR, 45},  {IDC_CPU_ICDBDR, 46}, {IDC_CPU_LR, 47},
    {IDC_CPU_PID, 48},   {IDC_CPU_PIT, 49},   {IDC_CPU_PVR, 50},    {IDC_CPU_SGR, 51},
    {IDC_CPU_SKR, 52},   {IDC_CPU_SLER, 53},  {IDC_CPU_SPRG0, 54},  {IDC_CPU_SPRG1, 55},
    {IDC_CPU_SPRG2, 56}, {IDC_CPU_SPRG3, 57}, {IDC_CPU_SRR0, 58},   {IDC_CPU_SRR1, 59},
    {IDC_CPU_SRR2, 60},  {IDC_CPU_SRR3, 61},  {IDC_CPU_TBHI, 62},   {IDC_CPU_TBHU, 63},
    {IDC_CPU_TBLO, 64},  {IDC_CPU_TBLU, 65},  {IDC_CPU_TCR, 66},    {IDC_CPU_TSR, 67},
    {IDC_CPU_XER, 68},   {IDC_CPU_ZPR, 69},
};
// Ties the row count to the constant that also sizes the read block: 70 registers of 4 bytes make
// 280 bytes. A row added without raising the constant stops the build; a wrong or repeated index
// does not.
static_assert(sizeof kCpuRegs / sizeof kCpuRegs[0] == kIop730CpuRegisterCount, "70 registers");
} // namespace

const char* const kIop730CpuConfirm =
    "Warning: It is dangerous to modify IOP730 CPU registers!\n\nDo you want to continue?";

// Filled by position, so a null and a zero must hold the place of each table this window lacks: no
// check boxes paired with register bits and no separate validation list.
const ApplyDesc kIop730Cpu = {
    WT_IOP730_CPU,
    kCpuBlocks,
    1,
    kCpuRegs,
    kIop730CpuRegisterCount,
    nullptr,
    0,
    "Write to IOP730 CPU failed!",
    "IOP730 CPU Write Error!",
    nullptr,
    nullptr,
    0,
    "Write to IOP730 CPU Register FAILED",
    RegSpace::Cpu,
    kIop730CpuConfirm,
};

} // namespace regwin
