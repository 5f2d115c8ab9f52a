#include "StartupText.h"

#include "AppTypes.h"

CString PropertiesLoadNote(int loadResult, const char* fileName) {
    CString note;
    switch (loadResult) {
    case PROPS_BAD_VERSION:
        note.Format("Note: Unable to open the properties file \"%s\".\n\nFile version is "
                    "incorrect.  Default configuration information will be used.\n",
                    fileName);
        break;
    case PROPS_CORRUPT:
        note.Format("Note: Unable to open the properties file \"%s\".\n\nFile is invalid or "
                    "corrupt.  Default configuration information will be used.\n",
                    fileName);
        break;
    case PROPS_NO_MEMORY:
    case PROPS_UNREADABLE:
        note.Format("Note: Unable to open the properties file \"%s\".\n\nDefault configuration "
                    "information will be used.\n",
                    fileName);
        break;
    default: break;
    }
    return note;
}

CString PropertiesOpenError(int loadResult, const char* path) {
    const char* why = "";
    if (loadResult == PROPS_BAD_VERSION) why = "File version is incorrect.  ";
    if (loadResult == PROPS_CORRUPT) why = "File is invalid or corrupt.  ";
    CString text;
    text.Format("ERROR: Unable to open the properties file \"%s\".\n\n%sThe current settings are "
                "kept.\n",
                path, why);
    return text;
}

CString MissingEntriesMessage(const CDevicePropertiesList& found) {
    CString text = "Note: The following PCI device(s) do not have entries in the\ndevice "
                   "properties list.  Please add their configuration in the\nProperties "
                   "Window.\n\n";
    for (auto pos = found.GetHeadPosition(); pos;) {
        const CDeviceProperties& d = found.GetNext(pos);
        if (d.m_dwFlags & DPF_HAS_ENTRY) continue;
        CString line;
        line.Format("  - Device ID:  %04x %04x    [Bus: %02X  Slot: %02X]\n",
                    unsigned(d.m_dwDeviceId), unsigned(d.m_dwVendorId), unsigned(d.m_dwBusNumber),
                    unsigned(d.m_dwSlotNumber));
        text += line;
    }
    text += "\n";
    return text;
}

void SplashStartupLines(bool noPciDevice, const char** first, const char** second) {
    *first = noPciDevice ? "No VEK Devices Found..." : "PCI Driver Detected...";
    *second = noPciDevice ? "Defaulting to Serial Mode" : "Defaulting to PCI Mode";
}
