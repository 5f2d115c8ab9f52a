#include "ConnectionModeText.h"

#include "AppTypes.h"

bool GetConnectionModeText(int mode, const CDeviceProperties& current, ConnectionModeText* out) {
    switch (mode) {
    case MODE_NONE:
        out->title = "Keltra - No device connected";
        out->button = "Connect to IOP";
        out->statusText = "Select an option";
        out->modeText = "Communication Mode: None";
        out->terminalEnabled = false;
        return true;
    case MODE_PCI:
        out->title.Format("PCI Mode - Device Selected: %s", current.m_strDescription.GetString());
        out->button = "Connect to IOP";
        out->statusText = "Communicating through PCI Mode";
        out->modeText = "Communication Mode: PCI";
        out->terminalEnabled = false;
        return true;
    case MODE_SERIAL:
        out->title.Format("Serial Mode - Connected to: Device ID: %04lX,  Vendor ID: %04lX",
                          static_cast<unsigned long>(current.m_dwDeviceId),
                          static_cast<unsigned long>(current.m_dwVendorId));
        out->button = "Disconnect from IOP";
        out->statusText = "Communicating through Serial Mode";
        out->modeText = "Communication Mode: Serial";
        out->terminalEnabled = true;
        return true;
    default: return false;
    }
}

CString GetPropertiesFileName(const CString& path) {
    const std::string& s = path.str();
    size_t cut = s.find_last_of(":\\");
    return cut == std::string::npos ? path : CString(s.substr(cut + 1));
}
