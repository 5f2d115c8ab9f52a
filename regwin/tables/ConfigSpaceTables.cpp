#include "ConfigSpaceTables.h"

namespace regwin {

namespace {
constexpr DWORD kStatusErrors = 0xF9000000; // 04h bits 31:27 and 24
constexpr DWORD kPmeStatus = 0x00008000;    // power management control/status bit 15
constexpr DWORD kEnumBits = 0x00C00000;     // hot swap bits 23:22
constexpr DWORD kVpdFlag = 0x80000000;      // VPD address bit 31: 1 = write to storage

const WireRule k7420Rules[] = {{0x04, kStatusErrors, 0}};
const WireRule k7440Rules[] = {
    {0x04, kStatusErrors, 0}, {0x44, kPmeStatus, 0}, {0x48, kEnumBits, 0}, {0x4C, 0, kVpdFlag}};
// The 7460's window writes 4Ch only when its fields changed, so the VPD flag goes as typed: a
// VPD write is a request the user made.
const WireRule k7460Rules[] = {
    {0x04, kStatusErrors, 0}, {0x44, kPmeStatus, 0}, {0x48, kEnumBits, 0}};
const WireRule kIop730Rules[] = {
    {0x04, kStatusErrors, 0}, {0x44, kPmeStatus, 0}, {0x54, kEnumBits, 0}, {0x58, 0, kVpdFlag}};
} // namespace

const WireRules k7420ConfigWire = {k7420Rules, 1};
const WireRules k7440ConfigWire = {k7440Rules, 4};
const WireRules k7460ConfigWire = {k7460Rules, 3};
const WireRules kIop730ConfigWire = {kIop730Rules, 4};

} // namespace regwin
