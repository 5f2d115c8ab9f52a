#include "ConsoleScreen.h"

#include <algorithm>
#include <cstring>

namespace keltra::console {

ScreenFont DefaultScreenFont() {
    ScreenFont f;
    std::memset(&f, 0, sizeof f);
    f.lfHeight = 14;
    f.lfPitchAndFamily = 0x31;
    std::strcpy(f.lfFaceName, "Courier");
    return f;
}

ConsoleScreen::ConsoleScreen() : m_font(DefaultScreenFont()) {
    std::memset(m_cells, ' ', sizeof m_cells);
}

void ConsoleScreen::SetBeep(std::function<void()> beep) {
    std::lock_guard<std::mutex> g(m_lock);
    m_beep = std::move(beep);
}

void ConsoleScreen::Reset(bool full) {
    std::lock_guard<std::mutex> g(m_lock);
    std::memset(m_cells, ' ', sizeof m_cells);
    m_vPos = m_vMax = m_hMax = 0;
    m_clientWidth = m_clientHeight = 0;
    m_hPos = -kLeftMargin;
    m_line = m_column = 0;
    if (full) {
        m_textColor = 0x000000;
        m_backColor = 0xFFFFFF;
        m_font = DefaultScreenFont();
    }
    MarkAll();
}

void ConsoleScreen::PutText(const char* text, ScreenVariant variant, bool crFeedsLine) {
    PutChars(text, int(std::strlen(text)), variant, crFeedsLine);
}

void ConsoleScreen::PutChars(const char* text, int count, ScreenVariant variant, bool crFeedsLine) {
    int beeps = 0;
    std::function<void()> beep;
    {
        std::lock_guard<std::mutex> g(m_lock);
        for (int i = 0; i < count; ++i)
            Put(text[i], variant, crFeedsLine, beeps);
        if (beeps) beep = m_beep;
    }
    if (beep)
        while (beeps-- > 0)
            beep();
}

void ConsoleScreen::Put(char c, ScreenVariant variant, bool crFeedsLine, int& beeps) {
    switch (c) {
    case 0x07: ++beeps; return;
    case 0x08:
        if (variant == ScreenVariant::Terminal) {
            if (m_column > 0) --m_column;
            return;
        }
        if (m_column > 1) --m_column;
        Put(' ', variant, crFeedsLine, beeps);
        if (m_column > 1) --m_column;
        return;
    case 0x09:
        if (m_column < kScreenColumns - 3) m_column += 3;
        return;
    case 0x0A: LineFeed(); return;
    case 0x0D:
        m_column = 0;
        if (variant == ScreenVariant::Console && crFeedsLine) LineFeed();
        return;
    default:
        m_cells[m_line][m_column] = c;
        MarkCell(m_line, m_column);
        if (m_column < kScreenColumns - 1) {
            ++m_column;
        } else {
            m_column = 0; // automatic wrap onto the next line
            LineFeed();
        }
    }
}

void ConsoleScreen::LineFeed() {
    ++m_line;
    if (m_line >= kScreenLines - 1) {
        std::memmove(m_cells[0], m_cells[1], sizeof m_cells - kScreenColumns);
        std::memset(m_cells[kScreenLines - 1], ' ', kScreenColumns);
        m_line = kScreenLines - 2;
        MarkAll();
    }
    if (m_charHeight > 0 && m_line > m_clientHeight / m_charHeight - 2) VScroll(kScrollLineDown, 0);
}

void ConsoleScreen::MarkCell(int line, int column) {
    ScreenChanges& c = m_changes;
    if (c.all) return;
    if (!c.any || c.lastLine < c.firstLine) {
        c.firstLine = c.lastLine = line;
        c.firstColumn = c.lastColumn = column;
    } else {
        c.firstLine = std::min(c.firstLine, line);
        c.lastLine = std::max(c.lastLine, line);
        c.firstColumn = std::min(c.firstColumn, column);
        c.lastColumn = std::max(c.lastColumn, column);
    }
    c.any = true;
}

void ConsoleScreen::MarkAll() {
    m_changes.any = m_changes.all = true;
}

void ConsoleScreen::SetColumn(int column) {
    std::lock_guard<std::mutex> g(m_lock);
    m_column = std::clamp(column, 0, kScreenColumns - 1);
}

void ConsoleScreen::SetMetrics(int charWidth, int charHeight) {
    std::lock_guard<std::mutex> g(m_lock);
    m_charWidth = std::max(1, charWidth);
    m_charHeight = std::max(1, charHeight);
    MarkAll();
}

void ConsoleScreen::Resize(int clientWidth, int clientHeight) {
    std::lock_guard<std::mutex> g(m_lock);
    m_clientHeight = std::max(0, clientHeight);
    m_vMax = std::max(0, kScreenLines * m_charHeight - m_clientHeight);
    m_vPos = std::min(m_vPos, m_vMax);
    m_clientWidth = std::max(0, clientWidth);
    m_hMax = std::max(0, kScreenColumns * m_charWidth - m_clientWidth);
    m_hPos = -kLeftMargin;
    MarkAll();
}

int ConsoleScreen::VerticalScroll(int code, int position) {
    std::lock_guard<std::mutex> g(m_lock);
    return VScroll(code, position);
}

int ConsoleScreen::HorizontalScroll(int code, int position) {
    std::lock_guard<std::mutex> g(m_lock);
    return HScroll(code, position);
}

int ConsoleScreen::VScroll(int code, int position) {
    int step;
    switch (code) {
    case kScrollLineUp: step = -m_charHeight; break;
    case kScrollLineDown: step = m_charHeight; break;
    case kScrollPageUp: step = -m_clientHeight; break;
    case kScrollPageDown: step = m_clientHeight; break;
    case kScrollThumb: step = position - m_vPos; break;
    case kScrollTop: step = -m_vPos; break;
    case kScrollBottom: step = m_vMax - m_vPos; break;
    default: return 0;
    }
    int next = std::clamp(m_vPos + step, 0, m_vMax);
    step = next - m_vPos;
    if (step) {
        m_vPos = next;
        MarkAll();
    }
    return step;
}

int ConsoleScreen::HScroll(int code, int position) {
    int step;
    switch (code) {
    case kScrollLineUp: step = -m_charWidth; break;
    case kScrollLineDown: step = m_charWidth + kLeftMargin; break;
    case kScrollPageUp: step = -m_clientWidth; break;
    case kScrollPageDown: step = m_clientWidth; break;
    case kScrollThumb: step = position - m_hPos; break;
    case kScrollTop: step = -m_hPos; break;
    case kScrollBottom: step = m_hMax - m_hPos; break;
    default: return 0;
    }
    int next = std::min(m_hPos + step, m_hMax);
    if (next <= 0) next = -kLeftMargin;
    step = next - m_hPos;
    if (step) {
        m_hPos = next;
        MarkAll();
    }
    return step;
}

void ConsoleScreen::ShowCursorLine() {
    std::lock_guard<std::mutex> g(m_lock);
    int visible = m_clientHeight / m_charHeight;
    VScroll(kScrollTop, 0);
    // A window without height yet shows no line: the top it is.
    if (visible > 0 && m_line >= visible)
        for (int n = m_line - visible; n >= 0; --n)
            VScroll(kScrollLineDown, 0);
}

PaintRange ConsoleScreen::RangeFor(int left, int top, int right, int bottom) const {
    std::lock_guard<std::mutex> g(m_lock);
    PaintRange r;
    r.firstLine = std::clamp((top + m_vPos) / m_charHeight, 0, kScreenLines - 1);
    r.lastLine = std::clamp((bottom + m_vPos - 1) / m_charHeight, 0, kScreenLines - 1);
    r.firstColumn = std::clamp((left + m_hPos) / m_charWidth, 0, kScreenColumns - 1);
    r.lastColumn = std::clamp((right + m_hPos - 1) / m_charWidth, 0, kScreenColumns - 1);
    return r;
}

std::string ConsoleScreen::Cells(int line, int firstColumn, int lastColumn) const {
    std::lock_guard<std::mutex> g(m_lock);
    if (line < 0 || line >= kScreenLines) return {};
    firstColumn = std::max(firstColumn, 0);
    lastColumn = std::min(lastColumn, kScreenColumns - 1);
    if (lastColumn < firstColumn) return {};
    return std::string(&m_cells[line][firstColumn], size_t(lastColumn - firstColumn + 1));
}

std::string ConsoleScreen::LineText(int line) const {
    std::string s = Cells(line);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

ScreenChanges ConsoleScreen::TakeChanges() {
    std::lock_guard<std::mutex> g(m_lock);
    ScreenChanges c = m_changes;
    c.verticalPosition = m_vPos;
    c.horizontalPosition = m_hPos;
    m_changes = ScreenChanges();
    return c;
}

ScreenFont ConsoleScreen::Font() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_font;
}
void ConsoleScreen::SetFont(const ScreenFont& font) {
    std::lock_guard<std::mutex> g(m_lock);
    m_font = font;
}
uint32_t ConsoleScreen::TextColor() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_textColor;
}
uint32_t ConsoleScreen::BackColor() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_backColor;
}
void ConsoleScreen::SetTextColor(uint32_t color) {
    std::lock_guard<std::mutex> g(m_lock);
    m_textColor = color;
    MarkAll();
}
void ConsoleScreen::SetBackColor(uint32_t color) {
    std::lock_guard<std::mutex> g(m_lock);
    m_backColor = color;
    MarkAll();
}

#define KELTRA_SCREEN_GETTER(name, member)                                                         \
    int ConsoleScreen::name() const {                                                              \
        std::lock_guard<std::mutex> g(m_lock);                                                     \
        return member;                                                                             \
    }
KELTRA_SCREEN_GETTER(CursorLine, m_line)
KELTRA_SCREEN_GETTER(CursorColumn, m_column)
KELTRA_SCREEN_GETTER(CharWidth, m_charWidth)
KELTRA_SCREEN_GETTER(CharHeight, m_charHeight)
KELTRA_SCREEN_GETTER(ClientWidth, m_clientWidth)
KELTRA_SCREEN_GETTER(ClientHeight, m_clientHeight)
KELTRA_SCREEN_GETTER(VerticalPosition, m_vPos)
KELTRA_SCREEN_GETTER(HorizontalPosition, m_hPos)
KELTRA_SCREEN_GETTER(VerticalMaximum, m_vMax)
KELTRA_SCREEN_GETTER(HorizontalMaximum, m_hMax)
#undef KELTRA_SCREEN_GETTER

} // namespace keltra::console
