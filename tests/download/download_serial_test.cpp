// The Download to IOP window over the serial link, against the simulated monitor on COM7: RAM
// and FLASH by XModem, read back through the monitor; a cancelled transfer.
#include "SerialWindowFixture.h"

#include "DownloadDlg.h"
#include "DownloadWindowSupport.h"
#include "FileHelpers.h"
#include "ImageFixtures.h"

namespace {

using namespace regtest;

// Reports a failed write here, with the file's name, and still returns the path. It uses EXPECT
// because a gtest ASSERT can only stand in a function that returns void.
std::string WriteTemp(const char* name, const Bytes& data) {
    const std::string path = dltest::WriteTemp(name, data);
    EXPECT_FALSE(path.empty()) << name;
    return path;
}

class SerialDownload : public SerialRegWindow {
protected:
    // Sets the device fields by hand and before Create, so the window finds an IOP 730 board from
    // the start. The FLASH warning is switched off so that no question interrupts the FLASH
    // download; TearDown switches it on again. A failed ASSERT in here leaves only this helper,
    // not the calling test.
    void Open() {
        theApp.m_bNoPciDevice = FALSE;
        theApp.m_bFlashWarning = FALSE;
        theApp.m_CurrentDevice.m_nChipType = CHIP_IOP730;
        theApp.m_CurrentDevice.m_nBoardType = BOARD_IOP730_TVB;
        dlg = new CDownloadDlg(nullptr);
        ASSERT_TRUE(dlg->Create());
        hwnd = dlg->m_hWnd;
        ::ShowWindow(hwnd, SW_SHOW);
        guitest::Pump(50);
    }
    // theApp is global, so the warning flag would otherwise stay off for the tests that follow.
    void TearDown() override {
        theApp.m_bFlashWarning = TRUE;
        SerialRegWindow::TearDown();
    }
    std::vector<std::string> Messages() const { return dltest::MessageLines(hwnd); }
    bool HasMessage(const std::string& m) const { return dltest::HasLine(hwnd, m); }
    // The target goes first because the window keeps a separate image type for each target.
    // CheckDlgButton changes only the button's state and sends no command, hence the click after
    // it.
    void Choose(int target, int type) {
        Click(target);
        ::CheckDlgButton(hwnd, type, BST_CHECKED);
        Click(type);
    }
    // Reads the board in 4-byte words and splits them low byte first: 0x44332211 gives 11 22 33
    // 44. When n is not a multiple of 4 the last word is still read whole and its surplus bytes
    // are dropped, so n = 6 reads 8 bytes and returns 6.
    Bytes BoardBytes(DWORD address, size_t n) {
        Bytes b;
        for (size_t i = 0; i < n; i += 4) {
            DWORD v = 0;
            EXPECT_TRUE(serial.MemoryRead(0, address + DWORD(i), &v, 4));
            for (int k = 0; k < 4 && i + k < n; ++k)
                b.push_back(BYTE(v >> (8 * k)));
        }
        return b;
    }
    CDownloadDlg* dlg = nullptr;
};

// One connection and one window serve all the steps, so each download also shows that the one
// before it left the link usable. The cancel comes last.
TEST_F(SerialDownload, RamAndFlashByXModemAndACancel) {
    Connect("iop730");
    Open();
    // RAM: a binary image at its address, sent as its record.
    const Bytes bin = Pattern(3000, 11);
    const std::string binPath = WriteTemp("sdl.bin", bin);
    Choose(IDC_DL_RAM, IDC_DL_BINARY);
    ::SetWindowTextA(Item(IDC_DL_FILE), binPath.c_str());
    ::SetWindowTextA(Item(IDC_DL_ADDRESS), "20000");
    ::SetWindowTextA(Item(IDC_DL_ENTRY), "20010");
    Click(IDC_DL_DOWNLOAD);
    ASSERT_TRUE(HasMessage("Download Completed Successfully")) << Messages().back();
    EXPECT_EQ(BoardBytes(0x20000, bin.size()), bin);

    // A small RAM S-record sends its own bytes, not a 512 KB block.
    const Bytes sData = Pattern(64, 12);
    // S2 and S8 records carry 24-bit addresses, which 0x30000 needs.
    const std::string srec = SRecordLine(2, 0x30000, sData) + "\r\n" + SRecordLine(8, 0x30000, {});
    const std::string srecPath = WriteTemp("sdl.mot", Bytes(srec.begin(), srec.end()));
    Choose(IDC_DL_RAM, IDC_DL_SRECORD);
    ::SetWindowTextA(Item(IDC_DL_FILE), srecPath.c_str());
    const DWORD before = ::GetTickCount();
    Click(IDC_DL_DOWNLOAD);
    ASSERT_TRUE(HasMessage("Download Completed Successfully")) << Messages().back();
    // The unsigned difference stays right even if the tick counter wraps between the two readings.
    EXPECT_LT(::GetTickCount() - before, 10000u); // 512 KB would take about 50 s
    EXPECT_EQ(BoardBytes(0x30000, sData.size()), sData);

    // FLASH through the monitor: the image at the FLASH offset.
    ASSERT_TRUE(serial.m_wCapabilities & CAP_SERIAL_FLASH);
    {
        const Bytes image = Pattern(512, 13);
        const std::string flashPath = WriteTemp("sdl_flash.bin", image);
        Choose(IDC_DL_FLASH, IDC_DL_BINARY);
        ::SetWindowTextA(Item(IDC_DL_FILE), flashPath.c_str());
        ::SetWindowTextA(Item(IDC_DL_ADDRESS), "10000");
        Click(IDC_DL_DOWNLOAD);
        ASSERT_TRUE(HasMessage("Download Completed Successfully")) << Messages().back();
        guitest::Pump(500);
        // The field held an offset into the FLASH, while the monitor is read by address, so the
        // base is added here.
        EXPECT_EQ(BoardBytes(theApp.m_CurrentDevice.m_dwFlashBase + 0x10000, image.size()), image);
    }

    // Cancel: the Close button pressed while XModem runs.
    const std::string bigPath = WriteTemp("sdl_big.bin", Pattern(64 * 1024, 14));
    Choose(IDC_DL_RAM, IDC_DL_BINARY);
    ::SetWindowTextA(Item(IDC_DL_FILE), bigPath.c_str());
    ::SetWindowTextA(Item(IDC_DL_ADDRESS), "40000");
    ::SetWindowTextA(Item(IDC_DL_ENTRY), "40000");
    ::PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDC_DL_CLOSE, BN_CLICKED), 0);
    // The Close press was posted, not sent, so it waits in the queue until the transfer pumps
    // messages. Sent directly, it would have been handled before the download began.
    Click(IDC_DL_DOWNLOAD);
    const auto m = Messages();
    // Also keeps m.size() - 2 from wrapping round on a shorter list.
    ASSERT_GE(m.size(), 2u);
    EXPECT_EQ(m[m.size() - 2], "");
    EXPECT_EQ(m.back(), "Ready to download...");
    // A cancel is not reported as a failed download.
    EXPECT_FALSE(HasMessage("ERROR: Unable to download file to the IOP"));
    EXPECT_TRUE(::IsWindow(hwnd));
    EXPECT_EQ(guitest::ItemText(hwnd, IDC_DL_CLOSE), "&Close");
    // The link still answers after the cancel.
    DWORD v = 0;
    guitest::Pump(1500);
    // Reads where the first step put its image, an address already known to answer.
    EXPECT_TRUE(serial.MemoryRead(0, 0x20000, &v, 4));
}

} // namespace
