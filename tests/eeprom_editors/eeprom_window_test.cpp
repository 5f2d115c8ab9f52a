// The EEPROM editor windows on their own (no frame) on the simulated bus: their look and layout
// in both offset modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "C7420EepromDlg.h"
#include "C7440EepromDlg.h"
#include "C7440EndianMiscDlg.h"
#include "C7460EepromDlg.h"
#include "CIop730EepromDlg.h"
#include "GuiTest.h"
#include "Keltra.h"
#include "SimLog.h"
#include "WindowTypes.h"

namespace {

using Lines = std::vector<std::string>;

class EepromWindow : public ::testing::Test {
protected:
    void SetUp() override {
        regwin::SetWindowClosedHook([this](int t, int) { closed.push_back(t); });
    }
    void TearDown() override {
        regwin::SetWindowClosedHook(nullptr);
        if (hwnd && ::IsWindow(hwnd)) ::DestroyWindow(hwnd);
        guitest::Pump(20);
        if (theApp.m_hDevice) VekPciDeviceClose(theApp.m_hDevice);
        theApp.m_hDevice = 0;
        theApp.m_FoundDevices.RemoveAll();
        theApp.m_pDeviceAccess = nullptr;
        theApp.m_nConnectionMode = MODE_NONE;
        VekSimClearInjections();
    }
    void Use(const char* bus, int eepromType = 1) {
        simlog::LoadBus(bus);
        ASSERT_TRUE(theApp.ScanForDevices());
        theApp.m_CurrentDevice.m_nEepromType = uint32_t(eepromType);
    }
    template <class T> T* Open() {
        T* dlg = new T(nullptr);
        if (!dlg->Create()) return nullptr;
        hwnd = dlg->m_hWnd;
        ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        guitest::Pump(200);
        return dlg;
    }
    void Click(int id) {
        ::SendMessageA(::GetDlgItem(hwnd, id), BM_CLICK, 0, 0);
        guitest::Pump(200);
    }
    HWND hwnd = nullptr;
    std::vector<int> closed;
};

TEST_F(EepromWindow, The7460EditorFitsItsTextsInBothOffsetModes) {
    Use("board 7460 device=0B05 bus=3 slot=5 location=Pci7460-0 eeprom=93CS56\n"
        "eeprom32 00 906010B5 02900000 0680000A\n");
    C7460EepromDlg* dlg = Open<C7460EepromDlg>();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(guitest::ClippedControls(hwnd), Lines{});
    EXPECT_FALSE(guitest::Screenshot(hwnd, "eeprom_7460_offsets").empty());
    Click(IDC_E7460_SHOW_MAPPING);
    EXPECT_EQ(guitest::ClippedControls(hwnd), Lines{});
    EXPECT_FALSE(guitest::Screenshot(hwnd, "eeprom_7460_mapping").empty());
    EXPECT_EQ(guitest::ItemText(hwnd, IDC_E7460_SUBSYS_ID_AT), "(2Eh)");
    // "&Cancel" is the default button: Enter in an edit closes without writing.
    EXPECT_EQ(LOWORD(::SendMessageA(hwnd, DM_GETDEFID, 0, 0)), UINT(IDC_E7460_CANCEL));
    EXPECT_TRUE(::GetWindowLongA(::GetDlgItem(hwnd, IDC_E7460_CLASS), GWL_STYLE) & ES_UPPERCASE);
    simlog::Clear();
    ::SetFocus(::GetDlgItem(hwnd, IDC_E7460_CLASS));
    ::PostMessageA(::GetDlgItem(hwnd, IDC_E7460_CLASS), WM_KEYDOWN, VK_RETURN, 0);
    guitest::Pump(100);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(closed, std::vector<int>{WT_7460_EEPROM});
    EXPECT_TRUE(simlog::Matching("EepromWrite").empty());
}

TEST_F(EepromWindow, The7460FileUtility) {
    theApp.m_nConnectionMode = MODE_NONE;
    guitest::MessageBoxRecorder boxes;
    ASSERT_NE(Open<C7460EepromDlg>(), nullptr);
    EXPECT_TRUE(boxes.calls.empty()); // no default.eep note for the 7460
    EXPECT_EQ(guitest::ItemText(hwnd, IDC_E7460_DEVICE_ID), "0000");
    EXPECT_EQ(guitest::ClippedControls(hwnd), Lines{});
    EXPECT_FALSE(guitest::Screenshot(hwnd, "eeprom_7460_file_utility").empty());
}

TEST_F(EepromWindow, TheIop730EditorFitsItsTextsInBothOffsetModes) {
    Use("board iop730 device=0730 bus=1 slot=10 location=Iop730-0 eeprom=93CS66\n"
        "eeprom32 D4 073010B5\n"
        "eeprom32 B4 00411000\n"
        "eeprom32 100 00066666\n",
        2);
    guitest::MessageBoxRecorder boxes;
    ASSERT_NE(Open<CIop730EepromDlg>(), nullptr);
    EXPECT_TRUE(boxes.calls.empty());
    EXPECT_EQ(guitest::ItemText(hwnd, IDC_EIOP_CLOCK), "66.666");
    EXPECT_EQ(guitest::ItemText(hwnd, IDC_EIOP_DEVICE_ID), "0730");
    EXPECT_EQ(guitest::ClippedControls(hwnd), Lines{});
    EXPECT_FALSE(guitest::Screenshot(hwnd, "eeprom_iop730_offsets").empty());
    Click(IDC_EIOP_SHOW_MAPPING);
    EXPECT_EQ(guitest::ItemText(hwnd, IDC_EIOP_CLOCK_AT), "(------)");
    EXPECT_EQ(guitest::ItemText(hwnd, IDC_EIOP_V24_AT), "(100h)");
    EXPECT_EQ(guitest::ClippedControls(hwnd), Lines{});
    EXPECT_FALSE(guitest::Screenshot(hwnd, "eeprom_iop730_mapping").empty());
    Click(IDC_EIOP_MORE);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_STREQ(boxes.calls[0].text, eeprom::kClockMoreNote);
    // An invalid clock blocks Apply; the editor stays open and nothing is written.
    ::SetDlgItemTextA(hwnd, IDC_EIOP_CLOCK, "100");
    simlog::Clear();
    Click(IDC_EIOP_APPLY);
    ASSERT_EQ(boxes.calls.size(), 2u);
    EXPECT_STREQ(boxes.calls[1].text, eeprom::kClockRangeText);
    EXPECT_TRUE(simlog::Matching("EepromWrite").empty());
    ::SetDlgItemTextA(hwnd, IDC_EIOP_CLOCK, "33.333");
    Click(IDC_EIOP_OK); // the refresh note, then the write and the close
    ASSERT_EQ(boxes.calls.size(), 3u);
    EXPECT_NE(std::string(boxes.calls[2].text).find("520 = 15.625 us * 33.333 MHz"),
              std::string::npos);
    EXPECT_EQ(simlog::Matching("EepromWrite"), Lines{"EepromWrite 2 104"});
    EXPECT_FALSE(::IsWindow(hwnd));
}

TEST_F(EepromWindow, TheIop730FileUtilityShowsTheNote) {
    theApp.m_nConnectionMode = MODE_NONE;
    guitest::MessageBoxRecorder boxes;
    ASSERT_NE(Open<CIop730EepromDlg>(), nullptr);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_STREQ(boxes.calls[0].text, eeprom::kOfflineNote);
    char title[64] = "";
    ::GetWindowTextA(hwnd, title, sizeof title);
    EXPECT_STREQ(title, "EEPROM File Utility - IOP730");
    EXPECT_EQ(guitest::ItemText(hwnd, IDC_EIOP_CLOCK), "0.000");
    EXPECT_EQ(guitest::ItemText(hwnd, IDC_EIOP_CANCEL), "&Close");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hwnd, IDC_EIOP_APPLY)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hwnd, IDC_EIOP_OK)));
    EXPECT_FALSE(guitest::Screenshot(hwnd, "eeprom_iop730_file_utility").empty());
}

