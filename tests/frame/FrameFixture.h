// A main frame made the way start-up makes it (template, document, views), without the
// scan: tests fill the device lists and the connection state themselves.
#pragma once

#include <gtest/gtest.h>

#include "GuiTest.h"
#include "Keltra.h"
#include "KeltraDoc.h"
#include "KeltraView.h"
#include "MainFrm.h"
#include "SplashWnd.h"
#include "resource.h"

namespace frametest {

inline CDeviceProperties Board(uint32_t deviceId, int chip, uint32_t bus, uint32_t slot) {
    CDeviceProperties d;
    d.m_dwDeviceId = deviceId;
    d.m_dwVendorId = VEK_VENDOR_ID;
    d.m_dwBusNumber = bus;
    d.m_dwSlotNumber = slot;
    d.m_nChipType = uint32_t(chip);
    d.MakeDescription();
    return d;
}

// Drains the queue, WM_QUIT included, so a later modal loop does not end at once.
inline void Drain() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Pumps until the splash window has gone by its timer (at most a few seconds).
inline void WaitForSplashTimer() {
    guitest::Pump(CSplashWnd::kDisplayMs - 200);
    for (int i = 0; i < 100 && CSplashWnd::c_pSplashWnd; ++i)
        guitest::Pump(50);
    guitest::Pump(100);
}

inline void ResetApp() {
    theApp.m_FoundDevices.RemoveAll();
    theApp.m_DeviceProperties.RemoveAll();
    theApp.m_CurrentDevice = CDeviceProperties();
    theApp.m_nConnectionMode = MODE_NONE;
    theApp.m_pDeviceAccess = nullptr;
    theApp.m_bNoPciDevice = TRUE;
    theApp.m_nStartupStatus = STARTUP_NONE;
    theApp.m_nPropertiesLoadResult = PROPS_OK;
    theApp.m_strPropertiesFile.Empty();
    theApp.m_bPropertiesChanged = FALSE;
}

class FrameTest : public ::testing::Test {
protected:
    CMainFrame* frame = nullptr;
    CKeltraDoc* doc = nullptr;

    void SetUp() override {
        ResetApp();
        CSplashWnd::EnableSplashScreen(FALSE);
        CSplashWnd::ResetStartup();
        theApp.AddDocTemplate(
            CSingleDocTemplate::Make<CKeltraDoc, CMainFrame, CKeltraView>(IDR_MAINFRAME));
        CCommandLineInfo info;
        ASSERT_TRUE(theApp.ProcessShellCommand(info));
        frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        doc = frame->GetKeltraDocument();
        ASSERT_NE(doc, nullptr);
        guitest::Pump(50);
    }

    void TearDown() override {
        if (doc) doc->SetModifiedFlag(FALSE);
        if (theApp.m_pMainWnd) theApp.m_pMainWnd->DestroyWindow();
        guitest::Pump(20);
        Drain();
        theApp.m_pMainWnd = nullptr;
        ResetApp();
    }

    // PCI mode with these devices, the first one current.
    void UsePci(std::initializer_list<CDeviceProperties> devices) {
        for (const auto& d : devices)
            theApp.m_FoundDevices.AddTail(d);
        theApp.m_CurrentDevice = *devices.begin();
        theApp.m_bNoPciDevice = FALSE;
        theApp.m_pDeviceAccess = &theApp.m_PciAccess;
        theApp.m_nConnectionMode = MODE_PCI;
        frame->SetConnectionMode(MODE_PCI);
    }

    std::string Title() const { return std::string(frame->GetWindowText()); }
    std::string Pane(int i) const { return std::string(frame->m_wndStatusBar.GetPaneText(i)); }
    std::string MenuText(int pos) const {
        char text[128] = "";
        ::GetMenuStringA(::GetMenu(frame->m_hWnd), UINT(pos), text, sizeof text, MF_BYPOSITION);
        return text;
    }
    int MenuCount() const { return ::GetMenuItemCount(::GetMenu(frame->m_hWnd)); }
    // The enable state the frame gives a command, as a menu item would get it.
    bool Enabled(UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        frame->OnCmdMsg(id, 0, &ui);
        return ui.m_bEnabled != FALSE;
    }
    // Picks a menu command as the menu does: WM_COMMAND with notification code 0.
    void PickMenu(UINT id) {
        frame->PostMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
        guitest::Pump(100);
    }
    // Clicks the toolbar's (enabled) button of the command with the mouse messages.
    void ClickToolbarOf(HWND bar, UINT id) {
        LRESULT index = ::SendMessageA(bar, TB_COMMANDTOINDEX, id, 0);
        ASSERT_GE(index, 0) << id;
        RECT r{};
        ASSERT_TRUE(::SendMessageA(bar, TB_GETITEMRECT, WPARAM(index), LPARAM(&r)));
        ASSERT_TRUE(::SendMessageA(bar, TB_ISBUTTONENABLED, id, 0)) << id;
        LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        ::PostMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::PostMessageA(bar, WM_LBUTTONUP, 0, at);
        guitest::Pump(100);
    }
    // The command of the chip menu's item with the text; 0 when there is none.
    UINT ChipMenuCommand(const char* text) const {
        HMENU chip = ::GetSubMenu(::GetMenu(frame->m_hWnd), 2);
        for (int i = 0; chip && i < ::GetMenuItemCount(chip); ++i) {
            char item[128] = "";
            ::GetMenuStringA(chip, UINT(i), item, sizeof item, MF_BYPOSITION);
            if (std::string(item) == text) return ::GetMenuItemID(chip, i);
        }
        return 0;
    }
    // The window the frame holds for the type.
    HWND Window(int type) const {
        ToolWindowSlot* s = frame->GetToolWindowSlot(type);
        CWnd* w = s ? static_cast<CWnd*>(s->m_pWindow) : nullptr;
        return w ? w->m_hWnd : nullptr;
    }
};

} // namespace frametest
