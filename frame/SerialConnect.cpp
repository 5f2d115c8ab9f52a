// The frame's serial side: connect and disconnect of the serial link (command 1034: the
// connect button, Alt+A and the Select an Option dialog), that dialog after a start without
// PCI devices, and the serial link's local EEPROM access.
#include "DocView.h"
#include "Keltra.h"
#include "MainFrm.h"
#include "SelectOptionDlg.h"
#include "resource.h"

BOOL CMainFrame::OnConnectSerial() {
    CView* active = GetActiveView();
    const int mode = theApp.m_nConnectionMode;
    int newMode;
    if (mode == MODE_NONE || mode == MODE_PCI) {
        CString oldText;
        if (m_pConnectButton) {
            oldText = m_pConnectButton->GetWindowText();
            m_pConnectButton->SetWindowText("Connecting...");
        }
        if (!theApp.m_SerialAccess.Connect()) {
            theApp.m_SerialAccess.ClosePort();
            if (m_pConnectButton) m_pConnectButton->SetWindowText(oldText);
            return FALSE;
        }
        if (theApp.m_hDevice != 0) {
            VekPciDeviceClose(theApp.m_hDevice);
            theApp.m_hDevice = 0;
        }
        theApp.m_pDeviceAccess = &theApp.m_SerialAccess;
        theApp.m_nConnectionMode = MODE_SERIAL;
        newMode = MODE_SERIAL;
    } else if (mode == MODE_SERIAL) {
        if (m_pConnectButton) m_pConnectButton->SetWindowText("Disconnecting...");
        theApp.m_SerialAccess.ClosePort();
        if (theApp.m_bNoPciDevice) {
            theApp.m_nConnectionMode = MODE_NONE;
            theApp.m_pDeviceAccess = nullptr;
            newMode = MODE_NONE;
            PostMessage(WM_STARTUP_STATUS, WPARAM(theApp.m_bNoPciDevice), STARTUP_NO_DEVICE);
        } else {
            theApp.m_nConnectionMode = MODE_PCI;
            theApp.m_pDeviceAccess = &theApp.m_PciAccess;
            newMode = MODE_PCI;
            if (!theApp.OpenDevice(theApp.m_nCurrentDevice)) {
                // No device to talk to: run without one and offer the options again.
                theApp.m_nConnectionMode = MODE_NONE;
                theApp.m_pDeviceAccess = nullptr;
                newMode = MODE_NONE;
                PostMessage(WM_STARTUP_STATUS, WPARAM(theApp.m_bNoPciDevice), STARTUP_NO_DEVICE);
            }
        }
    } else {
        return FALSE;
    }
    SetConnectionMode(newMode);
    if (active && active->IsWindow()) active->SetFocus();
    return TRUE;
}

INT_PTR RunSelectOptionDialog(CMainFrame* frame) {
    CSelectOptionDlg dlg(frame);
    dlg.m_fnConnect = [frame] { return frame->OnConnectSerial(); };
    return dlg.DoModal();
}

INT_PTR CMainFrame::ShowSelectOptionDialog() {
    return RunSelectOptionDialog(this);
}

BOOL CMainFrame::SerialLinkHasLocalEeprom() const {
    return (theApp.m_SerialAccess.m_wCapabilities & CAP_LOCAL_EEPROM) != 0;
}
