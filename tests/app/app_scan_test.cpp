// The device scan over simulated buses: board and chip recognition, handles, the properties
// overlay and the start-up status.
#include <gtest/gtest.h>

#include <algorithm>

#include "GuiTest.h"
#include "Keltra.h"
#include "SimLog.h"

namespace {

// Works on the one global theApp, so its scan state is reset both before and after each test. The
// simulated bus is not part of that reset: each test loads its own before it scans.
class Scan : public ::testing::Test {
protected:
    void SetUp() override { ResetState(); }
    void TearDown() override { ResetState(); }

    static void ResetState() {
        // The handle has to be closed while its value is still known; clearing the member first
        // would leave the device open.
        if (theApp.m_hDevice) VekPciDeviceClose(theApp.m_hDevice);
        theApp.m_hDevice = 0;
        theApp.m_FoundDevices.RemoveAll();
        theApp.m_DeviceProperties.RemoveAll();
        theApp.m_nConnectionMode = MODE_NONE;
        theApp.m_pDeviceAccess = nullptr;
        theApp.m_bNoPciDevice = TRUE;
        theApp.m_nStartupStatus = STARTUP_NONE;
        theApp.m_nPropertiesLoadResult = PROPS_OK;
        theApp.m_CurrentDevice = CDeviceProperties();
    }

    // Returns a copy, so later changes to the list do not reach it. A bad index records a failure
    // and yields a default record, because GetAt needs a valid position.
    static CDeviceProperties Found(int i) {
        auto pos = theApp.m_FoundDevices.FindIndex(i);
        EXPECT_NE(pos, nullptr);
        return pos ? theApp.m_FoundDevices.GetAt(pos) : CDeviceProperties();
    }

