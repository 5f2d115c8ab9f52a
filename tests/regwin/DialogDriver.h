// Drives the controls of one dialog window from a test: focus, text, leaving, clicks.
#pragma once

#include <string>

#include "GuiTest.h"

struct DialogDriver {
    HWND hwnd = nullptr;

    HWND Item(int id) const { return ::GetDlgItem(hwnd, id); }
    std::string Text(int id) const { return guitest::ItemText(hwnd, id); }
    void Type(int id, const char* text) {
        ::SetFocus(Item(id));
        ::SetWindowTextA(Item(id), text);
    }
    // Leaves the focused control for another one.
    void Leave(int to) {
        ::SetFocus(Item(to));
        guitest::Pump(20);
    }
    void Click(int id) {
        ::SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(Item(id)));
        guitest::Pump(20);
    }
};
