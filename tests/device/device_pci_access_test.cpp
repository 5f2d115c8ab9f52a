// PCI-mode device access against the simulated boards: calls, messages, reset sequences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuiTest.h"
#include "Keltra.h"
#include "SimLog.h"

namespace {

// Drives CPciDeviceAccess against simulated boards and judges it by the library calls in the log,
// the message boxes shown and the values read back. LoggedSleep stands in for the real sleep, so
// the waits of a reset cost no time and appear in the log in order with the writes. A test loads a
// board with Use, which empties the log, then acts and filters the log with WritesAndWaits or
// simlog::Matching. The device state lives in the global theApp, so TearDown has to undo it for
// the next test.
void LoggedSleep(DWORD ms) {
    VekSimLogNote(("Sleep " + std::to_string(ms)).c_str());
}

class PciAccess : public ::testing::Test {
protected:
    // SetSleepFunction hands back the function it replaces, which TearDown needs to restore.
    void SetUp() override { oldSleep = CPciDeviceAccess::SetSleepFunction(&LoggedSleep); }
    void TearDown() override {
        CPciDeviceAccess::SetSleepFunction(oldSleep);
        // The handle, the device list and the injected failures outlive the fixture object; left
        // in place they would reach the next test.
        if (theApp.m_hDevice) VekPciDeviceClose(theApp.m_hDevice);
        theApp.m_hDevice = 0;
        theApp.m_FoundDevices.RemoveAll();
        VekSimClearInjections();
    }

    // Loads a one-board bus and makes it the current device.
    void Use(const char* busText) {
        simlog::LoadBus(busText);
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(theApp.ScanForDevices());
        // Drops the calls made by the scan itself, so the log starts with what the test does.
        simlog::Clear();
    }

    // The log without the reads of the reset (saves and register reads) when only the writes
    // and waits matter.
    static std::vector<std::string> WritesAndWaits() {
        std::vector<std::string> out;
        // "Write" matches register, mailbox, config and bus writes alike; sleep notes are kept in
        // their place among them, which lets tests check the order by index.
        for (const auto& l : simlog::Lines())
            if (l.find("Write") != std::string::npos || l.rfind("Note Sleep", 0) == 0)
                out.push_back(l);
        return out;
    }

