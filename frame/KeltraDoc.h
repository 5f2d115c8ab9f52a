// The document: the properties file (load, save, save as, the save prompt on exit) and the
// hot links of the Hot Links menu.
#pragma once

#include "DocView.h"
#include "PropertiesFile.h"

class CKeltraDoc : public CDocument {
public:
    CKeltraDoc();

    CHotLink m_HotLinks[kHotLinkCount];
    int m_nLastHotLink = -1;

    PropertiesLoadResult LoadProperties(const char* path);
    // FALSE when the file could not be written completely (the old file then stays as it was).
    BOOL SaveProperties(const char* path);
    BOOL LoadStartupProperties(const char* path);
    // Loads the file the user chose; a file that cannot be read changes nothing and says so.
    BOOL OpenPropertiesFile(const char* path);

    BOOL OnOpenDocument(const char* path) override;
    BOOL SaveModified() override;
    BOOL OnCmdMsg(UINT id, int code, CCmdUI* pCmdUI) override;

    void OnFileOpen();
    BOOL OnFileSave();
    BOOL OnFileSaveAs();
    void OnUpdateFileSave(CCmdUI* pCmdUI);
    void OnHotLinks();
    void RunHotLink(int index);
    // The Application Hot Links dialog, modal: IDOK or IDCANCEL.
    INT_PTR ShowHotLinksDialog();

    // Starts a program: application path and the full command line. Tests replace it.
    using ProcessLauncher = BOOL (*)(const char* application, const char* commandLine);
    static ProcessLauncher SetProcessLauncher(ProcessLauncher launcher);
    // The open and save dialogs; tests replace them. FALSE = cancelled.
    using FileDialog = BOOL (*)(BOOL save, CString* path);
    static FileDialog SetFileDialog(FileDialog dialog);

protected:
    BOOL SaveTo(const CString& path);
    DECLARE_MESSAGE_MAP()
};
