#include "ListCtrlEx.h"

#include "SelectDeviceRows.h"

namespace {

constexpr UINT kCellText = DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER | DT_END_ELLIPSIS;

UINT Alignment(int format) {
    switch (format & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT: return DT_RIGHT;
    case LVCFMT_CENTER: return DT_CENTER;
    default: return DT_LEFT;
    }
}

bool AltHeld() {
    return (::GetKeyState(VK_LMENU) & 0x8000) || (::GetKeyState(VK_RMENU) & 0x8000);
}

} // namespace

CListCtrlEx::CListCtrlEx()
    : m_clrText(::GetSysColor(COLOR_WINDOWTEXT)), m_clrTextBk(::GetSysColor(COLOR_WINDOW)),
      m_clrBkgnd(::GetSysColor(COLOR_WINDOW)) {}

BOOL CListCtrlEx::SetFullRowSel(BOOL fullRowSel) {
    ::LockWindowUpdate(m_hWnd);
    m_bFullRowSel = fullRowSel;
    const BOOL changed =
        fullRowSel ? ModifyStyle(0, LVS_OWNERDRAWFIXED) : ModifyStyle(LVS_OWNERDRAWFIXED, 0);
    ::LockWindowUpdate(nullptr);
    if (changed && (GetStyle() & LVS_TYPEMASK) == LVS_REPORT) Invalidate();
    return TRUE;
}

std::vector<int> CListCtrlEx::ColumnOrder() const {
    const int count = GetColumnCount();
    std::vector<int> order(count > 0 ? size_t(count) : 0);
    if (!order.empty() && GetColumnOrderArray(order.data(), int(order.size())) == 0)
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
    return order;
}

BOOL CListCtrlEx::GetCellRect(int item, int position, RECT* r) const {
    RECT all;
    if (!GetItemRect(item, &all, LVIR_BOUNDS)) return FALSE;
    const std::vector<int> order = ColumnOrder();
    if (ColumnAtPosition(order, position) < 0) return FALSE;
    int left = all.left;
    for (int p = 0; p < position; ++p)
        left += GetColumnWidth(order[size_t(p)]);
    *r = {left, all.top, left + GetColumnWidth(order[size_t(position)]), all.bottom};
    return TRUE;
}

BOOL CListCtrlEx::HitTestCell(POINT pt, int* item, int* position) const {
    LVHITTESTINFO info = {};
    info.pt = pt;
    // A point right of the last column hits no item in report view: test at the row's left.
    RECT first;
    if (GetItemRect(0, &first, LVIR_BOUNDS)) info.pt.x = first.left;
    const int row = int(SendMessage(LVM_HITTEST, 0, LPARAM(&info)));
    if (row < 0 || !GetItemRect(row, &first, LVIR_BOUNDS)) return FALSE;
    std::vector<int> widths;
    for (int col : ColumnOrder())
        widths.push_back(GetColumnWidth(col));
    const int at = PositionAtOffset(widths, pt.x - first.left);
    if (at < 0) return FALSE;
    if (item) *item = row;
    if (position) *position = at;
    return TRUE;
}

CString CListCtrlEx::GetCellText(int item, int position) const {
    const int col = ColumnAtPosition(ColumnOrder(), position);
    return col < 0 ? CString(kNoSuchColumnText) : GetItemText(item, col);
}

BOOL CListCtrlEx::IsHighlighted(int item, UINT state) const {
    (void)item;
    if (!(state & LVIS_SELECTED)) return FALSE;
    return ::GetFocus() == m_hWnd || (GetStyle() & LVS_SHOWSELALWAYS);
}

