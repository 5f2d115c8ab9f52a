// What the register-window GUI tests share: the access log's register calls, the layout
// check, and a fixture that records the frame notifications and message boxes and acts as
// the user inside modal dialogs.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "GuiTest.h"
#include "Keltra.h"
#include "RegWinSupport.h"
#include "SimLog.h"

namespace regtest {

// Register calls of the log (the device scan and the rest left out).
inline std::vector<std::string> RegisterCalls() {
    std::vector<std::string> out;
    for (const auto& l : simlog::Lines())
        if (l.rfind("Register", 0) == 0) out.push_back(l);
    return out;
}

using Lines = std::vector<std::string>;

using guitest::ClippedControls;

struct Closed {
    int type, reason;
    bool operator==(const Closed& o) const { return type == o.type && reason == o.reason; }
};

class RegWindow : public ::testing::Test, public DialogDriver {
protected:
    void SetUp() override {
        regwin::SetWindowClosedHook([this](int t, int r) { closed.push_back({t, r}); });
    }
    void TearDown() override {
        regwin::SetWindowClosedHook(nullptr);
        if (hwnd && ::IsWindow(hwnd)) ::DestroyWindow(hwnd); // left open by a failed test
        guitest::Pump(20);
        if (theApp.m_hDevice) VekPciDeviceClose(theApp.m_hDevice);
        theApp.m_hDevice = 0;
        theApp.m_FoundDevices.RemoveAll();
        theApp.m_pDeviceAccess = nullptr;
        theApp.m_nConnectionMode = MODE_NONE;
        VekSimClearInjections();
    }

    void Use(const char* busText) {
        simlog::LoadBus(busText);
        ASSERT_TRUE(theApp.ScanForDevices());
        ASSERT_EQ(theApp.m_nConnectionMode.load(), MODE_PCI);
    }
    void Poke(DWORD offset, DWORD value) {
        ASSERT_EQ(VekRegisterWrite(theApp.m_hDevice, offset, value), U32(ApiSuccess));
    }

    void PressEnter(int on) {
        ::SetFocus(Item(on));
        simlog::Clear();
        ::PostMessageA(Item(on), WM_KEYDOWN, VK_RETURN, 0);
        guitest::Pump(60);
    }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> out;
        for (const auto& c : boxes.calls)
            out.push_back(std::string(c.text));
        return out;
    }

    // Acts as the user in the next modal dialog with the title, from inside its own loop (a
    // thread timer of this thread), once the dialog is shown and painted.
    static void OnModal(const char* title, std::function<void(HWND)> user) {
        s_title = title;
        s_user = std::move(user);
        s_ticks = 0;
        ::SetTimer(nullptr, 0, 50, &ModalTimer);
    }
    static void CALLBACK ModalTimer(HWND, UINT, UINT_PTR id, DWORD) {
        HWND found = nullptr;
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND h, LPARAM lp) -> BOOL {
                char t[128];
                ::GetWindowTextA(h, t, sizeof t);
                if (::IsWindowVisible(h) && s_title == t) {
                    *reinterpret_cast<HWND*>(lp) = h;
                    return FALSE;
                }
                return TRUE;
            },
            LPARAM(&found));
        if (!found && ++s_ticks < 200) return;
        ::KillTimer(nullptr, id);
        if (!found) return;
        ::RedrawWindow(found, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        guitest::Pump(300); // let it paint before the user looks at it
        auto user = std::move(s_user);
        s_user = nullptr;
        if (user) user(found);
    }
    static inline std::string s_title;
    static inline std::function<void(HWND)> s_user;
    static inline int s_ticks = 0;

    std::vector<Closed> closed;
    guitest::MessageBoxRecorder boxes;
};

// A register window opened as the frame opens it, with the steps the window tests share.
template <class Dlg> class OpenedWindow : public RegWindow {
protected:
    void Open() {
        simlog::Clear();
        dlg = new Dlg(nullptr);
        ASSERT_TRUE(dlg->Create());
        hwnd = dlg->m_hWnd;
        ::ShowWindow(hwnd, SW_SHOW);
        guitest::Pump(50);
    }
    // The window as the user sees it: painted, and within the screen.
    void Shot(const char* name) {
        ::RedrawWindow(hwnd, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        guitest::Pump(200);
        RECT r{};
        ::GetWindowRect(hwnd, &r);
        EXPECT_LE(r.right - r.left, ::GetSystemMetrics(SM_CXSCREEN)) << name;
        EXPECT_LE(r.bottom - r.top, ::GetSystemMetrics(SM_CYSCREEN)) << name;
        guitest::Screenshot(hwnd, name);
    }
    // Opens the editor of the button and hands it to the user; what the user saw of the
    // window meanwhile: FALSE when it stayed enabled.
    bool EditWith(int button, const char* title, std::function<void(HWND)> user) {
        bool disabled = false;
        OnModal(title, [&](HWND ed) {
            disabled = !::IsWindowEnabled(hwnd);
            user(ed);
        });
        Click(button);
        return disabled;
    }
    std::string WindowTitle(HWND w) const {
        char t[128] = "";
        ::GetWindowTextA(w, t, sizeof t);
        return t;
    }
    // Each editor from its button: nothing clipped, a screenshot, the window disabled while
    // it is open (and, with owned, its owner and enabled again after Cancel).
    struct EditorLook {
        int button;
        const char* title;
        const char* shot;
    };
    void ExpectEditorsLook(std::initializer_list<EditorLook> editors, bool owned) {
        for (const EditorLook& e : editors) {
            Lines clipped = {"not shown"};
            HWND owner = nullptr;
            bool disabled = EditWith(e.button, e.title, [&](HWND ed) {
                clipped = ClippedControls(ed);
                owner = ::GetWindow(ed, GW_OWNER);
                guitest::Screenshot(ed, e.shot);
                ::PostMessageA(ed, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            });
            EXPECT_EQ(clipped, Lines{}) << e.title;
            EXPECT_TRUE(disabled) << e.title;
            if (!owned) continue;
            EXPECT_EQ(owner, hwnd) << e.title;
            EXPECT_TRUE(::IsWindowEnabled(hwnd)) << e.title;
        }
    }
    Dlg* dlg = nullptr;
};

inline void PressOk(HWND ed) {
    ::PostMessageA(ed, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}
inline void PressCancel(HWND ed) {
    ::PostMessageA(ed, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

} // namespace regtest
