// keltra-monitor started from a Windows program under Wine, reached as a COM port of the prefix.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

const char* kPort = "\\\\.\\COM8";
const char* kIdent7440 =
    "03000000 a0000000 0 7440 480 Eeprom93CS56 AM29F40 fff00000 0 a0100000 0 0 a0200000 0 0";

std::string Env(const char* name) {
    char buf[1024];
    DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
    return n && n < sizeof buf ? std::string(buf, n) : std::string();
}

HANDLE OpenPort(int waitMs) {
    for (int waited = 0;; waited += 100) {
        HANDLE h =
            CreateFileA(kPort, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            DCB dcb{};
            dcb.DCBlength = sizeof dcb;
            GetCommState(h, &dcb);
            dcb.BaudRate = 38400;
            dcb.ByteSize = 8;
            dcb.Parity = NOPARITY;
            dcb.StopBits = ONESTOPBIT;
            dcb.fBinary = TRUE;
            SetCommState(h, &dcb); // modem-line parts may fail on a pty
            COMMTIMEOUTS t{};
            t.ReadIntervalTimeout = MAXDWORD;
            t.ReadTotalTimeoutMultiplier = MAXDWORD;
            t.ReadTotalTimeoutConstant = 1000;
            SetCommTimeouts(h, &t);
            PurgeComm(h, PURGE_RXCLEAR | PURGE_TXCLEAR);
            return h;
        }
        if (waited >= waitMs) return INVALID_HANDLE_VALUE;
        Sleep(100);
    }
}

// Sends a frame and returns the reply text between SOH and CR.
std::string Command(HANDLE h, const std::string& body) {
    std::string frame = "~p" + body + "\r";
    DWORD n = 0;
    if (!WriteFile(h, frame.data(), static_cast<DWORD>(frame.size()), &n, nullptr))
        return "!write " + std::to_string(GetLastError());
    std::string got;
    for (int tries = 0; tries < 5; ++tries) {
        char buf[256];
        if (!ReadFile(h, buf, sizeof buf, &n, nullptr)) return "!read";
        got.append(buf, n);
        auto soh = got.find('\x01');
        auto cr = soh == std::string::npos ? soh : got.find('\r', soh);
        if (cr != std::string::npos) return got.substr(soh + 1, cr - soh - 1);
    }
    return got;
}

} // namespace

TEST(MonitorUnderWine, ServesAComPortAcrossReopens) {
    const std::string prefix = Env("WINEPREFIX");
    ASSERT_FALSE(prefix.empty());
    std::string cmd = std::string("\"") + KELTRA_NATIVE_BIN + "/keltra-monitor\" --quiet --board " +
                      "7440 --allow-quit --lifetime 90 --link " + prefix +
                      "/ports/com8 --pid-file " + prefix + "/ports/monitor8.pid";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(
        CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        << GetLastError();
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);

    // Wine maps COM8 to the link only once it exists, so wait for the monitor's PID file,
    // which it writes once the link is in place. (A file named com8 is the device itself to
    // Windows.)
    std::string pidFile = "Z:" + prefix + "/ports/monitor8.pid";
    for (char& c : pidFile)
        if (c == '/') c = '\\';
    for (int i = 0; i < 100 && GetFileAttributesA(pidFile.c_str()) == INVALID_FILE_ATTRIBUTES; ++i)
        Sleep(100);
    ASSERT_NE(GetFileAttributesA(pidFile.c_str()), INVALID_FILE_ATTRIBUTES) << pidFile;

    for (int round = 0; round < 3; ++round) {
        HANDLE h = OpenPort(round == 0 ? 10000 : 2000);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << "round " << round << " error " << GetLastError();
        EXPECT_EQ(Command(h, "@"), kIdent7440) << round;
        EXPECT_EQ(Command(h, "ia0000000"), "b041e6b") << round;
        if (round == 2) {
            EXPECT_EQ(Command(h, "Q"), "bye");
        }
        CloseHandle(h);
    }
    // After the quit the monitor ends, removing its link and its PID file.
    bool gone = false;
    for (int i = 0; i < 50 && !gone; ++i) {
        gone = GetFileAttributesA(pidFile.c_str()) == INVALID_FILE_ATTRIBUTES;
        Sleep(100);
    }
    EXPECT_TRUE(gone);
}