    // The fixture is built anew for each test, so calls holds only the message boxes of the
    // running one.
    guitest::MessageBoxRecorder boxes;
};

// Finding no board is a normal outcome: the scan returns false and sets a status, but shows no
// message box.
TEST_F(Scan, EmptyBusRunsWithoutDevice) {
    simlog::LoadBus("# no boards\n");
    EXPECT_FALSE(theApp.ScanForDevices());
    EXPECT_EQ(theApp.m_nConnectionMode, MODE_NONE);
    EXPECT_TRUE(theApp.m_bNoPciDevice);
    EXPECT_EQ(theApp.m_nStartupStatus, STARTUP_NO_DEVICE);
    EXPECT_EQ(static_cast<CDeviceAccess*>(theApp.m_pDeviceAccess), nullptr);
    EXPECT_TRUE(theApp.m_FoundDevices.IsEmpty());
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(Scan, DefaultBusFindsEveryBoardAndOpensTheFirst) {
    simlog::LoadDefaultBus();
    ASSERT_TRUE(theApp.ScanForDevices());
    ASSERT_EQ(theApp.m_FoundDevices.GetCount(), 4);
    EXPECT_EQ(theApp.m_nConnectionMode, MODE_PCI);
    EXPECT_EQ(static_cast<CDeviceAccess*>(theApp.m_pDeviceAccess), &theApp.m_PciAccess);
    EXPECT_FALSE(theApp.m_bNoPciDevice);
    EXPECT_NE(theApp.m_hDevice, 0u);

    // The rows follow the order in which the scan lists the devices, which is also the index that
    // OpenDevice takes.
    struct Expect {
        uint32_t device;
        ChipType chip;
        BoardType board;
    } expect[] = {{0x0730, CHIP_IOP730, BOARD_IOP730_TVB},
                  {0x0B04, CHIP_7440, BOARD_7440_TVB_860},
                  {0x0B02, CHIP_7420, BOARD_7420_TVB_401B},
                  {0x0B05, CHIP_7460, BOARD_7460_TVB}};
    for (int i = 0; i < 4; ++i) {
        CDeviceProperties d = Found(i);
        SCOPED_TRACE(d.m_strDescription.GetString());
        EXPECT_EQ(d.m_dwDeviceId, expect[i].device);
        EXPECT_EQ(d.m_dwVendorId, 0x1E6Bu);
        EXPECT_EQ(d.m_nChipType, uint32_t(expect[i].chip));
        EXPECT_EQ(d.m_nBoardType, uint32_t(expect[i].board));
        EXPECT_EQ(d.m_dwFlags, 0u);
        CString desc;
        desc.Format("Bus %02X, Slot %02X, Device ID %04X, Vendor ID %04X",
                    unsigned(d.m_dwBusNumber), unsigned(d.m_dwSlotNumber), unsigned(d.m_dwDeviceId),
                    0x1E6Bu);
        EXPECT_EQ(d.m_strDescription, desc);
    }
    // The IOP730 row of the board table.
    CDeviceProperties iop = Found(0);
    EXPECT_EQ(iop.m_nEepromType, uint32_t(Eeprom93CS66));
    EXPECT_EQ(iop.m_nFlashDevice, uint32_t(FLASH_AT49LV040));
    EXPECT_EQ(iop.m_dwFlashBase, 0xFFF80000u);
    EXPECT_EQ(iop.m_nFlashAccess, uint32_t(FLASH_ACCESS_HOST));
    EXPECT_EQ(iop.m_wRamImageFormat, IMAGE_COFF);
    EXPECT_EQ(iop.m_wRomImageFormat, IMAGE_BINARY);
    EXPECT_EQ(iop.m_dwFlashSize, 0x80000u);
    // The current device is device 0 with its board settings.
    EXPECT_EQ(theApp.m_CurrentDevice.m_dwDeviceId, 0x0730u);
    EXPECT_EQ(theApp.m_CurrentDevice.m_nChipType, uint32_t(CHIP_IOP730));
    EXPECT_EQ(theApp.m_CurrentDevice.m_strDescription, iop.m_strDescription);
    // Each device was opened for its chip detection and closed again; the last open is of
    // device 0 and stays.
    auto opens = simlog::Matching("PciDeviceOpen");
    auto closes = simlog::Matching("PciDeviceClose");
    // Four devices are opened once each for detection and device 0 once more at the end, which
    // makes five opens against four closes. The one handle left over is m_hDevice.
    EXPECT_EQ(opens.size(), 5u);
    EXPECT_EQ(closes.size(), 4u);
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(Scan, TwoDevicesCloseTheSecondAndOpenTheFirst) {
    simlog::LoadBus("board 7440 bus=2 slot=5\nboard 7420 bus=3 slot=9\n");
    ASSERT_TRUE(theApp.ScanForDevices());
    ASSERT_EQ(theApp.m_FoundDevices.GetCount(), 2);
    auto lines = simlog::Lines();
    // The last open/close pair: the 7420's handle closed, then device 0 (bus 2) opened.
    auto lastClose = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& l) {
        return l.rfind("PciDeviceClose", 0) == 0;
    });
    auto lastOpen = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& l) {
        return l.rfind("PciDeviceOpen", 0) == 0;
    });
    ASSERT_NE(lastClose, lines.rend());
    ASSERT_NE(lastOpen, lines.rend());
    // Distances are counted from the end of the log, so the smaller one is the later call.
    EXPECT_LT(lastOpen - lines.rbegin(), lastClose - lines.rbegin()) << "open after close";
    // The log line names the device as bus/slot, so "2/5" is the 7440 and not the 7420 at 3/9.
    EXPECT_NE(lastOpen->find("2/5"), std::string::npos) << *lastOpen;
    EXPECT_EQ(theApp.m_CurrentDevice.m_dwBusNumber, 2u);
    EXPECT_EQ(theApp.m_CurrentDevice.m_nChipType, uint32_t(CHIP_7440));
}

// A library that writes the matches so far back into the index word must not make the scan
// skip devices: each find gets its own copy of the index.
TEST_F(Scan, FindWritingBackItsIndexWordSkipsNothing) {
    simlog::LoadBus("board 7440 bus=1 slot=1\nboard 7420 bus=2 slot=2\nboard 7460 bus=3 "
                    "slot=3 location=Pci7460-0\nboard iop730 bus=4 slot=4\n");
    // Makes the simulated find overwrite the index word it is given. It is global to the simulator
    // and is therefore switched off again after the scan.
    VekSimSetFindWritesCount(1);
    ASSERT_TRUE(theApp.ScanForDevices());
    VekSimSetFindWritesCount(0);
    ASSERT_EQ(theApp.m_FoundDevices.GetCount(), 4);
    // The boards sit on buses 1 to 4 in list order, so a skipped or repeated device shows as a
    // wrong bus number.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Found(i).m_dwBusNumber, DWORD(i + 1)) << i;
}

