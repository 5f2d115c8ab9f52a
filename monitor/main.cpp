// keltra-monitor: the simulated monitor on a pseudo-terminal (or a given terminal).
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <iterator>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "monitor/Options.h"
#include "monitor/Pty.h"

using namespace keltra::monitor;

namespace {

// Carries signals into the main loop: OnSignal writes to [1] and Run polls [0]. It is global
// because a signal handler gets no context argument.
int g_signalPipe[2] = {-1, -1};

// Does nothing but write, which is allowed in a signal handler. The byte stays in the pipe, so a
// signal that arrives just before ppoll still ends the wait.
void OnSignal(int) {
    char c = 1;
    [[maybe_unused]] auto r = write(g_signalPipe[1], &c, 1);
}

// A steady clock keeps pacing and deadlines unaffected when the system time is changed.
int64_t NowUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Naming a log file turns logging on even without verbose. If that file cannot be opened, the
// lines go to stderr.
class Logger {
public:
    Logger(const Options& o) : enabled_(o.verbose || !o.logFile.empty()) {
        if (!o.logFile.empty()) file_.open(o.logFile, std::ios::app);
    }
    void operator()(const std::string& s) {
        if (!enabled_) return;
        std::ostream& os = file_.is_open() ? static_cast<std::ostream&>(file_) : std::cerr;
        std::string clean;
        for (char c : s) {
            // Control bytes are written as hex, CR as "<0d>", so a logged frame stays on one line.
            // The cast keeps bytes from 0x80 up out of this branch where char is signed.
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "<%02x>", static_cast<unsigned char>(c));
                clean += buf;
            } else {
                clean += c;
            }
        }
        os << "keltra-monitor: " << clean << std::endl;
    }

private:
    bool enabled_;
    std::ofstream file_;
};

bool LoadFile(const std::string& path, std::vector<uint8_t>& data) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    data.assign(std::istreambuf_iterator<char>(f), {});
    return true;
}

