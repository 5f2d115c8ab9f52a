// A serprog programmer on loopback TCP in front of the JEDEC FLASH chip model, so that flashrom
// probes, reads and writes the model as a parallel-bus chip.
//
//   serprog_flash --chip am29f040 [--keltra FILE]
//
// Prints the port it listens on (127.0.0.1) on the first line, then serves connections until
// killed. With --keltra the program's host FLASH code first programs FILE at offset 0 through
// the same model.
#include "FlashChip.h"
#include "FlashProgram.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using keltra::sim::FlashChip;
using keltra::sim::FlashChipKind;

namespace {

// Each answer starts with one of these two bytes. Only S_SYNCNOP sends both, NAK first, which sets
// it apart from the single ACK of NOP.
constexpr uint8_t kAck = 0x06, kNak = 0x15;

// The values are the bytes on the wire and run without a gap from 0x00 to 0x12. The Q_CMDMAP
// answer relies on that: it reports the whole range from NOP to S_BUSTYPE as supported, so a new
// command needs both a case in Handle and a place inside that range.
enum Command : uint8_t {
    NOP = 0x00,
    Q_IFACE = 0x01,
    Q_CMDMAP = 0x02,
    Q_PGMNAME = 0x03,
    Q_SERBUF = 0x04,
    Q_BUSTYPE = 0x05,
    Q_CHIPSIZE = 0x06,
    Q_OPBUF = 0x07,
    Q_WRNMAXLEN = 0x08,
    R_BYTE = 0x09,
    R_NBYTES = 0x0A,
    O_INIT = 0x0B,
    O_WRITEB = 0x0C,
    O_WRITEN = 0x0D,
    O_DELAY = 0x0E,
    O_EXEC = 0x0F,
    S_SYNCNOP = 0x10,
    Q_RDNMAXLEN = 0x11,
    S_BUSTYPE = 0x12,
};

// Serves one accepted socket. It neither owns nor closes the descriptor, and the chip is a
// reference, so what one client writes is still there for the next.
class Connection {
public:
    Connection(int fd, FlashChip& chip) : fd_(fd), chip_(chip) {}
    // Handle returns true even for an unknown command, so only a failed Get ends the loop. The
    // last Flush sends answers queued since the latest read.
    void Serve() {
        uint8_t c = 0;
        while (Get(&c, 1) && Handle(c)) {
        }
        Flush();
    }

private:
    // Fills p with exactly n bytes, over as many reads as that takes, and returns false on end of
    // stream or a read error.
    bool Get(uint8_t* p, size_t n) {
        while (n) {
            if (at_ == in_.size()) {
                Flush(); // the peer waits for the answers before it sends more
                in_.resize(4096);
                ssize_t r = ::read(fd_, in_.data(), in_.size());
                if (r <= 0) return false;
                in_.resize(static_cast<size_t>(r));
                at_ = 0;
            }
            // With 5 bytes wanted and 2 left in the buffer, 2 are copied here and the next round
            // reads more for the other 3.
            const size_t k = std::min(n, in_.size() - at_);
            std::memcpy(p, in_.data() + at_, k);
            at_ += k;
            p += k;
            n -= k;
        }
        return true;
    }
    // Low byte first: 00 10 00 gives 0x1000.
    uint32_t Get24() {
        uint8_t b[3] = {};
        Get(b, 3);
        return b[0] | b[1] << 8 | b[2] << 16;
    }
    // Only queues the bytes. They leave in Flush, so commands that arrive in one read are answered
    // together.
    void Put(std::initializer_list<uint8_t> bytes) { out_.insert(out_.end(), bytes); }
    void Put24(uint32_t v) { Put({uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16)}); }
    // A write may take only part of the data, hence the loop. After an error the rest is dropped.
    void Flush() {
        size_t at = 0;
        while (at < out_.size()) {
            ssize_t w = ::write(fd_, out_.data() + at, out_.size() - at);
            if (w <= 0) break;
            at += static_cast<size_t>(w);
        }
        out_.clear();
    }
    bool Handle(uint8_t c) {
        switch (c) {
        case NOP: Put({kAck}); break;
        case Q_IFACE: Put({kAck, 0x01, 0x00}); break;
        case Q_CMDMAP: {
            Put({kAck});
            uint8_t map[32] = {};
            // Command k is bit k % 8 of byte k / 8: 0x12 is 18, so bit 2 of byte 2. The map starts
            // FF FF 07 and the rest stays zero.
            for (uint8_t k = NOP; k <= S_BUSTYPE; ++k)
                map[k / 8] |= uint8_t(1u << (k % 8));
            out_.insert(out_.end(), map, map + 32);
            break;
        }
        case Q_PGMNAME: {
            Put({kAck});
            // The answer has a fixed 16 bytes; the array's zero fill pads the 12 letters.
            char name[16] = "keltra-model";
            out_.insert(out_.end(), name, name + 16);
            break;
        }
        case Q_SERBUF: Put({kAck, 0x00, 0x10}); break;
        case Q_BUSTYPE: Put({kAck, 0x01}); break; // parallel
        // The size goes out as a power of two: 2^19 is 524288 bytes.
        case Q_CHIPSIZE: Put({kAck, 19}); break;  // 512 KB
        case Q_OPBUF: Put({kAck, 0x00, 0x10}); break;
        case Q_WRNMAXLEN:
        case Q_RDNMAXLEN:
            Put({kAck});
            Put24(0x1000);
            break;
        case R_BYTE: {
            uint32_t a = Get24();
            Put({kAck, chip_.Read(a)});
            break;
        }
        case R_NBYTES: {
            // Address first, then length. O_WRITEN takes them the other way round, so the order of
            // these calls matters.
            uint32_t a = Get24(), n = Get24();
            Put({kAck});
            for (uint32_t i = 0; i < n; ++i)
                out_.push_back(chip_.Read(a + i));
            break;
        }
        // Writes reach the chip as they arrive, so there is no operation buffer to reset or to
        // run, and both commands just acknowledge.
        case O_INIT:
        case O_EXEC: Put({kAck}); break;
        case O_WRITEB: {
            uint32_t a = Get24();
            uint8_t v = 0;
            Get(&v, 1);
            chip_.Write(a, v);
            Put({kAck});
            break;
        }
        case O_WRITEN: {
            uint32_t n = Get24(), a = Get24();
            std::vector<uint8_t> d(n);
            if (n) Get(d.data(), n);
            for (uint32_t i = 0; i < n; ++i)
                chip_.Write(a + i, d[i]);
            Put({kAck});
            break;
        }
        case O_DELAY: {
            // The four operand bytes must be taken off the stream even though they are not used,
            // or they would be read as commands.
            uint8_t b[4] = {};
            Get(b, 4);
            // The model keeps its own time; its status bits say when it is done.
            Put({kAck});
            break;
        }
        case S_SYNCNOP: Put({kNak, kAck}); break;
        case S_BUSTYPE: {
            uint8_t t = 0;
            Get(&t, 1);
            // Accepts 0 and 1. A higher bit is refused: 3 & ~1 is 2, so NAK.
            Put({(t & ~1u) ? kNak : kAck});
            break;
        }
        default: Put({kNak}); break;
        }
        return true;
    }