TEST_F(Scan, UnknownBoardKeepsDefaultsAndAsksForEntries) {
    simlog::LoadBus("board none device=1234\n");
    ASSERT_TRUE(theApp.ScanForDevices());
    CDeviceProperties d = Found(0);
    EXPECT_EQ(d.m_dwFlags, DPF_UNKNOWN_BOARD);
    EXPECT_EQ(d.m_nChipType, uint32_t(CHIP_UNKNOWN));
    EXPECT_EQ(d.m_nEepromType, uint32_t(EepromUnsupported));
    EXPECT_EQ(d.m_nBoardType, uint32_t(BOARD_CUSTOM));
    // The scan sets this status by itself; ApplyDeviceProperties has not run yet. One device
    // without a board row is enough.
    EXPECT_EQ(theApp.m_nStartupStatus, STARTUP_MISSING_ENTRIES);
}

TEST_F(Scan, ChipDetectionBy7460LocationTextInAnyCase) {
    // Both boards are of the same kind and differ in their location text. Only the first carries
    // the chip's name there, in capitals where other tests write "Pci7460-0".
    simlog::LoadBus("board 7460 location=PCI7460-3\nboard 7460 location=Other-1\n");
    ASSERT_TRUE(theApp.ScanForDevices());
    EXPECT_EQ(Found(0).m_nChipType, uint32_t(CHIP_7460));
    // Known device ID (board table says 7460) but neither ID register nor text: unknown chip.
    EXPECT_EQ(Found(1).m_nChipType, uint32_t(CHIP_UNKNOWN));
}

TEST_F(Scan, FailingFindAtOneIndexLeavesNoHalfList) {
    simlog::LoadBus("board 7440\nboard 7420\nboard iop730\n");
    // The count request, index 0, then index 1 fails.
    VekSimInjectStatusAfter("PciDeviceFind", 2, ApiFailed, 1);
    // Device 0 had already been found when the second index failed. The scan gives up as a whole
    // and drops it, so the list never holds only part of the bus.
    EXPECT_FALSE(theApp.ScanForDevices());
    EXPECT_TRUE(theApp.m_FoundDevices.IsEmpty());
    EXPECT_EQ(theApp.m_nConnectionMode, MODE_NONE);
    EXPECT_EQ(static_cast<CDeviceAccess*>(theApp.m_pDeviceAccess), nullptr);
    EXPECT_TRUE(theApp.m_bNoPciDevice);
    EXPECT_EQ(theApp.m_hDevice, 0u) << "the handle opened for chip detection is closed";
    EXPECT_EQ(theApp.m_nStartupStatus, STARTUP_NO_DEVICE);
    // Opening any index afterwards fails cleanly.
    EXPECT_FALSE(theApp.OpenDevice(0));
}

TEST_F(Scan, FailingCountRequestMeansNoDevice) {
    simlog::LoadDefaultBus();
    // Hits the very first find, the one that asks for the number of devices, so the scan ends
    // before it looks at any index.
    VekSimInjectStatus("PciDeviceFind", ApiFailed, 1);
    EXPECT_FALSE(theApp.ScanForDevices());
    EXPECT_EQ(theApp.m_nConnectionMode, MODE_NONE);
    EXPECT_EQ(theApp.m_nStartupStatus, STARTUP_NO_DEVICE);
}

TEST_F(Scan, OpenDeviceFailureSaysWhich) {
    simlog::LoadBus("board 7440 bus=4 slot=2\n");
    ASSERT_TRUE(theApp.ScanForDevices());
    // Injected only after the scan, which opens devices itself and would otherwise use up the
    // single failure.
    VekSimInjectStatus("PciDeviceOpen", ApiFailed, 1);
    EXPECT_FALSE(theApp.OpenDevice(0));
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text,
              "ERROR: Unable to open device: Bus 04, Slot 02, Device ID 0B04, Vendor ID 1E6B");
    // The scan had left device 0 open. After the failed open no handle remains, so zero reliably
    // means that no device is open.
    EXPECT_EQ(theApp.m_hDevice, 0u);
}

