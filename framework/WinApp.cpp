#include "WinApp.h"

#include "AfxRes.h"
#include "DocView.h"

namespace {
CWinApp* g_app = nullptr;
} // namespace

// ----------------------------------------------------------------------------------- CWinApp

CWinApp::CWinApp() {
    g_app = this;
}

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
    for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
        CWnd* w = CWnd::FromHandlePermanent(h);
        if (w && w->PreTranslateMessage(pMsg)) return TRUE;
    }
    return FALSE;
}

BOOL CWinApp::PumpMessage() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            m_nExitCode = int(msg.wParam);
            ::PostQuitMessage(int(msg.wParam));
            return FALSE;
        }
        if (!PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    return TRUE;
}

int CWinApp::Run() {
    LONG idle = 0;
    for (;;) {
        MSG msg;
        while (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idle++)) {
                ::WaitMessage();
                idle = 0;
            }
        }
        if (::GetMessageA(&msg, nullptr, 0, 0) <= 0) {
            m_nExitCode = int(msg.wParam);
            break;
        }
        if (!PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        idle = 0;
    }
    return ExitInstance();
}

CWinApp* AfxGetApp() {
    return g_app;
}

HINSTANCE AfxGetInstanceHandle() {
    if (g_app && g_app->m_hInstance) return g_app->m_hInstance;
    return ::GetModuleHandleA(nullptr);
}

HINSTANCE AfxGetResourceHandle() {
    return AfxGetInstanceHandle();
}

CWnd* AfxGetMainWnd() {
    return g_app ? g_app->m_pMainWnd : nullptr;
}

CString kfw::LoadResString(UINT id) {
    char buf[1024];
    int n = ::LoadStringA(AfxGetResourceHandle(), id, buf, sizeof buf);
    return CString(buf, n > 0 ? n : 0);
}

// ------------------------------------------------------------------------ CCommandLineInfo

void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL) {
    if (flag) {
        CString p(param);
        if (p.CompareNoCase("nologo") == 0) m_bShowSplash = FALSE;
        return;
    }
    if (m_strFileName.IsEmpty()) {
        m_strFileName = param;
        m_nShellCommand = FileOpen;
    }
}

// ------------------------------------------------------------------------- CRecentFileList

namespace {

HKEY OpenKey(const CString& key, bool create) {
    HKEY h = nullptr;
    LONG r = create ? ::RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS,
                                        nullptr, &h, nullptr)
                    : ::RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &h);
    return r == ERROR_SUCCESS ? h : nullptr;
}

bool SetString(HKEY h, const char* name, const char* value) {
    return ::RegSetValueExA(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                            DWORD(lstrlenA(value) + 1)) == ERROR_SUCCESS;
}

CString GetString(HKEY h, const char* name, const char* def) {
    char buf[1024];
    DWORD size = sizeof buf, type = 0;
    if (::RegQueryValueExA(h, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return CString(def);
    buf[sizeof buf - 1] = 0;
    return CString(buf);
}

} // namespace

void CRecentFileList::ReadList() {
    m_files.clear();
    HKEY h = OpenKey(m_strKey, false);
    if (!h) return;
    for (int i = 0; i < m_nSize; ++i) {
        CString name;
        name.Format("File%d", i + 1);
        CString v = GetString(h, name, "");
        if (!v.IsEmpty()) m_files.push_back(v);
    }
    ::RegCloseKey(h);
}

void CRecentFileList::WriteList() const {
    HKEY h = OpenKey(m_strKey, true);
    if (!h) return;
    for (int i = 0; i < m_nSize; ++i) {
        CString name;
        name.Format("File%d", i + 1);
        if (i < GetSize())
            SetString(h, name, m_files[size_t(i)]);
        else
            ::RegDeleteValueA(h, name);
    }
    ::RegCloseKey(h);
}

void CRecentFileList::Add(const char* path) {
    CString p(path);
    m_files.erase(std::remove_if(m_files.begin(), m_files.end(),
                                 [&](const CString& f) { return f.CompareNoCase(p) == 0; }),
                  m_files.end());
    m_files.insert(m_files.begin(), p);
    if (int(m_files.size()) > m_nSize) m_files.resize(size_t(m_nSize));
}

void CRecentFileList::Remove(int index) {
    if (index >= 0 && index < GetSize()) m_files.erase(m_files.begin() + index);
}

void CRecentFileList::UpdateMenu(HMENU menu) const {
    int n = ::GetMenuItemCount(menu);
    int pos = -1;
    for (int i = 0; i < n; ++i) {
        UINT id = ::GetMenuItemID(menu, i);
        if (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + UINT(m_nSize)) {
            if (pos < 0) pos = i;
            ::DeleteMenu(menu, UINT(i), MF_BYPOSITION);
            --i;
            --n;
        }
    }
    if (pos < 0) return;
    if (m_files.empty()) {
        ::InsertMenuA(menu, UINT(pos), MF_BYPOSITION | MF_STRING | MF_GRAYED, ID_FILE_MRU_FILE1,
                      "Recent File");
        return;
    }
    for (int i = 0; i < GetSize(); ++i) {
        CString text;
        text.Format("&%d %s", i + 1, m_files[size_t(i)].GetString());
        ::InsertMenuA(menu, UINT(pos + i), MF_BYPOSITION | MF_STRING, ID_FILE_MRU_FILE1 + UINT(i),
                      text);
    }
}

// ------------------------------------------------------------------------------ CDocWinApp

BEGIN_MESSAGE_MAP(CDocWinApp, CWinApp)
ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4, &CDocWinApp::OnOpenRecentFile)
END_MESSAGE_MAP()

