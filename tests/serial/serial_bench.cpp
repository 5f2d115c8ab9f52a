// Benchmark of the serial object under Wine against keltra-monitor paced at a baud rate on
// COM7 (not a test: it prints figures).
//  - XModem of an image: Keltra's sender beside lrzsz's sx sending the same file to the same
//    receiver (monitor_xmodem_bench, native), as a ratio, and as fractions of the line-rate
//    limit 128/132 x baud/10 bytes/s, raw and net of the sender's 10 ms sleep per block.
//  - A 64-register read-all: time against the line time of the bytes exchanged plus the
//    reader's 5 ms pause before each read.
// Usage: serial_bench [kilobytes=512] [baud=115200] [--no-sx]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "GuiTest.h"
#include "Keltra.h"
#include "SerialTestSupport.h"

namespace {

constexpr int kCom = 7;

double Now() {
    LARGE_INTEGER f, c;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&c);
    return double(c.QuadPart) / double(f.QuadPart);
}

class TimingWindow : public CXModemWindow {
public:
    double completeAt = 0;
    void SetStatus(const char* text, BOOL) override {
        if (std::strcmp(text, "Serial download: Complete!") == 0) completeAt = Now();
    }
    void PumpMessages() override { guitest::Pump(0); }
};

std::string MonitorAt(double baud, const std::string& options) {
    char b[32];
    std::snprintf(b, sizeof b, "%.0f", baud);
    return ptyrig::NativeBin("keltra-monitor") + " --quiet --lifetime 3600 --link " +
           ptyrig::PortLink(kCom) + " --baud " + b + " " + options;
}

