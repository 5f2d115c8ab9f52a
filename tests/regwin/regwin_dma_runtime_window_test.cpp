// The DMA and run-time windows of the 7420 and 7440 and their editors as a user drives them,
// on the simulated boards: what reaches the chip is read from the simulator's access log.
#include <gtest/gtest.h>

#include "C7420DmaDlg.h"
#include "C7420RunTimeDlg.h"
#include "C7440DmaDlg.h"
#include "C7440RunTimeDlg.h"
#include "DmaTables.h"
#include "RegWindowFixture.h"

namespace {

using namespace regwintest;

const Lines kReadDma = {"RegisterReadAll 80 40"};
const Lines kReadRunTime = {"RegisterReadAll 78 8", "RegisterReadAll 48 30"};

[[maybe_unused]] Lines Then(Lines first, const Lines& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

std::string Title(HWND h) {
    char t[128] = "";
    ::GetWindowTextA(h, t, sizeof t);
    return t;
}

class DmaRunTime : public RegWindow {
protected:
    template <class T> T* Open() {
        simlog::Clear();
        T* w = new T(nullptr);
        EXPECT_TRUE(w->Create());
        hwnd = w->m_hWnd;
        ::ShowWindow(hwnd, SW_SHOW);
        guitest::Pump(50);
        return w;
    }
    // Opens the editor behind a button, lets the user act on it, and returns what it showed.
    void WithEditor(int button, const char* title, std::function<void(HWND)> user) {
        bool shown = false;
        OnModal(title, [&](HWND ed) {
            shown = true;
            user(ed);
        });
        simlog::Clear();
        Click(button);
        EXPECT_TRUE(shown) << title;
    }
    static void Press(HWND ed, int id) {
        ::PostMessageA(ed, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(ed, id)));
    }
    static void Tick(HWND ed, int id) { ::SendMessageA(::GetDlgItem(ed, id), BM_CLICK, 0, 0); }
    static bool Checked(HWND ed, int id) { return ::IsDlgButtonChecked(ed, id) == BST_CHECKED; }
};

// ---------------------------------------------------------------------------- DMA windows

TEST_F(DmaRunTime, DmaWindowOpensWithOneReadAndShowsItsRegisters) {
    Use("board 7420\n");
    Poke(0x84, 0x12345678);
    Poke(0xA8, 0x00000001); // channel 0 enabled; done bits as the chip has them
    auto* w = Open<C7420DmaDlg>();
    EXPECT_EQ(RegisterCalls(), kReadDma);
    EXPECT_EQ(Title(hwnd), "DMA Registers");
    EXPECT_EQ(Text(IDC_DMA_R84), "12345678");
    DWORD a8 = w->CachedValue(0xA8);
    EXPECT_EQ(Text(IDC_DMA_CS0), regwin::FormatHex(a8 & 0xFF, 2).GetString());
    EXPECT_EQ(Text(IDC_DMA_CS1), regwin::FormatHex((a8 >> 8) & 0xFF, 2).GetString());
    EXPECT_EQ(::SendMessageA(Item(IDC_DMA_CS0), EM_GETLIMITTEXT, 0, 0), 2);
    EXPECT_EQ(Text(IDC_DMA_STATUS0), regwin::DmaStatusText(0, a8 & 0xFF));
    EXPECT_EQ(Text(IDC_DMA_STATUS1), regwin::DmaStatusText(1, (a8 >> 8) & 0xFF));
    EXPECT_EQ(Text(IDC_DMA_O80), "(80h)");
    EXPECT_EQ(Text(IDC_DMA_OB0), "(B0h)");
    EXPECT_EQ(Text(IDC_DMA_GROUP_CS0), "Command/Status (A8h)");
    EXPECT_EQ(Text(IDC_DMA_GROUP_CS1), "Command/Status (A9h)");
    EXPECT_EQ(Checked(hwnd, IDC_DMA_ENABLE0), true);
    EXPECT_EQ(Checked(hwnd, IDC_DMA_ENABLE1), false);
    guitest::Screenshot(hwnd, "regwin_7420_dma");
    EXPECT_EQ(ClippedControls(hwnd), Lines{});
    Click(IDCANCEL);
    EXPECT_EQ(closed, (std::vector<Closed>{{7, 2}}));
}

} // namespace
