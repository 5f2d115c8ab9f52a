#include "ReaderSorter.h"

#include <cstring>

namespace serialproto {

char FindXModemControl(const char* data, size_t count) {
    if (std::memchr(data, kNak, count)) return kNak;
    if (std::memchr(data, kAck, count)) return kAck;
    if (std::memchr(data, kCan, count)) return kCan;
    return 0;
}

void ReaderSorter::Feed(const char* data, size_t count, BYTE mode, bool showMonitorMessages,
                        ReaderOutput& out) {
    if (mode == READER_XMODEM) {
        char c = FindXModemControl(data, count);
        if (c) out.control = c;
        if (c == kCan) {
            const void* first = std::memchr(data, kCan, count);
            size_t at = size_t(static_cast<const char*>(first) - data) + 1;
            out.doubleCan = std::memchr(data + at, kCan, count - at) != nullptr;
        }
        return;
    }
    if (mode != READER_REPLY) {
        out.terminal.append(data, count);
        return;
    }
    size_t i = 0;
    while (i < count) {
        if (!m_inReply) {
            const void* soh = std::memchr(data + i, kSoh, count - i);
            size_t end = soh ? size_t(static_cast<const char*>(soh) - data) : count;
            out.terminal.append(data + i, end - i);
            i = end;
            if (soh) m_inReply = true;
            continue;
        }
        const void* cr = std::memchr(data + i, kCr, count - i);
        size_t end = cr ? size_t(static_cast<const char*>(cr) - data) + 1 : count;
        m_partial.append(data + i, end - i);
        i = end;
        if (cr) {
            if (showMonitorMessages) out.terminal += m_partial;
            if (out.reply.empty()) out.reply = m_partial;
            m_partial.clear();
            m_inReply = false;
        } else if (m_partial.size() > kMaxReply) {
            m_partial.clear();
            m_inReply = false;
        }
    }
}

} // namespace serialproto
