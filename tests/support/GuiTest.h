// Helpers for tests that drive real windows under Wine.
#pragma once

#include "Framework.h"

#include <functional>
#include <string>
#include <vector>

namespace guitest {

// Waits (pumping this thread's messages) until a top-level window of this process with the
// title appears; null after the timeout.
HWND WaitForWindow(const char* title, DWORD timeoutMs = 10000);
// Same, from another thread: does not pump.
HWND WaitForWindowFromThread(const char* title, DWORD timeoutMs = 10000);
// Processes this thread's messages for a while.
void Pump(DWORD ms);
// The text of a dialog's control.
std::string ItemText(HWND dlg, int id);
// Controls of a dialog whose text does not fit them, or that reach outside the client area.
std::vector<std::string> ClippedControls(HWND dlg);
// Saves the window as a BMP under $KELTRA_ARTIFACTS (or the current folder); returns the path.
std::string Screenshot(HWND hwnd, const char* name);

// Runs body on a second thread while the calling thread runs a modal loop (e.g. DoModal).
class Companion {
public:
    explicit Companion(std::function<void()> body);
    ~Companion();
    void Join();

private:
    HANDLE m_thread = nullptr;
    std::function<void()> m_body;
    static DWORD WINAPI Run(void* self);
};

// Records every application message box and answers each with the next queued answer
// (IDOK when none is queued). Removes its hook when destroyed.
class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    void Answer(int id) { m_answers.push_back(id); }
    std::vector<kfw::MessageBoxCall> calls;

private:
    std::vector<int> m_answers;
    kfw::MessageBoxHook m_previous;
};

} // namespace guitest
