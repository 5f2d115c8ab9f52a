#include "MainFrm.h"

#include "AfxRes.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_COMMAND(ID_APP_EXIT, &CMainFrame::OnAppExit)
END_MESSAGE_MAP()

BOOL CMainFrame::LoadFrame(UINT idResource) {
    HINSTANCE inst = AfxGetResourceHandle();
    HICON icon = ::LoadIconA(inst, MAKEINTRESOURCEA(idResource));
    const char* cls =
        RegisterFrameworkClass(CS_DBLCLKS, icon, reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1));
    HMENU menu = ::LoadMenuA(inst, MAKEINTRESOURCEA(idResource));
    return CreateEx(0, cls, "Keltra", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 800, 600,
                    nullptr, menu);
}

void CMainFrame::OnClose() {
    DestroyWindow();
}

void CMainFrame::OnDestroy() {
    ::PostQuitMessage(0);
}

void CMainFrame::OnAppExit() {
    SendMessage(WM_CLOSE);
}

void CMainFrame::SetConnectionMode(int mode) {
    static const char* const titles[] = {"No Device Connected - Keltra", "PCI Mode - Keltra",
                                         "Serial Mode - Keltra"};
    if (mode >= 0 && mode <= 2) SetWindowText(titles[mode]);
}

void CMainFrame::DisableAllCommands() {}

void CMainFrame::ShowPropertiesFile(const CString&) {}

void CMainFrame::SetDocumentModified() {}
