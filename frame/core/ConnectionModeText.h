// What the frame shows for each connection mode: title, connect button, status panes and
// whether the terminal pane is enabled.
#pragma once

#include "CString.h"
#include "DeviceProperties.h"

struct ConnectionModeText {
    CString title;
    const char* button;
    const char* statusText; // pane 0
    const char* modeText;   // pane 2
    bool terminalEnabled;
};

// FALSE for a value that is no connection mode (the frame then changes nothing).
bool GetConnectionModeText(int mode, const CDeviceProperties& current, ConnectionModeText* out);

// The last part of a path split at ':' and '\\'.
CString GetPropertiesFileName(const CString& path);
