#include "Keltra.h"

#include "AboutDlg.h"
#include "AfxRes.h"
#include "MainFrm.h"
#include "resource.h"

CKeltraApp theApp;

BEGIN_MESSAGE_MAP(CKeltraApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, &CKeltraApp::OnAppAbout)
END_MESSAGE_MAP()

CKeltraApp::CKeltraApp() {
    m_pszAppName = "Keltra";
}

BOOL CKeltraApp::InitInstance() {
    SetRegistryKey("VEK Systems Inc.");
    auto* frame = new CMainFrame;
    if (!frame->LoadFrame(IDR_MAINFRAME)) {
        delete frame;
        return FALSE;
    }
    m_pMainWnd = frame;
    frame->ShowWindow(m_nCmdShow);
    frame->UpdateWindow();
    return TRUE;
}

int CKeltraApp::ExitInstance() {
    if (m_nConnectionMode == MODE_SERIAL) m_SerialAccess.ClosePort();
    m_FoundDevices.RemoveAll();
    m_DeviceProperties.RemoveAll();
    if (m_hDevice != 0) VekPciDeviceClose(m_hDevice);
    return CWinApp::ExitInstance();
}

BOOL CKeltraApp::PreTranslateMessage(MSG* pMsg) {
    return CWinApp::PreTranslateMessage(pMsg);
}

void CKeltraApp::OnAppAbout() {
    CAboutDlg dlg;
    dlg.DoModal();
}
