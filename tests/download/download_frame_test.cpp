// The Download to IOP window in the main frame: its command opens it, and closing the
// program while a transfer runs cancels the transfer first and closes when it has ended.
#include "FrameFixture.h"

#include "DialogDriver.h"
#include "DownloadDlg.h"
#include "DownloadWindowSupport.h"
#include "FileHelpers.h"
#include "ImageFixtures.h"
#include "SimLog.h"

namespace {

class DownloadInFrame : public frametest::FrameTest, public DialogDriver {
protected:
    void TearDown() override {
        if (frame)
            if (HWND w = Window(WT_DOWNLOAD)) ::DestroyWindow(w);
        guitest::Pump(20);
        if (theApp.m_hDevice) VekPciDeviceClose(theApp.m_hDevice);
        theApp.m_hDevice = 0;
        FrameTest::TearDown();
    }
    void OpenOnIop730() {
        simlog::LoadBus("board iop730\n");
        ASSERT_TRUE(theApp.ScanForDevices());
        frame->SetConnectionMode(MODE_PCI);
        guitest::Pump(50);
        PickMenu(ID_DOWNLOAD);
        hwnd = Window(WT_DOWNLOAD);
        ASSERT_NE(hwnd, nullptr);
        path = dltest::WriteTemp("dl_frame.bin", Pattern(2048, 5));
        ASSERT_FALSE(path.empty());
        Click(IDC_DL_RAM);
        ::CheckDlgButton(hwnd, IDC_DL_BINARY, BST_CHECKED);
        Click(IDC_DL_BINARY);
        ::SetWindowTextA(Item(IDC_DL_FILE), path.c_str());
        ::SetWindowTextA(Item(IDC_DL_ADDRESS), "10000");
        ::SetWindowTextA(Item(IDC_DL_ENTRY), "10000");
    }
    std::string LastMessage() const { return dltest::LastLine(hwnd); }
    // The program is asked to close while a download runs (the request waits in the queue
    // for the transfer's pump): the transfer ends cancelled and the program closes after it.
    void CloseDuringTransfer(bool viaExit) {
        const HWND f = frame->m_hWnd;
        if (viaExit)
            frame->PostMessage(WM_COMMAND, MAKEWPARAM(ID_APP_EXIT, 0), 0);
        else
            frame->PostMessage(WM_CLOSE);
        ::SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDC_DL_DOWNLOAD, BN_CLICKED),
                       LPARAM(Item(IDC_DL_DOWNLOAD)));
        // Still there when the transfer returned: it was cancelled, not torn down.
        ASSERT_TRUE(::IsWindow(f));
        ASSERT_TRUE(::IsWindow(hwnd));
        EXPECT_EQ(LastMessage(), "Ready to download...");
        VEK_SIM_IOP_REPORT r{};
        VekSimIopGetReport(theApp.m_CurrentDevice.m_dwBusNumber,
                           theApp.m_CurrentDevice.m_dwSlotNumber, &r);
        EXPECT_EQ(r.started, 0u);
        guitest::Pump(200);
        EXPECT_FALSE(::IsWindow(f));
        if (!::IsWindow(f)) {
            frame = nullptr;
            doc = nullptr;
        }
    }
    std::string path;
};

TEST_F(DownloadInFrame, ItsCommandOpensItAndTheOtherCommandsWait) {
    OpenOnIop730();
    char title[64] = "";
    ::GetWindowTextA(hwnd, title, sizeof title);
    EXPECT_STREQ(title, "Download to IOP");
    EXPECT_FALSE(Enabled(ID_MEMORY));
    EXPECT_FALSE(Enabled(ID_RESET_IOP));
    Click(IDC_DL_DOWNLOAD);
    EXPECT_EQ(LastMessage(), "Download Completed Successfully");
    Click(IDC_DL_CLOSE);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(Window(WT_DOWNLOAD), nullptr);
    EXPECT_TRUE(Enabled(ID_DOWNLOAD));
}

TEST_F(DownloadInFrame, TheCloseBoxDuringATransferClosesAfterIt) {
    OpenOnIop730();
    CloseDuringTransfer(false);
}

TEST_F(DownloadInFrame, ExitDuringATransferClosesAfterIt) {
    OpenOnIop730();
    CloseDuringTransfer(true);
}

} // namespace
