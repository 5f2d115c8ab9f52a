// Texts of the start-up report and the splash window.
#pragma once

#include "CString.h"
#include "DeviceProperties.h"

// The note for a failed properties load (results 1 to 4), or an empty text.
CString PropertiesLoadNote(int loadResult, const char* fileName);
// The list of found devices that have no properties entry.
CString MissingEntriesMessage(const CDevicePropertiesList& foundDevices);
// The two large lines of the splash window.
void SplashStartupLines(bool noPciDevice, const char** first, const char** second);
