// Benchmark, not a test: a 4 MiB S-record file flattened by our converter against srec_cat doing
// the same in the same run (ratio), and the MB/s of the COFF and ELF converters on 4 MiB.
// Run: build/native/bin/images_bench   (a release tree without sanitizers gives the real figure)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "ImageConverters.h"
#include "ImageFixtures.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Returns the shortest of the runs in seconds. Other load on the machine can only lengthen a run,
// so the minimum is steadier than a mean.
template <typename F> double Best(int times, F f) {
    double best = 1e30;
    for (int i = 0; i < times; ++i) {
        auto t0 = Clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return best;
}

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

int main() {
    const fs::path dir = fs::temp_directory_path() / "keltra_images_bench";
    fs::create_directories(dir);
    const uint32_t base = 0x100000;
    // 32 data bytes per S3 line of 79 characters: about 4 MiB of text.
    const Bytes data = Pattern(size_t(4u << 20) * 32 / 79, 77);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes
    // in.bin before srec_cat opens it.
    std::ofstream((dir / "in.bin").string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    // Each std::system call starts a new shell, so the change of directory has to be part of every
    // command.
    const std::string cd = "cd '" + dir.string() + "' && ";
    char cmd[256];
    std::snprintf(cmd, sizeof cmd,
                  "srec_cat in.bin -binary -offset 0x%X -o in.srec -motorola -address-length=4 "
                  "-output-block-size=32",
                  base);
    if (std::system((cd + cmd).c_str()) != 0) {
        std::fprintf(stderr, "srec_cat is needed (package srecord)\n");
        return 1;
    }
    const std::string text = ReadText(dir / "in.srec");

    Bytes flat;
    uint32_t flatSize = 0, flatBase = 0;
    // Gathers the outcome of every run on both sides. Once it is false the && chains skip the
    // remaining conversions, and the times are not printed.
    bool ok = true;
    // The data is 1,698,958 bytes, about 1.62 MiB. That is more than the 1 MiB span the converter
    // accepts without its last argument, so a larger limit is passed here.
    const double ours = Best(10, [&] {
        CompressedBinaryImage image;
        uint32_t entry = 0;
        ok = ok && SRecordToBinary(text.data(), text.size(), image, entry, false) &&
             CompressedBinaryToFlat(image.Data(), image.Size(), flat, flatSize, flatBase, false,
                                    false, 0xFFFFFFFF);
    });
    // The negative offset moves the data back to address 0. Without it srec_cat would write 1 MiB
    // of leading fill, and the size comparison below would fail.
    std::snprintf(cmd, sizeof cmd, "srec_cat in.srec -offset -0x%X -o out.bin -binary", base);
    // This time includes starting a shell and srec_cat and its file access, while the lambda above
    // works on text already in memory; read the ratio with that in mind.
    const double theirs = Best(3, [&] { ok = ok && std::system((cd + cmd).c_str()) == 0; });
    const std::string theirBytes = ReadText(dir / "out.bin");
    // The size checks stand first because std::equal and memcmp read data.size() bytes from both
    // sides.
    ok = ok && flatBase == base && flatSize == data.size() && theirBytes.size() == data.size() &&
         std::equal(data.begin(), data.end(), flat.begin()) &&
         std::memcmp(data.data(), theirBytes.data(), data.size()) == 0;
    if (!ok) {
        std::fprintf(stderr, "the conversions disagree: base %X size %u, srec_cat %zu bytes\n",
                     flatBase, flatSize, theirBytes.size());
        return 1;
    }
    std::printf("S-record %.2f MiB text -> flat %.2f MiB: ours %.2f ms, srec_cat %.2f ms, "
                "ratio %.1fx\n",
                text.size() / 1048576.0, data.size() / 1048576.0, ours * 1e3, theirs * 1e3,
                theirs / ours);

    const size_t four = 4u << 20;
    // Four sections of 1 MiB lie end to end from 01000000h, so the COFF file carries the same 4
    // MiB as the ELF file.
    std::vector<CoffSection> sections;
    for (uint32_t i = 0; i < 4; ++i)
        sections.push_back(
            {0x01000000 + i * 0x100000, uint32_t(four / 4), 0x20, Pattern(four / 4, uint8_t(i))});
    const Bytes coff = MakeCoff(true, sections, 0x01000000);
    const Bytes elf = MakeElf(true, 0x01000000, 0x01000000, Pattern(four, 9));
    // The tuples form one braced list, so both converters must keep exactly the same signature.
    for (auto [name, file, fn] :
         {std::tuple{"COFF", &coff, &CoffToBinary}, std::tuple{"ELF", &elf, &ElfToBinary}}) {
        CompressedBinaryImage image;
        uint32_t entry = 0;
        const double t = Best(10, [&] { fn(file->data(), file->size(), image, entry); });
        // MB here is 10^6 bytes: 4,194,304 bytes in 2 ms print as 2097 MB/s.
        std::printf("%s 4 MiB: %.2f ms, %.0f MB/s\n", name, t * 1e3, four / t / 1e6);
    }
    fs::remove_all(dir);
    return 0;
}
