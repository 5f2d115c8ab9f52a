// The standard open and save dialogs. The real program shows the system's dialog; a test
// installs a hook that answers for the user (path and filter index).
#pragma once

#include <functional>
#include <string>

#include "CString.h"
#include "MessageMap.h"

class CWnd;

class CFileDialog {
public:
    // filter: NUL-separated description and pattern pairs, ended by an empty string.
    CFileDialog(BOOL bOpenFileDialog, const char* defExt = nullptr, const char* fileName = nullptr,
                DWORD flags = 0, const char* filter = nullptr, CWnd* parent = nullptr);
    INT_PTR DoModal();
    CString GetPathName() const { return CString(m_path.c_str()); }

    BOOL m_bOpen;
    DWORD m_nFlags;
    // The filter selected, 1 = the first pair; read after the dialog closed.
    int m_nFilterIndex = 1;
    // The folder the dialog starts in (empty: the system's choice).
    CString m_strInitialDir;

private:
    std::string m_defExt, m_path;
    const char* m_filter;
    CWnd* m_pParent;
};

namespace kfw {
struct FileDialogCall {
    BOOL open;
    DWORD flags;
    const char* filter;
    std::string path;    // the answer
    int filterIndex = 1; // the answer
    std::string initialDir;
};
using FileDialogHook = std::function<INT_PTR(FileDialogCall&)>;
// Installs a hook (or removes it with an empty function); returns the previous one.
FileDialogHook SetFileDialogHook(FileDialogHook hook);
} // namespace kfw
