// A report list that selects and highlights whole rows: it draws its rows itself, with the
// highlight reaching the client's right edge, its columns in the header's display order.
#pragma once

#include <vector>

#include "ListCtrl.h"

// The parent's notification code after a key or a click in the list.
constexpr UINT kListCtrlExActivity = 0x1000;

class CListCtrlEx : public CListCtrl {
public:
    CListCtrlEx();

    BOOL m_bFullRowSel = FALSE;    // TRUE once the control draws its rows
    BOOL m_bClientWidthSel = TRUE; // the highlight reaches the client's right edge
    COLORREF m_clrText, m_clrTextBk, m_clrBkgnd;

    // Turns the control's own row drawing on or off (with window updates locked).
    BOOL SetFullRowSel(BOOL fullRowSel);
    BOOL GetFullRowSel() const { return m_bFullRowSel; }

    // Columns in display order, their widths, and a cell's rectangle by header position.
    std::vector<int> ColumnOrder() const;
    BOOL GetCellRect(int item, int position, RECT* r) const;
    // Row and header position under the point (client coordinates); TRUE when both exist.
    BOOL HitTestCell(POINT pt, int* item, int* position) const;
    // A cell's text by header position ("We better never fall through to here!" for none).
    CString GetCellText(int item, int position) const;

    void DrawItem(const DRAWITEMSTRUCT* dis) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void RepaintSelectedItems();
    void NotifyParent();
    BOOL IsHighlighted(int item, UINT state) const;
};
