// A monitor session over a scripted peer with a virtual clock: writes reach the peer at
// once, the peer's answers arrive at chosen times, waits advance the clock instead of
// sleeping. The reader's sorting is the real one.
#pragma once

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "MonitorSession.h"
#include "ReaderSorter.h"

namespace fakelink {

using namespace serialproto;

class FakeMonitorLink : public CMonitorSession {
public:
    struct Box {
        std::string text;
        UINT type;
    };

    uint64_t now = 0; // ms
    bool open = true;
    bool showMonitorMessages = false;
    std::vector<std::string> writes; // every write, as written
    std::string terminal;            // what the terminal pane got
    std::vector<Box> boxes;
    std::vector<int> answers; // answers to message boxes, in order (IDOK/IDYES when empty)
    std::vector<uint64_t> pauses;
    int purges = 0;
    // Bytes the reader takes in just before an exchange sets the terminal mode again.
    std::string raceBeforeTerminal;
    // Called for every write; the peer answers with Send.
    std::function<void(const std::string&)> peer;

    // Bytes from the peer that arrive `afterMs` from now, as one read.
    void Send(const std::string& bytes, uint64_t afterMs = 1) {
        m_pending.push_back({now + afterMs, m_seq++, bytes});
    }
    // Delivers everything due up to the given time.
    void RunUntil(uint64_t t) {
        for (;;) {
            auto it = NextDue(t);
            if (it == m_pending.end()) break;
            if (it->at > now) now = it->at;
            Incoming in = *it;
            m_pending.erase(it);
            Deliver(in.bytes);
        }
    }
    BYTE Mode() const { return m_mode; }

protected:
    BOOL LinkWrite(const void* data, DWORD count) override {
        if (!open) return FALSE;
        std::string s(static_cast<const char*>(data), count);
        writes.push_back(s);
        if (peer) peer(s);
        return TRUE;
    }
    BOOL LinkIsOpen() override { return open; }
    void LinkPurge() override {
        ++purges;
        m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                       [this](const Incoming& i) { return i.at <= now; }),
                        m_pending.end());
    }
    void Pause(DWORD ms) override {
        pauses.push_back(ms);
        const uint64_t end = now + ms;
        RunUntil(end);
        now = end;
    }
    void SetReaderMode(BYTE mode) override {
        // The reader may still complete a reply just before the mode goes back to terminal.
        if (mode == READER_TERMINAL && !raceBeforeTerminal.empty()) {
            Deliver(raceBeforeTerminal);
            raceBeforeTerminal.clear();
        }
        m_mode = mode;
    }
    BOOL WaitReplyEvent(DWORD ms) override {
        return WaitFor(ms, [this] { return m_replyEvent; });
    }
    void ResetReplyEvent() override { m_replyEvent = false; }
    CString TakeReply() override {
        CString r = m_reply.c_str();
        m_reply.clear();
        return r;
    }
    void ClearReplyState(bool all) override {
        m_sorter.ResetReply();
        if (!all) return;
        m_reply.clear();
        m_replyEvent = false;
    }
    BOOL WaitXModemEvent(DWORD ms) override {
        return WaitFor(ms, [this] { return m_xmEvent; });
    }
    void ResetXModemEvent() override { m_xmEvent = false; }
    BYTE TakeXModemControl() override {
        BYTE c = m_control;
        m_control = 0;
        if (m_secondCan) {
            m_secondCan = false;
            m_control = BYTE(kCan);
            m_xmEvent = true;
        }
        return c;
    }
    void ClearXModemControl() override {
        m_control = 0;
        m_secondCan = false;
    }
    int ShowBox(const char* text, UINT type) override {
        boxes.push_back({text, type});
        if (answers.empty()) return (type & 0xF) == kBoxYesNo ? kAnswerYes : 1;
        int a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    void SetWaitCursor(bool) override {}

private:
    struct Incoming {
        uint64_t at;
        uint64_t seq;
        std::string bytes;
    };
    std::vector<Incoming>::iterator NextDue(uint64_t t) {
        auto best = m_pending.end();
        for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
            if (it->at <= t && (best == m_pending.end() || it->at < best->at ||
                                (it->at == best->at && it->seq < best->seq)))
                best = it;
        return best;
    }
    void Deliver(const std::string& bytes) {
        ReaderOutput out;
        m_sorter.Feed(bytes.data(), bytes.size(), m_mode, showMonitorMessages, out);
        terminal += out.terminal;
        if (!out.reply.empty()) {
            if (m_reply.empty()) m_reply = out.reply;
            m_replyEvent = true;
        }
        if (out.control) {
            m_control = BYTE(out.control);
            m_secondCan = out.doubleCan;
            m_xmEvent = true;
        }
    }
    BOOL WaitFor(DWORD ms, const std::function<bool()>& ready) {
        const uint64_t end = now + ms;
        while (!ready()) {
            auto it = NextDue(end);
            if (it == m_pending.end()) {
                now = end;
                return FALSE;
            }
            if (it->at > now) now = it->at;
            Incoming in = *it;
            m_pending.erase(it);
            Deliver(in.bytes);
        }
        return TRUE;
    }

    std::vector<Incoming> m_pending;
    uint64_t m_seq = 0;
    ReaderSorter m_sorter;
    BYTE m_mode = READER_TERMINAL;
    std::string m_reply;
    bool m_replyEvent = false;
    BYTE m_control = 0;
    bool m_xmEvent = false;
    bool m_secondCan = false;
};

