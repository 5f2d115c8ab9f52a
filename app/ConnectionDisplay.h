// What the application layer reports about the connection to the window that shows it (the
// main frame implements it); the application never reaches into that window itself.
#pragma once

#include "CString.h"

class CConnectionDisplay {
public:
    virtual ~CConnectionDisplay() = default;
    // The connection mode (or the current device) changed: titles, panes and commands follow.
    virtual void SetConnectionMode(int mode) = 0;
    // No device could be opened: every command that needs one goes off.
    virtual void DisableAllCommands() = 0;
    // The properties file the device settings came from.
    virtual void ShowPropertiesFile(const CString& path) = 0;
    // Settings were made up that the properties file does not hold yet.
    virtual void SetDocumentModified() = 0;
};
