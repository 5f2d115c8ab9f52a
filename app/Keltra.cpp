#include "Keltra.h"

#include "AboutDlg.h"
#include "AfxRes.h"
#include "KeltraDoc.h"
#include "KeltraView.h"
#include "MainFrm.h"
#include "SplashWnd.h"
#include "resource.h"

CKeltraApp theApp;

BEGIN_MESSAGE_MAP(CKeltraApp, CDocWinApp)
ON_COMMAND(ID_APP_ABOUT, &CKeltraApp::OnAppAbout)
END_MESSAGE_MAP()

CKeltraApp::CKeltraApp() {
    m_pszAppName = "Keltra";
}

BOOL CKeltraApp::InitInstance() {
    Enable3dControls();
    SetRegistryKey("VEK Systems Inc.");
    LoadStdProfileSettings(4);
    AddDocTemplate(CSingleDocTemplate::Make<CKeltraDoc, CMainFrame, CKeltraView>(IDR_MAINFRAME));

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    CSplashWnd::EnableSplashScreen(cmdInfo.m_bShowSplash);
    EnableShellOpen();
    RegisterShellFileTypes();
    // A properties file named on the command line (a double-clicked .vek) is loaded in place
    // of the start-up file, once the scan has found the devices.
    CString startupFile = "Keltra.vek";
    if (cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen) {
        startupFile = cmdInfo.m_strFileName;
        cmdInfo.m_nShellCommand = CCommandLineInfo::FileNew;
    }
    if (!ProcessShellCommand(cmdInfo)) return FALSE;
    auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    if (!frame) return FALSE;
    frame->m_strStartupFile = startupFile;

    frame->UpdateWindow();
    ::DragAcceptFiles(frame->m_hWnd, TRUE);
    frame->SetWindowText("PCI Mode - Scanning system for VEK devices...");
    if (!ScanForDevices())
        frame->SetWindowText("PCI Mode - Error in scanning system for VEK devices");
    if (CKeltraDoc* doc = frame->GetKeltraDocument()) doc->LoadStartupProperties(startupFile);
    CSplashWnd::SetStartupResult(m_bNoPciDevice, m_nStartupStatus);
    frame->RebuildHotLinksMenu();
    frame->SetConnectionMode(m_nConnectionMode);
    // The frame's set-up may have raised it: the splash stays in front until it goes.
    CSplashWnd::KeepInFront();
    ::LoadLibraryA("riched20.dll");
    return TRUE;
}

int CKeltraApp::ExitInstance() {
    if (m_nConnectionMode == MODE_SERIAL) m_SerialAccess.ClosePort();
    m_FoundDevices.RemoveAll();
    m_DeviceProperties.RemoveAll();
    if (m_hDevice != 0) VekPciDeviceClose(m_hDevice);
    m_hDevice = 0;
    return CDocWinApp::ExitInstance();
}

BOOL CKeltraApp::PreTranslateMessage(MSG* pMsg) {
    if (CSplashWnd::PreTranslateAppMessage(pMsg)) return TRUE;
    return CDocWinApp::PreTranslateMessage(pMsg);
}

void CKeltraApp::OnAppAbout() {
    CAboutDlg dlg;
    dlg.DoModal();
}
