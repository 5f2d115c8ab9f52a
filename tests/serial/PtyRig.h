// Test rig for COM ports under Wine: COMn of the test prefix points at <prefix>/ports/comN; a
// native peer program makes a pseudo-terminal and publishes its slave there.
#pragma once

#include <windows.h>

#include <string>

namespace ptyrig {

// $WINEPREFIX as a Unix path.
std::string Prefix();
// <prefix>/ports/comN.
std::string PortLink(int com);
// A native program of the build's native tree, by its Unix path.
std::string NativeBin(const char* name);
// The Windows name of a Unix path (the Z: drive).
std::string WinPath(const std::string& unixPath);
// A scratch file of this test under the prefix, as a Unix path.
std::string ScratchPath(const char* name);
bool ReadFileBytes(const std::string& unixPath, std::string& data);

// A native program started by its Unix path. Start waits until its pid file appears, which
// the peers write once the port link is in place. Stop ends it (kill by pid).
class NativePeer {
public:
    NativePeer() = default;
    ~NativePeer() { Stop(); }
    NativePeer(const NativePeer&) = delete;
    NativePeer& operator=(const NativePeer&) = delete;

    // commandLine: program and arguments; " --pid-file <file>" is added (before " -- ").
    bool Start(const std::string& commandLine, DWORD waitMs = 10000);
    // Waits until the peer has ended by itself (its pid file is gone).
    bool WaitExit(DWORD waitMs);
    void Stop();
    bool Running() const { return m_pid != 0; }

private:
    std::string m_pidFile;
    int m_pid = 0;
};

// The echo peer on COMn: answers "~p<text>\r" with SOH <text> CR.
std::string EchoPeerCommand(int com);

// Opens COMn for overlapped I/O (retries while the link is being laid).
HANDLE OpenCom(int com, DWORD waitMs = 5000);

} // namespace ptyrig
