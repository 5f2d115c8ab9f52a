// keltra-serialpeer: a native peer for the COM port tests. Makes a pseudo-terminal, publishes
// its slave at --link (a Wine COM port of the test prefix points there) and then either
// answers monitor frames "~p...\r" with SOH + the frame's text + CR (--echo), or relays the
// line to a program run on a second pseudo-terminal (-- program args), paced at --baud.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Relays or answers bytes in one poll loop over one or two pseudo-terminals. The outer pair is
// made and published first; without --echo a second pair follows, whose slave becomes the child's
// stdin and stdout, and the loop copies between the two masters. The pid file is written after the
// link is in place and the child is forked, so its presence tells a waiting test that the line can
// be opened. The loop ends with the lifetime or after the child has exited, and then the child,
// the link and the pid file are cleared away. The descriptors stay open until the process exits.
struct Pty {
    int master = -1;
    int slave = -1;
    std::string slaveName;
};

bool MakePty(Pty& p) {
    p.master = posix_openpt(O_RDWR | O_NOCTTY);
    if (p.master < 0 || grantpt(p.master) != 0 || unlockpt(p.master) != 0) return false;
    const char* name = ptsname(p.master);
    if (!name) return false;
    // ptsname returns a static buffer that the next call overwrites, and a relay makes two pairs,
    // so the name is copied at once.
    p.slaveName = name;
    // Kept open so that the master never reads EIO while the far end reopens the line.
    p.slave = open(name, O_RDWR | O_NOCTTY);
    if (p.slave < 0) return false;
    termios t{};
    tcgetattr(p.slave, &t);
    // Raw mode turns off the terminal's echo, its CR to NL translation and its XON/XOFF handling,
    // each of which would change the bytes on the line.
    cfmakeraw(&t);
    tcsetattr(p.slave, TCSANOW, &t);
    return true;
}

// Makes the link under a temporary name and renames it, so an opener finds either the old target
// or the new one and never a gap. A leftover temporary is removed first because symlink refuses an
// existing name.
bool Publish(const std::string& slave, const std::string& link) {
    std::string tmp = link + ".new";
    unlink(tmp.c_str());
    if (symlink(slave.c_str(), tmp.c_str()) != 0) return false;
    return rename(tmp.c_str(), link.c_str()) == 0;
}

bool WriteAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            return false;
        }
        // write may take only part: of 100 bytes with 60 taken, the loop goes on with the last 40.
        p += w;
        n -= size_t(w);
    }
    return true;
}

// Holds each chunk until its last byte would have crossed a line of the given rate.
class Pacer {
public:
    // A byte costs 10 bit times, with its start and stop bits: at 115200 baud about 87 µs, so 16
    // bytes take about 1.4 ms. A rate of 0 turns pacing off.
    explicit Pacer(double baud) : m_perByte(baud > 0 ? 10.0 / baud : 0) {}
    void Wait(size_t n) {
        if (m_perByte <= 0) return;
        auto now = Clock::now();
        // After an idle spell the schedule restarts from now, so unused time is not made up as a
        // burst. Otherwise it runs on from the last deadline, and late wake-ups do not add up.
        if (m_next < now) m_next = now;
        m_next += std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(m_perByte * double(n)));
        std::this_thread::sleep_until(m_next);
    }

private:
    double m_perByte;
    Clock::time_point m_next = Clock::now();
};

void Usage() {
    std::fprintf(stderr, "usage: keltra-serialpeer --link PATH [--pid-file F] [--lifetime S] "
                         "[--baud N] [--log F] [--cwd DIR] (--echo | -- program args...)\n");
}

} // namespace

