// How the frame looks to a user: repainting after a resize, the status panes in the bar's own
// font, fly-by prompts, message boxes over their window, and the frame's opening size.
#include "FrameFixture.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "SimLog.h"

namespace {

using frametest::Board;

// The screen's pixels of a window's client area (0x00RRGGBB, top row first).
std::vector<DWORD> ClientPixels(HWND w, int* width, int* height) {
    RECT r;
    ::GetClientRect(w, &r);
    POINT origin = {0, 0};
    ::ClientToScreen(w, &origin);
    *width = r.right;
    *height = r.bottom;
    // GetClientRect puts left and top at zero, so right and bottom are the width and height. An
    // empty client area returns here, before any device context or bitmap is made that would need
    // freeing.
    std::vector<DWORD> out(size_t(r.right) * size_t(r.bottom));
    if (out.empty()) return out;
    // Copying from the screen, not the window's own device context, picks up leftovers of other
    // windows. It also means the window must be visible and uncovered when the pixels are read.
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = r.right;
    // A negative height makes the bitmap top-down, so row 0 is the top row and a pixel's index is
    // y * width + x.
    bi.bmiHeader.biHeight = -r.bottom;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    ::BitBlt(mem, 0, 0, r.right, r.bottom, screen, origin.x, origin.y, SRCCOPY);
    ::GdiFlush();
    // GdiFlush has completed the batched blit by now, so the bits can be read directly. Rows of
    // 32-bit pixels have no padding, which lets the loop walk them as one flat array; the mask
    // drops the unused high byte.
    const DWORD* p = static_cast<const DWORD*>(bits);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = p[i] & 0xFFFFFF;
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
    return out;
}

// Whether two colours differ by more than a shade in any channel (the disabled terminal's cells
// are BFBFBFh on a C0C0C0h ground).
bool Differs(DWORD a, DWORD b) {
    for (int shift = 0; shift < 24; shift += 8) {
        // BFh against C0h gives -1 and counts as equal; C3h against C0h gives 3 and counts as
        // different.
        int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d > 2 || d < -2) return true;
    }
    return false;
}

// Pixels of the client area that differ from its centre's colour.
int StrayPixels(HWND w) {
    int width = 0, height = 0;
    std::vector<DWORD> px = ClientPixels(w, &width, &height);
    // An empty client area gives -1, not 0, so a pane that has collapsed fails the comparison with
    // 0.
    if (px.empty()) return -1;
    // For a 4 by 3 area this is index 1 * 4 + 2 = 6. If the centre itself lies under a leftover,
    // the true ground is counted as stray instead, so the result is still not 0.
    const DWORD ground = px[size_t(height / 2) * size_t(width) + size_t(width / 2)];
    int stray = 0;
    for (DWORD c : px)
        stray += Differs(c, ground);
    return stray;
}

// Shows the frame and brings it to the front for each test, because the tests read real screen
// pixels and move the real pointer.
class FrameLook : public frametest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame->ShowWindow(SW_SHOW);
        ::SetForegroundWindow(frame->m_hWnd);
    }
    void TearDown() override {
        if (theApp.m_hDevice) VekPciDeviceClose(theApp.m_hDevice);
        // Zeroed after the close so that a later check of the handle does not close it again.
        theApp.m_hDevice = 0;
        FrameTest::TearDown();
    }
    void Serial() {
        theApp.m_nConnectionMode = MODE_SERIAL;
        frame->SetConnectionMode(MODE_SERIAL);
    }
    // The chip toolbar reports its hot button as it does when the pointer enters it.
    void HotButton(UINT id) {
        // Only the notification is faked; the pointer does not move, so the toolbar has no leaving
        // to report. SendMessage returns after the frame has handled it, which lets callers check
        // the pane without pumping.
        NMTBHOTITEM hot = {};
        hot.hdr.hwndFrom = frame->m_wndChipBar.m_hWnd;
        hot.hdr.idFrom = UINT_PTR(::GetDlgCtrlID(hot.hdr.hwndFrom));
        hot.hdr.code = TBN_HOTITEMCHANGE;
        hot.idNew = int(id);
        hot.dwFlags = HICF_MOUSE | HICF_ENTERING;
        frame->SendMessage(WM_NOTIFY, hot.hdr.idFrom, LPARAM(&hot));
    }
    POINT ButtonCentre(UINT id) const {
        HWND bar = frame->m_wndChipBar.m_hWnd;
        // TB_GETITEMRECT wants a button index, so the command id is converted first. The rectangle
        // comes back in the bar's client coordinates, while SetCursorPos needs screen ones.
        RECT r{};
        ::SendMessageA(bar, TB_GETITEMRECT, ::SendMessageA(bar, TB_COMMANDTOINDEX, id, 0),
                       LPARAM(&r));
        POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ::ClientToScreen(bar, &p);
        return p;
    }
    // A point of the lower pane, away from every bar.
    POINT AwayFromBars() const {
        RECT r;
        ::GetWindowRect(frame->m_pConsoleView->m_hWnd, &r);
        // GetWindowRect already gives screen coordinates, so no conversion is needed here.
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
};

