// Windows that follow the chip, under Wine against VekApi.dll: a window on its home RAM is
// plain memory, one pointed elsewhere reaches the local bus (the FLASH chip included) through
// the library's trap handler, and where the bus has nothing the fault passes on.
#include "VekApi.h"
#include "VekSim.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

// A load that reports a fault instead of crashing (the handler below resumes at the fail label).
asm(R"(
    .text
    .p2align 4
    .globl window_test_load8
window_test_load8:
    movzbl (%rcx), %eax
    ret
    .globl window_test_fault
window_test_fault:
    movl $-1, %eax
    ret
)");
extern "C" {
int window_test_load8(uintptr_t address);
void window_test_fault();
}

namespace {

uintptr_t g_faultAddress = 0;

LONG CALLBACK LastHandler(EXCEPTION_POINTERS* info) {
    if (info->ExceptionRecord->ExceptionCode != EXCEPTION_ACCESS_VIOLATION ||
        info->ExceptionRecord->ExceptionAddress != reinterpret_cast<void*>(&window_test_load8))
        return EXCEPTION_CONTINUE_SEARCH;
    g_faultAddress = info->ExceptionRecord->ExceptionInformation[1];
    info->ContextRecord->Rip = reinterpret_cast<DWORD64>(&window_test_fault);
    return EXCEPTION_CONTINUE_EXECUTION;
}

const char* const kBus = "board 7420 device=0B02 bus=2 slot=4 flashchip=am29f040 flashbyteus=0 "
                         "flashsectorus=0 flashchipus=0\n"
                         "board iop730 bus=1 slot=10 flashbyteus=0 flashsectorus=0 "
                         "flashchipus=0\n";

class Windows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(ApiSuccess, VekSimLoadBus(kBus, nullptr));
        handler_ = AddVectoredExceptionHandler(0, &LastHandler);
    }
    void TearDown() override { RemoveVectoredExceptionHandler(handler_); }
    VEK_HANDLE Open(U32 bus, U32 slot) {
        DEVICE_LOCATOR l;
        std::memset(&l, 0, sizeof l);
        l.DeviceId = l.VendorId = VEK_ANY;
        l.BusNumber = bus;
        l.SlotNumber = slot;
        VEK_HANDLE h{};
        EXPECT_EQ(ApiSuccess, VekPciDeviceOpen(&l, &h));
        return h;
    }
    static volatile uint8_t* Bar(VEK_HANDLE h, int bar) {
        U32 bars[VEK_BASE_ADDRESS_COUNT] = {};
        EXPECT_EQ(ApiSuccess, VekPciBaseAddressesGet(h, bars));
        EXPECT_NE(VEK_NOT_MAPPED, bars[bar]);
        return reinterpret_cast<volatile uint8_t*>(static_cast<uintptr_t>(bars[bar]));
    }
    void* handler_ = nullptr;
};

TEST_F(Windows, HomeRamIsPlainAndARemappedWindowReachesTheFlashChip) {
    VEK_HANDLE h = Open(2, 4);
    volatile uint8_t* w = Bar(h, 2);
    // Home: local 0 onwards, plain memory both ways.
    w[0x100] = 0x5A;
    uint8_t b = 0;
    ASSERT_EQ(ApiSuccess, VekBusIopRead(h, 0, 0x100, 1, &b, 1, VekAccess8Bit));
    EXPECT_EQ(0x5A, b);

    // FLASH at FFF80000h: the window at FFF00000h, 8-bit bus; the part halfway in.
    U32 st = 0;
    const U32 r04 = VekRegisterRead(h, 0x04, &st), r18 = VekRegisterRead(h, 0x18, &st);
    VekRegisterWrite(h, 0x04, 0xFFF00001);
    VekRegisterWrite(h, 0x18, r18 & ~3u);
    volatile uint8_t* f = w + 0x80000;
    f[0x5555] = 0xAA;
    f[0x2AAA] = 0x55;
    f[0x5555] = 0x90;
    EXPECT_EQ(0x01, f[0]);
    EXPECT_EQ(0xA4, f[1]);
    EXPECT_EQ(0xA401, *reinterpret_cast<volatile uint16_t*>(f)) << "MOVZX of 2 bytes";
    EXPECT_EQ(0x0000A401u, *reinterpret_cast<volatile uint32_t*>(f)) << "MOV of 4 bytes";
    f[0] = 0xF0;
    // Program a byte, then read the array with a copy (not a single MOV).
    f[0x5555] = 0xAA;
    f[0x2AAA] = 0x55;
    f[0x5555] = 0xA0;
    f[0x1234] = 0x3C;
    std::vector<uint8_t> copy(64);
    std::memcpy(copy.data(), const_cast<uint8_t*>(f + 0x1220), copy.size());
    EXPECT_EQ(0x3C, copy[0x14]);
    EXPECT_EQ(0xFF, copy[0x13]);
    std::vector<uint8_t> chip(0x2000);
    ASSERT_EQ(ApiSuccess, VekSimFlashArray(2, 4, 0, 0, chip.data(), U32(chip.size())));
    EXPECT_EQ(0x3C, chip[0x1234]);
    EXPECT_EQ(0x5A, [&] {
        uint8_t v = 0;
        VekBusIopRead(h, 0, 0x100, 1, &v, 1, VekAccess8Bit);
        return v;
    }()) << "the home RAM under the window is untouched";

    // FFF00000h-FFF7FFFFh holds nothing: the fault passes on.
    g_faultAddress = 0;
    EXPECT_EQ(-1, window_test_load8(reinterpret_cast<uintptr_t>(w + 0x10)));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(w + 0x10), g_faultAddress);

    // A 32-bit bus: the FLASH sees no byte cycles.
    VekRegisterWrite(h, 0x18, r18);
    EXPECT_EQ(0xFF, f[0x1234 - 1]);
    // Back home: plain again.
    VekRegisterWrite(h, 0x04, r04);
    EXPECT_EQ(0x5A, w[0x100]);
    w[0x101] = 0x77;
    ASSERT_EQ(ApiSuccess, VekBusIopRead(h, 0, 0x101, 1, &b, 1, VekAccess8Bit));
    EXPECT_EQ(0x77, b);
    VekPciDeviceClose(h);
}

TEST_F(Windows, TheIop730FlashWindowIsTheChipFromTheStart) {
    VEK_HANDLE h = Open(1, 10);
    volatile uint8_t* f = Bar(h, 1);
    f[0x5555] = 0xAA;
    f[0x2AAA] = 0x55;
    f[0x5555] = 0x90;
    EXPECT_EQ(0x1F, f[0]);
    EXPECT_EQ(0x13, f[1]);
    f[0] = 0xF0;
    EXPECT_EQ(0xFF, f[0]);
    VekPciDeviceClose(h);
}

} // namespace