int main(int argc, char** argv) {
    std::string link, pidFile, logFile, cwd;
    double lifetime = 60, baud = 0;
    bool echo = false;
    std::vector<char*> program;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Advances i past the value it takes. At the end of the arguments it yields an empty
        // string, which leaves --link unset and makes a number 0.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--link")
            link = value();
        else if (a == "--pid-file")
            pidFile = value();
        else if (a == "--lifetime")
            lifetime = std::atof(value().c_str());
        else if (a == "--baud")
            baud = std::atof(value().c_str());
        else if (a == "--log")
            logFile = value();
        else if (a == "--cwd")
            cwd = value();
        else if (a == "--echo")
            echo = true;
        else if (a == "--") {
            for (++i; i < argc; ++i)
                program.push_back(argv[i]);
        } else {
            Usage();
            return 2;
        }
    }
    if (link.empty() || (!echo && program.empty())) {
        Usage();
        return 2;
    }
    // A write to a closed far end then returns an error instead of ending the process.
    signal(SIGPIPE, SIG_IGN);
    Pty line;
    if (!MakePty(line) || !Publish(line.slaveName, link)) {
        std::perror("keltra-serialpeer: pty");
        return 1;
    }
    FILE* log = logFile.empty() ? nullptr : std::fopen(logFile.c_str(), "wb");

    pid_t child = -1;
    Pty inner;
    if (!echo) {
        if (!MakePty(inner)) return 1;
        child = fork();
        if (child == 0) {
            // The new session has no controlling terminal, so the slave opened below can become
            // it.
            setsid();
            if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
            int s = open(inner.slaveName.c_str(), O_RDWR);
            dup2(s, 0);
            dup2(s, 1);
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 2);
            execvp(program[0], (program.push_back(nullptr), program.data()));
            _exit(127);
        }
    }
    if (!pidFile.empty()) {
        // Written aside and renamed, so a reader never sees an empty or partial number.
        std::string tmp = pidFile + ".new";
        if (FILE* f = std::fopen(tmp.c_str(), "w")) {
            std::fprintf(f, "%d\n", int(getpid()));
            std::fclose(f);
            rename(tmp.c_str(), pidFile.c_str());
        }
    }

    const auto end = Clock::now() + std::chrono::milliseconds(long(lifetime * 1000));
    Pacer toProgram(baud), toLine(baud);
    std::string frame;
    bool childDone = false;
    char buf[4096];
    while (Clock::now() < end) {
        pollfd fds[2] = {{line.master, POLLIN, 0}, {inner.master, POLLIN, 0}};
        // The 50 ms limit lets the loop notice the lifetime's end and the child's exit on a quiet
        // line. In echo mode only the first entry is polled, as there is no inner pair.
        int n = poll(fds, echo ? 1 : 2, 50);
        if (!echo && !childDone && waitpid(child, nullptr, WNOHANG) == child) childDone = true;
        if (n <= 0) {
            // An exited child ends the loop only once nothing is left to read, so its last output
            // still reaches the line.
            if (childDone) break;
            continue;
        }
        if (fds[0].revents & POLLIN) {
            // Paced: small chunks, so that a chunk's delay stays short.
            ssize_t r = read(line.master, buf, baud > 0 ? 16 : sizeof buf);
            if (r > 0) {
                if (log) {
                    std::fwrite(buf, 1, size_t(r), log);
                    std::fflush(log);
                }
                if (echo) {
                    for (ssize_t k = 0; k < r; ++k) {
                        frame += buf[k];
                        if (buf[k] != '\r') continue;
                        // Takes the last "~p", so noise before a frame is dropped: "ab~p12\r" has
                        // at = 2 and a length of 7 - 2 - 3 = 2, and the reply carries "12". A
                        // frame split over several reads collects in the buffer until its CR.
                        size_t at = frame.rfind("~p");
                        if (at != std::string::npos) {
                            std::string reply =
                                "\x01" + frame.substr(at + 2, frame.size() - at - 3) + "\r";
                            WriteAll(line.master, reply.data(), reply.size());
                        }
                        frame.clear();
                    }
                } else {
                    toProgram.Wait(size_t(r));
                    WriteAll(inner.master, buf, size_t(r));
                }
            }
        }
        if (!echo && (fds[1].revents & POLLIN)) {
            ssize_t r = read(inner.master, buf, baud > 0 ? 16 : sizeof buf);
            if (r > 0) {
                toLine.Wait(size_t(r));
                WriteAll(line.master, buf, size_t(r));
            }
        }
        if (!echo && (fds[1].revents & (POLLHUP | POLLERR)) && childDone) break;
    }
    // childDone means that waitpid has already reaped the child, whose pid must not be signalled
    // any more.
    if (child > 0 && !childDone) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
    }
    if (log) std::fclose(log);
    unlink(link.c_str());
    if (!pidFile.empty()) unlink(pidFile.c_str());
    return 0;
}
