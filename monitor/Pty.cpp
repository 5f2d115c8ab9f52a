/*
 * Opens a pseudo-terminal pair with a raw slave side and can publish the slave's path through a
 * symbolic link. OpenLinked builds on Open, and Close undoes both, so a failed open leaves no
 * descriptor behind. Errors come back as false plus a text when the caller passed a string.
 */
#include "monitor/Pty.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace keltra::pty {

namespace {

// Reads errno, so it has to run before any cleanup call that could change it; callers keep its
// result, which is always false, and clean up afterwards.
bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

// Climbs to the nearest existing folder and creates the rest on the way back. With only "a"
// present, "a/b/c" makes "a/b" and then "a/b/c". EEXIST counts as success because another process
// may create the folder in between.
bool MakeFolders(const std::string& path) {
    if (path.empty()) return true;
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    auto slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash)))
        return false;
    return mkdir(path.c_str(), 0777) == 0 || errno == EEXIST;
}

} // namespace

bool SetRaw(int fd, std::string* error) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) return Fail(error, "tcgetattr");
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &t) != 0) return Fail(error, "tcsetattr");
    return true;
}

bool LinkPath(const std::string& target, const std::string& linkPath, std::string* error) {
    struct stat st {};
    // lstat looks at the link itself, so a link whose target is gone is still recognised and
    // replaced.
    if (lstat(linkPath.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
        if (error) *error = linkPath + " exists and is not a symbolic link";
        return false;
    }
    auto slash = linkPath.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(linkPath.substr(0, slash)))
        return Fail(error, "cannot create the folder of " + linkPath);
    // The temporary name lies in the same folder, which lets rename swap the link in without a
    // moment where linkPath is missing.
    std::string temp = linkPath + ".tmp" + std::to_string(getpid());
    unlink(temp.c_str());
    if (symlink(target.c_str(), temp.c_str()) != 0) return Fail(error, "symlink " + temp);
    if (rename(temp.c_str(), linkPath.c_str()) != 0) {
        bool ok = Fail(error, "rename to " + linkPath);
        unlink(temp.c_str());
        return ok;
    }
    return true;
}

void UnlinkIfOurs(const std::string& target, const std::string& linkPath) {
    char buf[PATH_MAX];
    ssize_t n = readlink(linkPath.c_str(), buf, sizeof buf - 1);
    if (n < 0) return;
    // readlink adds no terminator, hence the byte kept free above.
    buf[n] = 0;
    if (target == buf) unlink(linkPath.c_str());
}

PtyPair::~PtyPair() {
    Close();
}

bool PtyPair::Open(std::string* error) {
    Close();
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0) return Fail(error, "posix_openpt");
    if (grantpt(master_) != 0 || unlockpt(master_) != 0) {
        bool ok = Fail(error, "grantpt/unlockpt");
        Close();
        return ok;
    }
    char name[128];
    if (ptsname_r(master_, name, sizeof name) != 0) {
        bool ok = Fail(error, "ptsname");
        Close();
        return ok;
    }
    slavePath_ = name;
    slave_ = open(name, O_RDWR | O_NOCTTY);
    if (slave_ < 0) {
        bool ok = Fail(error, "open " + slavePath_);
        Close();
        return ok;
    }
    if (!SetRaw(slave_, error)) {
        Close();
        return false;
    }
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    return true;
}

bool PtyPair::OpenLinked(const std::string& linkPath, std::string* error) {
    if (!Open(error)) return false;
    if (!LinkPath(slavePath_, linkPath, error)) {
        Close();
        return false;
    }
    linkPath_ = linkPath;
    return true;
}

void PtyPair::Close() {
    // The link goes first, while slavePath_ is still known and the open pty keeps its name from
    // being reused.
    if (!linkPath_.empty()) UnlinkIfOurs(slavePath_, linkPath_);
    linkPath_.clear();
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
    slave_ = master_ = -1;
    slavePath_.clear();
}

} // namespace keltra::pty
