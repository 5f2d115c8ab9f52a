#include "PtyRig.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#ifndef KELTRA_NATIVE_BIN
#define KELTRA_NATIVE_BIN ""
#endif

namespace ptyrig {

std::string Prefix() {
    char buf[1024];
    DWORD n = GetEnvironmentVariableA("WINEPREFIX", buf, sizeof buf);
    return n > 0 && n < sizeof buf ? std::string(buf, n) : std::string();
}

std::string PortLink(int com) {
    return Prefix() + "/ports/com" + std::to_string(com);
}

std::string NativeBin(const char* name) {
    return std::string(KELTRA_NATIVE_BIN) + "/" + name;
}

std::string WinPath(const std::string& unixPath) {
    std::string w = "Z:";
    for (char c : unixPath)
        w += c == '/' ? '\\' : c;
    return w;
}

std::string ScratchPath(const char* name) {
    std::string dir = Prefix() + "/keltra-tests";
    CreateDirectoryA(WinPath(dir).c_str(), nullptr);
    return dir + "/" + std::to_string(GetCurrentProcessId()) + "-" + name;
}

bool ReadFileBytes(const std::string& unixPath, std::string& data) {
    std::ifstream f(WinPath(unixPath), std::ios::binary);
    if (!f) return false;
    data.assign(std::istreambuf_iterator<char>(f), {});
    return true;
}

static bool RunDetached(const std::string& commandLine) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::string cmd = commandLine;
    if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

bool NativePeer::Start(const std::string& commandLine, DWORD waitMs) {
    Stop();
    static int counter = 0;
    m_pidFile = ScratchPath(("peer" + std::to_string(++counter) + ".pid").c_str());
    DeleteFileA(WinPath(m_pidFile).c_str());
    // Before a " -- " that starts the program a peer runs: what follows it is that program's.
    std::string cmd = commandLine;
    const size_t programAt = cmd.find(" -- ");
    cmd.insert(programAt == std::string::npos ? cmd.size() : programAt, " --pid-file " + m_pidFile);
    if (!RunDetached(cmd)) return false;
    for (DWORD waited = 0; waited < waitMs; waited += 20) {
        std::string text;
        if (ReadFileBytes(m_pidFile, text) && !text.empty()) {
            m_pid = std::atoi(text.c_str());
            return m_pid != 0;
        }
        Sleep(20);
    }
    return false;
}

bool NativePeer::WaitExit(DWORD waitMs) {
    if (!m_pid) return true;
    for (DWORD waited = 0; waited < waitMs; waited += 20) {
        if (GetFileAttributesA(WinPath(m_pidFile).c_str()) == INVALID_FILE_ATTRIBUTES) {
            m_pid = 0;
            return true;
        }
        Sleep(20);
    }
    return false;
}

void NativePeer::Stop() {
    if (!m_pid) return;
    // Quietly: a peer that has just ended makes kill complain into this program's output.
    RunDetached("/bin/sh -c \"kill " + std::to_string(m_pid) + " 2>/dev/null\"");
    WaitExit(3000);
    m_pid = 0;
}

std::string EchoPeerCommand(int com) {
    return NativeBin("keltra-serialpeer") + " --link " + PortLink(com) + " --lifetime 60 --echo";
}

HANDLE OpenCom(int com, DWORD waitMs) {
    std::string name = "\\\\.\\COM" + std::to_string(com);
    for (DWORD waited = 0;; waited += 50) {
        HANDLE h = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                               OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
        if (h != INVALID_HANDLE_VALUE || waited >= waitMs) return h;
        Sleep(50);
    }
}

} // namespace ptyrig