void CListCtrlEx::DrawItem(const DRAWITEMSTRUCT* dis) {
    const int item = int(dis->itemID);
    HDC dc = dis->hDC;
    const UINT state = GetItemState(item, LVIS_SELECTED | LVIS_FOCUSED | LVIS_STATEIMAGEMASK);
    const BOOL lit = IsHighlighted(item, state);

    RECT row;
    if (!GetItemRect(item, &row, LVIR_BOUNDS)) return;
    RECT band = row;
    if (m_bClientWidthSel) {
        RECT client;
        GetClientRect(&client);
        if (band.right < client.right) band.right = client.right;
    }
    COLORREF back = m_clrTextBk == CLR_NONE ? m_clrBkgnd : m_clrTextBk;
    if (back == CLR_NONE || back == CLR_DEFAULT) back = ::GetSysColor(COLOR_WINDOW);
    COLORREF text = m_clrText == CLR_DEFAULT ? ::GetSysColor(COLOR_WINDOWTEXT) : m_clrText;
    if (lit) {
        back = ::GetSysColor(COLOR_HIGHLIGHT);
        text = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    HBRUSH brush = ::CreateSolidBrush(back);
    ::FillRect(dc, &band, brush);
    ::DeleteObject(brush);
    const COLORREF oldText = ::SetTextColor(dc, text);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);

    const std::vector<int> order = ColumnOrder();
    SIZE space = {0, 0};
    ::GetTextExtentPoint32A(dc, " ", 1, &space);
    int left = row.left;
    for (size_t p = 0; p < order.size(); ++p) {
        const int col = order[p];
        RECT cell = {left, row.top, left + GetColumnWidth(col), row.bottom};
        left = cell.right;
        int x = cell.left;
        if (p == 0) {
            // The images go at the left of the first column shown.
            const int height = row.bottom - row.top;
            const UINT stateImage = (state & LVIS_STATEIMAGEMASK) >> 12;
            if (HIMAGELIST states = GetImageList(LVSIL_STATE); states && stateImage) {
                int cx = 0, cy = 0;
                ImageList_GetIconSize(states, &cx, &cy);
                ImageList_Draw(states, int(stateImage) - 1, dc, x, row.top + (height - cy) / 2,
                               ILD_TRANSPARENT);
                x += cx;
            }
            if (HIMAGELIST small = GetImageList(LVSIL_SMALL)) {
                int cx = 0, cy = 0;
                ImageList_GetIconSize(small, &cx, &cy);
                ImageList_Draw(small, GetItemImage(item), dc, x, row.top + (height - cy) / 2,
                               ILD_TRANSPARENT | (lit ? ILD_BLEND50 : 0));
                x += cx;
            }
        }
        RECT textRect = {x + space.cx, cell.top, cell.right - space.cx, cell.bottom};
        if (textRect.right <= textRect.left) continue;
        CString s = GetItemText(item, col);
        ::DrawTextA(dc, s, s.GetLength(), &textRect, kCellText | Alignment(GetColumnFormat(col)));
    }
    if ((state & LVIS_FOCUSED) && ::GetFocus() == m_hWnd) ::DrawFocusRect(dc, &band);
    ::SetBkMode(dc, oldMode);
    ::SetTextColor(dc, oldText);
}

void CListCtrlEx::RepaintSelectedItems() {
    const int focused = GetNextItem(-1, LVNI_FOCUSED);
    if (focused >= 0) RedrawItems(focused, focused);
    if (!(GetStyle() & LVS_SHOWSELALWAYS))
        for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED))
            RedrawItems(i, i);
    UpdateWindow();
}

void CListCtrlEx::NotifyParent() {
    HWND parent = ::GetParent(m_hWnd);
    if (!parent) return;
    NMHDR nm = {m_hWnd, UINT_PTR(GetDlgCtrlID()), kListCtrlExActivity};
    ::SendMessageA(parent, WM_NOTIFY, WPARAM(nm.idFrom), LPARAM(&nm));
}

LRESULT CListCtrlEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        LRESULT r = CListCtrl::WindowProc(message, wParam, lParam);
        HWND other = HWND(wParam);
        if (m_hWnd && !(other && ::IsChild(m_hWnd, other))) RepaintSelectedItems();
        return r;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        if (AltHeld()) {
            POINT pt = {short(LOWORD(lParam)), short(HIWORD(lParam))};
            int item = -1;
            if (HitTestCell(pt, &item, nullptr)) {
                SetFocus();
                EditLabel(item);
                return 0;
            }
        }
        [[fallthrough]];
    case WM_KEYDOWN: {
        LRESULT r = CListCtrl::WindowProc(message, wParam, lParam);
        if (!m_hWnd) return r;
        RepaintSelectedItems();
        NotifyParent();
        return r;
    }
    case WM_PAINT:
        if (m_bClientWidthSel && m_bFullRowSel && (GetStyle() & LVS_TYPEMASK) == LVS_REPORT) {
            // The strip right of the last column: the highlight reaches it.
            RECT client, first;
            GetClientRect(&client);
            const int top = GetNextItem(-1, LVNI_ALL);
            if (top >= 0 && GetItemRect(top, &first, LVIR_BOUNDS) && first.right < client.right) {
                RECT strip = {first.right, client.top, client.right, client.bottom};
                ::InvalidateRect(m_hWnd, &strip, FALSE);
            }
        }
        break;
    case LVM_SETBKCOLOR: m_clrBkgnd = COLORREF(lParam); break;
    case LVM_SETTEXTCOLOR: m_clrText = COLORREF(lParam); break;
    case LVM_SETTEXTBKCOLOR: m_clrTextBk = COLORREF(lParam); break;
    default: break;
    }
    return CListCtrl::WindowProc(message, wParam, lParam);
}