bool WriteFileBytes(const std::string& unixPath, const std::string& data) {
    FILE* f = std::fopen(ptyrig::WinPath(unixPath).c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && ok;
}

// Runs the native sx benchmark on the image; its seconds, or a negative value.
double RunSx(size_t kb, double baud, const std::string& image) {
    const std::string out = ptyrig::ScratchPath("sx-bench.txt");
    const std::string done = ptyrig::ScratchPath("sx-bench.done");
    ::DeleteFileA(ptyrig::WinPath(done).c_str());
    char args[64];
    std::snprintf(args, sizeof args, " %zu %.0f ", kb, baud);
    std::string cmd = "/bin/sh -c \"" + ptyrig::NativeBin("monitor_xmodem_bench") + args + image +
                      " > " + out + " 2>&1; echo $? > " + done + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return -1;
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    std::string status;
    for (int i = 0; i < 36000 && !(ptyrig::ReadFileBytes(done, status) && !status.empty()); ++i)
        ::Sleep(100);
    std::string text;
    ptyrig::ReadFileBytes(out, text);
    std::printf("  %s", text.c_str());
    const size_t at = text.find("status ");
    int code = -1;
    double seconds = -1;
    if (at == std::string::npos ||
        std::sscanf(text.c_str() + at, "status %d, %lf s", &code, &seconds) != 2 || code != 0)
        return -1;
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    size_t kb = 512;
    double baud = 115200;
    bool withSx = true;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-sx") == 0)
            withSx = false;
        else if (positional++ == 0)
            kb = std::strtoul(argv[i], nullptr, 10);
        else
            baud = std::strtod(argv[i], nullptr);
    }
    guitest::MessageBoxRecorder boxes; // a failure's message box must not wait for a user
    const double lineBytesPerSecond = baud / 10.0;
    const double limit = 128.0 / 132.0 * lineBytesPerSecond;
    const double netLimit = 128.0 / (132.0 / lineBytesPerSecond + 0.010);

    std::string image(kb * 1024, '\0');
    std::mt19937 rng(1);
    for (char& c : image)
        c = char(rng());
    const std::string imagePath = ptyrig::ScratchPath("bench-image.bin");
    if (!WriteFileBytes(imagePath, image)) {
        std::fprintf(stderr, "cannot write %s\n", imagePath.c_str());
        return 1;
    }
    std::printf("XModem of %zu KB at %.0f baud (line-rate limit %.0f bytes/s, %.0f bytes/s net "
                "of 10 ms per block)\n",
                kb, baud, limit, netLimit);
    const double sxSeconds = withSx ? RunSx(kb, baud, imagePath) : -1;

    TestSerial serial(kCom);
    ptyrig::NativePeer monitor;
    const std::string saved = ptyrig::ScratchPath("bench-got.bin");
    ::DeleteFileA(ptyrig::WinPath(saved).c_str());
    if (!monitor.Start(MonitorAt(baud, "--board iop730 --receive --xm-raw 0 --xm-save " + saved)) ||
        !serial.OpenPort(1, DWORD(baud), 8, 2, 1.0f, 2)) {
        std::fprintf(stderr, "no monitor on COM%d\n", kCom);
        return 1;
    }
    TimingWindow window;
    const double t0 = Now();
    const BOOL sent = serial.XModemSend(reinterpret_cast<const BYTE*>(image.data()),
                                        DWORD(image.size()), &window);
    const double seconds = window.completeAt > 0 ? window.completeAt - t0 : Now() - t0;
    serial.ClosePort();
    std::string got;
    for (int i = 0; i < 100 && !ptyrig::ReadFileBytes(saved, got); ++i)
        ::Sleep(50);
    monitor.Stop();
    const double rate = double(image.size()) / seconds;
    std::printf("  Keltra -> keltra-monitor: %s, received %s, %.2f s, %.0f bytes/s, %.3f of the "
                "line-rate limit, %.3f of the limit net of the block sleeps\n",
                sent ? "complete" : "FAILED", got == image ? "intact" : "DIFFERENT", seconds, rate,
                rate / limit, rate / netLimit);
    if (sxSeconds > 0)
        std::printf("  Keltra / sx time: %.2f (sx %.2f s, Keltra %.2f s)\n", seconds / sxSeconds,
                    sxSeconds, seconds);

    // 64 registers of an IOP730 through the monitor.
    theApp.m_SerialSettings = SerialSettings();
    theApp.m_SerialSettings.nBaudRate = int(baud);
    if (!monitor.Start(MonitorAt(baud, "--board iop730")) || !serial.Connect()) {
        std::fprintf(stderr, "no connect on COM%d\n", kCom);
        return 1;
    }
    const int rounds = 5;
    double best = 1e9, total = 0;
    DWORD regs[64] = {};
    for (int r = 0; r < rounds; ++r) {
        const double s = Now();
        if (!serial.RegisterReadAll(0, 0, sizeof regs, regs)) {
            std::fprintf(stderr, "read-all failed\n");
            return 1;
        }
        const double d = Now() - s;
        best = d < best ? d : best;
        total += d;
    }
    size_t bytes = 0;
    for (DWORD i = 0; i < 64; ++i) {
        bytes +=
            serialproto::BuildFrame('i', serialproto::FormatAddress(serial.RegisterBase() + i * 4))
                .size();
        char value[16];
        bytes += size_t(std::snprintf(value, sizeof value, "%x", unsigned(regs[i]))) + 2;
    }
    const double lineTime = double(bytes) / lineBytesPerSecond;
    const double waits = 64 * 0.005;
    std::printf("Read-all of 64 IOP730 registers at %.0f baud: %zu bytes on the line (%.1f ms) + "
                "64 x 5 ms reader pauses = %.1f ms; measured best %.1f ms (%.2f ms a register), "
                "mean %.1f ms: %.2f x that sum (a reply's line time overlaps the pause)\n",
                baud, bytes, lineTime * 1000, (lineTime + waits) * 1000, best * 1000,
                best * 1000 / 64, total / rounds * 1000, best / (lineTime + waits));
    serial.ClosePort();
    monitor.Stop();
    return sent && got == image ? 0 : 1;
}