TEST_F(FrameLook, NarrowingAndRestoringLeavesNoCopyOfTheChipBar) {
    UsePci({Board(0x0730, CHIP_IOP730, 1, 4)});
    frame->MoveWindow(40, 40, 900, 500);
    guitest::Pump(300);
    HWND upper = frame->m_pTerminalView->m_hWnd;
    // The later zero counts mean something only if the pane starts out as a single colour.
    ASSERT_EQ(StrayPixels(upper), 0) << "the empty upper pane is one colour";

    frame->MoveWindow(40, 40, 420, 500); // the chip bar wraps to a second row
    guitest::Pump(300);
    RECT bar;
    frame->m_wndChipBar.GetWindowRect(&bar);
    RECT cmd;
    frame->m_wndCommandBar.GetWindowRect(&cmd);
    EXPECT_GE(bar.top, cmd.bottom) << "the narrow frame wraps the chip bar";
    EXPECT_EQ(StrayPixels(upper), 0);
    // Widening puts the bar back on its first row and uncovers the strip where the second row
    // stood; that strip must be repainted.
    frame->MoveWindow(40, 40, 900, 500);
    guitest::Pump(300);
    guitest::Screenshot(frame->m_hWnd, "frame_restored_after_narrowing");
    EXPECT_EQ(StrayPixels(upper), 0) << "a copy of the chip bar is left in the upper pane";

    // Covered and uncovered, the pane stays clean.
    CWnd cover;
    // The cover spans 60 to 560 across and 120 to 320 down, inside the frame's 40 to 940 and 40 to
    // 540.
    ASSERT_TRUE(cover.CreateEx(WS_EX_TOOLWINDOW, nullptr, "cover", WS_POPUP | WS_VISIBLE, 60, 120,
                               500, 200, nullptr, nullptr));
    // Lets the cover reach the screen before it is destroyed, so that there is something to
    // repaint.
    guitest::Pump(200);
    cover.DestroyWindow();
    guitest::Pump(300);
    EXPECT_EQ(StrayPixels(upper), 0);
}

