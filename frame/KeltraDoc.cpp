/*
 * Loads and saves the properties file and runs the programs of the hot links. A file is first
 * parsed into a PropertiesContent and then spread over the application's settings, the links and
 * the console font; saving gathers the same parts again. The open and save commands add what
 * follows a success: the stored path, the modified flag, the title and the recent file list. Hot
 * link commands are caught in OnCmdMsg before normal routing. The file dialog and the process
 * launcher are called through replaceable function pointers.
 */
#include "KeltraDoc.h"

#include <cstring>
#include <new>

#include "FileHelpers.h"
#include "HotLinkCommand.h"
#include "HotLinksDlg.h"
#include "Keltra.h"
#include "KeltraView.h"
#include "MainFrm.h"
#include "StartupText.h"
#include "resource.h"

namespace {

BOOL DefaultLauncher(const char* application, const char* commandLine) {
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    // CreateProcess may write into the command line, so it gets a writable copy. Closing the two
    // handles afterwards does not end the started program.
    std::string line(commandLine);
    if (!::CreateProcessA(application, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                          &pi))
        return FALSE;
    ::CloseHandle(pi.hProcess);
    ::CloseHandle(pi.hThread);
    return TRUE;
}

BOOL DefaultFileDialog(BOOL save, CString* path) {
    // Serves as the suggested name and as the buffer for the result. On cancel *path is left
    // alone.
    char file[MAX_PATH] = "Keltra.vek";
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = AfxGetMainWnd() ? AfxGetMainWnd()->m_hWnd : nullptr;
    ofn.lpstrFilter = "VEK Files (*.vek)\0*.vek\0All Files (*.*)\0*.*\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrDefExt = "vek";
    // OFN_NOCHANGEDIR keeps browsing from changing the current directory of the process.
    ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;
    BOOL ok = save ? ::GetSaveFileNameA(&ofn) : ::GetOpenFileNameA(&ofn);
    if (ok) *path = file;
    return ok;
}

// Neither pointer is ever null: the setters put the default back when given null.
CKeltraDoc::ProcessLauncher g_launcher = &DefaultLauncher;
CKeltraDoc::FileDialog g_fileDialog = &DefaultFileDialog;

CString FullPath(const char* path) {
    char full[MAX_PATH];
    DWORD n = ::GetFullPathNameA(path, MAX_PATH, full, nullptr);
    // A result of MAX_PATH or more is the size needed, not a written path, so the path is then
    // used as given.
    return (n > 0 && n < MAX_PATH) ? CString(full) : CString(path);
}

// Null while there is no main window or it is of another type, so callers test it.
CMainFrame* Frame() {
    return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

// Where a hot link's program is looked for: the program's folder, then PATH; never the
// current directory, where a properties file may have come from.
std::vector<CString> ProgramSearchFolders() {
    std::vector<CString> folders;
    char exe[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
    CString dir(exe);
    int cut = dir.ReverseFind('\\');
    if (cut > 0) folders.push_back(dir.Left(cut));
    char path[8192];
    DWORD n = ::GetEnvironmentVariableA("PATH", path, sizeof path);
    // If the variable does not fit, the returned count exceeds the buffer and PATH is left out
    // entirely.
    if (n > 0 && n < sizeof path) {
        std::string all(path), part;
        // Runs one step past the end so that the last part is stored too. "C:\A;;.;C:\B" gives
        // C:\A and C:\B.
        for (size_t i = 0; i <= all.size(); ++i) {
            if (i == all.size() || all[i] == ';') {
                if (!part.empty() && part != ".") folders.push_back(CString(part));
                part.clear();
            } else {
                part += all[i];
            }
        }
    }
    return folders;
}

// A directory of the same name does not count as a program.
bool IsFile(const CString& path) {
    DWORD a = ::GetFileAttributesA(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

BEGIN_MESSAGE_MAP(CKeltraDoc, CDocument)
ON_COMMAND(ID_FILE_OPEN, &CKeltraDoc::OnFileOpen)
ON_COMMAND(ID_FILE_SAVE, &CKeltraDoc::OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, &CKeltraDoc::OnFileSaveAs)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, &CKeltraDoc::OnUpdateFileSave)
ON_COMMAND(ID_HOTLINKS, &CKeltraDoc::OnHotLinks)
END_MESSAGE_MAP()

CKeltraDoc::CKeltraDoc() {
    SetDefaultHotLinks(m_HotLinks);
}

// Returns the previous launcher so that a caller can put it back.
CKeltraDoc::ProcessLauncher CKeltraDoc::SetProcessLauncher(ProcessLauncher launcher) {
    ProcessLauncher old = g_launcher;
    g_launcher = launcher ? launcher : &DefaultLauncher;
    return old;
}

CKeltraDoc::FileDialog CKeltraDoc::SetFileDialog(FileDialog dialog) {
    FileDialog old = g_fileDialog;
    g_fileDialog = dialog ? dialog : &DefaultFileDialog;
    return old;
}

// Changes no setting until the whole file has been read and parsed, so a failed load leaves the
// current settings in place.
PropertiesLoadResult CKeltraDoc::LoadProperties(const char* path) {
    const uint32_t length = GetFileLength(path);
    // An empty file is reported as unreadable too.
    if (length == 0) return PROPS_UNREADABLE;
    // Checked before the buffer is allocated, so the file's size cannot demand more memory than
    // the limit.
    if (length > kMaxPropertiesFileSize) return PROPS_CORRUPT;
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(length);
    } catch (const std::bad_alloc&) {
        return PROPS_NO_MEMORY;
    }
    // A short read, for example of a file that shrank in the meantime, is refused.
    if (ReadFileBytes(path, bytes.data(), length) != length) return PROPS_UNREADABLE;
    PropertiesContent c;
    PropertiesLoadResult r = ParsePropertiesFile(bytes.data(), bytes.size(), &c);
    if (r != PROPS_OK) return r;

    // The whole file was good: take it over.
    theApp.m_bFlashWarning = c.flashWarning;
    theApp.m_bShowMonitorMessages = c.showMonitorMessages;
    // The command ids are not taken from the file; they stay as set up in the constructor.
    for (int i = 0; i < kHotLinkCount; ++i) {
        m_HotLinks[i].m_strName = c.hotLinks[i].name;
        m_HotLinks[i].m_strCommandLine = c.hotLinks[i].commandLine;
        m_HotLinks[i].m_bInMenu = c.hotLinks[i].inMenu;
    }
    theApp.m_SerialSettings = c.serial;
    // The font is copied as raw bytes, so the structure must have exactly the stored size.
    static_assert(sizeof(LOGFONTA) == kStoredFontSize, "the stored font is an ANSI LOGFONT");
    if (g_pConsoleView) {
        std::memcpy(g_pConsoleView->GetScreenFont(), c.font, kStoredFontSize);
        // The frame re-applies the active pane's font; the console shows its own at once.
        if (g_pConsoleView->m_hWnd) g_pConsoleView->ApplyFont();
    }
    if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_PROPERTIES_APPLIED, 0, 0);
    theApp.m_DeviceProperties.RemoveAll();
    for (const CDeviceProperties& d : c.devices)
        theApp.m_DeviceProperties.AddTail(d);
    SetModifiedFlag(FALSE);
    return PROPS_OK;
}

// With no device properties yet, the found devices are taken over into the application's list
// first, so the file contains them.
BOOL CKeltraDoc::SaveProperties(const char* path) {
    if (theApp.m_DeviceProperties.IsEmpty())
        for (auto pos = theApp.m_FoundDevices.GetHeadPosition(); pos;)
            theApp.m_DeviceProperties.AddTail(theApp.m_FoundDevices.GetNext(pos));
    PropertiesContent c;
    c.flashWarning = BYTE(theApp.m_bFlashWarning);
    c.showMonitorMessages = BYTE(theApp.m_bShowMonitorMessages.load());
    for (int i = 0; i < kHotLinkCount; ++i) {
        c.hotLinks[i].name = m_HotLinks[i].m_strName;
        c.hotLinks[i].commandLine = m_HotLinks[i].m_strCommandLine;
        c.hotLinks[i].inMenu = BYTE(m_HotLinks[i].m_bInMenu);
    }
    c.serial = theApp.m_SerialSettings;
    // Without a console view the font keeps the default of PropertiesContent.
    if (g_pConsoleView) std::memcpy(c.font, g_pConsoleView->GetScreenFont(), kStoredFontSize);
    for (auto pos = theApp.m_DeviceProperties.GetHeadPosition(); pos;)
        c.devices.push_back(theApp.m_DeviceProperties.GetNext(pos));
    std::vector<uint8_t> bytes = BuildPropertiesFile(c);
    return WriteFileBytes(path, bytes.data(), uint32_t(bytes.size()));
}

// Unlike OpenPropertiesFile, shows no message on failure; the result is kept in
// m_nPropertiesLoadResult. The device properties are applied even then, from whatever the list
// holds.
BOOL CKeltraDoc::LoadStartupProperties(const char* path) {
    theApp.m_nPropertiesLoadResult = LoadProperties(path);
    theApp.ApplyDeviceProperties();
    if (theApp.m_nPropertiesLoadResult != PROPS_OK) return FALSE;
    theApp.m_strPropertiesFile = FullPath(path);
    SetModifiedFlag(FALSE);
    if (CMainFrame* f = Frame()) f->ShowPropertiesFile(theApp.m_strPropertiesFile);
    return TRUE;
}

// The stored path changes only after a successful load, so after a failed open, Save still goes to
// the earlier file.
BOOL CKeltraDoc::OpenPropertiesFile(const char* path) {
    PropertiesLoadResult r = LoadProperties(path);
    if (r != PROPS_OK) {
        AfxMessageBox(PropertiesOpenError(r, path), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    theApp.m_strPropertiesFile = FullPath(path);
    SetModifiedFlag(FALSE);
    theApp.ApplyDeviceProperties();
    if (CMainFrame* f = Frame()) {
        f->ShowPropertiesFile(theApp.m_strPropertiesFile);
        // The file may bring other names and menu flags for the links, so the menu is built anew.
        f->RebuildHotLinksMenu();
    }
    if (auto* app = dynamic_cast<CDocWinApp*>(AfxGetApp()))
        app->AddToRecentFileList(theApp.m_strPropertiesFile);
    return TRUE;
}

BOOL CKeltraDoc::OnOpenDocument(const char* path) {
    return OpenPropertiesFile(path);
}

void CKeltraDoc::OnFileOpen() {
    CString path;
    if (g_fileDialog(FALSE, &path)) OpenPropertiesFile(path);
}

// On failure the path and the modified flag stay as they are, so the settings still count as
// unsaved.
BOOL CKeltraDoc::SaveTo(const CString& path) {
    if (!SaveProperties(path)) {
        CString msg;
        msg.Format("ERROR: Unable to save the properties file \"%s\".\n\nThe settings were not "
                   "saved.",
                   path.GetString());
        AfxMessageBox(msg, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    theApp.m_strPropertiesFile = FullPath(path);
    theApp.ApplyDeviceProperties();
    if (CMainFrame* f = Frame()) f->ShowPropertiesFile(theApp.m_strPropertiesFile);
    if (auto* app = dynamic_cast<CDocWinApp*>(AfxGetApp()))
        app->AddToRecentFileList(theApp.m_strPropertiesFile);
    return TRUE;
}

BOOL CKeltraDoc::OnFileSaveAs() {
    CString path;
    // Cancelling returns FALSE, which SaveModified passes on as a refusal to close.
    if (!g_fileDialog(TRUE, &path)) return FALSE;
    return SaveTo(path);
}

BOOL CKeltraDoc::OnFileSave() {
    if (theApp.m_strPropertiesFile.IsEmpty()) return OnFileSaveAs();
    return SaveTo(theApp.m_strPropertiesFile);
}

void CKeltraDoc::OnUpdateFileSave(CCmdUI* pCmdUI) {
    pCmdUI->Enable(IsModified());
}

// TRUE lets the caller go on: nothing to save, saved, or the user chose No. Cancel gives FALSE.
BOOL CKeltraDoc::SaveModified() {
    if (!IsModified()) return TRUE;
    CString text;
    if (theApp.m_strPropertiesFile.IsEmpty())
        text = "Keltra settings have been modified.\n\nDo you want to save them before quitting?";
    else
        text.Format("Keltra settings have been modified.\n\nDo you want to save them to %s?",
                    theApp.m_strPropertiesFile.GetString());
    switch (AfxMessageBox(text, MB_YESNOCANCEL)) {
    case IDYES: return OnFileSave(); // a cancelled or failed save keeps the program open
    case IDNO: return TRUE;
    default: return FALSE;
    }
}

// Offers the id to the hot links before the normal routing. With pCmdUI set, the call only asks
// about the menu item's state, so the item is enabled; without it the link is run. Returning TRUE
// ends the routing.
BOOL CKeltraDoc::OnCmdMsg(UINT id, int code, CCmdUI* pCmdUI) {
    for (int i = kHotLinkCount - 1; i >= 0; --i) {
        if (m_HotLinks[i].m_nCommandId != id) continue;
        if (pCmdUI)
            pCmdUI->Enable(TRUE);
        else
            RunHotLink(i);
        return TRUE;
    }
    return CDocument::OnCmdMsg(id, code, pCmdUI);
}

void CKeltraDoc::RunHotLink(int index) {
    if (index < 0 || index >= kHotLinkCount) return;
    // Recorded before the launch, so it also names a link that failed to start.
    m_nLastHotLink = index;
    const CHotLink& link = m_HotLinks[index];
    HotLinkLaunch launch;
    // The launcher is called only if the command was resolved to a program; either failure leads
    // to the same message.
    bool ok = ResolveHotLink(link.m_strCommandLine, ProgramSearchFolders(), &IsFile, &launch) &&
              g_launcher(launch.application, launch.commandLine);
    if (!ok) {
        CString msg;
        msg.Format("%s %s (%s)", "Can't run", link.m_strName.GetString(),
                   link.m_strCommandLine.GetString());
        AfxMessageBox(msg, MB_OK);
    }
    UpdateAllViews(nullptr);
}

void CKeltraDoc::OnHotLinks() {
    // Any nonzero result rebuilds the menu, so Cancel (IDCANCEL, 2) does so as well.
    if (ShowHotLinksDialog() != 0)
        if (CMainFrame* f = Frame()) f->RebuildHotLinksMenu();
}

INT_PTR CKeltraDoc::ShowHotLinksDialog() {
    CHotLinksDlg dlg(this, AfxGetMainWnd());
    return dlg.DoModal();
}
