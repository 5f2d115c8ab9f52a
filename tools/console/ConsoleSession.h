// One console pane without its window: the screen, the variables, the line editor with its
// history and entry mode (UI thread), and the command thread with its run loop.
//
// Threads: the UI thread never waits for the command thread. Enter puts the line into a
// one-line slot that the thread takes when idle; a key while a command runs or repeats
// stops it at its next row or item. The thread and the serial reader only change the screen
// under its lock and tell the window through the sink, which must not wait for the UI
// thread. The session outlives its window while the thread still runs (shared ownership).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "ConsoleCommands.h"
#include "ConsoleParser.h"
#include "ConsoleScreen.h"
#include "ConsoleVariables.h"

namespace keltra::console {

// The window side of a session; called from any thread, never waits for the UI thread.
class SessionSink {
public:
    virtual ~SessionSink() = default;
    virtual void ScreenChanged() = 0; // post one coalesced repaint
    virtual void Beep() = 0;
    virtual void Quit() = 0; // close the main window
};

constexpr int kRunPauseMs = 600;
constexpr int kHistoryLines = 10;

class ConsoleSession : public CommandHost, public std::enable_shared_from_this<ConsoleSession> {
public:
    ConsoleSession(ConsoleDevice& device, MemoryAccessor& memory, ScreenVariant variant);
    ~ConsoleSession() override;

    ConsoleScreen& Screen() { return m_screen; }
    ConsoleVariables& Variables() { return m_vars; }
    ScreenVariant Variant() const { return m_variant; }

    // nullptr detaches the window (it is being destroyed).
    void SetSink(SessionSink* sink);
    // The pause after each run (tests count virtual time); the default waits, cut short by a
    // key or the stop.
    void SetPause(std::function<void(int ms)> pause);

    // The command thread. Stop asks it to end (a running command ends at its next row);
    // WaitEnded gives up after `ms`, the thread then ends alone, touching only the session.
    bool StartThread();
    void Stop();
    bool WaitEnded(int ms);
    bool ThreadEnded() const { return m_ended.load(); }

    // UI thread: the prompt, typed characters, history keys, Clear, the stop-repeat message.
    void Prompt();
    void OnChar(char c);
    void RecallHistory(bool up);
    void Clear(bool withPrompt);
    void StopRepeat();

    // Writes text as the console writes it (CR feeds a line unless in serial mode while no
    // command runs; the terminal never feeds on CR).
    void Put(const char* text) override;
    void PutChars(const char* text, int count);

    // Runs a line on the calling thread (the command thread; tests).
    void RunLine(const std::string& raw);

    bool LinePending() const;
    // No line waiting and none running.
    bool Idle() const { return !LinePending() && !m_lineRunning.load(); }
    bool LineTaken() const { return m_lineTaken.load(); }
    bool CommandRunning() const { return m_commandRunning.load(); }
    bool DisplayRunning() const { return m_displayRunning.load(); }
    bool Repeating() const { return m_repeat.load(); }
    bool EntryActive() const { return m_entryActive.load(); }
    const std::string& InputLine() const { return m_input; }
    std::string HistoryLine(int slot) const { return m_history[slot]; }

    // CommandHost
    bool StopRequested() const override { return m_break.load() || m_stop.load(); }
    void BeginEntry(uint32_t address, int width, uint32_t step) override;
    void EndEntry() override { m_entryActive = false; }

private:
    static void ThreadMain(std::shared_ptr<ConsoleSession> self);
    void EntryChar(char c);
    bool EntryWrite();
    void RunBlock(const std::string& keyword, const BlockPlan& plan, size_t u, size_t n);
    void PutPrompt();
    void PutPrompt(const char* prompt);
    void Pause(int ms);
    void Notify();
    void Beep();
    bool SerialMode() const;

    ConsoleDevice& m_device;
    ScreenVariant m_variant;
    ConsoleScreen m_screen;
    ConsoleVariables m_vars;
    ConsoleCommands m_commands;

    std::mutex m_sinkLock;
    SessionSink* m_sink = nullptr;
    std::function<void(int)> m_pause;

    // Line hand-over.
    mutable std::mutex m_slotLock;
    std::condition_variable m_slotSignal;
    bool m_slotFull = false;
    std::string m_slot;
    std::atomic<bool> m_lineTaken{false};
    std::atomic<bool> m_lineRunning{false};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_ended{false};
    bool m_threadStarted = false;

    std::atomic<bool> m_repeat{false};
    std::atomic<bool> m_break{false};
    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_commandRunning{false};
    std::atomic<bool> m_displayRunning{false};
    std::atomic<bool> m_suppressNewline{false};
    std::atomic<bool> m_lastWasPrompt{false};

    // Line editor (UI thread).
    std::string m_input;
    std::string m_history[kHistoryLines];
    int m_historyIndex = 0, m_historyTop = 0;

    // Entry mode: set by the command thread, then driven by the UI thread.
    std::atomic<bool> m_entryActive{false};
    std::mutex m_entryLock;
    uint32_t m_entryAddress = 0, m_entryStep = 1;
    int m_entryWidth = 1;
    std::string m_entryDigits;
};

} // namespace keltra::console