TEST_F(EepromWindow, The7420And7440EditorsFitTheirTextsInBothOffsetModes) {
    struct Case {
        const char* bus;
        int type;
        const char* name;
    } cases[] = {
        {"board 7420 bus=2 slot=4 eeprom=93CS46\neeprom 00 0B02 1E6B 0680 0001 1234 5678\n", 0,
         "7420"},
        {"board 7440 bus=1 slot=11 eeprom=93CS56\neeprom 00 0B04 1E6B 0680 000B 1234 5678\n", 1,
         "7440"},
    };
    for (const Case& c : cases) {
        Use(c.bus, c.type);
        guitest::MessageBoxRecorder boxes;
        CEepromEditorDlg* dlg = c.type == 0 ? static_cast<CEepromEditorDlg*>(Open<C7420EepromDlg>())
                                            : Open<C7440EepromDlg>();
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(boxes.calls.empty());
        EXPECT_EQ(guitest::ItemText(hwnd, IDC_EBR_CLASS), "068000");
        EXPECT_EQ(guitest::ClippedControls(hwnd), Lines{}) << c.name;
        EXPECT_FALSE(
            guitest::Screenshot(hwnd, (std::string("eeprom_") + c.name + "_mapping").c_str())
                .empty());
        Click(IDC_EBR_SHOW_EEPROM);
        EXPECT_EQ(guitest::ClippedControls(hwnd), Lines{}) << c.name;
        EXPECT_FALSE(
            guitest::Screenshot(hwnd, (std::string("eeprom_") + c.name + "_offsets").c_str())
                .empty());
        // "&Close" is the default button: Enter in an edit closes without writing.
        EXPECT_EQ(LOWORD(::SendMessageA(hwnd, DM_GETDEFID, 0, 0)), UINT(IDCANCEL));
        EXPECT_TRUE(::GetWindowLongA(::GetDlgItem(hwnd, IDC_EBR_CLASS), GWL_STYLE) & ES_UPPERCASE);
        simlog::Clear();
        ::SetFocus(::GetDlgItem(hwnd, IDC_EBR_CLASS));
        ::PostMessageA(::GetDlgItem(hwnd, IDC_EBR_CLASS), WM_KEYDOWN, VK_RETURN, 0);
        guitest::Pump(100);
        EXPECT_FALSE(::IsWindow(hwnd));
        EXPECT_TRUE(simlog::Matching("EepromWrite").empty());
        if (theApp.m_hDevice) VekPciDeviceClose(theApp.m_hDevice);
        theApp.m_hDevice = 0;
    }
    EXPECT_EQ(closed, (std::vector<int>{WT_7420_EEPROM, WT_7440_EEPROM}));
}

