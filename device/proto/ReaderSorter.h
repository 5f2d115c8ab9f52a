// Sorts what the reader thread receives: terminal text, monitor replies (SOH..CR, collected
// across reads) and XModem control characters. The caller serialises Feed and ResetReply.
#pragma once

#include <cstddef>
#include <string>

#include "MonitorProtocol.h"

namespace serialproto {

struct ReaderOutput {
    std::string terminal;   // text for the terminal pane
    std::string reply;      // the first reply completed in this chunk, SOH..CR; empty: none
    char control = 0;       // XModem: NAK, ACK or CAN found in the chunk; 0: none
    bool doubleCan = false; // the CAN came twice in the chunk
};

class ReaderSorter {
public:
    // A reply that grows beyond this without its CR is dropped.
    static constexpr size_t kMaxReply = 512;

    void Feed(const char* data, size_t count, BYTE mode, bool showMonitorMessages,
              ReaderOutput& out);
    // Forgets a reply begun but not ended.
    void ResetReply() {
        m_inReply = false;
        m_partial.clear();
    }
    bool InReply() const { return m_inReply; }

private:
    bool m_inReply = false;
    std::string m_partial;
};

// NAK anywhere wins over ACK, ACK over CAN; 0 when the chunk holds none of them.
char FindXModemControl(const char* data, size_t count);

} // namespace serialproto