// A monitor model for the fake link: answers read frames from a memory map, records writes,
// can drop the next replies or answer late.
class MonitorModel {
public:
    std::map<uint64_t, DWORD> memory;
    std::vector<std::string> commands; // frames without "~p" and CR
    std::string identification = "03000000 a0000000 0 7440 480 Eeprom93CS56 AM29F40 fff00000 0 "
                                 "a0100000 0 0 a0200000 0 0";
    int dropReplies = 0;     // the next N replies never come
    uint64_t replyDelay = 2; // ms after the frame
    std::string eepromStatus = "0";
    std::function<std::string(const std::string&)> custom; // a reply for a command, or ""

    void Attach(FakeMonitorLink& link) {
        m_link = &link;
        link.peer = [this](const std::string& bytes) { OnWrite(bytes); };
    }

private:
    void Reply(const std::string& text) {
        if (dropReplies > 0) {
            --dropReplies;
            return;
        }
        m_link->Send(std::string(1, kSoh) + text + "\r", replyDelay);
    }
    static uint64_t Hex(const std::string& s) { return std::stoull(s, nullptr, 16); }
    void OnWrite(const std::string& bytes) {
        if (bytes.size() < 4 || bytes.compare(0, 2, "~p") != 0 || bytes.back() != '\r') return;
        std::string cmd = bytes.substr(2, bytes.size() - 3);
        commands.push_back(cmd);
        if (custom) {
            std::string r = custom(cmd);
            if (!r.empty()) {
                Reply(r);
                return;
            }
        }
        char letter = cmd[0];
        std::string args = cmd.substr(1);
        char buf[32];
        switch (letter) {
        case '@': Reply(identification); break;
        case 'g':
        case 'h':
        case 'i':
        case 'z': {
            uint64_t a = Hex(args) + (letter == 'z' ? 0x1000000000ull : 0);
            std::snprintf(buf, sizeof buf, "%x", unsigned(memory[a]));
            Reply(buf);
            break;
        }
        case 'G':
        case 'H':
        case 'I':
        case 'Z': {
            size_t sp = args.find(' ');
            uint64_t a = Hex(args.substr(0, sp)) + (letter == 'Z' ? 0x1000000000ull : 0);
            memory[a] = DWORD(Hex(args.substr(sp + 1)));
            break;
        }
        case 'k':
        case 'K': Reply(eepromStatus); break;
        default: break;
        }
    }
    FakeMonitorLink* m_link = nullptr;
};

} // namespace fakelink