TEST_F(EepromWindow, The7420And7440FileUtilities) {
    struct Case {
        int chip;
        const char* title;
        UINT load;
    } cases[] = {
        {CHIP_7420, "EEPROM File Utility - 7420", IDC_E7420_LOAD},
        {CHIP_7440, "EEPROM File Utility - 7440", IDC_E7440_LOAD},
    };
    for (const Case& c : cases) {
        theApp.m_nConnectionMode = MODE_NONE;
        theApp.m_CurrentDevice.m_nChipType = uint32_t(c.chip);
        guitest::MessageBoxRecorder boxes;
        simlog::Clear();
        ASSERT_NE(c.chip == CHIP_7420 ? static_cast<CEepromEditorDlg*>(Open<C7420EepromDlg>())
                                      : Open<C7440EepromDlg>(),
                  nullptr);
        ASSERT_EQ(boxes.calls.size(), 1u) << c.title;
        EXPECT_STREQ(boxes.calls[0].text, eeprom::kOfflineNote);
        char title[64] = "";
        ::GetWindowTextA(hwnd, title, sizeof title);
        EXPECT_STREQ(title, c.title);
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hwnd, IDC_EBR_WRITE)));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hwnd, IDC_EBR_REFRESH)));
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hwnd, int(c.load))));
        EXPECT_EQ(guitest::ItemText(hwnd, IDCANCEL), "&Close");
        EXPECT_EQ(guitest::ItemText(hwnd, IDC_EBR_TYPE), "<Unknown>");
        EXPECT_EQ(guitest::ItemText(hwnd, IDC_EBR_CLASS), "000000");
        EXPECT_EQ(guitest::ItemText(hwnd, IDC_EBR_REVISION), "00");
        EXPECT_EQ(guitest::ItemText(hwnd, IDC_EBR_DESC_S1), "00000000");
        EXPECT_TRUE(simlog::Matching("Eeprom").empty());
        EXPECT_EQ(guitest::ClippedControls(hwnd), Lines{});
        EXPECT_FALSE(guitest::Screenshot(hwnd, c.chip == CHIP_7420 ? "eeprom_7420_file_utility"
                                                                   : "eeprom_7440_file_utility")
                         .empty());
        ::DestroyWindow(hwnd);
        guitest::Pump(20);
    }
}

TEST_F(EepromWindow, The7440EndianEditorFitsItsTexts) {
    theApp.m_nConnectionMode = MODE_NONE;
    bool seen = false;
    std::vector<std::string> clipped{"not run"};
    guitest::Companion user([&] {
        HWND m = guitest::WaitForWindowFromThread(
            "Big/Little Endian - Local Miscellaneous Control - Serial EEPROM Write Protected "
            "Address Boundary Registers",
            5000);
        if (!m) return;
        seen = true;
        ::Sleep(200);
        clipped = guitest::ClippedControls(m);
        guitest::Screenshot(m, "eeprom_7440_endian_misc");
        ::PostMessageA(m, WM_COMMAND, IDCANCEL, 0);
    });
    C7440EndianMiscDlg dlg(nullptr, 0);
    EXPECT_EQ(dlg.EditValue(0x00AB8155), IDCANCEL);
    user.Join();
    EXPECT_TRUE(seen);
    EXPECT_EQ(clipped, Lines{});
}

} // namespace
