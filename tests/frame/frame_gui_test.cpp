// The main frame on its own: titles, panes, chip menu and toolbar per chip, the command
// flags with the window registry, panes and views, Reset IOP, Properties caption.
#include "FrameFixture.h"

namespace {

using frametest::Board;
using frametest::FrameTest;

struct ChipCase {
    int chip;
    uint32_t deviceId;
    const char* menu; // null: no chip menu
    UINT bar;
    int buttons;
};

TEST_F(FrameTest, PciModeShowsTheChipMenuAndToolbarOfTheCurrentChip) {
    const ChipCase cases[] = {
        {CHIP_7420, 0x0B02, "VEK 74&20 Registers", IDR_7420BAR, 5},
        {CHIP_7440, 0x0B04, "VEK 74&40 Registers", IDR_7440BAR, 5},
        {CHIP_IOP730, 0x0730, "IOP7&30 Registers", IDR_IOP730BAR, 7},
        {CHIP_7460, 0x0B05, "VEK 74&60 Registers", IDR_7460BAR, 4},
        {CHIP_UNKNOWN, 0x1234, nullptr, IDR_7420BAR, 5},
    };
    for (const ChipCase& c : cases) {
        theApp.m_FoundDevices.RemoveAll();
        UsePci({Board(c.deviceId, c.chip, 2, 5)});
        SCOPED_TRACE(c.chip);
        CString title;
        title.Format("PCI Mode - Device Selected: Bus 02, Slot 05, Device ID %04X, Vendor ID 1E6B",
                     c.deviceId);
        EXPECT_EQ(Title(), title.str());
        EXPECT_EQ(Pane(0), "Communicating through PCI Mode");
        EXPECT_EQ(Pane(2), "Communication Mode: PCI");
        EXPECT_EQ(std::string(frame->m_pConnectButton->GetWindowText()), "Connect to IOP");
        EXPECT_FALSE(frame->m_pTerminalView->IsWindowEnabled());
        if (c.menu) {
            ASSERT_EQ(MenuCount(), 5);
            EXPECT_EQ(MenuText(2), c.menu);
            EXPECT_EQ(MenuText(3), "&Hot Links");
        } else {
            EXPECT_EQ(MenuCount(), 4);
            EXPECT_EQ(MenuText(2), "&Hot Links");
        }
        EXPECT_EQ(frame->m_wndChipBar.GetResourceId(), c.bar);
        EXPECT_EQ(frame->m_wndChipBar.GetCount(), c.buttons);
    }
}

TEST_F(FrameTest, ScreenshotOfPciModeWith7440) {
    UsePci({Board(0x0B04, CHIP_7440, 1, 4), Board(0x0730, CHIP_IOP730, 2, 1)});
    frame->MoveWindow(40, 40, 900, 600);
    guitest::Pump(400);
    EXPECT_EQ(Pane(1), "Active Pane: Lower");
    EXPECT_FALSE(guitest::Screenshot(frame->m_hWnd, "frame_pci_7440").empty());
}

} // namespace
