// The COM port rig: COM9 of the test prefix mapped to a pseudo-terminal whose other end is the
// native echo peer; one frame out through overlapped I/O, the peer's answer back.
#include <gtest/gtest.h>

#include "PtyRig.h"

namespace {

bool WaitIo(HANDLE h, OVERLAPPED& ov, BOOL started, DWORD& done, DWORD ms) {
    if (started) return GetOverlappedResult(h, &ov, &done, FALSE) != FALSE;
    if (GetLastError() != ERROR_IO_PENDING) return false;
    if (WaitForSingleObject(ov.hEvent, ms) != WAIT_OBJECT_0) {
        CancelIo(h);
        GetOverlappedResult(h, &ov, &done, TRUE);
        return false;
    }
    return GetOverlappedResult(h, &ov, &done, FALSE) != FALSE;
}

} // namespace

TEST(ComRig, FrameOutAnswerBack) {
    const int com = 9;
    ptyrig::NativePeer peer;
    ASSERT_TRUE(peer.Start(ptyrig::EchoPeerCommand(com))) << ptyrig::NativeBin("keltra-serialpeer");
    HANDLE h = ptyrig::OpenCom(com);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << GetLastError();

    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    ASSERT_TRUE(GetCommState(h, &dcb));
    dcb.BaudRate = 115200;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fDtrControl = DTR_CONTROL_DISABLE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    EXPECT_TRUE(SetCommState(h, &dcb)) << GetLastError();
    COMMTIMEOUTS to{MAXDWORD, 0, 1000, 0, 0};
    EXPECT_TRUE(SetCommTimeouts(h, &to));
    // A pty has no modem lines: the line calls fail with ERROR_NOT_SUPPORTED.
    if (!EscapeCommFunction(h, SETDTR)) {
        EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_SUPPORTED));
    }

    OVERLAPPED wr{}, rd{};
    wr.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    rd.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    const char frame[] = "~pia0000300\r";
    DWORD done = 0;
    BOOL ok = WriteFile(h, frame, DWORD(sizeof frame - 1), &done, &wr);
    ASSERT_TRUE(WaitIo(h, wr, ok, done, 2000));
    EXPECT_EQ(done, DWORD(sizeof frame - 1));

    std::string answer;
    for (int i = 0; i < 100 && answer.find('\r') == std::string::npos; ++i) {
        char buf[64];
        ResetEvent(rd.hEvent);
        ok = ReadFile(h, buf, sizeof buf, &done, &rd);
        if (WaitIo(h, rd, ok, done, 2000)) answer.append(buf, done);
    }
    EXPECT_EQ(answer, "\x01ia0000300\r");

    CloseHandle(wr.hEvent);
    CloseHandle(rd.hEvent);
    CloseHandle(h);
}