    int fd_;
    FlashChip& chip_;
    std::vector<uint8_t> out_;
    std::vector<uint8_t> in_;
    // Index of the next unread byte of in_; when it equals the size, Get reads from the socket
    // again.
    size_t at_ = 0;
};

// The program's FLASH code on the model: a window of the chip itself.
class ChipBus : public iopproto::CFlashBus {
public:
    explicit ChipBus(FlashChip& chip) : chip_(chip) {}
    uint8_t Read8(uint32_t o) override { return chip_.Read(o); }
    void Write8(uint32_t o, uint8_t v) override { chip_.Write(o, v); }
    uint32_t Size() const override { return FlashChip::kSize; }

private:
    FlashChip& chip_;
};

// Messages go to stderr because stdout carries the port number.
class QuietWindow : public iopproto::CDownloadWindow {
public:
    void SetStatus(const char*, BOOL) override {}
    void PumpMessages() override {}
    void AddMessage(const char* text) override { std::fprintf(stderr, "keltra: %s\n", text); }
};

// A file that cannot be opened reads as empty and fails like an empty or oversized one, before the
// chip is touched.
bool ProgramWithKeltra(FlashChip& chip, const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<BYTE> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.empty() || data.size() > FlashChip::kSize) return false;
    ChipBus bus(chip);
    QuietWindow window;
    iopproto::FlashJob job;
    job.bus = &bus;
    job.window = &window;
    job.nowMs = [] {
        using namespace std::chrono;
        return uint64_t(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
    const DWORD device = chip.Kind() == FlashChipKind::Am29f040 ? 2 : 4; // FLASH_AM29F040 : AT49
    return iopproto::ProgramFlashDevice(job, device, 0, static_cast<DWORD>(data.size()),
                                        data.data()) == TRUE;
}

} // namespace

int main(int argc, char** argv) {
    FlashChipKind kind = FlashChipKind::Am29f040;
    std::string keltraFile;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        // A chip name the parser refuses falls through to the usage text.
        if (key == "--chip" && keltra::sim::ParseFlashChipKind(argv[i + 1], kind)) continue;
        if (key == "--keltra") {
            keltraFile = argv[i + 1];
            continue;
        }
        std::fprintf(stderr, "usage: serprog_flash --chip KIND [--keltra FILE]\n");
        return 2;
    }
    keltra::sim::FlashTiming timing;
    timing.byteUs = 1;
    timing.sectorUs = 2000;
    timing.chipUs = 5000;
    FlashChip chip(kind, timing);
    // Runs before the socket exists, so a printed port means the image is already in the chip.
    if (!keltraFile.empty() && !ProgramWithKeltra(chip, keltraFile)) {
        std::fprintf(stderr, "serprog_flash: programming %s failed\n", keltraFile.c_str());
        return 1;
    }
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one; getsockname below puts it into addr for printing.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(s, 1) != 0 || ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        std::perror("serprog_flash");
        return 1;
    }
    std::printf("%u\n", ntohs(addr.sin_port));
    // Stdout to a pipe is block buffered, and without the flush a waiting script would not see the
    // port.
    std::fflush(stdout);
    for (;;) {
        int c = ::accept(s, nullptr, nullptr);
        if (c < 0) continue;
        // Small answers go out at once instead of waiting to be merged.
        int one = 1;
        ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        Connection(c, chip).Serve();
        ::close(c);
    }
}