// Makes a properties entry for the overlay. Entries are matched to found devices by their IDs, and
// the flash device tells afterwards which entry was used.
CDeviceProperties Entry(uint32_t device, FlashDevice flash) {
    CDeviceProperties e;
    e.m_dwDeviceId = device;
    e.m_dwVendorId = 0x1E6B;
    e.m_nFlashDevice = flash;
    e.m_nChipType = CHIP_7420; // differs from what is detected
    return e;
}

// Goes through three states on one scan result: no entries, entries for one of two devices, and
// entries for both. The list grows from step to step, so the order of the steps matters.
TEST_F(Scan, PropertiesLaidOverFoundDevicesFirstMatchWins) {
    simlog::LoadBus("board 7440\nboard iop730\n");
    ASSERT_TRUE(theApp.ScanForDevices());
    // A copy from before any overlay, to compare with at the end.
    const CDeviceProperties current = theApp.m_CurrentDevice;

    // Empty list: no properties (a device exists).
    theApp.ApplyDeviceProperties();
    EXPECT_EQ(theApp.m_nStartupStatus, STARTUP_NO_PROPERTIES);

    // Only the 7440 has entries, two of them: the first is laid over it.
    theApp.m_DeviceProperties.AddTail(Entry(0x0B04, FLASH_AM29LV040B));
    theApp.m_DeviceProperties.AddTail(Entry(0x0B04, FLASH_MBM29LV160));
    theApp.ApplyDeviceProperties();
    EXPECT_EQ(Found(0).m_dwFlags, DPF_HAS_ENTRY);
    EXPECT_EQ(Found(0).m_nFlashDevice, uint32_t(FLASH_AM29LV040B));
    EXPECT_EQ(Found(0).m_nChipType, uint32_t(CHIP_7440)) << "the detected chip stays";
    EXPECT_EQ(Found(1).m_dwFlags, 0u);
    // One device without a match is enough for the missing-entries result, even though the other
    // one got its settings.
    EXPECT_EQ(theApp.m_nPropertiesLoadResult, PROPS_MISSING_ENTRIES);
    EXPECT_EQ(theApp.m_nStartupStatus, STARTUP_MISSING_ENTRIES);

    // Every device matched.
    theApp.m_DeviceProperties.AddTail(Entry(0x0730, FLASH_AT49LV040));
    // The step before left the missing-entries result here. It is set back so that the check below
    // shows that a full match leaves PROPS_OK in place.
    theApp.m_nPropertiesLoadResult = PROPS_OK;
    theApp.ApplyDeviceProperties();
    EXPECT_EQ(Found(1).m_dwFlags, DPF_HAS_ENTRY);
    // The second 7440 entry is still unused. Only found devices without an entry count as missing,
    // not entries without a device.
    EXPECT_EQ(theApp.m_nStartupStatus, STARTUP_NONE);
    EXPECT_EQ(theApp.m_nPropertiesLoadResult, PROPS_OK);

    // The current device keeps what it had when it was opened.
    EXPECT_EQ(theApp.m_CurrentDevice.m_nFlashDevice, current.m_nFlashDevice);
}

// The missing device takes precedence over the state of the properties: the status is the same
// with an empty list and with an entry that matches nothing.
TEST_F(Scan, PropertiesWithoutPciDeviceReportNoDevice) {
    simlog::LoadBus("");
    theApp.ScanForDevices();
    theApp.ApplyDeviceProperties();
    EXPECT_EQ(theApp.m_nStartupStatus, STARTUP_NO_DEVICE);
    theApp.m_DeviceProperties.AddTail(Entry(0x0B04, FLASH_NONE));
    theApp.ApplyDeviceProperties();
    EXPECT_EQ(theApp.m_nStartupStatus, STARTUP_NO_DEVICE);
}

} // namespace
