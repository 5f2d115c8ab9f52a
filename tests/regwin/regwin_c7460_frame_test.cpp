// The 7460 PCI Configuration and Runtime windows opened the way the user opens them: the
// running frame's 7460 menu and toolbar, on a simulated 7460.
#include "FrameFixture.h"

#include <string>
#include <vector>

#include "SimLog.h"

namespace {

using Lines = std::vector<std::string>;

class C7460FrameOpens : public frametest::FrameTest {
protected:
    // Cleans up after a test that stopped halfway. The windows go first, while the device handle
    // is still open, and the frame is torn down last because it owns them. The check on frame
    // covers a setup that never created one.
    void TearDown() override {
        for (int t : {int(WT_7460_PCI_CONFIG), int(WT_7460_RUN_TIME)})
            if (HWND w = frame ? Window(t) : nullptr) ::DestroyWindow(w);
        guitest::Pump(20);
        VekSimClearInjections();
        if (theApp.m_hDevice) VekPciDeviceClose(theApp.m_hDevice);
        theApp.m_hDevice = 0;
        FrameTest::TearDown();
    }
    UINT ChipMenuCommand(const char* text) const {
        // The chip menu is found by position, the third in the bar, so a menu inserted ahead of it
        // would break the lookup.
        HMENU chip = ::GetSubMenu(::GetMenu(frame->m_hWnd), 2);
        for (int i = 0; chip && i < ::GetMenuItemCount(chip); ++i) {
            char item[128] = "";
            ::GetMenuStringA(chip, UINT(i), item, sizeof item, MF_BYPOSITION);
            // Compares the full item text, ampersand included: "&Run Time" matches, "Run Time"
            // does not. Without a match the result is 0, which fails the caller's comparison.
            if (std::string(item) == text) return ::GetMenuItemID(chip, i);
        }
        return 0;
    }
    void Press(HWND dlg, int id) {
        ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(dlg, id)));
        // Lets the closing finish, so that the test can then ask the frame whether the window is
        // gone.
        guitest::Pump(50);
    }
    std::string Title(HWND w) const {
        char t[128] = "";
        ::GetWindowTextA(w, t, sizeof t);
        return t;
    }
    // The device calls of the log.
    static Lines Calls() {
        // Keeps the first word of each call, so tests compare names and order without addresses or
        // values. A line without a space is kept whole.
        Lines out;
        for (const auto& l : simlog::Lines())
            if (l.rfind("Config", 0) == 0 || l.rfind("Register", 0) == 0)
                out.push_back(l.substr(0, l.find(' ')));
        return out;
    }
};

TEST_F(C7460FrameOpens, MenuAndToolbarOpenOneInstanceOfEachWithItsReads) {
    simlog::LoadBus("board 7460\n");
    ASSERT_TRUE(theApp.ScanForDevices());
    frame->SetConnectionMode(MODE_PCI);
    guitest::Pump(50);
    struct Case {
        const char* item;
        UINT command;
        int type;
        const char* title;
        // The exact calls of one open, in order; one call more or less fails the comparison.
        Lines reads;
    } cases[] = {
        {"&PCI Configuration",
         ID_7460_PCI_CONFIG,
         WT_7460_PCI_CONFIG,
         "PCI Configuration Registers",
         {"ConfigReadAll"}},
        {"&Run Time",
         ID_7460_RUN_TIME,
         WT_7460_RUN_TIME,
         "Runtime Registers",
         {"RegisterReadAll", "ConfigRead"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_EQ(ChipMenuCommand(c.item), c.command);
        // Cleared before the menu pick, so Calls() below sees the open alone.
        simlog::Clear();
        PickMenu(c.command);
        HWND w = Window(c.type);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(::IsWindowVisible(w));
        EXPECT_EQ(::GetWindow(w, GW_OWNER), frame->m_hWnd);
        EXPECT_EQ(Title(w), c.title);
        EXPECT_EQ(Calls(), c.reads);
        // From here an empty log proves that the toolbar did not read the device again; the same
        // handle proves that no second window was made.
        simlog::Clear();
        ClickToolbarOf(frame->m_wndChipBar.m_hWnd, c.command); // the open one comes forward
        EXPECT_EQ(Window(c.type), w);
        EXPECT_TRUE(Calls().empty());
        Press(w, IDCANCEL);
        EXPECT_EQ(Window(c.type), nullptr);
        // The toolbar opens a fresh one.
        ClickToolbarOf(frame->m_wndChipBar.m_hWnd, c.command);
        ASSERT_NE(Window(c.type), nullptr);
        // OK is pressed on the second window because Cancel closed the first, so both ways out are
        // checked to clear the frame's entry.
        Press(Window(c.type), IDOK);
        EXPECT_EQ(Window(c.type), nullptr);
    }
}

} // namespace
