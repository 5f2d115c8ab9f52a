// Page arithmetic of printing the console screen (down to the cursor line) in the console
// font enlarged by 30 logical units.
#pragma once

namespace keltra::console {

// The print font's height: 30 larger in magnitude, the sign kept.
inline int PrintFontHeight(int fontHeight) {
    return fontHeight < 0 ? fontHeight - 30 : fontHeight + 30;
}

// Lines per page from the font's magnitude; at least one.
inline int PrintLinesPerPage(int fontHeight) {
    int h = (fontHeight < 0 ? -fontHeight : fontHeight) + 30;
    int lines = 3150 / h;
    return lines < 1 ? 1 : lines;
}

inline int PrintPageCount(int cursorLine, int linesPerPage) {
    return cursorLine / linesPerPage + 1;
}

// The screen lines of page n (from 1): first and last, the last page through the cursor line.
inline void PrintPageLines(int page, int cursorLine, int linesPerPage, int* first, int* last) {
    *first = (page - 1) * linesPerPage;
    *last =
        page >= PrintPageCount(cursorLine, linesPerPage) ? cursorLine : *first + linesPerPage - 1;
}

} // namespace keltra::console
