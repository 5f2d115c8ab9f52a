#include "ChannelCommands.h"

namespace regwin {

ChannelCommands::ChannelCommands(const ChannelDesc* channels, int count, ApplyWindow& win,
                                 const DeviceLink& link, DialogPort& port)
    : m_channels(channels), m_count(count), m_win(win), m_link(link), m_port(port),
      m_saved(size_t(count), 0) {
    m_win.SetExtras(this);
}

void ChannelCommands::Save() {
    for (int i = 0; i < m_count; ++i) {
        const ChannelDesc& c = m_channels[i];
        m_saved[size_t(i)] = m_win.Value(c.command);
        m_port.SetCheck(c.enableCheck, (m_saved[size_t(i)] & kChEnable) != 0);
        m_port.SetCheck(c.doneCheck, (m_saved[size_t(i)] & kChDone) != 0);
    }
}

BOOL ChannelCommands::OnCheckClicked(UINT checkId) {
    for (int i = 0; i < m_count; ++i) {
        const ChannelDesc& c = m_channels[i];
        if (checkId == c.enableCheck) {
            DWORD* word = m_win.Word(c.command);
            if (word) *word = m_port.GetCheck(checkId) ? (*word | kChEnable) : (*word & ~kChEnable);
            return TRUE;
        }
        if (checkId == c.doneCheck) {
            m_port.SetCheck(checkId, (m_saved[size_t(i)] & kChDone) != 0);
            return TRUE;
        }
    }
    return FALSE;
}

bool ChannelCommands::Changed(int channel) const {
    const ChannelDesc& c = m_channels[channel];
    DWORD saved = m_saved[size_t(channel)];
    bool enabled = m_port.GetCheck(c.enableCheck) != FALSE;
    return enabled != ((saved & kChEnable) != 0) || (saved & kChStart);
}

bool ChannelCommands::IsModified() const {
    for (int i = 0; i < m_count; ++i)
        if (Changed(i)) return true;
    return false;
}

BOOL ChannelCommands::WriteWord(int channel, DWORD word) {
    CDeviceAccess* access = m_link.Access();
    return access && access->RegisterWrite(m_link.Handle(), m_channels[channel].command, word);
}

BOOL ChannelCommands::Write() {
    for (int i = 0; i < m_count; ++i) {
        if (!Changed(i)) continue;
        DWORD* word = m_win.Word(m_channels[i].command);
        if (!word) continue;
        DWORD w = *word & ~kChStart;
        w = m_port.GetCheck(m_channels[i].enableCheck) ? (w | kChEnable) : (w & ~kChEnable);
        if (!WriteWord(i, w)) return FALSE;
        *word = w;
    }
    return TRUE;
}

BOOL ChannelCommands::Start(int channel) {
    const ChannelDesc& c = m_channels[channel];
    for (int i = 0; i < c.editCount; ++i) {
        if (!m_win.IsHexValid(c.edits[i])) {
            m_port.Message(kNonHexMessage, kMbOk);
            return FALSE;
        }
    }
    for (int i = 0; i < c.editCount; ++i) {
        const ApplyReg* reg = m_win.Find(c.edits[i]);
        if (reg && !m_win.WriteRegister(*reg)) {
            m_port.Message(c.startFailMessage, kMbOk);
            return FALSE;
        }
    }
    DWORD* word = m_win.Word(c.command);
    if (!word) return FALSE;
    *word |= kChStart;
    WriteWord(channel, *word); // the command's result is not tested
    return TRUE;
}

BOOL ChannelCommands::Abort(int channel) {
    DWORD* word = m_win.Word(m_channels[channel].command);
    if (!word) return FALSE;
    *word &= ~kChEnable;
    WriteWord(channel, *word | kChAbort);
    return TRUE;
}

BOOL ChannelCommands::ClearInterrupt(int channel) {
    DWORD* word = m_win.Word(m_channels[channel].command);
    if (!word) return FALSE;
    *word |= kChClearInt;
    WriteWord(channel, *word);
    return TRUE;
}

} // namespace regwin
