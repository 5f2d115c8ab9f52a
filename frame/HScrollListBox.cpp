/*
 * Passes each change of the list box to the hscroll functions through a short-lived Lines adapter,
 * which measures text in the box's own font.
 */
#include "HScrollListBox.h"

int CHScrollListBox::AddString(const char* text) {
    Lines lines(*this);
    return hscroll::AddLine(lines, text ? text : "");
}

int CHScrollListBox::DeleteString(UINT index) {
    Lines lines(*this);
    return hscroll::DeleteLine(lines, index);
}

int CHScrollListBox::InsertString(int index, const char* text) {
    Lines lines(*this);
    return hscroll::InsertLine(lines, index, text ? text : "");
}

void CHScrollListBox::ResetContent() {
    Lines lines(*this);
    hscroll::ResetLines(lines);
}

int CHScrollListBox::Dir(UINT attributes, const char* wildcard) {
    Lines lines(*this);
    return hscroll::DirLines(lines, attributes, wildcard ? wildcard : "");
}

void CHScrollListBox::Lines::BeginMeasure() {
    HFONT font = reinterpret_cast<HFONT>(m_box.SendMessage(WM_GETFONT));
    // WM_GETFONT gives null when the box uses the system font; m_dc then stays null and TextWidth
    // returns 0.
    if (!font) return;
    m_dc = ::GetDC(m_box.m_hWnd);
    if (!m_dc) return;
    m_oldFont = ::SelectObject(m_dc, font);
    TEXTMETRICA tm{};
    ::GetTextMetricsA(m_dc, &tm);
    m_aveChar = tm.tmAveCharWidth;
}

// The old font goes back before the DC is released. Clearing m_dc makes a second call do nothing.
void CHScrollListBox::Lines::EndMeasure() {
    if (!m_dc) return;
    ::SelectObject(m_dc, m_oldFont);
    ::ReleaseDC(m_box.m_hWnd, m_dc);
    m_dc = nullptr;
}

int CHScrollListBox::Lines::TextWidth(const std::string& text) {
    if (!m_dc) return 0;
    SIZE size{};
    ::GetTextExtentPoint32A(m_dc, text.c_str(), int(text.size()), &size);
    // One average character is added as a margin: 120 pixels with an average of 7 give 127.
    return int(size.cx) + m_aveChar;
}
