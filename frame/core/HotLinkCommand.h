// How a hot link's command line is started: the program it names, found without the current
// directory, and the command line with that program quoted and the arguments as typed.
#pragma once

#include <functional>
#include <vector>

#include "CString.h"

struct HotLinkLaunch {
    CString application; // full path of the program
    CString commandLine; // "program" arguments
};

using FileExists = std::function<bool(const CString& path)>;

// The program is the quoted first part of the line, or else the longest part up to a space
// that names an existing file, or else the first word. A program given without a folder is
// looked for in the search folders (in order), also with ".exe" added when it has no
// extension. FALSE when no program is found.
bool ResolveHotLink(const CString& line, const std::vector<CString>& searchFolders,
                    const FileExists& exists, HotLinkLaunch* out);
