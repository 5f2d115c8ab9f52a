#include "FileDialog.h"

#include <commdlg.h>

#include "Wnd.h"

namespace {
kfw::FileDialogHook& Hook() {
    static kfw::FileDialogHook hook;
    return hook;
}
} // namespace

kfw::FileDialogHook kfw::SetFileDialogHook(FileDialogHook hook) {
    FileDialogHook old = std::move(Hook());
    Hook() = std::move(hook);
    return old;
}

CFileDialog::CFileDialog(BOOL bOpenFileDialog, const char* defExt, const char* fileName,
                         DWORD flags, const char* filter, CWnd* parent)
    : m_bOpen(bOpenFileDialog), m_nFlags(flags), m_defExt(defExt ? defExt : ""),
      m_path(fileName ? fileName : ""), m_filter(filter), m_pParent(parent) {}

INT_PTR CFileDialog::DoModal() {
    if (Hook()) {
        kfw::FileDialogCall call{m_bOpen, m_nFlags,       m_filter,
                                 m_path,  m_nFilterIndex, m_strInitialDir.str()};
        INT_PTR r = Hook()(call);
        if (r == IDOK) {
            m_path = call.path;
            m_nFilterIndex = call.filterIndex;
        }
        return r;
    }
    char file[MAX_PATH] = "";
    m_path.copy(file, sizeof file - 1);
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = m_pParent ? m_pParent->m_hWnd : nullptr;
    ofn.lpstrFilter = m_filter;
    ofn.nFilterIndex = DWORD(m_nFilterIndex);
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrDefExt = m_defExt.empty() ? nullptr : m_defExt.c_str();
    ofn.lpstrInitialDir = m_strInitialDir.IsEmpty() ? nullptr : m_strInitialDir.GetString();
    ofn.Flags = m_nFlags | OFN_EXPLORER;
    BOOL ok = m_bOpen ? ::GetOpenFileNameA(&ofn) : ::GetSaveFileNameA(&ofn);
    if (!ok) return IDCANCEL;
    m_path = file;
    m_nFilterIndex = int(ofn.nFilterIndex);
    return IDOK;
}
