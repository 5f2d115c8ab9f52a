// Benchmark: lrzsz's sx sends an image by XModem to keltra-monitor over a pty paced at a baud
// rate; prints the throughput, its fraction of the line-rate limit 128/132 x baud/10, and
// whether the monitor received the image intact (sx pads the last block with 1Ah).
// Usage: monitor_xmodem_bench [kilobytes=512] [baud=115200] [image file: sent instead of the
// made-up image]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <iterator>
#include <string>
#include <termios.h>
#include <thread>
#include <vector>

#include "MonitorProcess.h"

using namespace keltra::monitor::test;

namespace {

bool ReadAll(const std::string& path, std::vector<char>& bytes) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

// The monitor's saved data is the image, then at most one block's padding of 1Ah.
bool Intact(const std::vector<char>& sent, const std::vector<char>& got) {
    if (got.size() < sent.size() || got.size() - sent.size() >= 128) return false;
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i] != (i < sent.size() ? sent[i] : '\x1A')) return false;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const size_t kb = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 512;
    const double baud = argc > 2 ? std::strtod(argv[2], nullptr) : 115200;
    TempDir dir;
    std::string image = dir / "image.bin";
    size_t bytesToSend = kb * 1024;
    if (argc > 3) {
        image = argv[3];
        std::ifstream f(image, std::ios::binary | std::ios::ate);
        if (!f) {
            std::fprintf(stderr, "cannot read %s\n", argv[3]);
            return 1;
        }
        bytesToSend = static_cast<size_t>(f.tellg());
    } else {
        std::ofstream f(image, std::ios::binary);
        std::mt19937 rng(1);
        for (size_t i = 0; i < kb * 1024; ++i)
            f.put(static_cast<char>(rng()));
    }
    const std::string link = dir / "com1";
    Child mon;
    char baudText[32];
    std::snprintf(baudText, sizeof baudText, "%.0f", baud);
    if (!StartMonitor(mon,
                      {"--receive", "--xm-raw", "0", "--xm-save", dir / "got.bin", "--baud",
                       baudText, "--link", link},
                      link)) {
        std::fprintf(stderr, "monitor did not start\n");
        return 1;
    }
    {
        Port p(link);
        tcflush(p.Fd(), TCIFLUSH);
    }
    Child sx;
    auto start = std::chrono::steady_clock::now();
    sx.Start({"/usr/bin/sx", "-X", "-q", image}, dir / "sx.log", link, link);
    int status = sx.Wait(3600 * 1000);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The monitor writes the file once it has acknowledged the end of the transfer.
    std::vector<char> sent, got;
    bool saved = false;
    for (int i = 0; i < 100 && !(saved = ReadAll(dir / "got.bin", got)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const bool intact = saved && ReadAll(image, sent) && Intact(sent, got);
    const double bytes = static_cast<double>(bytesToSend);
    const double limit = 128.0 / 132.0 * baud / 10.0;
    std::printf("sx -> keltra-monitor, %.0f bytes at %.0f baud: status %d, %.2f s, %.0f bytes/s, "
                "%.3f of the line-rate limit (%.0f bytes/s), received %s\n",
                bytes, baud, status, seconds, bytes / seconds, bytes / seconds / limit, limit,
                intact ? "intact" : "DIFFERENT");
    return status == 0 && intact ? 0 : 1;
}
