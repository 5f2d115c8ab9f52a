// The frame's serial side: connect and disconnect of the serial link, the Select an Option
// dialog after a start without PCI devices, and the serial link's local EEPROM access. They
// come with the serial connection; until then connect does nothing.
#include "MainFrm.h"

BOOL CMainFrame::OnConnectSerial() {
    return FALSE;
}

INT_PTR CMainFrame::ShowSelectOptionDialog() {
    // OK keeps the program running in MODE_NONE.
    return IDOK;
}

BOOL CMainFrame::SerialLinkHasLocalEeprom() const {
    return FALSE;
}
