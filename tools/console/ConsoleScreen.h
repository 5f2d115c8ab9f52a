// The character screen behind the console and terminal panes: a 200 x 100 grid, a cursor, the
// scroll positions and the font record. Window-free: the views paint from it and apply the
// scroll positions it computes. Every operation takes the screen's lock, so the command
// thread, the serial reader thread and the UI thread may write and paint concurrently.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace keltra::console {

constexpr int kScreenLines = 200;
constexpr int kScreenColumns = 100;
constexpr int kLeftMargin = 20; // the horizontal position at rest is -kLeftMargin

// The ANSI font record (same layout as the 60-byte LOGFONTA).
struct ScreenFont {
    int32_t lfHeight;
    int32_t lfWidth;
    int32_t lfEscapement;
    int32_t lfOrientation;
    int32_t lfWeight;
    uint8_t lfItalic;
    uint8_t lfUnderline;
    uint8_t lfStrikeOut;
    uint8_t lfCharSet;
    uint8_t lfOutPrecision;
    uint8_t lfClipPrecision;
    uint8_t lfQuality;
    uint8_t lfPitchAndFamily;
    char lfFaceName[32];
};
static_assert(sizeof(ScreenFont) == 60, "the stored font record is 60 bytes");

// Height 14, pitch and family 31h, "Courier", everything else 0.
ScreenFont DefaultScreenFont();

// How PutChars treats BS and CR.
enum class ScreenVariant {
    Console,  // BS erases (never column 0); CR also feeds a line when crFeedsLine
    Terminal, // BS moves left only; CR returns to column 0 only
};

// Scroll request codes (those of the scroll-bar messages).
enum ScrollCode {
    kScrollLineUp = 0,
    kScrollLineDown = 1,
    kScrollPageUp = 2,
    kScrollPageDown = 3,
    kScrollThumb = 4,
    kScrollTop = 6,
    kScrollBottom = 7,
};

// Cells to draw for a paint rectangle, clamped to the grid.
struct PaintRange {
    int firstLine, lastLine, firstColumn, lastColumn;
};

// What changed since the last TakeChanges: a box of cells, or everything.
struct ScreenChanges {
    bool any = false;
    bool all = false; // the grid moved or was reset
    int firstLine = 0, lastLine = -1, firstColumn = 0, lastColumn = -1;
    int verticalPosition = 0, horizontalPosition = 0;
};

class ConsoleScreen {
public:
    ConsoleScreen();

    // Called (on the writing thread, outside the lock) for each BEL.
    void SetBeep(std::function<void()> beep);

    // Fills the grid with blanks, zeroes positions, maxima and client size, horizontal
    // position -20, cursor (0, 0); full also restores colours and font.
    void Reset(bool full);

    // Writes `count` bytes; crFeedsLine applies to the console variant only.
    void PutChars(const char* text, int count, ScreenVariant variant, bool crFeedsLine);
    void PutText(const char* text, ScreenVariant variant, bool crFeedsLine);

    // Moves the cursor within its line (history recall redraws the line this way).
    void SetColumn(int column);

    // Character cell size from the font's metrics.
    void SetMetrics(int charWidth, int charHeight);
    // Client size: recomputes maxima and clamps positions; horizontal position back to -20.
    void Resize(int clientWidth, int clientHeight);
    // Scroll requests; the change of position in pixels (what the window contents move by).
    int VerticalScroll(int code, int position = 0);
    int HorizontalScroll(int code, int position = 0);
    // After a font change: the cursor line into view.
    void ShowCursorLine();

    PaintRange RangeFor(int left, int top, int right, int bottom) const;
    // Cells [first, last] of a line (empty when out of range).
    std::string Cells(int line, int firstColumn = 0, int lastColumn = kScreenColumns - 1) const;
    // A line without its trailing blanks (tests and printing).
    std::string LineText(int line) const;
    ScreenChanges TakeChanges();

    ScreenFont Font() const;
    void SetFont(const ScreenFont& font);
    ScreenFont* FontRecord() { return &m_font; } // the frame edits it in place (UI thread)
    uint32_t TextColor() const;
    uint32_t BackColor() const;
    void SetTextColor(uint32_t color);
    void SetBackColor(uint32_t color);

    int CursorLine() const;
    int CursorColumn() const;
    int CharWidth() const;
    int CharHeight() const;
    int ClientWidth() const;
    int ClientHeight() const;
    int VerticalPosition() const;
    int HorizontalPosition() const;
    int VerticalMaximum() const;
    int HorizontalMaximum() const;

private:
    void Put(char c, ScreenVariant variant, bool crFeedsLine, int& beeps);
    void LineFeed();
    void MarkCell(int line, int column);
    void MarkAll();
    int VScroll(int code, int position);
    int HScroll(int code, int position);

    mutable std::mutex m_lock;
    std::function<void()> m_beep;
    char m_cells[kScreenLines][kScreenColumns];
    ScreenFont m_font;
    uint32_t m_textColor = 0x000000;
    uint32_t m_backColor = 0xFFFFFF;
    int m_clientWidth = 0, m_clientHeight = 0;
    int m_hMax = 0, m_vMax = 0;
    int m_hPos = -kLeftMargin, m_vPos = 0;
    int m_column = 0, m_line = 0;
    int m_charWidth = 8, m_charHeight = 16;
    ScreenChanges m_changes;
};

} // namespace keltra::console