CDocWinApp::~CDocWinApp() {
    delete m_pRecentFileList;
    delete m_pDocTemplate;
}

void CDocWinApp::AddDocTemplate(CSingleDocTemplate* t) {
    if (m_pDocTemplate != t) delete m_pDocTemplate;
    m_pDocTemplate = t;
}

CString CDocWinApp::GetProfileKey(const char* section) const {
    CString key;
    key.Format("Software\\%s\\%s",
               m_strRegistryKey.IsEmpty() ? m_pszAppName : m_strRegistryKey.GetString(),
               m_pszAppName);
    if (section && *section) key += CString("\\") + section;
    return key;
}

CString CDocWinApp::GetProfileString(const char* section, const char* entry,
                                     const char* def) const {
    HKEY h = OpenKey(GetProfileKey(section), false);
    if (!h) return CString(def);
    CString v = GetString(h, entry, def);
    ::RegCloseKey(h);
    return v;
}

BOOL CDocWinApp::WriteProfileString(const char* section, const char* entry, const char* value) {
    HKEY h = OpenKey(GetProfileKey(section), true);
    if (!h) return FALSE;
    bool ok = SetString(h, entry, value);
    ::RegCloseKey(h);
    return ok;
}

void CDocWinApp::LoadStdProfileSettings(int mruSize) {
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    if (mruSize <= 0) return;
    m_pRecentFileList = new CRecentFileList(GetProfileKey("Recent File List"), mruSize);
    m_pRecentFileList->ReadList();
}

void CDocWinApp::AddToRecentFileList(const char* path) {
    if (!m_pRecentFileList || !path || !*path) return;
    m_pRecentFileList->Add(path);
    m_pRecentFileList->WriteList();
}

void CDocWinApp::ParseCommandLine(CCommandLineInfo& info) {
    // Parameters separated by blanks, a quoted one may hold blanks.
    std::vector<std::string> params;
    const char* p = m_lpCmdLine ? m_lpCmdLine : "";
    while (*p) {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (!*p) break;
        std::string param;
        bool quoted = false;
        while (*p && (quoted || (*p != ' ' && *p != '\t'))) {
            if (*p == '"')
                quoted = !quoted;
            else
                param += *p;
            ++p;
        }
        params.push_back(param);
    }
    for (size_t i = 0; i < params.size(); ++i) {
        const std::string& s = params[i];
        BOOL flag = !s.empty() && (s[0] == '/' || s[0] == '-');
        info.ParseParam(flag ? s.c_str() + 1 : s.c_str(), flag, i + 1 == params.size());
    }
}

BOOL CDocWinApp::ProcessShellCommand(CCommandLineInfo& info) {
    if (!m_pDocTemplate) return FALSE;
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew: return m_pDocTemplate->OpenDocumentFile(nullptr) != nullptr;
    case CCommandLineInfo::FileOpen:
        // The frame comes up whatever the file holds; the document reports a bad file itself.
        if (!m_pDocTemplate->OpenDocumentFile(info.m_strFileName))
            return m_pDocTemplate->GetDocument() != nullptr;
        return TRUE;
    default: return TRUE;
    }
}

BOOL CDocWinApp::RegisterShellFileTypes() {
    if (!m_pDocTemplate) return FALSE;
    CString ext = m_pDocTemplate->GetDocString(4);
    CString typeId = m_pDocTemplate->GetDocString(5);
    CString typeName = m_pDocTemplate->GetDocString(6);
    if (ext.IsEmpty() || typeId.IsEmpty()) return FALSE;
    char exe[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
    const CString classes = "Software\\Classes\\";
    struct Entry {
        CString key, value;
    } entries[] = {
        {classes + typeId, typeName},
        {classes + typeId + "\\DefaultIcon", CString(exe) + ",0"},
        {classes + typeId + "\\shell\\open\\command", CString("\"") + exe + "\" \"%1\""},
        {classes + ext, typeId},
    };
    BOOL ok = TRUE;
    for (const Entry& e : entries) {
        HKEY h = OpenKey(e.key, true);
        ok = ok && h && SetString(h, nullptr, e.value);
        if (h) ::RegCloseKey(h);
    }
    return ok;
}

void CDocWinApp::OnOpenRecentFile(UINT id) {
    if (!m_pRecentFileList || !m_pDocTemplate) return;
    int index = int(id - ID_FILE_MRU_FILE1);
    if (index < 0 || index >= m_pRecentFileList->GetSize()) return;
    CString path = (*m_pRecentFileList)[index];
    if (CDocument* doc = m_pDocTemplate->GetDocument())
        doc->OnOpenDocument(path);
    else
        m_pDocTemplate->OpenDocumentFile(path);
}

int CDocWinApp::ExitInstance() {
    if (m_pRecentFileList) m_pRecentFileList->WriteList();
    return CWinApp::ExitInstance();
}