    CPciDeviceAccess& pci = theApp.m_PciAccess;
    // Read afresh on each call because a test may call Use more than once and so change the
    // handle.
    VEK_HANDLE h() const { return theApp.m_hDevice; }
    CPciDeviceAccess::SleepFunction oldSleep = nullptr;
    guitest::MessageBoxRecorder boxes;
};

TEST_F(PciAccess, OperationsWithoutPciMeaningCallNothing) {
    Use("board 7440\n");
    DWORD v = 0, buf[4];
    // These operations return FALSE without a library call and without a message box.
    EXPECT_FALSE(pci.Connect());
    EXPECT_FALSE(pci.MemoryRead(h(), 0, &v, 4));
    EXPECT_FALSE(pci.MemoryWrite(h(), 0, 1, 4));
    EXPECT_FALSE(pci.CpuRegisterRead(0, &v));
    EXPECT_FALSE(pci.CpuRegisterWrite(0, 1));
    EXPECT_FALSE(pci.MemoryReadBlock(h(), 0, 4, buf, 4));
    EXPECT_TRUE(simlog::Lines().empty());
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(PciAccess, SilentReadFailuresAndWrites) {
    Use("board 7440\n");
    const CDeviceProperties& d = theApp.m_CurrentDevice;
    DWORD v = 0;
    ASSERT_TRUE(pci.RegisterRead(h(), 0x70, &v));
    EXPECT_EQ(v >> 16, 0x7440u);
    ASSERT_TRUE(pci.PciConfigRead(d.m_dwBusNumber, d.m_dwSlotNumber, 0, &v));
    // PCI configuration word 0 has the vendor ID in the low half, 1E6B, and the device ID in the
    // high half, 0B04.
    EXPECT_EQ(v, 0x0B041E6Bu);

    VekSimInjectStatus("RegisterRead", ApiFailed, 1);
    VekSimInjectStatus("PciConfigRegisterRead", ApiFailed, 1);
    // The marker shows that a failing read still overwrites the word, so callers must go by the
    // return value and not by whether the word changed.
    v = 0x12345678;
    EXPECT_FALSE(pci.RegisterRead(h(), 0x70, &v));
    EXPECT_NE(v, 0x12345678u) << "the value the library returned stays in the word";
    EXPECT_FALSE(pci.PciConfigRead(d.m_dwBusNumber, d.m_dwSlotNumber, 0, &v));
    VekSimInjectStatus("PciConfigRegisterWrite", ApiFailed, 1);
    DWORD w = 0xFF;
    EXPECT_FALSE(pci.PciConfigWrite(d.m_dwBusNumber, d.m_dwSlotNumber, 0x3C, &w));
    EXPECT_TRUE(boxes.calls.empty()) << "these fail without a message";

    // Mailbox 0 through its register: a write lands and reads back.
    ASSERT_TRUE(pci.RegisterWrite(h(), 0x78, 0xCAFEF00D));
    ASSERT_TRUE(pci.RegisterRead(h(), 0x78, &v));
    EXPECT_EQ(v, 0xCAFEF00Du);
}

TEST_F(PciAccess, FailuresWithTheirMessages) {
    Use("board 7440\n");
    const CDeviceProperties& d = theApp.m_CurrentDevice;
    DWORD buf[64];
    unsigned char ee[88];
    // call is the name under which the simulator injects the failure, and message is the exact
    // text expected. The lambdas capture by reference because each is run twice, once failing and
    // once working.
    struct Case {
        const char* call;
        const char* message;
        std::function<BOOL()> run;
    } cases[] = {
        {"RegisterWrite", "ERROR: Unable to write to Register",
         [&] { return pci.RegisterWrite(h(), 0x78, 1); }},
        {"RegisterReadAll", "ERROR: Unable to read VEK Register.",
         [&] { return pci.RegisterReadAll(h(), 0, 0x30, buf); }},
        {"PciConfigRegisterReadAll", "ERROR: Unable to read PCI Registers.",
         [&] { return pci.PciConfigReadAll(d.m_dwBusNumber, d.m_dwSlotNumber, buf); }},
        {"SerialEepromRead", "ERROR: Unable to read from Serial EEPROM.",
         [&] { return pci.SerialEepromRead(h(), Eeprom93CS56, ee, sizeof ee); }},
        {"SerialEepromWrite", "ERROR: Unable to write to Serial EEPROM.",
         [&] { return pci.SerialEepromWrite(h(), Eeprom93CS56, ee, sizeof ee); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.call);
        boxes.calls.clear();
        // A count of 1 fails just the next call, which is why the second run below succeeds.
        VekSimInjectStatus(c.call, ApiFailed, 1);
        EXPECT_FALSE(c.run());
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.calls[0].text, c.message);
        // The low four bits of a message box type select its buttons; icon flags above them are
        // ignored here.
        EXPECT_EQ(boxes.calls[0].type & 0xF, UINT(MB_OK));
        boxes.calls.clear();
        EXPECT_TRUE(c.run()) << "works again once the failure is gone";
        EXPECT_TRUE(boxes.calls.empty());
    }
}

TEST_F(PciAccess, ResetOfUnknownChipDoesNothing) {
    Use("board none device=1234\n");
    // The chip is not recognised, so the reset is refused before any register is written.
    EXPECT_FALSE(pci.ResetIop(h(), FALSE));
    EXPECT_TRUE(WritesAndWaits().empty());
}

TEST_F(PciAccess, HoldInResetOnlyLatchesOnTheTvb401b) {
    Use("board 7420 device=0B02\n");
    ASSERT_EQ(theApp.m_CurrentDevice.m_nBoardType, uint32_t(BOARD_7420_TVB_401B));
    EXPECT_TRUE(pci.ResetIop(h(), TRUE));
    auto writes = WritesAndWaits();
    ASSERT_EQ(writes.size(), 1u);
    // rfind with position 0 tests for a prefix: the one write goes over the bus, not to a
    // register.
    EXPECT_EQ(writes[0].rfind("BusIopWrite", 0), 0u) << writes[0];
    EXPECT_NE(writes[0].find("80000000"), std::string::npos) << writes[0];

    Use("board 7420 device=0B03\n");
    // On this board holding still returns TRUE though nothing is written, so the result does not
    // tell whether a latch was set.
    EXPECT_TRUE(pci.ResetIop(h(), TRUE));
    EXPECT_TRUE(WritesAndWaits().empty());
}

TEST_F(PciAccess, Reset7440WithEepromSavesPulsesReloadsAndRestores) {
    Use("board 7440\n");
    const CDeviceProperties& d = theApp.m_CurrentDevice;
    DWORD ctl = 0;
    ASSERT_TRUE(pci.RegisterRead(h(), 0x6C, &ctl));
    // This bit decides the path: with it set, the reset saves registers, reloads from the EEPROM
    // and restores them; with it clear, none of that happens.
    ASSERT_TRUE(ctl & 0x10000000) << "the simulated board has an EEPROM";
    // Values a reload would lose; status bits set in the hot-swap and power registers.
    pci.RegisterWrite(h(), 0x78, 0x11111111);
    pci.RegisterWrite(h(), 0x7C, 0x22222222);
    DWORD intLine = 0x0000010B;
    pci.PciConfigWrite(d.m_dwBusNumber, d.m_dwSlotNumber, 0x3C, &intLine);
    simlog::Clear();

    ASSERT_TRUE(pci.ResetIop(h(), FALSE));
    // Clears bits 30 and 29, the two that are pulsed. A control word of 0x10000000 gives the
    // writes 0x50000000, 0x10000000, 0x30000000, 0x10000000: first the reset pulse, then the
    // reload pulse.
    const DWORD c = ctl & 0x9FFFFFFF;
    char buf[64];
    std::vector<std::string> want;
    auto reg = [&](DWORD v) {
        snprintf(buf, sizeof buf, "RegisterWrite 6C %08X", unsigned(v));
        want.push_back(buf);
    };
    reg(c | 0x40000000);
    want.push_back("Note Sleep 100");
    reg(c);
    reg(c | 0x20000000);
    want.push_back("Note Sleep 100");
    reg(c);
    auto writes = WritesAndWaits();
    // Six lines for the pulses and five restores make eleven, which covers the fixed indexes 6 to
    // 10 used below.
    ASSERT_GE(writes.size(), want.size() + 5);
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(writes[i], want[i]);
    // Then the restores: 3Ch, mailbox 0, mailbox 1, 48h masked, 44h without PME status.
    EXPECT_NE(writes[6].find(" 3C 0000010B"), std::string::npos) << writes[6];
    EXPECT_EQ(writes[7].rfind("MailboxWrite 0 11111111", 0), 0u) << writes[7];
    EXPECT_EQ(writes[8].rfind("MailboxWrite 1 22222222", 0), 0u) << writes[8];
    EXPECT_NE(writes[9].find(" 48 "), std::string::npos) << writes[9];
    EXPECT_NE(writes[10].find(" 44 "), std::string::npos) << writes[10];
    unsigned hs = 0, pm = 0;
    // Adding 4 steps over " 48 " to the hex value.
    ASSERT_EQ(sscanf(writes[9].c_str() + writes[9].find(" 48 ") + 4, "%x", &hs), 1);
    ASSERT_EQ(sscanf(writes[10].c_str() + writes[10].find(" 44 ") + 4, "%x", &pm), 1);
    // The inverted mask is 0x00C20000, so bits 23, 22 and 17 must be zero in the value written.
    EXPECT_EQ(hs & ~0xFF3DFFFFu, 0u) << "hot-swap status bits are not written back";
    // PME status is a bit that writing 1 clears, so putting a saved 1 back would wipe a pending
    // event.
    EXPECT_EQ(pm & 0x8000u, 0u) << "PME status is not written back";
    EXPECT_EQ(writes.back(), "Note Sleep 500");

    DWORD v = 0;
    pci.RegisterRead(h(), 0x78, &v);
    EXPECT_EQ(v, 0x11111111u) << "mailbox 0 survives the reset";
}

// A value whose save failed is not written back: the reset would put an unknown value there.
TEST_F(PciAccess, ResetRestoresOnlyWhatItCouldSave) {
    Use("board 7440\n");
    pci.RegisterWrite(h(), 0x7C, 0x22222222);
    simlog::Clear();
    // Only the first mailbox read fails, and that is the one for mailbox 0. Mailbox 1 is still
    // saved and restored, and the reset as a whole still succeeds.
    VekSimInjectStatus("RegisterMailboxRead", ApiFailed, 1);
    ASSERT_TRUE(pci.ResetIop(h(), FALSE));
    EXPECT_TRUE(simlog::Matching("MailboxWrite 0").empty()) << "mailbox 0 could not be saved";
    EXPECT_EQ(simlog::Matching("MailboxWrite 1 22222222").size(), 1u);
}

TEST_F(PciAccess, ResetWithoutEepromStillWaits) {
    Use("board 7420 device=0B03 eeprom=none\n");
    DWORD ctl = 0;
    pci.RegisterRead(h(), 0x6C, &ctl);
    ASSERT_EQ(ctl & 0x10000000, 0u);
    ASSERT_TRUE(pci.ResetIop(h(), FALSE));
    auto writes = WritesAndWaits();
    // Set the reset bit, wait, clear it, final wait: there is no reload pulse and no restore.
    ASSERT_EQ(writes.size(), 4u);
    EXPECT_EQ(writes[1], "Note Sleep 100");
    EXPECT_EQ(writes[3], "Note Sleep 500");
    EXPECT_TRUE(simlog::Matching("MailboxRead").empty()) << "nothing saved";
}

TEST_F(PciAccess, Iop730KeepsBits4And23AndHoldsTheCpu) {
    for (BOOL hold : {FALSE, TRUE}) {
        SCOPED_TRACE(hold ? "hold" : "run");
        Use("board iop730\n");
        DWORD r = 0;
        pci.RegisterRead(h(), 0x80, &r);
        // 0x00800010 is bits 23 and 4. They are set beforehand so that a reset which rebuilt the
        // register from scratch would lose them.
        ASSERT_TRUE(pci.RegisterWrite(h(), 0x80, r | 0x00800010));
        simlog::Clear();
        ASSERT_TRUE(pci.ResetIop(h(), hold));
        DWORD after = 0;
        pci.RegisterRead(h(), 0x80, &after);
        EXPECT_EQ(after & 0x00800010u, 0x00800010u);
        // Bit 0 follows the hold argument and is what keeps the CPU stopped after the reset.
        EXPECT_EQ(after & 1u, hold ? 1u : 0u);
        EXPECT_EQ(after & 0x60000000u, 0u) << "reset and reload bits end clear";
        EXPECT_EQ(WritesAndWaits().back(), "Note Sleep 500");
    }
}

TEST_F(PciAccess, Reset7460ClearsEdgeBitsOnRestore) {
    Use("board 7460\n");
    ASSERT_TRUE(pci.ResetIop(h(), FALSE));
    auto restores = simlog::Matching("RegisterWrite 4C ");
    ASSERT_EQ(restores.size(), 1u);
    unsigned v = 0;
    // Offset 16 is the blank before the value in "RegisterWrite 4C "; %x skips leading blanks.
    sscanf(restores[0].c_str() + 16, "%x", &v);
    // Bits 10 and 11 must be zero in the restored value.
    EXPECT_EQ(v & 0xC00u, 0u);
    EXPECT_EQ(WritesAndWaits().back(), "Note Sleep 500");
}

} // namespace
