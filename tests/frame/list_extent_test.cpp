// The list box's horizontal extent rules on a list without a window: widths come from an
// injected measure (6 pixels a character plus an average character width of 4).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListExtent.h"

namespace {

using namespace hscroll;

class FakeList : public CExtentList {
public:
    int Count() const override { return int(lines.size()); }
    std::string Text(int i) const override { return lines[size_t(i)]; }
    void BeginMeasure() override {
        EXPECT_FALSE(open) << "measuring passes nest";
        open = true;
        ++passes;
    }
    void EndMeasure() override { open = false; }
    int TextWidth(const std::string& t) override {
        EXPECT_TRUE(open) << "measured outside a pass";
        ++measured;
        // "short" has 5 characters and gives 6 * 5 + 4 = 34. Without a font the width is 0, but
        // the call is still counted.
        return hasFont ? 6 * int(t.size()) + 4 : 0;
    }
    int Extent() const override { return extent; }
    void SetExtent(int cx) override { extent = cx; }
    int RawAdd(const std::string& t) override {
        lines.push_back(t);
        return int(lines.size()) - 1;
    }
    int RawDelete(unsigned i) override {
        // The index is unsigned, so a negative one turns into a huge value and is refused here
        // too.
        if (i >= lines.size()) return kListError;
        lines.erase(lines.begin() + i);
        return int(lines.size());
    }
    int RawInsert(int i, const std::string& t) override {
        // -1 appends, and an index equal to the count also inserts at the end; anything beyond is
        // an error that leaves the lines alone.
        if (i < -1 || i > int(lines.size())) return kListError;
        lines.insert(i < 0 ? lines.end() : lines.begin() + i, t);
        return i < 0 ? int(lines.size()) - 1 : i;
    }
    void RawReset() override { lines.clear(); }
    int RawDir(unsigned, const std::string& w) override {
        // The two failures return before any line is added. Success returns the last line's index,
        // 2 for a list that was empty.
        if (w == "none") return kListError;
        if (w == "full") return kListErrorSpace;
        for (const char* f : {"a.bin", "longer-name.cof", "[..]"})
            lines.push_back(f);
        return int(lines.size()) - 1;
    }

    std::vector<std::string> lines;
    int extent = 0, passes = 0, measured = 0;
    bool open = false, hasFont = true;
};

int W(const std::string& t) {
    return 6 * int(t.size()) + 4;
}

TEST(ListExtent, AddWidensOnlyForALongerLineAndMeasuresOnlyIt) {
    FakeList l;
    EXPECT_EQ(AddLine(l, "Starting download..."), 0);
    EXPECT_EQ(l.extent, W("Starting download..."));
    // Cleared so that the count of 1 below belongs to the second add alone, showing that the first
    // line is not measured again.
    l.measured = 0;
    EXPECT_EQ(AddLine(l, "short"), 1);
    EXPECT_EQ(l.extent, W("Starting download..."));
    EXPECT_EQ(l.measured, 1);
    AddLine(l, "Download Completed Successfully");
    EXPECT_EQ(l.extent, W("Download Completed Successfully"));
}

TEST(ListExtent, DeleteShrinksToTheNextWidestAndAnIndexPastTheEndChangesNothing) {
    FakeList l;
    for (const char* t : {"mid line", "the widest line of all", "", "x"})
        AddLine(l, t);
    // Removing the widest line, 22 characters or 136 pixels, leaves "mid line" as the widest at 8
    // characters or 52.
    EXPECT_EQ(DeleteLine(l, 1), 3); // the remaining count
    EXPECT_EQ(l.extent, W("mid line"));
    EXPECT_EQ(DeleteLine(l, 7), kListError);
    EXPECT_EQ(l.extent, W("mid line"));
    EXPECT_EQ(l.lines.size(), 3u);
    // Index 0 three times empties the list. Even an empty line measures 4, so an extent of 0 comes
    // from having no lines.
    DeleteLine(l, 0);
    DeleteLine(l, 0);
    DeleteLine(l, 0);
    EXPECT_EQ(l.extent, 0);
}

TEST(ListExtent, InsertWidensAfterTheInsertAndAFailedInsertLeavesTheExtent) {
    FakeList l;
    AddLine(l, "abc");
    EXPECT_EQ(InsertLine(l, 0, "a longer first line"), 0);
    EXPECT_EQ(l.lines[0], "a longer first line");
    EXPECT_EQ(l.extent, W("a longer first line"));
    // The list holds two lines, so index 9 is refused, and the text's greater width must not reach
    // the extent.
    EXPECT_EQ(InsertLine(l, 9, "the longest line that never went in"), kListError);
    EXPECT_EQ(l.extent, W("a longer first line"));
}

TEST(ListExtent, ResetGivesZeroAndANewShortLineSetsItsOwnWidth) {
    FakeList l;
    AddLine(l, "a rather long line of text");
    ResetLines(l);
    EXPECT_EQ(l.extent, 0);
    EXPECT_TRUE(l.lines.empty());
    // An add only widens, so an extent left over from the 26-character line, 160 pixels, would
    // hide this line's 16.
    AddLine(l, "ab");
    EXPECT_EQ(l.extent, W("ab"));
}

TEST(ListExtent, DirSetsTheWidestUnlessItFailed) {
    FakeList l;
    EXPECT_EQ(DirLines(l, 0, "*.*"), 2);
    EXPECT_EQ(l.extent, W("longer-name.cof"));
    // No line can measure 5, since widths run 4, 10, 16 and so on, so a recalculated extent would
    // show.
    l.extent = 5;
    EXPECT_EQ(DirLines(l, 0, "none"), kListError);
    EXPECT_EQ(DirLines(l, 0, "full"), kListErrorSpace);
    EXPECT_EQ(l.extent, 5);
}

TEST(ListExtent, NoFontGivesZeroWidthsAndEachPassIsOne) {
    FakeList l;
    l.hasFont = false;
    AddLine(l, "text");
    AddLine(l, "more text");
    EXPECT_EQ(l.extent, 0);
    // Drops the passes made by the two adds, leaving just those of the delete to count.
    l.passes = 0;
    DeleteLine(l, 0);
    EXPECT_EQ(l.passes, 1); // every remaining line measured in one pass
}

} // namespace
