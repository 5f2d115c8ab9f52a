#include "ListCtrl.h"

#include <string>

// --------------------------------------------------------------------------------- CImageList

CImageList::~CImageList() {
    DeleteImageList();
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
    DeleteImageList();
    m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
    return m_hImageList != nullptr;
}

void CImageList::DeleteImageList() {
    if (m_hImageList) ImageList_Destroy(m_hImageList);
    m_hImageList = nullptr;
}

// ---------------------------------------------------------------------------------- CListCtrl

int CListCtrl::InsertColumn(int col, const char* heading, int format, int width) {
    LVCOLUMNA c = {};
    c.mask = LVCF_TEXT | LVCF_FMT | LVCF_SUBITEM;
    c.fmt = format;
    c.pszText = const_cast<char*>(heading);
    c.iSubItem = col;
    if (width >= 0) {
        c.mask |= LVCF_WIDTH;
        c.cx = width;
    }
    return int(SendMessage(LVM_INSERTCOLUMNA, WPARAM(col), LPARAM(&c)));
}

int CListCtrl::GetColumnCount() const {
    HWND header = GetHeaderCtrl();
    return header ? int(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

int CListCtrl::GetColumnFormat(int col) const {
    LVCOLUMNA c = {};
    c.mask = LVCF_FMT;
    if (!SendMessage(LVM_GETCOLUMNA, WPARAM(col), LPARAM(&c))) return LVCFMT_LEFT;
    return c.fmt & LVCFMT_JUSTIFYMASK;
}

int CListCtrl::GetColumnOrderArray(int* order, int count) const {
    if (!SendMessage(LVM_GETCOLUMNORDERARRAY, WPARAM(count), LPARAM(order))) return 0;
    return count;
}

int CListCtrl::InsertItem(int item, const char* text, int image) {
    LVITEMA it = {};
    it.mask = LVIF_TEXT;
    it.iItem = item;
    it.pszText = const_cast<char*>(text);
    if (image >= 0) {
        it.mask |= LVIF_IMAGE;
        it.iImage = image;
    }
    return int(SendMessage(LVM_INSERTITEMA, 0, LPARAM(&it)));
}

BOOL CListCtrl::SetItemText(int item, int subItem, const char* text) {
    LVITEMA it = {};
    it.iSubItem = subItem;
    it.pszText = const_cast<char*>(text);
    return BOOL(SendMessage(LVM_SETITEMTEXTA, WPARAM(item), LPARAM(&it)));
}

CString CListCtrl::GetItemText(int item, int subItem) const {
    std::string buf(256, '\0');
    LVITEMA it = {};
    it.iSubItem = subItem;
    it.pszText = &buf[0];
    it.cchTextMax = int(buf.size());
    int n = int(SendMessage(LVM_GETITEMTEXTA, WPARAM(item), LPARAM(&it)));
    return CString(buf.c_str(), n);
}

BOOL CListCtrl::SetItemImage(int item, int image) {
    LVITEMA it = {};
    it.mask = LVIF_IMAGE;
    it.iItem = item;
    it.iImage = image;
    return BOOL(SendMessage(LVM_SETITEMA, 0, LPARAM(&it)));
}

int CListCtrl::GetItemImage(int item) const {
    LVITEMA it = {};
    it.mask = LVIF_IMAGE;
    it.iItem = item;
    if (!SendMessage(LVM_GETITEMA, 0, LPARAM(&it))) return -1;
    return it.iImage;
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask) {
    LVITEMA it = {};
    it.state = state;
    it.stateMask = mask;
    return BOOL(SendMessage(LVM_SETITEMSTATE, WPARAM(item), LPARAM(&it)));
}

BOOL CListCtrl::GetItemRect(int item, RECT* r, UINT code) const {
    r->left = LONG(code);
    return BOOL(SendMessage(LVM_GETITEMRECT, WPARAM(item), LPARAM(r)));
}

int CListCtrl::HitTest(POINT pt) const {
    LVHITTESTINFO info = {};
    info.pt = pt;
    return int(SendMessage(LVM_HITTEST, 0, LPARAM(&info)));
}

BOOL CListCtrl::ModifyStyle(DWORD remove, DWORD add) {
    DWORD old = GetStyle();
    DWORD style = (old & ~remove) | add;
    if (style == old) return FALSE;
    ::SetWindowLongA(m_hWnd, GWL_STYLE, LONG(style));
    return TRUE;
}

void CListCtrl::DrawItem(const DRAWITEMSTRUCT*) {}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* pResult) {
    if (message != WM_DRAWITEM) return FALSE;
    DrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    if (pResult) *pResult = TRUE;
    return TRUE;
}
