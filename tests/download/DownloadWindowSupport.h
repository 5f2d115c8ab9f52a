// What the Download window's tests and benchmark share: the message list's lines and files
// in the temporary folder.
#pragma once

#include <string>
#include <vector>

#include "FileHelpers.h"
#include "Framework.h"
#include "resource.h"

namespace dltest {

inline std::vector<std::string> MessageLines(HWND dlg) {
    std::vector<std::string> out;
    HWND list = ::GetDlgItem(dlg, IDC_DL_MESSAGES);
    const int n = int(::SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char line[512] = "";
        ::SendMessageA(list, LB_GETTEXT, WPARAM(i), LPARAM(line));
        out.push_back(line);
    }
    return out;
}

inline bool HasLine(HWND dlg, const std::string& text) {
    for (const std::string& l : MessageLines(dlg))
        if (l == text) return true;
    return false;
}

inline std::string LastLine(HWND dlg) {
    const auto lines = MessageLines(dlg);
    return lines.empty() ? std::string() : lines.back();
}

inline std::string TempPath(const char* name) {
    char dir[MAX_PATH] = "";
    ::GetTempPathA(sizeof dir, dir);
    return std::string(dir) + name;
}

// Writes the bytes to a file of the temporary folder; "" when that fails.
template <class Bytes> std::string WriteTemp(const char* name, const Bytes& data) {
    const std::string path = TempPath(name);
    return WriteFileBytes(path.c_str(), data.data(), uint32_t(data.size())) ? path : "";
}

} // namespace dltest
