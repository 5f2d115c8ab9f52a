// Select an Option (dialog 248): after a start without PCI devices, connect to an IOP board
// over a COM port or edit a chip's EEPROM values without a device.
#pragma once

#include <functional>

#include "Framework.h"

class CSelectOptionDlg : public CDialog {
public:
    explicit CSelectOptionDlg(CWnd* pParent = nullptr);

    // The serial connect command that "&Connect" runs after storing the settings; the dialog
    // stays open when it answers FALSE.
    std::function<BOOL()> m_fnConnect;

    BOOL OnInitDialog() override;
    // "&Connect".
    void OnOK() override;
    void OnEditValues();

    DECLARE_MESSAGE_MAP()
};

class CMainFrame;
// Shows the dialog modally with the frame's serial connect command.
INT_PTR RunSelectOptionDialog(CMainFrame* frame);
