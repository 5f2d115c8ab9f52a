// The Memory Display's dump, write, fill and limits on a fake memory with injectable faults.
#include "MemoryBlock.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace memblock;

namespace {

// Little-endian bytes from `base`; addresses in `faults` (any byte of an item) fail.
class FakeMemory : public CItemAccess {
public:
    // Byte i holds i * 3 + A5h modulo 256: A5, A8, AB and so on. The pattern repeats after 256
    // bytes, which is why the preview row at 1100h shows the same data as the first row.
    FakeMemory(uint32_t base, uint32_t size) : base_(base), bytes_(size) {
        for (uint32_t i = 0; i < size; ++i)
            bytes_[i] = static_cast<uint8_t>(i * 3 + 0xA5);
    }
    // Builds the value with the lowest address in the lowest bits: A5 A8 AB AE reads as AEABA8A5h
    // at 32 bits. A refused read leaves v alone and is not counted in reads.
    bool Read(uint32_t a, int width, uint32_t& v) override {
        if (!Inside(a, width)) return false;
        v = 0;
        for (int i = 0; i < width / 8; ++i)
            v |= uint32_t(bytes_[a - base_ + i]) << (8 * i);
        ++reads;
        return true;
    }
    bool Write(uint32_t a, int width, uint32_t v) override {
        if (!Inside(a, width)) return false;
        for (int i = 0; i < width / 8; ++i)
            bytes_[a - base_ + i] = static_cast<uint8_t>(v >> (8 * i));
        return true;
    }
    // Looks past the injected faults, so a test can see what memory holds even where Read would
    // fail. The address must lie inside the buffer, as nothing checks it.
    uint8_t At(uint32_t a) const { return bytes_[a - base_]; }
    std::set<uint32_t> faults;
    int reads = 0;

private:
    // One faulting byte fails the whole item, so a fault at 1072h also stops a 32-bit access at
    // 1070h. The end is compared in 64 bits, so an item near 4 GB cannot wrap back inside.
    bool Inside(uint32_t a, int width) const {
        for (int i = 0; i < width / 8; ++i)
            if (faults.count(a + i)) return false;
        return a >= base_ && uint64_t(a) + width / 8 <= uint64_t(base_) + bytes_.size();
    }
    uint32_t base_;
    std::vector<uint8_t> bytes_;
};

TEST(MemoryDisplay, SeventeenGoldenLinesPerWidthAndMode) {
    struct Case {
        int width;
        bool serial;
        const char* first;
        const char* last;
    } cases[] = {
        {8, false, "00001000:  A5 A8 AB AE B1 B4 B7 BA BD C0 C3 C6 C9 CC CF D2 ",
         "00001100:  A5 A8 AB AE B1 B4 B7 BA BD C0 C3 C6 C9 CC CF D2 "},
        {16, false, "00001000:  A8A5 AEAB B4B1 BAB7 C0BD C6C3 CCC9 D2CF ",
         "00001100:  A8A5 AEAB B4B1 BAB7 C0BD C6C3 CCC9 D2CF "},
        {32, false, "00001000:  AEABA8A5 BAB7B4B1 C6C3C0BD D2CFCCC9 ",
         "00001100:  AEABA8A5 BAB7B4B1 C6C3C0BD D2CFCCC9 "},
        {8, true, "00001000:  a5 a8 ab ae b1 b4 b7 ba bd c0 c3 c6 c9 cc cf d2 ",
         "00001100:  a5 a8 ab ae b1 b4 b7 ba bd c0 c3 c6 c9 cc cf d2 "},
        {32, true, "00001000:  aeaba8a5 bab7b4b1 c6c3c0bd d2cfccc9 ",
         "00001100:  aeaba8a5 bab7b4b1 c6c3c0bd d2cfccc9 "},
    };
    for (const Case& c : cases) {
        FakeMemory mem(0x1000, 0x200);
        DumpResult r = DisplayBlock(mem, 0x1000, c.width, c.serial, 0xFFFFFFFFu);
        // Sixteen rows of 16 bytes make the block, and the seventeenth is the preview row after
        // it.
        ASSERT_EQ(17u, r.lines.size()) << c.width;
        EXPECT_EQ(c.first, r.lines[0]) << c.width;
        EXPECT_EQ(c.last, r.lines[16]) << c.width;
        EXPECT_TRUE(r.blockValid);
        EXPECT_FALSE(r.failed);
        // Each item is read exactly once: 272 reads at 8 bits, 136 at 16 and 68 at 32.
        EXPECT_EQ(17 * 16 / (c.width / 8), mem.reads);
    }
}

TEST(MemoryDisplay, EightBitReadThenThirtyTwoBitWriteKeepsTheBytes) {
    FakeMemory mem(0x1000, 0x200);
    DumpResult r = DisplayBlock(mem, 0x1000, 8, false, ~0u);
    std::vector<uint8_t> before;
    for (uint32_t a = 0x1000; a < 0x1100; ++a)
        before.push_back(mem.At(a));
    // Wiped so that the final comparison can pass only if WriteBlock really stored the bytes.
    // Reading at one width and writing at another must not change their order.
    for (uint32_t a = 0x1000; a < 0x1100; ++a)
        mem.Write(a, 8, 0);
    ASSERT_TRUE(WriteBlock(mem, r, 32));
    for (uint32_t a = 0x1000; a < 0x1100; ++a)
        EXPECT_EQ(before[a - 0x1000], mem.At(a));
}

TEST(MemoryDisplay, PreviewRowFailureIsNoErrorButABlockRowFailureIs) {
    {
        FakeMemory mem(0x1000, 0x100); // nothing after the block
        DumpResult r = DisplayBlock(mem, 0x1000, 32, false, ~0u);
        EXPECT_FALSE(r.failed);
        EXPECT_TRUE(r.blockValid);
        EXPECT_EQ(16u, r.lines.size());
    }
    {
        FakeMemory mem(0x1000, 0x200);
        // The second word of its row, so the row fails after one good item. Seven whole rows and
        // the partial one give the 8 lines expected below.
        mem.faults.insert(0x1074); // row 7
        DumpResult r = DisplayBlock(mem, 0x1000, 32, false, ~0u);
        EXPECT_TRUE(r.failed);
        EXPECT_FALSE(r.blockValid);
        EXPECT_EQ("Invalid address: 0x00001074", r.message);
        EXPECT_EQ(8u, r.lines.size());
        EXPECT_EQ("00001070:  ", r.lines[7].substr(0, 11));
        // A block that was not read whole is never written back.
        EXPECT_FALSE(WriteBlock(mem, r, 32));
        // 1080h starts the first row the display did not reach. Its initial byte, A5h + 180h cut
        // to 25h, must still be there after the refused write.
        EXPECT_EQ(uint8_t(0xA5 + 3 * 0x80), mem.At(0x1080));
    }
}

TEST(MemoryDisplay, RowsAreHandedOnAsTheyAreRead) {
    FakeMemory mem(0x1000, 0x200);
    std::vector<size_t> seen;
    // The sink gets the whole list so far and not just the new row, so the sizes it sees run from
    // 1 to 17.
    auto sink = [&](const std::vector<std::string>& lines) { seen.push_back(lines.size()); };
    DisplayBlock(mem, 0x1000, 16, false, ~0u, sink);
    ASSERT_EQ(17u, seen.size());
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(i + 1, seen[i]);
    seen.clear();
    mem.faults.insert(0x1072);
    DisplayBlock(mem, 0x1000, 16, false, ~0u, sink);
    ASSERT_EQ(8u, seen.size()); // the failed row's part is shown too
    EXPECT_EQ(8u, seen.back());
}

TEST(MemoryDisplay, SerialLimitsByDevice) {
    EXPECT_EQ(0x1FFFEFFu, SerialLimit(0x0730));
    EXPECT_EQ(0x1FFFEFFu, SerialLimit(0x0B09));
    EXPECT_EQ(0xFFFEFFu, SerialLimit(0x0B03));
    EXPECT_EQ(0xFFFFFFFFu, SerialLimit(0x0B05));
    // The buffer reaches to FFFFFFh, so the block at FFFF00h could be read from it; its refusal
    // below comes from the limit alone.
    FakeMemory mem(0xFFFE00, 0x200);
    DumpResult r = DisplayBlock(mem, 0xFFFE00, 32, true, SerialLimit(0x0B02));
    EXPECT_TRUE(r.blockValid); // FFFE00-FFFEFF is the last block allowed
    EXPECT_FALSE(r.failed);
    DumpResult over = DisplayBlock(mem, 0xFFFF00, 32, true, SerialLimit(0x0B02));
    EXPECT_TRUE(over.failed);
    // The limit check gives the message without an address, unlike a fault during reading, which
    // names the item that failed.
    EXPECT_EQ("Invalid address", over.message);
    std::string m;
    // The limit is the last address allowed: FFFE00h + 100h ends on FFFEFFh and passes, one byte
    // more does not. The 0 before the limit sets no window size.
    EXPECT_TRUE(CheckSpan(0, 0xFFFE00, 0x100, 0, 0xFFFEFF, m));
    EXPECT_FALSE(CheckSpan(0, 0xFFFE00, 0x101, 0, 0xFFFEFF, m));
    // Inside the window, in 64 bits.
    EXPECT_TRUE(CheckSpan(0x10000000, 0xFF00, 0x100, 0x10000, ~0u, m));
    // FF00h + 101h is 10001h, one byte past the 64 KB window.
    EXPECT_FALSE(CheckSpan(0x10000000, 0xFF00, 0x101, 0x10000, ~0u, m));
    // In 32 bits 100h + FFFFFFFFh would wrap to FFh and seem to fit into the window.
    EXPECT_FALSE(CheckSpan(0x10000000, 0x100, 0xFFFFFFFFu, 0x10000, ~0u, m));
}

TEST(MemoryFill, SequentialPatternAndRandom) {
    FakeMemory mem(0, 0x10000);
    FillRequest seq;
    seq.kind = FILL_SEQUENTIAL;
    // The size is in bytes, so 12 gives three 32-bit items. The increment is added before the
    // first store: start 0 yields 1, 2, 3.
    seq.size = 12;
    seq.start = 0;
    seq.increment = 1;
    ASSERT_TRUE(Fill(mem, 0x100, 32, seq, 1));
    uint32_t v = 0;
    for (uint32_t i = 0; i < 3; ++i) {
        mem.Read(0x100 + 4 * i, 32, v);
        EXPECT_EQ(i + 1, v);
    }
    FillRequest pat;
    pat.kind = FILL_PATTERN;
    pat.size = 10;
    // Words are cut to the item width and used in turn, so at 8 bits 1234h stores 34h, then comes
    // ABh, then 34h again.
    pat.pattern = {0x1234, 0xAB};
    ASSERT_TRUE(Fill(mem, 0x200, 8, pat, 1));
    EXPECT_EQ(0x34, mem.At(0x200));
    EXPECT_EQ(0xAB, mem.At(0x201));
    EXPECT_EQ(0x34, mem.At(0x202));
    // Random values reach bits 15 and 31.
    FillRequest rnd;
    rnd.size = 4 * 256;
    ASSERT_TRUE(Fill(mem, 0x1000, 32, rnd, 7));
    // Collects every bit seen in 256 values. A generator giving only 15 bits per value would leave
    // bits 15 and 31 clear here.
    uint32_t any = 0;
    for (uint32_t i = 0; i < 256; ++i) {
        mem.Read(0x1000 + 4 * i, 32, v);
        any |= v;
    }
    EXPECT_EQ(0x80008000u, any & 0x80008000u);
    // A fault ends the fill.
    mem.faults.insert(0x3008);
    EXPECT_FALSE(Fill(mem, 0x3000, 32, seq, 1));
}

TEST(FillPattern, SplitWords) {
    // Words are hexadecimal and runs of spaces count as one separator. Empty text gives the single
    // word 0, while nine digits no longer fit 32 bits and are refused.
    struct Case {
        const char* text;
        bool ok;
        std::vector<uint32_t> words;
    } cases[] = {
        {"11 22  33", true, {0x11, 0x22, 0x33}},
        {"  11 22 33   ", true, {0x11, 0x22, 0x33}},
        {"", true, {0}},
        {"DEADBEEF", true, {0xDEADBEEF}},
        {"12 zz 34", false, {}},
        {"123456789", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> w;
        std::string bad;
        EXPECT_EQ(c.ok, SplitPattern(c.text, w, bad)) << c.text;
        // For refused text just the result is checked; what the word list then holds is left open.
        if (c.ok) {
            EXPECT_EQ(c.words, w) << c.text;
        }
    }
    std::string forty;
    // The numbers 0 to 39 are written in decimal but read as hexadecimal. The list stops at 32
    // words, so the last one kept is the text 31, read as 31h.
    for (int i = 0; i < 40; ++i)
        forty += std::to_string(i) + " ";
    std::vector<uint32_t> w;
    std::string bad;
    ASSERT_TRUE(SplitPattern(forty, w, bad));
    EXPECT_EQ(32u, w.size());
    EXPECT_EQ(0x31u, w.back());
    // On failure the offending word itself is handed back, so a caller can name it.
    EXPECT_FALSE(SplitPattern("12 zz", w, bad));
    EXPECT_EQ("zz", bad);
}

} // namespace
