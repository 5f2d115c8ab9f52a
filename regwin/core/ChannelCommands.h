// The command/status words of a DMA window's channels: Enable and Done checks, the saved
// words, and the Start, Abort and Clear Interrupt commands that act on the chip at once.
#pragma once

#include "ApplyWindow.h"

namespace regwin {

struct ChannelDesc {
    uint16_t command;  // the command/status register
    UINT enableCheck;  // bit 0
    UINT doneCheck;    // bit 4, shown only
    const UINT* edits; // the channel's register edits, in the order Start writes them
    int editCount;
    const char* startFailMessage;
};

constexpr DWORD kChEnable = 1u << 0, kChStart = 1u << 1, kChAbort = 1u << 2, kChClearInt = 1u << 3,
                kChDone = 1u << 4;

class ChannelCommands : public ApplyExtras {
public:
    ChannelCommands(const ChannelDesc* channels, int count, ApplyWindow& win,
                    const DeviceLink& link, DialogPort& port);

    // Saves each command word from the cache and sets the channel's checks from it.
    void Save();
    DWORD Saved(int channel) const { return m_saved[size_t(channel)]; }
    // Enable click: bit 0 of the cached word follows the check. Done click: the check snaps
    // back to the saved bit. TRUE when the id is one of the channels' checks.
    BOOL OnCheckClicked(UINT checkId);

    // A channel counts as changed when its Enable differs from the saved word or that word
    // has a start pending.
    bool IsModified() const override;
    // Writes each changed channel's word with the start bit clear; FALSE at the first failure.
    BOOL Write() override;

    // Start: the channel's edits are tested and its changed registers written (with the
    // channel's message on a failure), then the word with bit 1 set. FALSE: nothing started.
    BOOL Start(int channel);
    BOOL Abort(int channel);
    BOOL ClearInterrupt(int channel);

private:
    bool Changed(int channel) const;
    BOOL WriteWord(int channel, DWORD word);
    const ChannelDesc* m_channels;
    int m_count;
    ApplyWindow& m_win;
    const DeviceLink& m_link;
    DialogPort& m_port;
    std::vector<DWORD> m_saved;
};

} // namespace regwin