TEST_F(FrameLook, StatusPanesHoldTheirLongestTextsInTheBarsFont) {
    UsePci({Board(0x0730, CHIP_IOP730, 1, 4)});
    frame->MoveWindow(40, 40, 900, 500);
    Serial();
    guitest::Pump(300);
    guitest::Screenshot(frame->m_hWnd, "frame_serial_status_bar");
    // Order and roles as before.
    EXPECT_EQ(Pane(0), "Communicating through Serial Mode");
    EXPECT_EQ(Pane(1), "Active Pane: Lower");
    EXPECT_EQ(Pane(2), "Communication Mode: Serial");

    HWND sb = frame->m_wndStatusBar.m_hWnd;
    HDC dc = ::GetDC(sb);
    HFONT font = reinterpret_cast<HFONT>(::SendMessageA(sb, WM_GETFONT, 0, 0));
    // Text is measured in the font selected into the device context, so the bar's font goes in
    // first, or the stock GUI font if the bar reports none.
    HGDIOBJ old = ::SelectObject(dc, font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
    struct Case {
        int pane;
        const char* text;
    } cases[] = {
        {0, "Communicating through Serial Mode"},
        {0, "Communicating through PCI Mode"},
        {0, "Select an option"},
        {1, "Active Pane: Lower"},
        {1, "Active Pane: Upper"},
        {2, "Communication Mode: Serial"},
        {2, "Communication Mode: None"},
        {2, "Communication Mode: PCI"},
    };
    int lastRight = 0;
    for (int pane = 0; pane < 3; ++pane) {
        RECT r{};
        ASSERT_TRUE(::SendMessageA(sb, SB_GETRECT, WPARAM(pane), LPARAM(&r)));
        // The slack lets neighbouring panes overlap by up to 3 pixels.
        EXPECT_GT(r.left, lastRight - 4) << "panes keep their order";
        lastRight = r.right;
        for (const Case& c : cases) {
            if (c.pane != pane) continue;
            // With the 8 pixels of margin, a text 150 pixels wide needs a pane of at least 158.
            SIZE s{};
            ::GetTextExtentPoint32A(dc, c.text, lstrlenA(c.text), &s);
            // The bar draws its text a few pixels in from the pane's edges.
            EXPECT_LE(s.cx + 8, r.right - r.left) << c.text;
        }
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(sb, dc);
}

TEST_F(FrameLook, PaneZeroGetsItsTextBackWhenThePointerLeavesTheToolbar) {
    UsePci({Board(0x0730, CHIP_IOP730, 1, 4)});
    Serial();
    frame->MoveWindow(40, 40, 900, 500);
    guitest::Pump(300);
    const std::string own = "Communicating through Serial Mode";

    // The pointer over the CPU button and off again.
    POINT over = ButtonCentre(ID_IOP730_CPU);
    ::SetCursorPos(over.x, over.y);
    guitest::Pump(600);
    EXPECT_EQ(Pane(0), "IOP 730 CPU registers");
    POINT away = AwayFromBars();
    ::SetCursorPos(away.x, away.y);
    guitest::Pump(600);
    EXPECT_EQ(Pane(0), own);

    // The bar's leaving notice lost: the frame sees the pointer is elsewhere.
    HotButton(ID_IOP730_CPU);
    EXPECT_EQ(Pane(0), "IOP 730 CPU registers");
    // The pointer is still at the point away from the bars and no leaving notice comes, so the
    // frame has to restore the text itself while messages are pumped.
    guitest::Pump(700);
    EXPECT_EQ(Pane(0), own) << "the fly-by prompt stayed";

    // The status text changes while a prompt shows: the new text comes back.
    HotButton(ID_IOP730_CPU);
    // The change must not disturb the prompt on show, and afterwards the pane must give the new
    // text, not the one in force when the prompt appeared.
    theApp.m_nConnectionMode = MODE_NONE;
    frame->SetConnectionMode(MODE_NONE);
    EXPECT_EQ(Pane(0), "IOP 730 CPU registers");
    guitest::Pump(700);
    EXPECT_EQ(Pane(0), "Select an option");
}

TEST_F(FrameLook, MessageBoxesOpenCentredOverTheWindowThatRaisedThem) {
    UsePci({Board(0x0730, CHIP_IOP730, 1, 4)});
    frame->MoveWindow(0, 0, 900, 600);
    CWnd raiser;
    // The raiser's centre is about (690, 440) and the frame's is (450, 300), so a box centred over
    // the frame by mistake would fail both checks.
    ASSERT_TRUE(raiser.CreateEx(0, nullptr, "Raiser", WS_POPUP | WS_CAPTION | WS_VISIBLE, 520, 330,
                                340, 220, frame->m_hWnd, nullptr));
    ::SetActiveWindow(raiser.m_hWnd);
    guitest::Pump(200);
    RECT o;
    raiser.GetWindowRect(&o);

    for (bool viaApp : {false, true}) {
        SCOPED_TRACE(viaApp ? "AfxMessageBox" : "CWnd::MessageBox");
        RECT box{};
        bool seen = false;
        // The message box holds this thread in its modal loop until answered, so a helper has to
        // find, measure and dismiss it.
        guitest::Companion user([&] {
            HWND b = guitest::WaitForWindowFromThread("Keltra", 5000);
            if (!b) return;
            seen = true;
            ::Sleep(200);
            ::GetWindowRect(b, &box);
            guitest::Screenshot(::GetDesktopWindow(), viaApp ? "message_box_app" : "message_box");
            ::PostMessageA(b, WM_COMMAND, IDOK, 0);
        });
        if (viaApp)
            AfxMessageBox("A question from the raising window.");
        else
            raiser.MessageBox("A question from the raising window.");
        // The helper writes seen and box, so they are read only after it has finished.
        user.Join();
        ASSERT_TRUE(seen);
        EXPECT_NEAR((box.left + box.right) / 2, (o.left + o.right) / 2, 2);
        EXPECT_NEAR((box.top + box.bottom) / 2, (o.top + o.bottom) / 2, 2);
    }
    raiser.DestroyWindow();
}

TEST_F(FrameLook, FrameOpensWideEnoughForTheIop730RegisterWindows) {
    simlog::LoadBus("board iop730\n");
    ASSERT_TRUE(theApp.ScanForDevices());
    frame->SetConnectionMode(MODE_PCI);
    guitest::Pump(100);
    RECT f;
    // No MoveWindow comes before this, so the rectangle is the frame's own opening size.
    frame->GetWindowRect(&f);
    // Posted, so the command is handled during the pump that follows.
    frame->PostMessage(WM_COMMAND, MAKEWPARAM(ID_IOP730_MSG_QUEUE, 0), 0);
    guitest::Pump(300);
    ToolWindowSlot* slot = frame->GetToolWindowSlot(WT_IOP730_MSG_QUEUE);
    ASSERT_TRUE(slot && slot->m_pWindow);
    auto* w = static_cast<CWnd*>(slot->m_pWindow);
    RECT r;
    w->GetWindowRect(&r);
    RECT client;
    frame->GetClientRect(&client);
    EXPECT_GE(client.right, r.right - r.left) << "the frame's client area holds the window";
    // A window narrow enough for the client area could still be placed too far right; both right
    // edges are in screen coordinates.
    EXPECT_LE(r.right, f.right) << "the register window hangs past the frame";
    guitest::Screenshot(::GetDesktopWindow(), "frame_with_iop730_window");
    ::SendMessageA(w->m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    guitest::Pump(50);
}

} // namespace
