// The character screen: PutChars control bytes, the line feed at the grid's end, scrolling,
// resize maxima, paint ranges and concurrent writers.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "ConsoleScreen.h"

using namespace keltra::console;

namespace {

// Drives the screen model without a window. Cells of 8 x 16 pixels in a 640 x 320 window show 20
// of the grid's 200 lines, and the scroll values expected below follow from these sizes.
struct ScreenFixture : ::testing::Test {
    ConsoleScreen s;
    int beeps = 0;
    void SetUp() override {
        s.SetBeep([this] { ++beeps; });
        s.SetMetrics(8, 16);
        s.Resize(640, 320); // 20 lines visible
    }
    // crFeeds says whether a CR also moves to the next line. The terminal helper passes true as
    // well, yet its variant does not feed on CR.
    void Console(const std::string& t, bool crFeeds = true) {
        s.PutChars(t.data(), int(t.size()), ScreenVariant::Console, crFeeds);
    }
    void Terminal(const std::string& t) {
        s.PutChars(t.data(), int(t.size()), ScreenVariant::Terminal, true);
    }
};

TEST(ScreenDefaults, FontColoursAndRestPosition) {
    ConsoleScreen s;
    ScreenFont f = s.Font();
    EXPECT_EQ(f.lfHeight, 14);
    EXPECT_EQ(f.lfPitchAndFamily, 0x31);
    EXPECT_STREQ(f.lfFaceName, "Courier");
    EXPECT_EQ(f.lfWeight, 0);
    EXPECT_EQ(s.TextColor(), 0x000000u);
    EXPECT_EQ(s.BackColor(), 0xFFFFFFu);
    // The left end rests at -20, which leaves a blank margin of 20 pixels before column 0.
    EXPECT_EQ(s.HorizontalPosition(), -20);
    // Cells returns the stored characters with their blanks, while LineText drops the trailing
    // ones, so an empty line is 100 spaces here and "" there.
    EXPECT_EQ(s.Cells(0), std::string(100, ' '));
}

TEST_F(ScreenFixture, HundredCharactersWrapToTheNextLine) {
    Console(std::string(100, 'x'));
    // The wrap happens as the hundredth character is stored, without waiting for a 101st.
    EXPECT_EQ(s.CursorLine(), 1);
    EXPECT_EQ(s.CursorColumn(), 0);
    EXPECT_EQ(s.LineText(0), std::string(100, 'x'));
    EXPECT_EQ(s.LineText(1), "");
}

TEST_F(ScreenFixture, LineFeedOnLine198MovesTheGridUp) {
    for (int i = 0; i < 198; ++i)
        Console(std::to_string(i) + "\r\n", false);
    ASSERT_EQ(s.CursorLine(), 198);
    s.SetColumn(0);
    Console("last");
    Console("\n");
    // The feed shifts the 200 lines up by one and leaves the cursor where it was: "last" moves
    // from 198 to 197, and "1" becomes the top line.
    EXPECT_EQ(s.CursorLine(), 198);
    EXPECT_EQ(s.LineText(0), "1"); // line "0" scrolled away
    EXPECT_EQ(s.LineText(197), "last");
    EXPECT_EQ(s.LineText(199), "");
    // A shift changes every row, so the whole window has to be repainted and not just the cells
    // written.
    EXPECT_TRUE(s.TakeChanges().all);
}

TEST_F(ScreenFixture, TabAdvancesThreeBelowColumn97Only) {
    // From column 96 a tab reaches 99, the last column. From 97 it would reach 100, outside the
    // grid, so it is ignored.
    s.SetColumn(96);
    Console("\t");
    EXPECT_EQ(s.CursorColumn(), 99);
    s.SetColumn(97);
    Console("\t");
    EXPECT_EQ(s.CursorColumn(), 97);
    EXPECT_EQ(s.LineText(0), ""); // nothing stored
}

TEST_F(ScreenFixture, ConsoleBackspaceErasesButNeverThePrompt) {
    Console("&ab");
    Console("\b");
    EXPECT_EQ(s.LineText(0), "&a");
    EXPECT_EQ(s.CursorColumn(), 2);
    // Three backspaces meet one remaining character: the first erases "a" and the other two stop
    // at column 1, because column 0 holds the prompt.
    Console("\b\b\b");
    EXPECT_EQ(s.LineText(0), "&");
    EXPECT_EQ(s.CursorColumn(), 1);
}

TEST_F(ScreenFixture, TerminalBackspaceOnlyMovesLeft) {
    // The "b" stays in its cell; in this variant a backspace moves the cursor and erases nothing,
    // and it stops at column 0.
    Terminal("ab\b");
    EXPECT_EQ(s.LineText(0), "ab");
    EXPECT_EQ(s.CursorColumn(), 1);
    Terminal("\b\b\b");
    EXPECT_EQ(s.CursorColumn(), 0);
}

TEST_F(ScreenFixture, CarriageReturnFeedsOnlyWhenAsked) {
    Console("ab\r", true);
    EXPECT_EQ(s.CursorLine(), 1);
    Console("cd\r", false); // serial mode with no command running
    EXPECT_EQ(s.CursorLine(), 1);
    EXPECT_EQ(s.CursorColumn(), 0);
    // The cursor stands at column 0 after the previous CR, so "xy" overwrites "cd" on the same
    // line, and the terminal's own CR does not feed.
    Terminal("xy\r");
    EXPECT_EQ(s.CursorLine(), 1);
    EXPECT_EQ(s.LineText(1), "xy");
}

TEST_F(ScreenFixture, BellBeepsAndStoresNothingNulIsStored) {
    // The strings are built with a length because a NUL would end an ordinary literal early.
    Console(std::string("a\x07", 2));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(s.CursorColumn(), 1);
    Console(std::string("\0\x0b\x0c", 3));
    EXPECT_EQ(s.CursorColumn(), 4);
    // The bell took no cell, so "a" is in column 0 and the three control bytes follow in columns 1
    // to 3.
    std::string cells = s.Cells(0, 0, 3);
    EXPECT_EQ(cells, std::string("a\0\x0b\x0c", 4));
}

TEST_F(ScreenFixture, ResizeSetsMaximaAndClampsPositions) {
    // The maximum is the grid size less the window size: 3200 - 320 = 2880 down and 800 - 640 =
    // 160 across.
    EXPECT_EQ(s.VerticalMaximum(), 200 * 16 - 320);
    EXPECT_EQ(s.HorizontalMaximum(), 100 * 8 - 640);
    s.VerticalScroll(kScrollBottom);
    EXPECT_EQ(s.VerticalPosition(), 200 * 16 - 320);
    // Grid less window would now be negative, so both maxima stop at 0 and the vertical position
    // is pulled back from 2880 to 0. The horizontal one keeps its rest value of -20.
    s.Resize(2000, 4000); // larger than the grid
    EXPECT_EQ(s.VerticalMaximum(), 0);
    EXPECT_EQ(s.HorizontalMaximum(), 0);
    EXPECT_EQ(s.VerticalPosition(), 0);
    EXPECT_EQ(s.HorizontalPosition(), -20);
}

TEST_F(ScreenFixture, ScrollCodesStayInRange) {
    // The rows run in order, each starting where the last one ended: 0, 16, then a page of 320
    // gives 336, one line up gives 320, and so on. pos matters to the thumb code alone, and code 5
    // changes nothing.
    struct Case {
        int code, pos, expected;
    } vertical[] = {
        {kScrollLineDown, 0, 16},
        {kScrollPageDown, 0, 336},
        {kScrollLineUp, 0, 320},
        {kScrollPageUp, 0, 0},
        {kScrollLineUp, 0, 0},
        {kScrollThumb, 100, 100},
        {5, 0, 100},
        {kScrollBottom, 0, 2880},
        {kScrollLineDown, 0, 2880},
        {kScrollTop, 0, 0},
    };
    for (const Case& c : vertical) {
        s.VerticalScroll(c.code, c.pos);
        EXPECT_EQ(s.VerticalPosition(), c.expected) << "code " << c.code;
    }
    // Horizontal: the left end rests at -20, never at 0.
    s.Resize(400, 320);
    // The return value is the distance moved in pixels, which a caller needs to shift the window's
    // contents: from -20 to 8 is 28.
    EXPECT_EQ(s.HorizontalScroll(kScrollLineDown), 28);
    EXPECT_EQ(s.HorizontalPosition(), 8);
    s.HorizontalScroll(kScrollLineUp);
    EXPECT_EQ(s.HorizontalPosition(), -20);
    s.HorizontalScroll(kScrollBottom);
    EXPECT_EQ(s.HorizontalPosition(), 400);
    s.HorizontalScroll(kScrollPageDown);
    EXPECT_EQ(s.HorizontalPosition(), 400);
    s.HorizontalScroll(kScrollTop);
    EXPECT_EQ(s.HorizontalPosition(), -20);
}

TEST_F(ScreenFixture, OutputBelowTheWindowScrollsItDown) {
    for (int i = 0; i < 19; ++i)
        Console("\n");
    EXPECT_EQ(s.VerticalPosition(), 16); // line 19 > 20 - 2
    s.Reset(false);
    // The size is set again because the screen has no height after a reset.
    s.Resize(640, 320);
    for (int i = 0; i < 30; ++i)
        Console("\n");
    s.VerticalScroll(kScrollTop);
    s.ShowCursorLine(); // after a font change
    EXPECT_EQ(s.VerticalPosition(), (30 - 20 + 1) * 16);
    // Before the window has a height (at creation) the font change keeps the top in view.
    s.Reset(false);
    s.ShowCursorLine();
    EXPECT_EQ(s.VerticalPosition(), 0);
}

TEST_F(ScreenFixture, PaintRangeClipsToTheGrid) {
    PaintRange r = s.RangeFor(0, 0, 640, 320);
    EXPECT_EQ(r.firstLine, 0);
    EXPECT_EQ(r.lastLine, 19);
    EXPECT_EQ(r.firstColumn, 0);
    // The margin is taken off and the right edge is exclusive: (640 - 20 - 1) / 8 = 77.
    EXPECT_EQ(r.lastColumn, (640 - 20 - 1) / 8);
    s.VerticalScroll(kScrollBottom);
    r = s.RangeFor(0, 16, 640, 100000);
    EXPECT_EQ(r.firstLine, (16 + 2880) / 16);
    EXPECT_EQ(r.lastLine, 199);
}

TEST_F(ScreenFixture, ChangesCoverTheWrittenCells) {
    // Drops the changes left by SetUp, so that the next call reports the three written cells and
    // nothing else. Taking the changes also clears them, as the last check shows.
    s.TakeChanges();
    s.SetColumn(5);
    Console("abc");
    ScreenChanges c = s.TakeChanges();
    EXPECT_TRUE(c.any);
    EXPECT_FALSE(c.all);
    EXPECT_EQ(c.firstColumn, 5);
    EXPECT_EQ(c.lastColumn, 7);
    EXPECT_EQ(c.firstLine, 0);
    EXPECT_FALSE(s.TakeChanges().any);
}

TEST_F(ScreenFixture, FullResetRestoresFontAndColours) {
    ScreenFont f = s.Font();
    f.lfHeight = -30;
    s.SetFont(f);
    s.SetTextColor(0x800000);
    Console("abc");
    // A plain reset empties the grid but keeps the chosen font and colour; passing true puts the
    // defaults back too.
    s.Reset(false);
    EXPECT_EQ(s.Font().lfHeight, -30);
    EXPECT_EQ(s.TextColor(), 0x800000u);
    EXPECT_EQ(s.LineText(0), "");
    s.Reset(true);
    EXPECT_EQ(s.Font().lfHeight, 14);
    EXPECT_EQ(s.TextColor(), 0u);
}

// Two writers and a painter: every line a painter sees is whole (one writer's pattern).
TEST(ScreenThreads, TwoWritersAndAPainterSeeWholeLines) {
    ConsoleScreen s;
    s.SetMetrics(8, 16);
    s.Resize(640, 320);
    // Atomic because the test thread sets it while the painter polls it.
    std::atomic<bool> done{false};
    auto writer = [&](char c) {
        // One call writes a whole line: CR (column 0 only), 99 characters, LF.
        std::string line = "\r" + std::string(99, c) + "\n";
        for (int i = 0; i < 2000; ++i)
            s.PutChars(line.data(), int(line.size()), ScreenVariant::Terminal, false);
    };
    std::thread a(writer, 'a'), b(writer, 'b');
    // A plain int is enough: the painter alone writes it, and it is read after the join.
    int torn = 0;
    std::thread painter([&] {
        while (!done) {
            for (int l = 0; l < 199; ++l) {
                // The column range includes its end, so 0 to 98 is 99 characters, the length each
                // writer puts on a line. A line that is neither blank nor filled by one writer
                // would mean that PutChars and Cells overlapped.
                std::string cells = s.Cells(l, 0, 98);
                if (cells != std::string(99, ' ') && cells != std::string(99, 'a') &&
                    cells != std::string(99, 'b'))
                    ++torn;
            }
        }
    });
    a.join();
    b.join();
    // Set after both writers are joined, so the painter keeps reading through all of the writing.
    done = true;
    painter.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(s.CursorLine(), 198);
}

} // namespace

