// The user's way into serial mode in the running frame, with the simulated monitor on COM3:
// the Select an Option dialog that a start without PCI devices (and a later disconnect)
// shows, the connect button from PCI mode, and back.
#include <atomic>
#include <functional>
#include <string>

#include "FrameFixture.h"
#include "SelectOptionDlg.h"
#include "EepromEditor.h"
#include "SerialTestSupport.h"
#include "SimLog.h"

namespace {

using frametest::Board;
using frametest::FrameTest;

constexpr int kCom = 3;

std::string SelectedRow(HWND dlg, int id) {
    HWND combo = ::GetDlgItem(dlg, id);
    const LRESULT row = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (row < 0) return "";
    char text[64] = "";
    ::SendMessageA(combo, CB_GETLBTEXT, WPARAM(row), reinterpret_cast<LPARAM>(text));
    return text;
}

void SelectRow(HWND dlg, int id, const char* text) {
    HWND combo = ::GetDlgItem(dlg, id);
    const LRESULT row =
        ::SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text));
    ::SendMessageA(combo, CB_SETCURSEL, WPARAM(row), 0);
}

void Click(HWND dlg, int id) {
    ::PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dlg, id)));
}

bool WaitGone(HWND h, DWORD ms) {
    for (DWORD waited = 0; waited < ms; waited += 20) {
        if (!::IsWindow(h)) return true;
        ::Sleep(20);
    }
    return false;
}

class SerialFrame : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        theApp.m_SerialSettings = SerialSettings();
        theApp.m_SerialSettings.nComPort = kCom;
        theApp.m_SerialSettings.nBaudRate = 115200;
        ASSERT_TRUE(monitor.Start(MonitorCommand(kCom, "--board iop730")));
    }
    void TearDown() override {
        FrameTest::TearDown();
        if (theApp.m_hDevice) VekPciDeviceClose(theApp.m_hDevice);
        theApp.m_hDevice = 0;
        monitor.Stop();
    }
    void ClickConnectButton() { ::SendMessageA(frame->m_pConnectButton->m_hWnd, BM_CLICK, 0, 0); }
    // Pumps until the condition holds (at most about ms).
    bool PumpUntil(const std::function<bool()>& done, DWORD ms = 10000) {
        for (DWORD waited = 0; waited < ms && !done(); waited += 50)
            guitest::Pump(50);
        return done();
    }
    std::string Button() const { return std::string(frame->m_pConnectButton->GetWindowText()); }
    void ExpectSerialTexts() {
        EXPECT_EQ(theApp.m_nConnectionMode, MODE_SERIAL);
        EXPECT_EQ(theApp.m_pDeviceAccess, &theApp.m_SerialAccess);
        EXPECT_EQ(Title(), "Serial Mode - Connected to: Device ID: 0730,  Vendor ID: 1E6B");
        EXPECT_EQ(Button(), "Disconnect from IOP");
        EXPECT_EQ(Pane(0), "Communicating through Serial Mode");
        EXPECT_EQ(Pane(2), "Communication Mode: Serial");
        EXPECT_TRUE(frame->m_pTerminalView->IsWindowEnabled());
        EXPECT_EQ(MenuText(2), "IOP7&30 Registers");
    }
    void ExpectNoDeviceTexts() {
        EXPECT_EQ(theApp.m_nConnectionMode, MODE_NONE);
        EXPECT_EQ(theApp.m_pDeviceAccess, nullptr);
        EXPECT_EQ(Title(), "Keltra - No device connected");
        EXPECT_EQ(Button(), "Connect to IOP");
        EXPECT_EQ(Pane(0), "Select an option");
        EXPECT_EQ(Pane(2), "Communication Mode: None");
        EXPECT_FALSE(frame->m_pTerminalView->IsWindowEnabled());
    }
    ptyrig::NativePeer monitor;
    guitest::MessageBoxRecorder boxes;
};