// Writes a temporary file beside the target and renames it over the target, so a failed open or
// write leaves the old contents in place. The inner scope closes the stream before the rename.
bool SaveFile(const std::string& path, const std::vector<uint8_t>& data) {
    std::string temp = path + ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        f.write(reinterpret_cast<const char*>(data.data()),
                static_cast<std::streamsize>(data.size()));
        if (!f) return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

// Bytes move no faster than one per `periodUs` when pacing is on (bursts of at most 2 ms).
struct Pacer {
    static constexpr int64_t kBurstUs = 2000;
    int64_t periodUs = 0;
    int64_t next = 0; // when the next byte may go
    // How many bytes may go now, of `want`.
    size_t Allowed(int64_t now, size_t want) {
        if (periodUs <= 0) return want;
        // Limits the credit gained while idle. With a period of 100 us at most 2000 / 100 + 1 = 21
        // bytes go out at once.
        if (next < now - kBurstUs) next = now - kBurstUs;
        if (next > now) return 0;
        // The byte due exactly at `next` counts too, hence the + 1: with a period of 1000 us and
        // `next` 1500 us ago, two bytes may go.
        auto n = static_cast<size_t>((now - next) / periodUs + 1);
        return n < want ? n : want;
    }
    // Takes the count really written, which can be smaller than what Allowed granted.
    void Used(size_t n) {
        if (periodUs > 0) next += static_cast<int64_t>(n) * periodUs;
    }
};

int Run(const Options& o) {
    Logger logger(o);
    const Identity& id = o.monitor.identity;
    Board board(LayoutFor(o.board, id, o.bigEndian));
    auto& chip = board.Chip();
    if (!o.eepromFile.empty()) {
        // The EEPROM lives in this file: loaded when it exists, rewritten on every change.
        std::vector<uint8_t> e;
        if (LoadFile(o.eepromFile, e)) {
            if (e.size() != chip.GetEeprom().SizeBytes()) {
                std::fprintf(stderr, "keltra-monitor: %s holds %zu bytes, the EEPROM %u\n",
                             o.eepromFile.c_str(), e.size(), chip.GetEeprom().SizeBytes());
                return 2;
            }
            chip.LoadEepromContents(e);
            // The resets follow the load, so they run with the file's contents in the EEPROM.
            chip.PowerOnReset();
            board.ResetCpu();
        }
        // Installed after the load, so loading the file does not make this listener write it back.
        // The lambda holds references to locals of Run.
        chip.SetEepromListener([&] {
            std::vector<uint8_t> bytes(chip.GetEeprom().SizeBytes());
            chip.ReadEeprom(0, bytes.data(), bytes.size());
            if (!SaveFile(o.eepromFile, bytes)) logger("cannot write " + o.eepromFile);
        });
    }
    for (const auto& [offset, bits] : o.latchConfig) {
        if (!chip.LatchConfigStatus(offset, bits)) {
            std::fprintf(stderr, "keltra-monitor: %X:%X are no status bits of the chip\n", offset,
                         bits);
            return 2;
        }
    }
    Monitor monitor(o.monitor, board);
    monitor.log = [&](const std::string& s) { logger(s); };
    if (!o.xmSave.empty())
        monitor.onImage = [&](const std::vector<uint8_t>& d) {
            if (!SaveFile(o.xmSave, d)) logger("cannot write " + o.xmSave);
        };

    // Declared outside the branches so that it lives until the end of Run. With a given terminal
    // it is never opened and Slave() stays -1, which `drain` relies on.
    keltra::pty::PtyPair pty;
    int fd = -1;
    std::string error, where;
    if (!o.tty.empty()) {
        // Non-blocking, like the pty master, because the loop below must not hang in a write.
        fd = open(o.tty.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 || !keltra::pty::SetRaw(fd, &error)) {
            std::fprintf(stderr, "keltra-monitor: cannot use %s: %s\n", o.tty.c_str(),
                         fd < 0 ? std::strerror(errno) : error.c_str());
            return 2;
        }
        where = o.tty;
    } else {
        bool ok = o.link.empty() ? pty.Open(&error) : pty.OpenLinked(o.link, &error);
        if (!ok) {
            std::fprintf(stderr, "keltra-monitor: %s\n", error.c_str());
            return 2;
        }
        fd = pty.Master();
        where = pty.SlavePath() + (o.link.empty() ? "" : " (link " + o.link + ")");
    }
    if (!o.pidFile.empty()) {
        std::ofstream p(o.pidFile, std::ios::trunc);
        p << getpid() << "\n";
    }

    // The pipe has to exist before the handlers are installed. Its write end is non-blocking so
    // that a full pipe cannot hang the handler.
    if (pipe(g_signalPipe) != 0) return 2;
    fcntl(g_signalPipe[0], F_SETFL, O_NONBLOCK);
    fcntl(g_signalPipe[1], F_SETFL, O_NONBLOCK);
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    signal(SIGPIPE, SIG_IGN);

    if (!o.quiet) {
        std::printf("keltra-monitor: %s board on %s\n", BoardName(o.board), where.c_str());
        std::fflush(stdout);
    }
    logger("identification: " + (o.monitor.identText.empty() ? id.Format() : o.monitor.identText));

    const int64_t start = NowUs();
    // The monitor counts milliseconds from `start` while the loop works in absolute microseconds,
    // so its times are converted with * 1000 + start.
    auto nowMs = [&] { return (NowUs() - start) / 1000; };
    Pacer outPace;
    // Ten bit times per byte, in microseconds and rounded up: 9600 baud gives 1041.67, so 1042.
    const int64_t pacedIn = o.baud > 0 ? static_cast<int64_t>(std::ceil(1e7 / o.baud)) : 0;
    int64_t inNext = 0;
    outPace.periodUs = pacedIn;
    std::deque<std::pair<int64_t, uint8_t>> inQueue; // arrival time, byte
    int64_t lastInput = NowUs();
    bool writeBlocked = false;
    const char* endReason = "signal";
    monitor.Start(nowMs());

    for (;;) {
        int64_t now = NowUs();
        // Output that is due, paced.
        auto& out = monitor.Output();
        bool hangup = false;
        writeBlocked = false;
        // Only the front chunk is looked at, so one that is not yet due also holds back those
        // behind it and the output keeps its order.
        while (!out.empty() && out.front().notBefore * 1000 + start <= now) {
            OutChunk& c = out.front();
            // A hangup is a queue entry of its own, reached once all output queued before it has
            // been written.
            if (c.hangup) {
                hangup = true;
                break;
            }
            size_t n = outPace.Allowed(now, c.bytes.size());
            if (n == 0) break;
            ssize_t w = write(fd, c.bytes.data(), n);
            if (w < 0) {
                if (errno == EAGAIN || errno == EINTR)
                    writeBlocked = true;
                else
                    logger(std::string("write: ") + std::strerror(errno));
                if (errno != EAGAIN && errno != EINTR) c.bytes.clear();
                break;
            }
            outPace.Used(static_cast<size_t>(w));
            // After a partial write the rest stays at the front for the next round.
            c.bytes.erase(0, static_cast<size_t>(w));
            if (c.bytes.empty()) out.pop_front();
            now = NowUs();
        }
        // Let the far side read what was sent before the line goes.
        auto drain = [&] {
            // A given terminal has no slave descriptor here, so tcdrain does the waiting.
            if (pty.Slave() < 0) {
                tcdrain(fd);
                return;
            }
            usleep(50000); // the pty hands written bytes over with a delay
            // Polls the slave's input queue until the far side has emptied it, for about one
            // second at most, so that an absent reader cannot block the exit.
            for (int i = 0; i < 100; ++i) {
                int queued = 0;
                if (ioctl(pty.Slave(), FIONREAD, &queued) != 0 || queued == 0) break;
                usleep(10000);
            }
        };
        if (hangup) {
            drain();
            endReason = "line closed (fault)";
            break;
        }
        // Waits for the queue to empty, so replies still pending go out before the program ends.
        if (monitor.QuitRequested() && out.empty()) {
            drain();
            endReason = "quit command";
            break;
        }
        if (o.lifetime > 0 && now - start >= static_cast<int64_t>(o.lifetime * 1e6)) {
            endReason = "lifetime over";
            break;
        }
        if (o.idleExit > 0 && now - lastInput >= static_cast<int64_t>(o.idleExit * 1e6)) {
            endReason = "idle";
            break;
        }

        // When to wake up next.
        int64_t wake = now + 200000;
        // While the write is blocked the front chunk is already due, which would make the wait
        // zero and spin the loop; POLLOUT wakes it instead.
        if (!out.empty() && !writeBlocked) {
            int64_t due = out.front().notBefore * 1000 + start;
            if (outPace.periodUs > 0 && outPace.next > due) due = outPace.next;
            wake = std::min(wake, due);
        }
        if (!inQueue.empty()) wake = std::min(wake, inQueue.front().first);
        int64_t dl = monitor.NextDeadline();
        if (dl != INT64_MAX) wake = std::min(wake, dl * 1000 + start);
        if (o.lifetime > 0) wake = std::min(wake, start + static_cast<int64_t>(o.lifetime * 1e6));
        // A time already past becomes zero, so ppoll returns at once.
        const int64_t waitUs = std::max<int64_t>(0, wake - now);
        timespec timeout{static_cast<time_t>(waitUs / 1000000),
                         static_cast<long>(waitUs % 1000000) * 1000};

        pollfd fds[2] = {{fd, 0, 0}, {g_signalPipe[0], POLLIN, 0}};
        // With a long paced backlog reading pauses, and further input waits in the kernel.
        if (inQueue.size() < 4096) fds[0].events |= POLLIN;
        if (writeBlocked) fds[0].events |= POLLOUT;
        int r = ppoll(fds, 2, &timeout, nullptr);
        if (r < 0 && errno != EINTR) break;
        // endReason still has its initial value "signal" here.
        if (fds[1].revents & POLLIN) break;
        now = NowUs();
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            uint8_t buf[4096];
            ssize_t n = read(fd, buf, sizeof buf);
            if (n > 0) {
                lastInput = now;
                if (pacedIn > 0) {
                    // Each byte is taken once the line could have carried it.
                    for (ssize_t i = 0; i < n; ++i) {
                        // Each byte is due one period after the one before, or after now if the
                        // line was idle. With a period of 100 us, three bytes read at 5000 are due
                        // at 5100, 5200 and 5300.
                        inNext = std::max(inNext, now) + pacedIn;
                        inQueue.emplace_back(inNext, buf[i]);
                    }
                } else {
                    monitor.Receive(buf, static_cast<size_t>(n), nowMs());
                }
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                // A given terminal that closes ends the run. The pty carries on, since another
                // program may open its slave path later.
                if (!o.tty.empty()) {
                    endReason = "the line was closed";
                    break;
                }
                // The slave side has no reader at the moment; wait a little.
                usleep(20000);
            }
        }
        // Outside the read branch, because queued bytes also fall due when nothing new arrives.
        if (!inQueue.empty()) {
            std::vector<uint8_t> ready;
            while (!inQueue.empty() && inQueue.front().first <= now) {
                ready.push_back(inQueue.front().second);
                inQueue.pop_front();
            }
            if (!ready.empty()) monitor.Receive(ready.data(), ready.size(), nowMs());
        }
        // Comes after Receive, so bytes that have just arrived are handled before time-outs are
        // checked.
        monitor.Tick(nowMs());
    }
    logger(std::string("ending: ") + endReason);
    // Only a terminal opened here is closed directly; the pty master belongs to `pty`, whose Close
    // also removes the link.
    if (fd >= 0 && !o.tty.empty()) close(fd);
    pty.Close();
    if (!o.pidFile.empty()) unlink(o.pidFile.c_str());
    return 0;
}

} // namespace

// Inherited descriptors are closed before anything else opens one, since the loop would close
// those as well. Descriptors 0 to 2 stay open for messages. Bad arguments and failed setup exit
// with 2.
int main(int argc, char** argv) {
    // A parent such as Wine may hand down descriptors of its own (its server connection among
    // them); holding them would tie the parent's state to this process.
    for (int fd = 3; fd < 1024; ++fd)
        close(fd);
    Options o;
    std::string error;
    if (!ParseOptions(std::vector<std::string>(argv + 1, argv + argc), o, error)) {
        std::fprintf(stderr, "keltra-monitor: %s\n", error.c_str());
        return 2;
    }
    if (o.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    return Run(o);
}
