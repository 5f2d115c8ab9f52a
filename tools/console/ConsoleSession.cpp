#include "ConsoleSession.h"

#include <cctype>
#include <chrono>

namespace keltra::console {

ConsoleSession::ConsoleSession(ConsoleDevice& device, MemoryAccessor& memory, ScreenVariant variant)
    : m_device(device), m_variant(variant), m_vars(device, memory),
      m_commands(device, m_vars, *this) {
    m_screen.SetBeep([this] { Beep(); });
}

ConsoleSession::~ConsoleSession() = default;

void ConsoleSession::SetSink(SessionSink* sink) {
    std::lock_guard<std::mutex> g(m_sinkLock);
    m_sink = sink;
}

void ConsoleSession::SetPause(std::function<void(int)> pause) {
    m_pause = std::move(pause);
}

void ConsoleSession::Notify() {
    std::lock_guard<std::mutex> g(m_sinkLock);
    if (m_sink) m_sink->ScreenChanged();
}

void ConsoleSession::Beep() {
    std::lock_guard<std::mutex> g(m_sinkLock);
    if (m_sink) m_sink->Beep();
}

bool ConsoleSession::SerialMode() const {
    return m_device.Mode() == MODE_SERIAL;
}

void ConsoleSession::PutChars(const char* text, int count) {
    bool crFeeds = !(SerialMode() && !m_commandRunning.load());
    m_screen.PutChars(text, count, m_variant, crFeeds);
    m_lastWasPrompt = false;
    Notify();
}

void ConsoleSession::Put(const char* text) {
    PutChars(text, int(std::char_traits<char>::length(text)));
}

void ConsoleSession::PutPrompt() {
    PutPrompt(SerialMode() ? "\r\n&" : "\r&");
}

void ConsoleSession::PutPrompt(const char* prompt) {
    Put(prompt);
    m_lastWasPrompt = true;
}

void ConsoleSession::Prompt() {
    Put("&");
}

// --- Command thread ---

bool ConsoleSession::StartThread() {
    try {
        std::thread(&ConsoleSession::ThreadMain, shared_from_this()).detach();
    } catch (...) {
        return false;
    }
    m_threadStarted = true;
    return true;
}

void ConsoleSession::ThreadMain(std::shared_ptr<ConsoleSession> self) {
    for (;;) {
        std::string line;
        {
            std::unique_lock<std::mutex> g(self->m_slotLock);
            self->m_slotSignal.wait(g, [&] { return self->m_slotFull || self->m_stop.load(); });
            if (self->m_stop.load()) break;
            line.swap(self->m_slot);
            self->m_slotFull = false;
            self->m_lineTaken = true;
            self->m_lineRunning = true;
        }
        self->RunLine(line);
        self->m_lineRunning = false;
    }
    self->m_ended = true;
    std::lock_guard<std::mutex> g(self->m_slotLock);
    self->m_slotSignal.notify_all();
}

void ConsoleSession::Stop() {
    std::lock_guard<std::mutex> g(m_slotLock);
    m_stop = true;
    m_slotSignal.notify_all();
}

bool ConsoleSession::WaitEnded(int ms) {
    if (!m_threadStarted) return true;
    std::unique_lock<std::mutex> g(m_slotLock);
    return m_slotSignal.wait_for(g, std::chrono::milliseconds(ms), [&] { return m_ended.load(); });
}

bool ConsoleSession::LinePending() const {
    std::lock_guard<std::mutex> g(m_slotLock);
    return m_slotFull;
}

void ConsoleSession::Pause(int ms) {
    if (m_pause) return m_pause(ms);
    std::unique_lock<std::mutex> g(m_slotLock);
    m_slotSignal.wait_for(g, std::chrono::milliseconds(ms),
                          [&] { return m_break.load() || m_stop.load(); });
}

void ConsoleSession::RunLine(const std::string& raw) {
    m_break = false;
    std::string line = PrepareLine(raw);
    std::vector<std::string> blocks = SplitBlocks(line);
    if (blocks.empty()) {
        Put("???");
        PutPrompt("\r\n&");
        return;
    }
    for (size_t u = 0; u < blocks.size() && !StopRequested(); ++u) {
        BlockPlan plan = PlanBlock(blocks, u, m_repeat.load());
        m_repeat = plan.repeat;
        if (plan.tokens.empty()) continue;
        const std::string& k = plan.tokens[0];
        if (k == "quit") {
            m_commandRunning = true;
            {
                std::lock_guard<std::mutex> g(m_sinkLock);
                if (m_sink) m_sink->Quit();
            }
            m_commandRunning = false; // the exit may be cancelled
            m_repeat = false;
            continue;
        }
        if (k == "r") {
            m_repeat = false;
            if (plan.argc > 1) PutPrompt("\r\n&");
            continue;
        }
        static const char* const known[] = {"vars", "ver", "version", "help", "?",  "dl", "dw",
                                            "db",   "el",  "ew",      "eb",   "il", "iw", "ib",
                                            "ol",   "ow",  "ob",      "reg",  "pci"};
        bool isKnown = false;
        for (const char* name : known)
            isKnown = isKnown || k == name;
        if (!isKnown) {
            m_repeat = false;
            Put("???");
            PutPrompt("\r\n&");
            continue;
        }
        RunBlock(k, plan, u, blocks.size());
    }
    m_repeat = false;
    // A line stopped by a key, or whose last block printed no prompt, still ends with one.
    if (!m_lastWasPrompt.load() && !m_entryActive.load() && !m_stop.load()) PutPrompt();
}

void ConsoleSession::RunBlock(const std::string& k, const BlockPlan& plan, size_t u, size_t n) {
    const bool display = ConsoleCommands::IsDisplay(k);
    const bool holdsLink = ConsoleCommands::HoldsLink(k);
    m_commandRunning = true;
    if (holdsLink) m_device.SetCommandActive(true);
    int runs = 0;
    do {
        m_busy = true;
        if (display) m_displayRunning = true;
        m_commands.Run(plan.tokens, plan.argc);
        m_displayRunning = false;
        m_busy = false;
        const bool stopped = StopRequested();
        const bool lastRun =
            (plan.count != -1 && runs + 1 == plan.count) || (plan.count == -1 && !m_repeat.load());
        const bool skip = ConsoleCommands::IsEnter(k) && plan.count == -1 && m_entryActive.load();
        if (!skip) {
            if (stopped || (lastRun && u + 1 == n))
                PutPrompt();
            else if (!m_suppressNewline.load())
                Put("\r\n");
            m_suppressNewline = false;
        }
        if (stopped) break;
        Pause(kRunPauseMs);
        ++runs;
    } while (m_repeat.load() && !StopRequested() && (plan.count == -1 || runs < plan.count));
    m_repeat = false;
    if (holdsLink) m_device.SetCommandActive(false);
    m_commandRunning = false;
}

// --- Line editor (UI thread) ---

void ConsoleSession::OnChar(char c) {
    if (m_entryActive.load()) return EntryChar(c);
    if (m_busy.load() || m_repeat.load() || m_displayRunning.load()) {
        // The key stops the running or repeating command; it is not entered.
        m_break = true;
        m_repeat = false;
        std::lock_guard<std::mutex> g(m_slotLock);
        m_slotSignal.notify_all();
        return;
    }
    switch (c) {
    case 0x08:
        if (!m_input.empty()) m_input.pop_back();
        Put("\b");
        return;
    case 0x0A: return;
    case 0x0D: {
        if (LinePending()) return Beep(); // the previous line is not taken yet
        Put(SerialMode() ? "\r\n" : "\r");
        std::string line = m_input;
        if (m_historyIndex > kHistoryLines - 1) m_historyIndex = 0;
        m_history[m_historyIndex] = line;
        if (++m_historyIndex > kHistoryLines - 1) m_historyIndex = 0;
        if (++m_historyTop > kHistoryLines - 1) m_historyTop = kHistoryLines - 1;
        m_input.clear();
        std::lock_guard<std::mutex> g(m_slotLock);
        m_slot = line;
        m_slotFull = true;
        m_lineTaken = false;
        m_slotSignal.notify_all();
        return;
    }
    default:
        if (m_input.size() >= kMaxLine - 1) return Beep(); // the line is full
        m_input += c;
        PutChars(&c, 1);
    }
}

void ConsoleSession::RecallHistory(bool up) {
    if (up) {
        if (--m_historyIndex < 0) m_historyIndex = m_historyTop;
    } else {
        if (++m_historyIndex > m_historyTop) m_historyIndex = 0;
    }
    int slot = m_historyIndex > kHistoryLines - 1 ? 0 : m_historyIndex;
    m_input = m_history[slot];
    m_screen.SetColumn(0);
    Put(("&" + std::string(98, ' ')).c_str());
    m_screen.SetColumn(1);
    Put(m_input.c_str());
}

void ConsoleSession::Clear(bool withPrompt) {
    m_screen.Reset(false);
    if (withPrompt) Prompt();
    Notify();
}

void ConsoleSession::StopRepeat() {
    if (!m_repeat.exchange(false)) return;
    PutPrompt("\r\n&");
    m_suppressNewline = true;
}

// --- Entry mode ---

void ConsoleSession::BeginEntry(uint32_t address, int width, uint32_t step) {
    std::lock_guard<std::mutex> g(m_entryLock);
    m_entryAddress = address;
    m_entryWidth = width;
    m_entryStep = step;
    m_entryDigits.clear();
    m_entryActive = true;
}

bool ConsoleSession::EntryWrite() {
    DWORD value = 0;
    if (!HexTextToValue(m_entryDigits.c_str(), 16, &value)) return false;
    m_commands.Write(m_entryAddress, value, m_entryWidth);
    m_entryDigits.clear();
    return true;
}

void ConsoleSession::EntryChar(char c) {
    std::unique_lock<std::mutex> g(m_entryLock);
    if (std::isxdigit(static_cast<unsigned char>(c))) {
        if (m_entryDigits.size() < size_t(2 * m_entryWidth)) {
            m_entryDigits += c;
            PutChars(&c, 1);
        }
        return;
    }
    if (c == ' ') {
        if (m_entryDigits.empty()) return;
        if (!EntryWrite()) {
            m_entryActive = false;
            Put("Error!");
            return;
        }
        m_entryAddress += m_entryStep;
        if (!m_commands.ShowEntryValue(m_entryAddress, m_entryWidth)) {
            m_entryActive = false; // unreadable: "Invalid address!" is shown
            g.unlock();
            PutPrompt();
        }
        return;
    }
    // Anything else ends the entry like Enter.
    const bool typed = !m_entryDigits.empty();
    if (typed) EntryWrite();
    m_entryActive = false;
    if (typed) PutPrompt("\r\n&");
}

} // namespace keltra::console