// No PCI device: the start-up's Select an Option dialog, whose failed connect keeps it open
// with the settings stored and whose connect goes to serial mode; the button disconnects and
// the dialog comes back, left this time by Edit Values.
TEST_F(SerialFrame, DialogConnectsAndTheButtonDisconnects) {
    frame->SetConnectionMode(MODE_NONE);
    std::atomic<bool> sawDialog{false}, stayedAfterFailure{false}, closed{false};
    std::string shownPort, shownBaud;
    guitest::Companion user([&] {
        HWND dlg = guitest::WaitForWindowFromThread("Select an Option");
        if (!dlg) return;
        sawDialog = true;
        shownPort = SelectedRow(dlg, IDC_COM_PORT);
        shownBaud = SelectedRow(dlg, IDC_BAUD_RATE);
        // Nothing on COM4: the connect fails and the dialog stays.
        SelectRow(dlg, IDC_COM_PORT, "COM 4");
        SelectRow(dlg, IDC_BAUD_RATE, "57600");
        Click(dlg, IDOK);
        stayedAfterFailure = !WaitGone(dlg, 6000);
        SelectRow(dlg, IDC_COM_PORT, "COM 3");
        SelectRow(dlg, IDC_BAUD_RATE, "115200");
        Click(dlg, IDOK);
        closed = WaitGone(dlg, 10000);
    });
    frame->PostMessage(WM_STARTUP_STATUS, WPARAM(TRUE), STARTUP_NO_DEVICE);
    ASSERT_TRUE(PumpUntil([&] { return closed.load(); }, 30000));
    user.Join();
    EXPECT_TRUE(sawDialog);
    EXPECT_EQ(shownPort, "COM 3");
    EXPECT_EQ(shownBaud, "115200");
    EXPECT_TRUE(stayedAfterFailure);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, "ERROR: Unable to open communications port (COM4).");
    ExpectSerialTexts();
    EXPECT_TRUE(theApp.m_SerialAccess.IsPortOpen());
    EXPECT_EQ(theApp.m_SerialSettings.nComPort, kCom);
    EXPECT_EQ(theApp.m_SerialSettings.nBaudRate, 115200);
    frame->MoveWindow(40, 40, 900, 600);
    guitest::Pump(300);
    EXPECT_FALSE(guitest::Screenshot(frame->m_hWnd, "frame_serial_iop730").empty());

    std::atomic<bool> edited{false};
    guitest::Companion again([&] {
        HWND dlg = guitest::WaitForWindowFromThread("Select an Option");
        if (!dlg) return;
        SelectRow(dlg, IDC_SELECT_CHIP, "IOP730");
        Click(dlg, IDC_EDIT_VALUES);
        edited = WaitGone(dlg, 5000);
    });
    ASSERT_TRUE(PumpUntil([&] { return frame->m_pConnectButton->IsWindowEnabled() != FALSE; }));
    ClickConnectButton(); // disconnect
    EXPECT_FALSE(theApp.m_SerialAccess.IsPortOpen());
    ASSERT_TRUE(PumpUntil([&] { return edited.load(); }, 15000));
    again.Join();
    guitest::Pump(100);
    ExpectNoDeviceTexts();
    EXPECT_EQ(theApp.m_CurrentDevice.m_nChipType, uint32_t(CHIP_IOP730));
    // Edit Values opened the IOP730 EEPROM file utility, which shows its default.eep note.
    ASSERT_EQ(boxes.calls.size(), 2u);
    EXPECT_STREQ(boxes.calls[1].text, eeprom::kOfflineNote);
    ToolWindowSlot* editor = frame->GetToolWindowSlot(WT_IOP730_EEPROM);
    ASSERT_TRUE(editor && editor->m_pWindow);
    static_cast<CWnd*>(editor->m_pWindow)->DestroyWindow();
    EXPECT_TRUE(::IsWindow(frame->m_hWnd));
}

