// The main frame window.
#pragma once

#include "Framework.h"

class CMainFrame : public CFrameWnd {
public:
    BOOL LoadFrame(UINT idResource);

    // Called by the device scan.
    void SetConnectionMode(int mode);
    void DisableAllCommands();
    void ShowPropertiesFile(const CString& path);
    void SetDocumentModified();

protected:
    void PostNcDestroy() override { delete this; }
    void OnClose();
    void OnDestroy();
    void OnAppExit();
    DECLARE_MESSAGE_MAP()
};
