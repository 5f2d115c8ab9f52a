// A monitor and its board in process, with the output gathered as text.
#pragma once

#include <memory>
#include <string>

#include "monitor/Monitor.h"

namespace keltra::monitor::test {

// Echo is off so that Send returns replies without the typed text mixed in.
inline MonitorConfig ConfigFor(BoardKind kind) {
    MonitorConfig c;
    c.identity = DefaultIdentity(kind);
    c.echo = false;
    return c;
}

struct Rig {
    explicit Rig(BoardKind kind) : Rig(kind, ConfigFor(kind)) {}
    // Members are built in the order of their declaration, so board exists before mon takes it.
    // now already holds 1000 when the body passes it to Start.
    Rig(BoardKind kind, const MonitorConfig& config)
        : id(config.identity),
          board(Layout(kind, config), std::make_unique<SimpleChip>(kind, EepromSize(config))),
          mon(config, board) {
        mon.Start(now);
    }

    static BoardLayout Layout(BoardKind kind, const MonitorConfig& c) {
        BoardLayout l;
        l.kind = kind;
        l.registerBase = c.identity.RegisterBase();
        l.flashBase = c.identity.flashBase;
        l.flashSize = FlashKeywordSize(c.identity.flashKeyword);
        l.bigEndian = c.imageBigEndian;
        return l;
    }
    static size_t EepromSize(const MonitorConfig& c) {
        size_t n = EepromKeywordSize(c.identity.eepromKeyword);
        return n ? n : 512;
    }

    // Time does not move here; only Advance changes now and calls Tick.
    std::string Send(const std::string& bytes) {
        mon.Receive(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), now);
        return Drain();
    }
    // "~p" + letter + params + CR
    std::string Command(const std::string& body) { return Send("~p" + body + "\r"); }
    // Joins the bytes of all queued pieces and drops their notBefore times and hangup marks. Tests
    // of timing or hang-up call mon.Receive and look at mon.Output() themselves.
    std::string Drain() {
        std::string s;
        for (auto& c : mon.Output())
            s += c.bytes;
        mon.Output().clear();
        return s;
    }
    void Advance(int64_t ms) {
        now += ms;
        mon.Tick(now);
    }

    Identity id;
    Board board;
    Monitor mon;
    int64_t now = 1000;
};

inline std::string Reply(const std::string& text) {
    return "\x01" + text + "\r";
}

} // namespace keltra::monitor::test
