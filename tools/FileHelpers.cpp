#include "FileHelpers.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <share.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
using StatBuf = struct _stati64;
int StatPath(const char* path, StatBuf* st) {
    return _stati64(path, st);
}
int StatFd(int fd, StatBuf* st) {
    return _fstati64(fd, st);
}
bool IsRegular(const StatBuf& st) {
    return (st.st_mode & _S_IFMT) == _S_IFREG;
}
bool IsWritable(const StatBuf& st) {
    return (st.st_mode & _S_IWRITE) != 0;
}

int OpenForReading(const char* path) {
    return _sopen(path, _O_RDONLY | _O_BINARY | _O_NOINHERIT, _SH_DENYWR);
}
int CreateExclusive(const char* path) {
    return _sopen(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _SH_DENYRW,
                  _S_IREAD | _S_IWRITE);
}
int ReadSome(int fd, void* buf, uint32_t n) {
    return _read(fd, buf, n);
}
int WriteSome(int fd, const void* buf, uint32_t n) {
    return _write(fd, buf, n);
}
int CloseFd(int fd) {
    return _close(fd);
}
int SyncFd(int fd) {
    return _commit(fd);
}
int RemovePath(const char* path) {
    return _unlink(path);
}
bool ReplacePath(const char* from, const char* to) {
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
unsigned ProcessId() {
    return static_cast<unsigned>(_getpid());
}
#else
using StatBuf = struct stat;
int StatPath(const char* path, StatBuf* st) {
    return stat(path, st);
}
int StatFd(int fd, StatBuf* st) {
    return fstat(fd, st);
}
bool IsRegular(const StatBuf& st) {
    return S_ISREG(st.st_mode);
}
bool IsWritable(const StatBuf& st) {
    return (st.st_mode & S_IWUSR) != 0;
}

int OpenForReading(const char* path) {
    return open(path, O_RDONLY | O_CLOEXEC);
}
int CreateExclusive(const char* path) {
    return open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
int ReadSome(int fd, void* buf, uint32_t n) {
    return static_cast<int>(read(fd, buf, n));
}
int WriteSome(int fd, const void* buf, uint32_t n) {
    return static_cast<int>(write(fd, buf, n));
}
int CloseFd(int fd) {
    return close(fd);
}
int SyncFd(int fd) {
    return fsync(fd);
}
int RemovePath(const char* path) {
    return unlink(path);
}
bool ReplacePath(const char* from, const char* to) {
    return rename(from, to) == 0;
}
unsigned ProcessId() {
    return static_cast<unsigned>(getpid());
}
#endif

// One transfer call is limited to this many bytes; larger counts loop.
constexpr uint32_t kChunk = 1u << 30;

} // namespace

uint32_t GetFileLength(const char* path) {
    if (!path) return 0;
    int fd = OpenForReading(path);
    if (fd < 0) return 0;
    StatBuf st;
    uint32_t length = 0;
    if (StatFd(fd, &st) == 0 && IsRegular(st) && st.st_size > 0)
        length = st.st_size >= 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<uint32_t>(st.st_size);
    CloseFd(fd);
    return length;
}

uint32_t ReadFileBytes(const char* path, void* buffer, uint32_t count) {
    if (!path || (!buffer && count)) return 0;
    int fd = OpenForReading(path);
    if (fd < 0) return 0;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint32_t total = 0;
    while (total < count) {
        uint32_t want = count - total < kChunk ? count - total : kChunk;
        int got = ReadSome(fd, out + total, want);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        total += static_cast<uint32_t>(got);
    }
    CloseFd(fd);
    return total;
}

bool WriteFileBytes(const char* path, const void* buffer, uint32_t count) {
    if (!path || !*path || (!buffer && count)) return false;
    StatBuf st;
    bool existed = StatPath(path, &st) == 0;
    if (existed && (!IsRegular(st) || !IsWritable(st))) return false;

    static std::atomic<unsigned> serial{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp =
            std::string(path) + ".~" + std::to_string(ProcessId()) + "." + std::to_string(serial++);
        fd = CreateExclusive(temp.c_str());
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
#ifndef _WIN32
    if (existed) fchmod(fd, st.st_mode & 07777); // the replacement keeps the old file's permissions
#endif

    const uint8_t* in = static_cast<const uint8_t*>(buffer);
    uint32_t done = 0;
    bool ok = true;
    while (ok && done < count) {
        uint32_t want = count - done < kChunk ? count - done : kChunk;
        int put = WriteSome(fd, in + done, want);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0)
            ok = false;
        else
            done += static_cast<uint32_t>(put);
    }
    ok = ok && SyncFd(fd) == 0;
    ok = CloseFd(fd) == 0 && ok;
    ok = ok && ReplacePath(temp.c_str(), path);
    if (!ok) RemovePath(temp.c_str());
    return ok;
}
