/*
 * Drives the simulated VekApi as a caller would and checks the answers, the log and the state
 * files against fixed values. The fixture loads a bus description before each test; a test then
 * opens boards by bus and slot and works through the returned handles. VekSim calls play the part
 * of the hardware: they ring doorbells from the local side, latch status bits, remove a board or
 * inject failures. The simulator is shared by the whole process, so a bus, an injection or a
 * logging switch lasts until something resets it, and a test that loads another bus opens its
 * boards again.
 */
#include "VekApi.h"
#include "VekSim.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The order of the lines is the order in which a find numbers the boards, and the tests use these
// slots and locations as literals, so a change here has to be carried through them.
const char* const kFourBoards = "board iop730 bus=1 slot=10 location=Iop730-0\n"
                                "board 7440 bus=1 slot=11 location=Pci7440-0\n"
                                "board 7420 bus=2 slot=4 location=Pci7420-0\n"
                                "board 7460 bus=3 slot=5 location=Pci7460-0\n";

// Asks for the size first, then fetches the text. The reported size includes the terminating zero,
// which is cut off so that the result compares equal to plain strings; a size of 0 gives an empty
// result.
std::string SimLog() {
    U32 needed = 0;
    VekSimGetLog(nullptr, 0, &needed);
    std::string text(needed, '\0');
    VekSimGetLog(&text[0], needed, &needed);
    text.resize(needed ? needed - 1 : 0);
    return text;
}

// Matches every board: the four numbers are VEK_ANY and the zeroed serial number sets no filter.
// Tests narrow it by filling in single fields.
DEVICE_LOCATOR Wildcard() {
    DEVICE_LOCATOR l;
    std::memset(&l, 0, sizeof l);
    l.DeviceId = l.VendorId = l.BusNumber = l.SlotNumber = VEK_ANY;
    return l;
}

DEVICE_LOCATOR At(U32 bus, U32 slot) {
    DEVICE_LOCATOR l = Wildcard();
    l.BusNumber = bus;
    l.SlotNumber = slot;
    return l;
}

