// Pseudo-terminal helpers: a raw pty pair whose slave can be published at a path (for example
// a Wine prefix's ports/comN), so that a program on the other side opens it as a serial port.
#pragma once

#include <string>

namespace keltra::pty {

// Puts a terminal into raw mode: no echo, no line editing, no translation, 8 data bits.
bool SetRaw(int fd, std::string* error = nullptr);

// Points `linkPath` at `target`. An existing symbolic link (stale or not) is replaced in one
// step; any other kind of file at that path is left alone and the call fails. A missing parent
// folder is created.
bool LinkPath(const std::string& target, const std::string& linkPath, std::string* error = nullptr);

// Removes `linkPath` when it is a symbolic link to `target`.
void UnlinkIfOurs(const std::string& target, const std::string& linkPath);

// A pty pair in raw mode. The master is non-blocking. The slave descriptor is kept open while
// the pair lives, so the line survives the far side opening and closing the slave path.
class PtyPair {
public:
    PtyPair() = default;
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool Open(std::string* error = nullptr);
    // Open() and publish the slave at `linkPath`; Close() removes the link again.
    bool OpenLinked(const std::string& linkPath, std::string* error = nullptr);
    void Close();

    int Master() const { return master_; }
    int Slave() const { return slave_; }
    const std::string& SlavePath() const { return slavePath_; }
    const std::string& LinkedPath() const { return linkPath_; }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
    std::string linkPath_;
};

} // namespace keltra::pty
