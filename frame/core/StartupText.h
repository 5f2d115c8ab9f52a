// Texts of the start-up report and the splash window.
#pragma once

#include "CString.h"
#include "DeviceProperties.h"

// The note for a failed properties load (results 1 to 4), or an empty text.
CString PropertiesLoadNote(int loadResult, const char* fileName);
// The message for a file the user chose that cannot be loaded (the settings stay).
CString PropertiesOpenError(int loadResult, const char* path);
// The list of found devices that have no properties entry.
CString MissingEntriesMessage(const CDevicePropertiesList& foundDevices);
// The two large lines of the splash window.
void SplashStartupLines(bool noPciDevice, const char** first, const char** second);