#include "ConsolePrint.h"

namespace {

// The print height moves 30 away from zero and keeps its sign: 14 gives 44, -13 gives -43. The
// line counts fit a page of 3150 units divided by that size and rounded down, 3150 / 44 = 71, with
// at least one line for a huge font.
TEST(ConsolePrint, PagesForEveryFontHeight) {
    struct Case {
        int height, printHeight, lines;
    } cases[] = {
        {14, 44, 71}, {-13, -43, 73}, {-30, -60, 52}, {-40, -70, 45}, {0, 30, 105}, {5000, 5030, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrintFontHeight(c.height), c.printHeight) << c.height;
        EXPECT_EQ(PrintLinesPerPage(c.height), c.lines) << c.height;
    }
    // The cursor line is a zero-based index and is printed too, so the count is cursor / lines +
    // 1: 70 / 71 gives one page, 71 / 71 gives two.
    EXPECT_EQ(PrintPageCount(0, 71), 1); // the cursor on line 0: one page with line 0
    EXPECT_EQ(PrintPageCount(70, 71), 1);
    EXPECT_EQ(PrintPageCount(71, 71), 2);
    int first = 0, last = 0;
    PrintPageLines(1, 100, 71, &first, &last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 70);
    PrintPageLines(2, 100, 71, &first, &last);
    EXPECT_EQ(first, 71);
    EXPECT_EQ(last, 100);
    PrintPageLines(1, 0, 71, &first, &last);
    EXPECT_EQ(last, 0);
}

} // namespace
