// The application object and its message loop, the command line, the registry profile with
// its most-recent-file list and the shell registration of the document type (per user).
#pragma once

#include <vector>

#include "Wnd.h"

class CSingleDocTemplate;

class CWinApp : public CCmdTarget {
public:
    CWinApp();
    ~CWinApp() override;

    HINSTANCE m_hInstance = nullptr;
    CWnd* m_pMainWnd = nullptr;
    const char* m_pszAppName = "Keltra";
    CString m_strRegistryKey;
    int m_nCmdShow = SW_SHOWNORMAL;
    LPSTR m_lpCmdLine = nullptr;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return m_nExitCode; }
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL OnIdle(LONG) { return FALSE; }
    // Pumps the messages waiting now; FALSE once WM_QUIT was seen.
    BOOL PumpMessage();

    void SetRegistryKey(const char* key) { m_strRegistryKey = key; }
    int m_nExitCode = 0;
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
CWnd* AfxGetMainWnd();

namespace kfw {
// A string resource of the program (empty when there is none).
CString LoadResString(UINT id);
} // namespace kfw

class CCommandLineInfo {
public:
    enum { FileNew, FileOpen, FileNothing } m_nShellCommand = FileNew;
    CString m_strFileName;
    BOOL m_bShowSplash = TRUE;
    // One parameter of the command line; flag = it began with '/' or '-'.
    virtual void ParseParam(const char* param, BOOL flag, BOOL last);
    virtual ~CCommandLineInfo() = default;
};

// The most recent files, kept under the program's registry profile.
class CRecentFileList {
public:
    CRecentFileList(const CString& key, int size) : m_strKey(key), m_nSize(size) {}
    void ReadList();
    void WriteList() const;
    void Add(const char* path);
    void Remove(int index);
    int GetSize() const { return int(m_files.size()); }
    const CString& operator[](int i) const { return m_files[size_t(i)]; }
    // Puts the entries into a menu in place of the first file item (or its placeholder).
    void UpdateMenu(HMENU menu) const;

private:
    CString m_strKey;
    int m_nSize;
    std::vector<CString> m_files;
};

class CDocWinApp : public CWinApp {
public:
    ~CDocWinApp() override;
    void Enable3dControls() {} // the system draws three-dimensional controls itself
    void LoadStdProfileSettings(int mruSize = 4);
    // The one template; a new one replaces (and frees) the old.
    void AddDocTemplate(CSingleDocTemplate* t);
    CSingleDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    void ParseCommandLine(CCommandLineInfo& info);
    BOOL ProcessShellCommand(CCommandLineInfo& info);
    void EnableShellOpen() {} // no DDE: the shell starts the program with the file
    // The document type under HKEY_CURRENT_USER\Software\Classes: needs no administrator.
    BOOL RegisterShellFileTypes();
    virtual void AddToRecentFileList(const char* path);
    CRecentFileList* m_pRecentFileList = nullptr;

    // HKCU\Software\<registry key>\<application>\<section>
    CString GetProfileKey(const char* section) const;
    CString GetProfileString(const char* section, const char* entry, const char* def = "") const;
    BOOL WriteProfileString(const char* section, const char* entry, const char* value);

    // A file of the recent-file list (File menu): opened by the document.
    void OnOpenRecentFile(UINT id);
    int ExitInstance() override;

protected:
    CSingleDocTemplate* m_pDocTemplate = nullptr;
    DECLARE_MESSAGE_MAP()
};