// A folder of its own for one test. The random number and the test's name keep parallel runs
// apart. It has to be created inside a running test, because current_test_info() is null
// elsewhere.
class TempDir {
public:
    TempDir() {
        path_ = fs::temp_directory_path() /
                ("keltra-vekapi-" + std::to_string(std::random_device{}()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(path_);
    }
    ~TempDir() {
        // The error_code overload reports a failed delete instead of throwing, which in a
        // destructor would end the program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// Starts each test on the four boards with logging on and an empty log. The helpers that return a
// value check with EXPECT, because gtest's ASSERT macros work only in functions returning void.
class VekApiSim : public testing::Test {
protected:
    void SetUp() override { Load(kFourBoards); }
    // An injection can be set to last forever, so it is dropped here before the next test's calls.
    void TearDown() override { VekSimClearInjections(); }

    void Load(const char* text, const char* state = nullptr) {
        // A failed ASSERT leaves only Load; the calling test goes on.
        ASSERT_EQ(ApiSuccess, VekSimLoadBus(text, state));
        VekSimClearInjections();
        VekSimSetLogging(1);
        VekSimClearLog();
    }

    VEK_HANDLE Open(U32 bus, U32 slot) {
        DEVICE_LOCATOR l = At(bus, slot);
        VEK_HANDLE h = 0;
        EXPECT_EQ(ApiSuccess, VekPciDeviceOpen(&l, &h));
        EXPECT_NE(0u, h);
        return h;
    }

    U32 Read(VEK_HANDLE h, U32 offset) {
        U32 status = 0;
        U32 v = VekRegisterRead(h, offset, &status);
        EXPECT_EQ(ApiSuccess, status) << std::hex << offset;
        return v;
    }

    // Addresses the board by bus and slot, without a handle, so it works on boards that no test
    // has opened.
    U32 Config(U32 bus, U32 slot, U32 offset) {
        U32 status = 0;
        U32 v = VekPciConfigRegisterRead(bus, slot, offset, &status);
        EXPECT_EQ(ApiSuccess, status);
        return v;
    }
};

} // namespace

TEST_F(VekApiSim, VersionAnswers) {
    U8 major = 0, minor = 0, revision = 0;
    ASSERT_EQ(ApiSuccess, VekSdkVersion(&major, &minor, &revision));
    EXPECT_EQ(3, major);
    // The other two pointers are valid, so the status can only come from the missing one.
    EXPECT_EQ(ApiNullParam, VekSdkVersion(nullptr, &minor, &revision));
}

TEST_F(VekApiSim, FindCountsAndReportsEveryDevice) {
    struct Case {
        const char* bus;
        U32 count;
    } cases[] = {
        {"", 0},
        {"board 7420 bus=4 slot=1\n", 1},
        {"board 7420 bus=4 slot=1\nboard 7440 bus=4 slot=2\n", 2},
        {kFourBoards, 4},
    };
    for (const Case& c : cases) {
        Load(c.bus);
        DEVICE_LOCATOR l = Wildcard();
        // The same word carries request and answer: with this value the find writes the number of
        // matches into it, with any other value it is the zero-based index of the match to
        // describe.
        U32 request = VEK_FIND_COUNT_REQUEST;
        ASSERT_EQ(ApiSuccess, VekPciDeviceFind(&l, &request));
        EXPECT_EQ(c.count, request) << c.bus;
        for (U32 i = 0; i < c.count; ++i) {
            DEVICE_LOCATOR d = Wildcard();
            U32 index = i;
            ASSERT_EQ(ApiSuccess, VekPciDeviceFind(&d, &index));
            EXPECT_EQ(i, index) << "the index word is left as it was";
            EXPECT_EQ(0x1E6Bu, d.VendorId);
            // A zero at index 15 bounds the location string to 15 characters.
            EXPECT_EQ('\0', d.SerialNumber[15]);
        }
        DEVICE_LOCATOR past = Wildcard();
        // Indexes run from 0 to count - 1, so the count itself is the first one past the end: with
        // two boards, 0 and 1 are found and 2 must fail.
        U32 index = c.count;
        EXPECT_NE(ApiSuccess, VekPciDeviceFind(&past, &index));
    }

    // The default order and locations; a filter counts only its matches.
    Load(kFourBoards);
    // Device IDs in the line order of kFourBoards: iop730, 7440, 7420, 7460.
    const U32 devices[] = {0x0730, 0x0B04, 0x0B02, 0x0B05};
    for (U32 i = 0; i < 4; ++i) {
        DEVICE_LOCATOR d = Wildcard();
        U32 index = i;
        ASSERT_EQ(ApiSuccess, VekPciDeviceFind(&d, &index));
        EXPECT_EQ(devices[i], d.DeviceId);
    }
    DEVICE_LOCATOR l = Wildcard();
    // Only the serial number filters here, and one of the four locations equals it, so the count
    // drops from 4 to 1.
    std::strcpy(l.SerialNumber, "Pci7460-0");
    U32 request = VEK_FIND_COUNT_REQUEST;
    ASSERT_EQ(ApiSuccess, VekPciDeviceFind(&l, &request));
    EXPECT_EQ(1u, request);
    EXPECT_EQ(ApiNullParam, VekPciDeviceFind(nullptr, &request));
}

TEST_F(VekApiSim, DefaultBusWhenTheFileIsMissingOrMalformed) {
    TempDir dir;
    // A missing file counts as success and gives the default bus of four boards, while a malformed
    // one below reports ApiFailed and still leaves four.
    ASSERT_EQ(ApiSuccess, VekSimLoadBusFile(dir.File("missing.txt").c_str()));
    U32 count = 0;
    VekSimDeviceCount(&count);
    EXPECT_EQ(4u, count);
    DEVICE_LOCATOR d = Wildcard();
    U32 index = 3;
    ASSERT_EQ(ApiSuccess, VekPciDeviceFind(&d, &index));
    // Compares the first seven characters only, so the suffix after the board's name is left open.
    EXPECT_EQ(0, std::strncmp(d.SerialNumber, "Pci7460", 7));

    std::string bad = dir.File("bad.txt");
    std::FILE* f = std::fopen(bad.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    std::fputs("board 7420\nboard 7420 slot=0\n", f);
    std::fclose(f);
    EXPECT_EQ(ApiFailed, VekSimLoadBusFile(bad.c_str()));
    char error[300];
    U32 needed = 0;
    ASSERT_EQ(ApiSuccess, VekSimGetBusError(error, sizeof error, &needed));
    EXPECT_NE(nullptr, std::strstr(error, "line 2")) << error;
    VekSimDeviceCount(&count);
    EXPECT_EQ(4u, count);

    EXPECT_EQ(ApiFailed, VekSimLoadBus("board 7420 bogus\n", nullptr));
    VekSimDeviceCount(&count);
    EXPECT_EQ(4u, count);
}

TEST_F(VekApiSim, OpenCloseAndHandles) {
    // Two opens of one board give two independent handles. Closing the first must make only that
    // one invalid, also for a second close, while the other goes on reading the same chip.
    VEK_HANDLE a = Open(1, 11);
    VEK_HANDLE b = Open(1, 11);
    EXPECT_NE(a, b);
    EXPECT_EQ(0x7440u, Read(a, 0x70) >> 16);
    EXPECT_EQ(ApiSuccess, VekPciDeviceClose(a));
    U32 status = 0;
    VekRegisterRead(a, 0x70, &status);
    EXPECT_EQ(ApiInvalidHandle, status);
    EXPECT_EQ(ApiInvalidHandle, VekPciDeviceClose(a));
    EXPECT_EQ(0x7440u, Read(b, 0x70) >> 16);

    DEVICE_LOCATOR nowhere = At(9, 9);
    VEK_HANDLE h = 0;
    EXPECT_EQ(ApiNoDevice, VekPciDeviceOpen(&nowhere, &h));
    // A failed open leaves the handle at the 0 it was given.
    EXPECT_EQ(0u, h);
}

// Only the upper half of each register is compared. The 7440 and 7420 show their number in 70h,
// the IOP730 shows it in E8h, and the 7460 shows zero in both, so neither register alone
// identifies every board.
TEST_F(VekApiSim, ChipIdentificationThroughRegisterReads) {
    struct Case {
        U32 bus, slot, high70, highE8;
    } cases[] = {{1, 10, 0, 0x0730}, {1, 11, 0x7440, 0}, {2, 4, 0x7420, 0}, {3, 5, 0, 0}};
    for (const Case& c : cases) {
        VEK_HANDLE h = Open(c.bus, c.slot);
        EXPECT_EQ(c.high70, Read(h, 0x70) >> 16);
        EXPECT_EQ(c.highE8, Read(h, 0xE8) >> 16);
        VekPciDeviceClose(h);
    }
}

TEST_F(VekApiSim, RegisterAndConfigurationAccess) {
    VEK_HANDLE h = Open(2, 4); // 7420
    EXPECT_EQ(ApiSuccess, VekRegisterWrite(h, 0x48, 0xA5A5A5A5));
    EXPECT_EQ(0xA5A5A5A5u, Read(h, 0x48));

    U32 block[64];
    // Offset and size are in bytes: 256 bytes from 0 cover the registers 00h to FCh, and each must
    // equal its single read.
    ASSERT_EQ(ApiSuccess, VekRegisterReadAll(h, 0, sizeof block, block));
    for (U32 i = 0; i < 64; ++i)
        EXPECT_EQ(Read(h, 4 * i), block[i]) << i;

    // The registers end at 100h here. 6Eh is not a multiple of 4, 100h is the first offset past
    // the end, and FCh + 8 = 104h starts inside but runs over. The sizes 0 and 6 are refused
    // because they are not a positive number of whole 4-byte registers.
    struct Bad {
        U32 offset, count, status;
    } bad[] = {{0x6E, 4, ApiInvalidRegister},
               {0x100, 4, ApiInvalidRegister},
               {0xFC, 8, ApiInvalidRegister},
               {0, 0, ApiInvalidSize},
               {0, 6, ApiInvalidSize}};
    for (const Bad& b : bad)
        EXPECT_EQ(b.status, VekRegisterReadAll(h, b.offset, b.count, block));
    U32 status = 0;
    VekRegisterRead(h, 0x102, &status);
    EXPECT_EQ(ApiInvalidRegister, status);
    EXPECT_EQ(ApiInvalidRegister, VekRegisterWrite(h, 0x100, 0));

    EXPECT_EQ(0x0B021E6Bu, Config(2, 4, 0x00));
    // Replaces the low byte and keeps the other three as read, so the whole dword can be compared
    // afterwards.
    U32 line = (Config(2, 4, 0x3C) & ~0xFFu) | 0x0E;
    EXPECT_EQ(ApiSuccess, VekPciConfigRegisterWrite(2, 4, 0x3C, &line));
    EXPECT_EQ(line, Config(2, 4, 0x3C));
    // No board sits at 7/7, which gives a different status from a bad offset on a board that
    // exists.
    VekPciConfigRegisterRead(7, 7, 0, &status);
    EXPECT_EQ(ApiConfigAccessFailed, status);
    VekPciConfigRegisterRead(2, 4, 0x101, &status);
    EXPECT_EQ(ApiInvalidRegister, status);
    EXPECT_EQ(ApiNullParam, VekPciConfigRegisterWrite(2, 4, 0x3C, nullptr));

    // Read-all fills the chip's whole header and nothing past it.
    struct Header {
        // Header lengths differ by chip: 16 dwords are 40h bytes, 21 are 54h and 24 are 60h.
        U32 bus, slot, dwords;
    } headers[] = {{2, 4, 16}, {1, 11, 21}, {3, 5, 21}, {1, 10, 24}};
    for (const Header& hd : headers) {
        U32 cfg[64];
        // The filler marks untouched entries: cfg[dwords], the first one after the header, must
        // still hold it.
        for (U32& v : cfg)
            v = 0xDDDDDDDD;
        ASSERT_EQ(ApiSuccess, VekPciConfigRegisterReadAll(hd.bus, hd.slot, cfg));
        for (U32 i = 0; i < hd.dwords; ++i)
            EXPECT_EQ(Config(hd.bus, hd.slot, 4 * i), cfg[i]);
        EXPECT_EQ(0xDDDDDDDDu, cfg[hd.dwords]);
    }
}

TEST_F(VekApiSim, WriteOneToClearThroughConfigurationWrites) {
    // The EEPROM value at 54h is loaded into configuration register 48h at power-on, which sets
    // both status bits, 00C00000h, from the start.
    Load("board 7440 bus=1 slot=11\neeprom32 54 00C04C06\n");
    EXPECT_EQ(0x00C04C06u, Config(1, 11, 0x48));
    U32 v = 0x00004C06; // written back as read, status bits 0: nothing cleared
    VekPciConfigRegisterWrite(1, 11, 0x48, &v);
    EXPECT_EQ(0x00C04C06u, Config(1, 11, 0x48));
    // Writes 1 to bit 22 only. That bit is cleared and bit 23 stays: 00C04C06h becomes 00804C06h.
    v = 0x00404C06;
    VekPciConfigRegisterWrite(1, 11, 0x48, &v);
    EXPECT_EQ(0x00804C06u, Config(1, 11, 0x48));
}

TEST_F(VekApiSim, ResetAndReloadThroughTheControlRegister) {
    // The 7440 steps of the IOP reset: mailboxes and 3Ch are lost by the reset, the reload
    // fills them from the EEPROM, so only a restore brings the old values back.
    Load("board 7440 bus=1 slot=11\neeprom32 0C 0000AAAA 0000BBBB\n");
    VEK_HANDLE h = Open(1, 11);
    EXPECT_EQ(0x0000AAAAu, Read(h, 0x78)) << "loaded at power-on";
    VekRegisterMailboxWrite(h, 0, 0x12345678);
    // Clears bits 30 and 29, so that setting either one below is a change from 0 to 1. All other
    // bits are written back as read.
    U32 c = Read(h, 0x6C) & 0x9FFFFFFF;
    ASSERT_TRUE(c & 0x10000000) << "EEPROM present";
    // Setting bit 30 and clearing it again is the reset pulse; mailbox 0 then reads 0, so the
    // value written before is gone.
    VekRegisterWrite(h, 0x6C, c | 0x40000000);
    VekRegisterWrite(h, 0x6C, c);
    U32 status = 0;
    EXPECT_EQ(0u, VekRegisterMailboxRead(h, 0, &status));
    // Setting bit 29 starts the reload, which brings back the two EEPROM values, not the 12345678h
    // written earlier.
    VekRegisterWrite(h, 0x6C, c | 0x20000000);
    EXPECT_EQ(0x0000AAAAu, VekRegisterMailboxRead(h, 0, &status));
    EXPECT_EQ(0x0000BBBBu, VekRegisterMailboxRead(h, 1, &status));
    // Bit 29 was 1 in the last write but must read 0 once the reload is done.
    EXPECT_EQ(0u, Read(h, 0x6C) & 0x60000000);

    std::string log = SimLog();
    // The logged value depends on what 6Ch held, so the expected text is formatted from c; the log
    // prints registers as eight upper-case hex digits.
    EXPECT_NE(std::string::npos, log.find("RegisterWrite 6C " + [&] {
        char t[16];
        std::snprintf(t, sizeof t, "%08X", c | 0x40000000);
        return std::string(t);
    }()));
    EXPECT_NE(std::string::npos, log.find("MailboxWrite 0 12345678\n"));
    EXPECT_NE(std::string::npos, log.find("MailboxRead 1 = 0000BBBB\n"));
    EXPECT_LT(log.find("MailboxWrite 0"), log.find("MailboxRead 1"));
}

TEST_F(VekApiSim, MailboxesAndDoorbellsBothSides) {
    VEK_HANDLE iop = Open(1, 10);
    U32 status = 0;
    EXPECT_EQ(ApiSuccess, VekRegisterMailboxWrite(iop, 6, 0x600D));
    // On the IOP730 mailbox n is register 180h + 4n, so mailbox 6 is 198h. The register read must
    // see what the mailbox call wrote.
    EXPECT_EQ(0x600Du, Read(iop, 0x198));
    ASSERT_EQ(ApiSuccess, VekSimLocalMailboxWrite(1, 10, 6, 0xBEEF));
    EXPECT_EQ(0xBEEFu, VekRegisterMailboxRead(iop, 6, &status));
    // The IOP730 has mailboxes 0 to 7, so 8 is the first invalid index.
    VekRegisterMailboxRead(iop, 8, &status);
    EXPECT_EQ(ApiInvalidIndex, status);

    EXPECT_EQ(ApiSuccess, VekRegisterDoorbellSet(iop, 0x3));
    U32 bits = 0;
    // Taking the bits also clears them, so the second take returns 0.
    ASSERT_EQ(ApiSuccess, VekSimLocalDoorbellTake(1, 10, &bits));
    EXPECT_EQ(0x3u, bits);
    VekSimLocalDoorbellTake(1, 10, &bits);
    EXPECT_EQ(0u, bits);
    VekSimLocalDoorbellRing(1, 10, 0x81);
    EXPECT_EQ(0x81u, Read(iop, 0x1A4));
    // Writing 1 clears a doorbell bit: 81h with 01h written leaves 80h.
    VekRegisterWrite(iop, 0x1A4, 0x01);
    EXPECT_EQ(0x80u, Read(iop, 0x1A4));

    VEK_HANDLE p7460 = Open(3, 5);
    EXPECT_EQ(ApiUnsupported, VekRegisterMailboxWrite(p7460, 0, 1));
    EXPECT_EQ(ApiUnsupported, VekRegisterDoorbellSet(p7460, 1));
}

TEST_F(VekApiSim, BoardLatchesConfigurationStatusBits) {
    U32 status = 0;
    // Read before anything is latched, so the later checks can compare the full dword and show
    // that only the status bit changed.
    const U32 cmd = VekPciConfigRegisterRead(1, 11, 0x04, &status);
    ASSERT_EQ(ApiSuccess, VekSimLatchConfigStatus(1, 11, 0x04, 0x80000000));
    EXPECT_EQ(cmd | 0x80000000u, VekPciConfigRegisterRead(1, 11, 0x04, &status));
    EXPECT_EQ(ApiSuccess, VekSimLatchConfigStatus(1, 11, 0x44, 0x8000));
    EXPECT_EQ(ApiSuccess, VekSimLatchConfigStatus(1, 11, 0x48, 0x00C00000));
    EXPECT_EQ(0x00C00000u, VekPciConfigRegisterRead(1, 11, 0x48, &status) & 0x00C00000);
    EXPECT_EQ(ApiInvalidRegister, VekSimLatchConfigStatus(1, 11, 0x04, 0x1)); // not a status bit
    // The status word is the upper half of the dword at 04h, so its bits are given with offset
    // 04h; 06h is not a dword offset.
    EXPECT_EQ(ApiInvalidRegister, VekSimLatchConfigStatus(1, 11, 0x06, 0x80000000));
    EXPECT_EQ(ApiNoDevice, VekSimLatchConfigStatus(9, 9, 0x04, 0x80000000));
    // Includes cmd, because the write covers the whole dword and zeros would change the command
    // bits.
    U32 w = cmd | 0x80000000u; // the bit written as 1 clears it
    EXPECT_EQ(ApiSuccess, VekPciConfigRegisterWrite(1, 11, 0x04, &w));
    EXPECT_EQ(cmd, VekPciConfigRegisterRead(1, 11, 0x04, &status));
}

TEST_F(VekApiSim, IopInterruptStatusFollowsEventsAndDoorbells) {
    VEK_HANDLE h = Open(1, 10); // the IOP730
    U32 status = 0;
    // The last argument raises the event bits with 1 and drops them with 0.
    ASSERT_EQ(ApiSuccess, VekSimInterruptStatus(1, 10, 0x1B0, 0x00001000, 1));
    EXPECT_EQ(0x00001000u, VekRegisterRead(h, 0x1B0, &status));
    ASSERT_EQ(ApiSuccess, VekSimLocalDoorbellRing(1, 10, 0x4));
    // A ring from the local side adds 800h to the raised event: 1000h + 800h = 1800h.
    EXPECT_EQ(0x00001800u, VekRegisterRead(h, 0x1B0, &status));
    EXPECT_EQ(ApiSuccess, VekRegisterWrite(h, 0x1A4, 0x4)); // the PCI side clears the ring
    EXPECT_EQ(ApiSuccess, VekSimInterruptStatus(1, 10, 0x1B0, 0x00001000, 0));
    // Reads 0 only because both causes are gone: the doorbell was cleared through 1A4h and the
    // event was dropped.
    EXPECT_EQ(0u, VekRegisterRead(h, 0x1B0, &status));
    EXPECT_EQ(ApiSuccess, VekRegisterDoorbellSet(h, 0x1));
    // The other direction has its own status register: a doorbell set from the PCI side shows up
    // in 1B8h.
    EXPECT_EQ(0x00000800u, VekRegisterRead(h, 0x1B8, &status));

    // 800h follows the doorbell and cannot be raised by hand; 1B4h is not accepted as a status
    // register, and the 7440 at 1/11 has none of them.
    EXPECT_EQ(ApiInvalidRegister, VekSimInterruptStatus(1, 10, 0x1B0, 0x00000800, 1));
    EXPECT_EQ(ApiInvalidRegister, VekSimInterruptStatus(1, 10, 0x1B4, 0x00000100, 1));
    EXPECT_EQ(ApiUnsupported, VekSimInterruptStatus(1, 11, 0x1B0, 0x00000100, 1));
    EXPECT_EQ(ApiNoDevice, VekSimInterruptStatus(9, 9, 0x1B0, 0x00000100, 1));
}

TEST_F(VekApiSim, SerialEepromSizesByType) {
    VEK_HANDLE h = Open(1, 11); // 7440 with a 93CS56 (256 bytes)
    U32 status = 0;
    EXPECT_EQ(1, VekSerialEepromPresent(h, &status));
    // Sized for the largest count in the table below.
    uint8_t image[512];
    ASSERT_EQ(ApiSuccess, VekSerialEepromRead(h, VekEeprom93CS56, image, 88));
    EXPECT_EQ(0x04, image[0]); // word 0 = device ID 0B04h, low byte first
    EXPECT_EQ(0x0B, image[1]);
    EXPECT_EQ(0x6B, image[2]);
    EXPECT_EQ(0x1E, image[3]);
    // The limit depends on the type passed and on the part fitted: 130 is over the 128 bytes of a
    // 93CS46, and 512 is over the 256 bytes on this board although the type is larger. A type
    // known but not supported gives ApiUnsupported, an unknown number ApiInvalidIndex.
    struct Case {
        U32 type, count, status;
    } cases[] = {
        {VekEeprom93CS56, 256, ApiSuccess},         {VekEeprom93CS46, 128, ApiSuccess},
        {VekEeprom93CS46, 130, ApiInvalidSize},     {VekEeprom93CS66, 512, ApiInvalidSize},
        {VekEepromX24162, 257, ApiInvalidSize},     {VekEeprom93CS56, 0, ApiInvalidSize},
        {VekEepromUnsupported, 88, ApiUnsupported}, {9, 88, ApiInvalidIndex},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.status, VekSerialEepromRead(h, c.type, image, c.count))
            << c.type << " " << c.count;

    // The erase line applies to the board above it, in slot 5. An absent and an erased EEPROM both
    // answer 0 for present, but the absent one refuses the read while the erased one reads as FFh
    // bytes.
    Load("board 7420 bus=2 slot=4 eeprom=none\nboard 7420 bus=2 slot=5\nerase\n");
    VEK_HANDLE none = Open(2, 4), blank = Open(2, 5);
    EXPECT_EQ(0, VekSerialEepromPresent(none, &status));
    EXPECT_EQ(ApiUnsupported, VekSerialEepromRead(none, VekEeprom93CS46, image, 88));
    EXPECT_EQ(0, VekSerialEepromPresent(blank, &status));
    EXPECT_EQ(ApiSuccess, VekSerialEepromRead(blank, VekEeprom93CS46, image, 88));
    EXPECT_EQ(0xFF, image[0]);
}

TEST_F(VekApiSim, EepromContentsSurviveAReloadOfTheBus) {
    TempDir dir;
    std::string state = dir.File("bus.txt.state");
    Load(kFourBoards, state.c_str());
    VEK_HANDLE h = Open(2, 4);
    uint8_t image[88];
    ASSERT_EQ(ApiSuccess, VekSerialEepromRead(h, VekEeprom93CS46, image, 88));
    // The high word comes first and each word is stored low byte first, so 12345678h becomes 34 12
    // 78 56.
    image[0x0C] = 0x34; // mailbox 0 value 0x12345678 in EEPROM word order
    image[0x0D] = 0x12;
    image[0x0E] = 0x78;
    image[0x0F] = 0x56;
    ASSERT_EQ(ApiSuccess, VekSerialEepromWrite(h, VekEeprom93CS46, image, 88));

    // Same bus text and same state file, so the written image must come back and be loaded into
    // mailbox 0.
    Load(kFourBoards, state.c_str()); // a restart
    h = Open(2, 4);
    uint8_t back[88];
    ASSERT_EQ(ApiSuccess, VekSerialEepromRead(h, VekEeprom93CS46, back, 88));
    EXPECT_EQ(0, std::memcmp(image, back, 88));
    U32 status = 0;
    EXPECT_EQ(0x12345678u, VekRegisterMailboxRead(h, 0, &status)) << "reloaded at power-on";

    Load(kFourBoards, nullptr); // without the state folder: the default image
    h = Open(2, 4);
    EXPECT_EQ(0u, VekRegisterMailboxRead(h, 0, &status));
}

TEST_F(VekApiSim, BaseAddressWindowsAreTheLocalMemory) {
    VEK_HANDLE h = Open(2, 4); // 7420: windows 2 and 3 are local spaces 0 and 1
    U32 bars[VEK_BASE_ADDRESS_COUNT];
    ASSERT_EQ(ApiSuccess, VekPciBaseAddressesGet(h, bars));
    // Windows 0, 1 and 6 are not mapped on the 7420, and unmapped ones hold VEK_NOT_MAPPED, so a
    // window has to be compared with it before use as a pointer.
    EXPECT_EQ(VEK_NOT_MAPPED, bars[0]);
    EXPECT_EQ(VEK_NOT_MAPPED, bars[1]);
    EXPECT_EQ(VEK_NOT_MAPPED, bars[6]);
    ASSERT_NE(VEK_NOT_MAPPED, bars[2]);
    ASSERT_NE(VEK_NOT_MAPPED, bars[3]);
    EXPECT_NE(bars[2], bars[3]);

    // The 32-bit address is a pointer of this process; writing through it is a local write.
    volatile U32* space0 = reinterpret_cast<volatile U32*>(static_cast<uintptr_t>(bars[2]));
    space0[0x100 / 4] = 0xFEEDFACE;
    space0[(0x100000 - 4) / 4] = 0x01020304; // last dword of the 1 MB window
    U32 v = 0;
    ASSERT_EQ(ApiSuccess, VekBusIopRead(h, 0, 0x100, 1, &v, 4, VekAccess32Bit));
    EXPECT_EQ(0xFEEDFACEu, v);
    ASSERT_EQ(ApiSuccess, VekBusIopRead(h, 0, 0x100000 - 4, 1, &v, 4, VekAccess32Bit));
    EXPECT_EQ(0x01020304u, v);
    uint8_t bytes[3] = {1, 2, 3};
    // Local space 1 starts at 40000000h, so three bytes from 40000010h land at window offsets 10h
    // to 12h, and the last of them is 3.
    ASSERT_EQ(ApiSuccess, VekBusIopWrite(h, 0, 0x40000010, 1, bytes, 3, VekAccess8Bit));
    volatile uint8_t* space1 = reinterpret_cast<volatile uint8_t*>(static_cast<uintptr_t>(bars[3]));
    EXPECT_EQ(3, space1[0x12]);

    VEK_HANDLE iop = Open(1, 10); // IOP730: window 1 is the FLASH
    ASSERT_EQ(ApiSuccess, VekPciBaseAddressesGet(iop, bars));
    ASSERT_NE(VEK_NOT_MAPPED, bars[1]);
    ASSERT_EQ(ApiSuccess, VekBusIopRead(iop, 0, 0xFFF80000, 1, &v, 4, VekAccess32Bit));
    // FLASH that was never programmed reads as all ones.
    EXPECT_EQ(0xFFFFFFFFu, v);

    VEK_COMMON_BUFFER common;
    ASSERT_EQ(ApiSuccess, VekPciCommonBufferGet(h, &common));
    EXPECT_NE(0u, common.VirtualAddress);
    EXPECT_EQ(0x10000u, common.Size);
    // No value is checked; the write itself shows that the buffer's address is mapped and writable
    // in this process.
    reinterpret_cast<volatile uint8_t*>(static_cast<uintptr_t>(common.VirtualAddress))[0] = 1;
}

TEST_F(VekApiSim, LocalBusArgumentsAreChecked) {
    VEK_HANDLE h = Open(2, 4);
    U32 v = 0;
    // Each failing row breaks one rule. Size 3 is no multiple of a 32-bit access and 102h is not
    // aligned to one. 000FFFFCh + 8 = 00100004h runs past the 1 MB window, and 20000000h lies in
    // no local space.
    struct Case {
        U32 space, address, count, access, status;
    } cases[] = {
        {0, 0x100, 4, VekAccess32Bit, ApiSuccess},
        {1, 0x100, 4, VekAccess32Bit, ApiInvalidSpace},
        {0, 0x100, 4, 3, ApiInvalidAccessType},
        {0, 0x100, 0, VekAccess8Bit, ApiInvalidSize},
        {0, 0x100, 3, VekAccess32Bit, ApiInvalidSize},
        {0, 0x102, 4, VekAccess32Bit, ApiInvalidAddress},
        {0, 0x000FFFFC, 8, VekAccess32Bit, ApiInvalidAddress},
        {0, 0x20000000, 4, VekAccess32Bit, ApiInvalidAddress},
        {0, 0x80000000, 1, VekAccess8Bit, ApiSuccess}, // the board's CPU-reset latch
    };
    uint8_t buffer[8] = {1};
    for (const Case& c : cases)
        EXPECT_EQ(c.status, VekBusIopWrite(h, c.space, c.address, 1, buffer, c.count, c.access))
            << std::hex << c.address;
    EXPECT_EQ(ApiNullParam, VekBusIopRead(h, 0, 0x100, 1, nullptr, 4, VekAccess32Bit));
    EXPECT_EQ(ApiInvalidHandle, VekBusIopRead(12345, 0, 0x100, 1, &v, 4, VekAccess32Bit));
}

TEST_F(VekApiSim, IoPortsReachTheRegistersThroughTheIoWindow) {
    VEK_HANDLE h = Open(2, 4);
    // In an I/O base address register the two low bits are flags, not address bits, so they are
    // masked off.
    U32 base = Config(2, 4, 0x14) & ~3u;
    U32 v = 0;
    // The width argument is 0 for 8, 1 for 16 and 2 for 32 bits. A 16-bit read at 72h therefore
    // returns the upper half of register 70h, 7420h.
    ASSERT_EQ(ApiSuccess, VekIoPortRead(h, base + 0x70, 2, &v));
    EXPECT_EQ(0x74201E6Bu, v);
    ASSERT_EQ(ApiSuccess, VekIoPortRead(h, base + 0x72, 1, &v));
    EXPECT_EQ(0x7420u, v);
    v = 0x5A;
    ASSERT_EQ(ApiSuccess, VekIoPortWrite(h, base + 0x49, 0, &v));
    // Port 49h is the second byte of register 48h, so 5Ah appears as 5A00h; the other bytes must
    // still be zero.
    EXPECT_EQ(0x00005A00u, Read(h, 0x48));
    // The window ends after 100h bytes, and a 16-bit access needs an even port, which 71h is not.
    EXPECT_EQ(ApiInvalidAddress, VekIoPortRead(h, base + 0x100, 2, &v));
    EXPECT_EQ(ApiInvalidAddress, VekIoPortRead(h, base + 0x71, 1, &v));
    EXPECT_EQ(ApiInvalidAccessType, VekIoPortRead(h, base, 3, &v));
    EXPECT_EQ(ApiInvalidAddress, VekIoPortRead(Open(1, 10), base, 2, &v))
        << "IOP730: no I/O window";
}

TEST_F(VekApiSim, InjectedFailures) {
    VEK_HANDLE h = Open(2, 4);
    VekRegisterWrite(h, 0x48, 0x11);
    // The count of 2 makes two reads fail and lets the third through. A failing read returns all
    // ones, so only the status tells it from a register that really holds FFFFFFFFh.
    ASSERT_EQ(ApiSuccess, VekSimInjectStatus("VekRegisterRead", 999, 2));
    U32 status = 0;
    EXPECT_EQ(0xFFFFFFFFu, VekRegisterRead(h, 0x48, &status));
    EXPECT_EQ(999u, status);
    VekRegisterRead(h, 0x48, &status);
    EXPECT_EQ(999u, status);
    EXPECT_EQ(0x11u, VekRegisterRead(h, 0x48, &status));
    EXPECT_EQ(ApiSuccess, status);

    // A failing write has no effect.
    VekSimInjectStatus("RegisterWrite", ApiFailed, 1);
    EXPECT_EQ(ApiFailed, VekRegisterWrite(h, 0x48, 0x22));
    EXPECT_EQ(0x11u, Read(h, 0x48));

    // The find of index 1 fails, the others work.
    VekSimInjectStatusAfter("PciDeviceFind", 2, ApiNoDevice, 1);
    DEVICE_LOCATOR l = Wildcard();
    U32 request = VEK_FIND_COUNT_REQUEST;
    EXPECT_EQ(ApiSuccess, VekPciDeviceFind(&l, &request));
    U32 results[4];
    for (U32 i = 0; i < 4; ++i) {
        DEVICE_LOCATOR d = Wildcard();
        U32 index = i;
        results[i] = VekPciDeviceFind(&d, &index);
    }
    EXPECT_EQ(ApiSuccess, results[0]);
    EXPECT_EQ(ApiNoDevice, results[1]);
    EXPECT_EQ(ApiSuccess, results[2]);

    VekSimInjectStatus("VekPciDeviceOpen", 777, VEK_SIM_FOREVER);
    VEK_HANDLE other = 0;
    EXPECT_EQ(777u, VekPciDeviceOpen(&l, &other));
    EXPECT_EQ(777u, VekPciDeviceOpen(&l, &other));
    // A count of 0 removes the injection that would otherwise last forever.
    VekSimInjectStatus("VekPciDeviceOpen", 0, 0);
    EXPECT_EQ(ApiSuccess, VekPciDeviceOpen(&l, &other));
    // The log names the function without its Vek prefix, and injections accept the name in either
    // form.
    EXPECT_NE(std::string::npos, SimLog().find("PciDeviceOpen !777 injected"));
}

TEST_F(VekApiSim, VanishedDevice) {
    VEK_HANDLE h = Open(1, 11);
    U32 bars[VEK_BASE_ADDRESS_COUNT];
    ASSERT_EQ(ApiSuccess, VekPciBaseAddressesGet(h, bars));
    // The handle stays known after this: calls through it report ApiNoDevice, not
    // ApiInvalidHandle, whereas configuration access by bus and slot fails as it does for an empty
    // slot.
    ASSERT_EQ(ApiSuccess, VekSimRemoveDevice(1, 11));
    U32 status = 0;
    VekRegisterRead(h, 0x70, &status);
    EXPECT_EQ(ApiNoDevice, status);
    EXPECT_EQ(ApiNoDevice, VekRegisterWrite(h, 0x48, 1));
    VekPciConfigRegisterRead(1, 11, 0, &status);
    EXPECT_EQ(ApiConfigAccessFailed, status);
    uint8_t image[88];
    EXPECT_EQ(ApiNoDevice, VekSerialEepromRead(h, VekEeprom93CS56, image, 88));
    // The old window stays readable, and closing still releases the handle.
    EXPECT_EQ(0u, reinterpret_cast<volatile U32*>(static_cast<uintptr_t>(bars[2]))[0]);
    EXPECT_EQ(ApiSuccess, VekPciDeviceClose(h));
    DEVICE_LOCATOR l = Wildcard();
    U32 request = VEK_FIND_COUNT_REQUEST;
    VekPciDeviceFind(&l, &request);
    EXPECT_EQ(3u, request);
    EXPECT_EQ(ApiNoDevice, VekSimRemoveDevice(1, 11));
}

// Requires only that the DMA calls do not report success; which status they return is left open.
TEST_F(VekApiSim, UnsupportedCallsFail) {
    VEK_HANDLE h = Open(2, 4);
    EXPECT_NE(ApiSuccess, VekDmaBlockChannelOpen(h, 0, nullptr));
    EXPECT_NE(ApiSuccess, VekDmaBlockTransfer(h, 0, nullptr));
    EXPECT_NE(ApiSuccess, VekDmaBlockChannelClose(h, 0));
}

TEST_F(VekApiSim, LogLinesAndNotes) {
    VEK_HANDLE h = Open(2, 4);
    VekRegisterWrite(h, 0x6C, 0x1000767E);
    VekSimLogNote("Sleep 100");
    U32 v = 0x0000010B;
    VekPciConfigRegisterWrite(2, 4, 0x3C, &v);
    VekBusIopWrite(h, 0, 0x80000000, 1, "\x01", 1, VekAccess8Bit);
    std::string log = SimLog();
    EXPECT_NE(std::string::npos, log.find("PciDeviceOpen 2/4 -> h"));
    // One search string spans four log lines, so it is found only if the entries follow each other
    // directly and in this order, the note included.
    EXPECT_NE(std::string::npos, log.find("RegisterWrite 6C 1000767E\nNote Sleep 100\n"
                                          "ConfigWrite 2/4 3C 0000010B\n"
                                          "BusIopWrite 80000000 1 0\n"));
    VekSimClearLog();
    EXPECT_EQ("", SimLog());
    // Reads still work with logging off; they just leave no line.
    VekSimSetLogging(0);
    Read(h, 0x70);
    EXPECT_EQ("", SimLog());
    VekSimSetLogging(1);
}

TEST_F(VekApiSim, CallsFromSeveralThreadsAtOnce) {
    VEK_HANDLE h = Open(1, 10); // IOP730: eight mailboxes
    // The threads only count errors; the check is made on the main thread after all of them have
    // been joined.
    std::atomic<int> errors{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (U32 i = 0; i < 2000; ++i) {
                // Each thread has a mailbox of its own, and the value holds the thread number in
                // the top byte and the round below it, for example 03000005h. A mismatch therefore
                // means that calls disturbed each other.
                U32 value = (static_cast<U32>(t) << 24) | i;
                if (VekRegisterMailboxWrite(h, t, value) != ApiSuccess) ++errors;
                U32 status = 0;
                if (VekRegisterMailboxRead(h, t, &status) != value || status != ApiSuccess)
                    ++errors;
                U32 block[10];
                // 40 bytes from 180h are ten registers, the eight mailboxes and the two after
                // them, read while other threads write them.
                if (VekRegisterReadAll(h, 0x180, 40, block) != ApiSuccess) ++errors;
                // Opens and closes the same board 20 times per thread, while h stays in use
                // elsewhere and has to remain valid.
                if (i % 100 == 0) {
                    VEK_HANDLE extra = 0;
                    DEVICE_LOCATOR l = At(1, 10);
                    if (VekPciDeviceOpen(&l, &extra) != ApiSuccess) ++errors;
                    if (VekPciDeviceClose(extra) != ApiSuccess) ++errors;
                }
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(0, errors.load());
}

TEST_F(VekApiSim, SettingsFileFromTheEnvironmentKeepsItsStateBesideIt) {
    TempDir dir;
    std::string bus = dir.File("SimBus.txt");
    std::FILE* f = std::fopen(bus.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    std::fputs("board 7460 bus=3 slot=5 location=PCI7460-1\n", f);
    std::fclose(f);
#ifdef _WIN32
    _putenv_s("KELTRA_SIM_BUS", bus.c_str());
#else
    setenv("KELTRA_SIM_BUS", bus.c_str(), 1);
#endif
    // With a null path the file name comes from KELTRA_SIM_BUS, which therefore has to be set
    // first. One board instead of the default four shows that the file was used.
    ASSERT_EQ(ApiSuccess, VekSimLoadBusFile(nullptr));
    U32 count = 0;
    VekSimDeviceCount(&count);
    EXPECT_EQ(1u, count);

    // Two writes: the second replaces the first state file.
    for (uint8_t fill : {0x11, 0x22}) {
        VEK_HANDLE h = Open(3, 5);
        uint8_t image[136];
        std::memset(image, fill, sizeof image);
        ASSERT_EQ(ApiSuccess, VekSerialEepromWrite(h, VekEeprom93CS56, image, sizeof image));
        // Reloading drops the boards in memory, so the bytes read back must come from the state
        // file; the board is opened again for the new bus.
        ASSERT_EQ(ApiSuccess, VekSimLoadBusFile(nullptr));
        h = Open(3, 5);
        uint8_t back[136];
        ASSERT_EQ(ApiSuccess, VekSerialEepromRead(h, VekEeprom93CS56, back, sizeof back));
        EXPECT_EQ(0, std::memcmp(image, back, sizeof back)) << int(fill);
    }
    // The state folder is the bus file's name plus .state, with one EEPROM file per board named by
    // bus and slot. No .tmp file may be left after the writes.
    EXPECT_TRUE(fs::exists(fs::path(bus + ".state") / "eeprom-bus3-slot5.bin"));
    EXPECT_FALSE(fs::exists(fs::path(bus + ".state") / "eeprom-bus3-slot5.bin.tmp"));
#ifdef _WIN32
    _putenv_s("KELTRA_SIM_BUS", "");
#else
    // The variable belongs to the whole process and would otherwise reach later tests.
    unsetenv("KELTRA_SIM_BUS");
#endif
}
