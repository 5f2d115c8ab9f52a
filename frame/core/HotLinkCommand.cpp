#include "HotLinkCommand.h"

#include <string>

namespace {

bool HasFolder(const std::string& p) {
    return p.find_first_of("\\/:") != std::string::npos;
}

bool HasExtension(const std::string& p) {
    size_t dot = p.rfind('.');
    size_t sep = p.find_last_of("\\/:");
    return dot != std::string::npos && (sep == std::string::npos || dot > sep);
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    char last = folder.back();
    return (last == '\\' || last == '/') ? folder + name : folder + "\\" + name;
}

} // namespace

bool ResolveHotLink(const CString& text, const std::vector<CString>& searchFolders,
                    const FileExists& exists, HotLinkLaunch* out) {
    std::string line = text.str();
    size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) return false;
    line = line.substr(start);

    std::string program, args;
    if (line[0] == '"') {
        size_t close = line.find('"', 1);
        if (close == std::string::npos) return false;
        program = line.substr(1, close - 1);
        args = line.substr(close + 1);
    } else {
        // Candidate ends: the whole line, then each space from the right.
        size_t cut = std::string::npos;
        std::vector<size_t> ends{line.size()};
        for (size_t i = line.size(); i-- > 0;)
            if (line[i] == ' ') ends.push_back(i);
        for (size_t end : ends) {
            std::string part = line.substr(0, end);
            if (HasFolder(part) && exists(CString(part))) {
                cut = end;
                break;
            }
        }
        if (cut == std::string::npos) cut = line.find(' ');
        program = line.substr(0, cut);
        args = cut == std::string::npos ? std::string() : line.substr(cut);
    }
    if (program.empty()) return false;

    std::string found;
    if (HasFolder(program)) {
        if (exists(CString(program))) found = program;
    } else {
        for (const CString& folder : searchFolders) {
            if (folder.IsEmpty()) continue;
            std::string candidate = Join(folder.str(), program);
            if (exists(CString(candidate))) {
                found = candidate;
                break;
            }
            if (!HasExtension(program) && exists(CString(candidate + ".exe"))) {
                found = candidate + ".exe";
                break;
            }
        }
    }
    if (found.empty()) return false;
    out->application = found;
    out->commandLine = CString("\"" + found + "\"" + args);
    return true;
}