// Edit Values without a chip: the message, and the dialog stays; Exit ends it with IDCANCEL
// (the frame then closes the program) and stores nothing.
TEST_F(SerialFrame, DialogEditValuesWithoutAChipAndExit) {
    frame->SetConnectionMode(MODE_NONE);
    std::atomic<bool> stayed{false};
    guitest::Companion user([&] {
        HWND dlg = guitest::WaitForWindowFromThread("Select an Option");
        if (!dlg) return;
        Click(dlg, IDC_EDIT_VALUES);
        stayed = !WaitGone(dlg, 1000);
        SelectRow(dlg, IDC_BAUD_RATE, "9600");
        Click(dlg, IDCANCEL);
    });
    EXPECT_EQ(RunSelectOptionDialog(frame), IDCANCEL);
    user.Join();
    EXPECT_TRUE(stayed);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, "ERROR: Please select which VEK chip type to edit values for.");
    EXPECT_EQ(theApp.m_SerialSettings.nBaudRate, 115200);
    EXPECT_EQ(theApp.m_nConnectionMode, MODE_NONE);
    EXPECT_FALSE(theApp.m_SerialAccess.IsPortOpen());
}

// PCI mode: the connect closes the VekApi handle; the disconnect reopens the current device
// and shows the PCI texts again. A failed connect changes nothing.
TEST_F(SerialFrame, FromPciModeAndBack) {
    simlog::LoadBus("board 7440 bus=1 slot=4\n");
    UsePci({Board(0x0B04, CHIP_7440, 1, 4)});
    theApp.m_nCurrentDevice = 0;
    ASSERT_TRUE(theApp.OpenDevice(0));
    ASSERT_NE(theApp.m_hDevice, VEK_HANDLE(0));
    const std::string pciTitle = "PCI Mode - Device Selected: Bus 01, Slot 04, Device ID 0B04, "
                                 "Vendor ID 1E6B";
    frame->SetConnectionMode(MODE_PCI);
    EXPECT_EQ(Title(), pciTitle);

    // Nothing behind the port: message, and PCI mode stays as it was.
    theApp.m_SerialSettings.nComPort = 4;
    const VEK_HANDLE before = theApp.m_hDevice;
    ClickConnectButton();
    guitest::Pump(100);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, "ERROR: Unable to open communications port (COM4).");
    EXPECT_EQ(theApp.m_nConnectionMode, MODE_PCI);
    EXPECT_EQ(theApp.m_pDeviceAccess, &theApp.m_PciAccess);
    EXPECT_EQ(theApp.m_hDevice, before);
    EXPECT_EQ(Title(), pciTitle);
    EXPECT_EQ(Button(), "Connect to IOP");
    EXPECT_EQ(theApp.m_CurrentDevice.m_nChipType, uint32_t(CHIP_7440));

    theApp.m_SerialSettings.nComPort = kCom;
    ClickConnectButton();
    ASSERT_TRUE(PumpUntil([] { return theApp.m_nConnectionMode == MODE_SERIAL; }));
    EXPECT_EQ(theApp.m_hDevice, VEK_HANDLE(0));
    ExpectSerialTexts();

    ClickConnectButton();
    guitest::Pump(100);
    EXPECT_EQ(theApp.m_nConnectionMode, MODE_PCI);
    EXPECT_EQ(theApp.m_pDeviceAccess, &theApp.m_PciAccess);
    EXPECT_NE(theApp.m_hDevice, VEK_HANDLE(0));
    EXPECT_EQ(Title(), pciTitle);
    EXPECT_EQ(Button(), "Connect to IOP");
    EXPECT_EQ(Pane(0), "Communicating through PCI Mode");
    EXPECT_EQ(Pane(2), "Communication Mode: PCI");
    EXPECT_EQ(MenuText(2), "VEK 74&40 Registers");
    EXPECT_FALSE(::FindWindowA(nullptr, "Select an Option"));
}

} // namespace
