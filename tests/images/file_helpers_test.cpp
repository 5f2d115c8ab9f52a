/*
 * Exercises GetFileLength, ReadFileBytes and WriteFileBytes on real files in a scratch folder that
 * the fixture makes afresh for each test. Put and Get use plain streams, so results are judged
 * independently of the functions under test. Counting the folder's entries shows whether a write,
 * successful or failed, left anything beside its target.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

#include "FileHelpers.h"

namespace fs = std::filesystem;

namespace {

class FileHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is in the folder name, so different tests can run in parallel processes;
        // two runs of the same test at once would collide.
        dir = fs::temp_directory_path() /
              ("keltra_files_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // An aborted run may have left files here, which would upset the entry counts.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        // One test leaves its file read-only, which some platforms refuse to delete, so owner
        // access goes back on first.
        for (auto& e : fs::directory_iterator(dir, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    std::string Path(const char* name) const { return (dir / name).string(); }
    static void Put(const std::string& path, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the bytes have reached the
        // file before the caller goes on.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    size_t Entries() const {
        return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }
    fs::path dir;
};

} // namespace

TEST_F(FileHelpers, MissingEmptyAndShortFiles) {
    const std::string missing = Path("missing.bin");
    char buf[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
    EXPECT_EQ(GetFileLength(missing.c_str()), 0u);
    EXPECT_EQ(ReadFileBytes(missing.c_str(), buf, sizeof buf), 0u);
    EXPECT_EQ(std::string(buf, 8), "xxxxxxxx"); // untouched

    Put(Path("empty"), "");
    EXPECT_EQ(GetFileLength(Path("empty").c_str()), 0u);

    Put(Path("short"), "abc");
    EXPECT_EQ(GetFileLength(Path("short").c_str()), 3u);
    EXPECT_EQ(ReadFileBytes(Path("short").c_str(), buf, sizeof buf), 3u);
    EXPECT_EQ(std::string(buf, 4), "abcx");

    // A longer file: only the requested count arrives.
    Put(Path("long"), "0123456789");
    EXPECT_EQ(ReadFileBytes(Path("long").c_str(), buf, 4), 4u);
    // The fifth byte is still the x set at the start, since the earlier reads touched at most
    // three bytes.
    EXPECT_EQ(std::string(buf, 5), "0123x");

    EXPECT_EQ(GetFileLength(dir.string().c_str()), 0u); // a folder is not a file
}

TEST_F(FileHelpers, WriteCreatesAndReplacesWithoutLeftovers) {
    const std::string path = Path("image.eep");
    const std::string first(300, 'a'), second = "bb";
    EXPECT_TRUE(WriteFileBytes(path.c_str(), first.data(), uint32_t(first.size())));
    EXPECT_EQ(Get(path), first);
    // Going from 300 bytes to 2 shows that the old tail is dropped, not just overwritten at the
    // front.
    EXPECT_TRUE(WriteFileBytes(path.c_str(), second.data(), uint32_t(second.size())));
    EXPECT_EQ(Get(path), second);
    EXPECT_EQ(GetFileLength(path.c_str()), 2u);
    EXPECT_TRUE(WriteFileBytes(path.c_str(), "", 0));
    EXPECT_EQ(Get(path), "");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(FileHelpers, FailedWritesKeepTheOldFile) {
    const std::string path = Path("keep.bin");
    Put(path, "old contents");
    // On POSIX, renaming over a file needs write permission on the folder, not on the file, so
    // these bits alone would not stop a replacement by rename.
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_FALSE(WriteFileBytes(path.c_str(), "new", 3)); // read-only target
    EXPECT_EQ(Get(path), "old contents");

    EXPECT_FALSE(WriteFileBytes(Path("no/such/folder/x.bin").c_str(), "new", 3));
    EXPECT_FALSE(WriteFileBytes(dir.string().c_str(), "new", 3)); // a folder
    EXPECT_EQ(Entries(), 1u);
}

#ifndef _WIN32
// A full disk: the file size limit makes the write come up short.
TEST_F(FileHelpers, FullDiskLeavesTheOldFileWhole) {
    const std::string path = Path("props.vek");
    const std::string old(1000, 'o');
    Put(path, old);
    const std::vector<char> big(64 * 1024, 'n');

    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error instead.
    // This must come before the limit is lowered.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit drops, so it can be raised again without privileges. 4096 lies between
    // the 1000 old bytes and the 65536 new ones.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written = WriteFileBytes(path.c_str(), big.data(), uint32_t(big.size()));
    // The limit covers the whole process, so it is restored before any check can print or leave
    // the test.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(Get(path), old);
    EXPECT_EQ(Entries(), 1u); // the temporary file is gone
}

TEST_F(FileHelpers, ReplacementKeepsPermissions) {
    const std::string path = Path("mode.bin");
    Put(path, "x");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WriteFileBytes(path.c_str(), "yz", 2));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}
#endif
