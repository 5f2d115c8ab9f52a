// Test helpers for the monitor on a real line: the keltra-monitor process, a terminal opened
// at a path, and other child processes (sx, socat).
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace keltra::monitor::test {

// A folder under /tmp removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A child process; its stdout and stderr go to `outputFile` when given.
class Child {
public:
    Child() = default;
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // stdinPath/stdoutPath: open these for the child's standard input/output (empty: inherit).
    bool Start(const std::vector<std::string>& argv, const std::string& outputFile = "",
               const std::string& stdinPath = "", const std::string& stdoutPath = "");
    // Exit status, -2 when it died of a signal, -1 when still running after timeoutMs.
    int Wait(int timeoutMs);
    bool Running();
    void Signal(int sig);
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

// Starts the monitor with `args` and waits for `link` to point at a terminal.
bool StartMonitor(Child& child, const std::vector<std::string>& args, const std::string& link,
                  const std::string& logFile = "");
bool WaitForPath(const std::string& path, int timeoutMs);

// The far side of the line, opened at a path in raw mode.
class Port {
public:
    explicit Port(const std::string& path);
    ~Port();
    bool IsOpen() const { return fd_ >= 0; }
    void Close();
    bool Write(const std::string& bytes);
    // Everything that arrives until `timeoutMs` passes without a byte.
    std::string ReadQuiet(int timeoutMs);
    // Bytes up to and including the first CR after an SOH, or what came within timeoutMs.
    std::string ReadReply(int timeoutMs, int* reads = nullptr);
    std::string ReadCount(size_t count, int timeoutMs);
    // Sends "~p" + body + CR and returns the reply text without SOH and CR ("" if none).
    std::string Command(const std::string& body, int timeoutMs = 1000);
    // True when the line reports hang-up or end of file.
    bool HungUp(int timeoutMs);
    int Fd() const { return fd_; }

private:
    int fd_ = -1;
};

} // namespace keltra::monitor::test
