// When the splash window's start-up report goes out: once, after both the splash has gone
// (timer, key or mouse; or it never showed) and the start-up results are known.
#pragma once

class CSplashGate {
public:
    void Shown() { m_shown = true; }
    // The splash window went away; TRUE when the report is to be posted now.
    bool Hidden() {
        if (!m_shown || m_hidden) return false;
        m_hidden = true;
        return Due();
    }
    // The start-up results were handed over; TRUE when the report is to be posted now.
    bool ResultsSet() {
        m_results = true;
        return (!m_shown || m_hidden) && Due();
    }
    bool Reported() const { return m_reported; }
    void Reset() { *this = CSplashGate(); }

private:
    bool Due() {
        if (m_reported || !m_results) return false;
        m_reported = true;
        return true;
    }
    bool m_shown = false;
    bool m_hidden = false;
    bool m_results = false;
    bool m_reported = false;
};
