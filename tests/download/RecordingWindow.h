// The Download window as the protocol sees it, recording messages and the status line; a
// chosen pump sets the cancel flag.
#pragma once

#include "IopProtocol.h"

#include <string>
#include <vector>

class RecordingWindow : public iopproto::CDownloadWindow {
public:
    void SetStatus(const char* text, BOOL log) override {
        status = text;
        if (log) messages.push_back(text);
    }
    void PumpMessages() override {
        if (++pumps == cancelAtPump) m_bCancel = TRUE;
    }
    void AddMessage(const char* text) override { messages.push_back(text); }
    bool Has(const std::string& text) const {
        for (const std::string& m : messages)
            if (m == text) return true;
        return false;
    }
    std::vector<std::string> messages;
    std::string status = "untouched";
    int pumps = 0, cancelAtPump = -1;
};
