// The rows of the Application Hot Links dialog: a control family per column, the longest text
// the properties file keeps, and the folder Browse starts in.
#pragma once

#include "CString.h"
#include "PropertiesFile.h"

// The properties file stores each name and command line with a one-byte length.
constexpr int kHotLinkTextLimit = 255;

// The row (0-9) of a control of the family whose first id is firstId, or -1.
int HotLinkRow(int controlId, int firstId);
// The text before the last backslash of an executable edit's text; empty without one.
CString BrowseFolderOf(const CString& text);
