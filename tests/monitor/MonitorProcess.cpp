/*
 * Runs programs as child processes and drives a terminal device for tests that need the monitor on
 * a real line. StartMonitor launches the binary through Child and returns once the link path
 * resolves; a Port then opens a path raw and non-blocking, and its reads wait in poll. Waits with
 * a total deadline take it from NowMs, whose steady clock ignores changes of the system time.
 * Child keeps one pid, and Wait is the place where it is reaped, so Running and the destructor
 * both go through it.
 */
#include "MonitorProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "monitor/Pty.h"

namespace keltra::monitor::test {

namespace {
int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

TempDir::TempDir() {
    // mkdtemp rewrites the X characters in place, so the template must be a writable array. On
    // failure path_ stays empty and the destructor then runs no rm.
    char tmpl[] = "/tmp/keltra-monitor-test.XXXXXX";
    if (mkdtemp(tmpl)) path_ = tmpl;
}

TempDir::~TempDir() {
    if (!path_.empty()) {
        std::string cmd = "rm -rf '" + path_ + "'";
        [[maybe_unused]] int r = std::system(cmd.c_str());
    }
}

// SIGKILL cannot be caught, and the Wait after it reaps the process so that no zombie is left
// behind.
Child::~Child() {
    if (Running()) {
        Signal(SIGKILL);
        Wait(2000);
    }
}

bool Child::Start(const std::vector<std::string>& argv, const std::string& outputFile,
                  const std::string& stdinPath, const std::string& stdoutPath) {
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
        if (!outputFile.empty()) {
            int fd = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
                close(fd);
            }
        }
        if (!stdinPath.empty()) {
            // O_NOCTTY keeps a terminal opened here from becoming the child's controlling
            // terminal.
            int fd = open(stdinPath.c_str(), O_RDONLY | O_NOCTTY);
            if (fd >= 0) dup2(fd, 0), close(fd);
        }
        // Comes after outputFile, so with both given standard output goes to this path and only
        // standard error stays in the file.
        if (!stdoutPath.empty()) {
            int fd = open(stdoutPath.c_str(), O_WRONLY | O_NOCTTY);
            if (fd >= 0) dup2(fd, 1), close(fd);
        }
        std::vector<char*> args;
        for (auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the test process; Wait reports 127.
        _exit(127);
    }
    status_ = -1;
    return true;
}

// Polls every 10 ms with WNOHANG, so a timeout of 0 is a single check. Once the process is reaped
// pid_ becomes -1 and later calls return the stored status.
int Child::Wait(int timeoutMs) {
    if (pid_ < 0) return status_;
    const int64_t end = NowMs() + timeoutMs;
    for (;;) {
        int st = 0;
        pid_t r = waitpid(pid_, &st, WNOHANG);
        if (r == pid_) {
            pid_ = -1;
            status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -2;
            return status_;
        }
        if (NowMs() >= end) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool Child::Running() {
    // A finished child gives 0 to 255 or -2, so -1 cannot be an exit status. This call may itself
    // reap the child, after which Pid() is -1.
    return pid_ > 0 && Wait(0) == -1;
}

void Child::Signal(int sig) {
    if (pid_ > 0) kill(pid_, sig);
}

bool WaitForPath(const std::string& path, int timeoutMs) {
    const int64_t end = NowMs() + timeoutMs;
    struct stat st {};
    // stat follows symbolic links, so a link whose target does not exist yet still counts as
    // absent.
    while (stat(path.c_str(), &st) != 0) {
        if (NowMs() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool StartMonitor(Child& child, const std::vector<std::string>& args, const std::string& link,
                  const std::string& logFile) {
    std::vector<std::string> argv = {KELTRA_MONITOR_BIN, "--quiet"};
    argv.insert(argv.end(), args.begin(), args.end());
    // True from Start only means that fork worked. A binary that cannot be executed shows up as
    // the timeout on the link.
    if (!child.Start(argv, logFile)) return false;
    return WaitForPath(link, 5000);
}

Port::Port(const std::string& path) {
    fd_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd_ >= 0) keltra::pty::SetRaw(fd_);
}

Port::~Port() {
    Close();
}

void Port::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

// Sends everything or returns false. A full line (EAGAIN) is retried each millisecond for up to 5
// seconds, and a partial write moves done forward so that no byte goes out twice.
bool Port::Write(const std::string& bytes) {
    size_t done = 0;
    const int64_t end = NowMs() + 5000;
    while (done < bytes.size()) {
        ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        else if (NowMs() > end)
            return false;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::string Port::ReadQuiet(int timeoutMs) {
    std::string out;
    for (;;) {
        pollfd p{fd_, POLLIN, 0};
        // The timeout starts again after each chunk, so the whole call can last longer than
        // timeoutMs.
        if (poll(&p, 1, timeoutMs) <= 0) return out;
        char buf[512];
        ssize_t n = read(fd_, buf, sizeof buf);
        if (n <= 0) return out;
        out.append(buf, static_cast<size_t>(n));
    }
}

std::string Port::ReadReply(int timeoutMs, int* reads) {
    std::string out;
    const int64_t end = NowMs() + timeoutMs;
    if (reads) *reads = 0;
    for (;;) {
        // Searched again over all the gathered bytes, because SOH and CR can arrive in different
        // reads. A CR before the SOH, as in echoed text, does not end the reply.
        auto soh = out.find('\x01');
        if (soh != std::string::npos && out.find('\r', soh) != std::string::npos) return out;
        int left = static_cast<int>(end - NowMs());
        if (left <= 0) return out;
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, left) <= 0) return out;
        char buf[512];
        ssize_t n = read(fd_, buf, sizeof buf);
        if (n <= 0) return out;
        if (reads) ++*reads;
        out.append(buf, static_cast<size_t>(n));
    }
}

std::string Port::ReadCount(size_t count, int timeoutMs) {
    std::string out;
    const int64_t end = NowMs() + timeoutMs;
    while (out.size() < count) {
        int left = static_cast<int>(end - NowMs());
        if (left <= 0) break;
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, left) <= 0) break;
        char buf[512];
        // Asks for no more than is still wanted, so bytes beyond count stay in the line for the
        // next read.
        ssize_t n = read(fd_, buf, std::min(sizeof buf, count - out.size()));
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

std::string Port::Command(const std::string& body, int timeoutMs) {
    if (!Write("~p" + body + "\r")) return "";
    std::string r = ReadReply(timeoutMs);
    auto soh = r.find('\x01');
    if (soh == std::string::npos) return "";
    auto cr = r.find('\r', soh);
    if (cr == std::string::npos) return "";
    // For "\x01" "0\r" soh is 0 and cr is 2, which leaves the one character "0".
    return r.substr(soh + 1, cr - soh - 1);
}

bool Port::HungUp(int timeoutMs) {
    const int64_t end = NowMs() + timeoutMs;
    for (;;) {
        pollfd p{fd_, POLLIN, 0};
        // Held at 0 or above because poll takes a negative timeout as no limit.
        int left = static_cast<int>(std::max<int64_t>(0, end - NowMs()));
        int r = poll(&p, 1, left);
        if (r > 0) {
            if (p.revents & (POLLHUP | POLLERR)) return true;
            // Waiting input is read and thrown away; left in place it would make poll return at
            // once every time.
            char buf[256];
            ssize_t n = read(fd_, buf, sizeof buf);
            if (n == 0 || (n < 0 && errno == EIO)) return true;
        }
        if (NowMs() >= end) return false;
    }
}

} // namespace keltra::monitor::test
