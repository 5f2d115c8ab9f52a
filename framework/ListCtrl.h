// Report list controls and their image lists: thin wrappers over the common controls.
#pragma once

#include "Wnd.h"

class CImageList {
public:
    CImageList() = default;
    ~CImageList();
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    // Index of the added icon, or -1.
    int Add(HICON icon) { return ImageList_AddIcon(m_hImageList, icon); }
    int GetImageCount() const { return m_hImageList ? ImageList_GetImageCount(m_hImageList) : 0; }
    BOOL Draw(HDC dc, int image, POINT at, UINT style) const {
        return ImageList_Draw(m_hImageList, image, dc, at.x, at.y, style);
    }
    void DeleteImageList();
    operator HIMAGELIST() const { return m_hImageList; }

    HIMAGELIST m_hImageList = nullptr;
};

class CListCtrl : public CWnd {
public:
    int InsertColumn(int col, const char* heading, int format = LVCFMT_LEFT, int width = -1);
    int GetColumnCount() const;
    int GetColumnWidth(int col) const { return int(SendMessage(LVM_GETCOLUMNWIDTH, WPARAM(col))); }
    // The column's LVCFMT_ alignment.
    int GetColumnFormat(int col) const;
    // Column indexes in header display order; the count written.
    int GetColumnOrderArray(int* order, int count) const;
    HWND GetHeaderCtrl() const { return HWND(SendMessage(LVM_GETHEADER)); }
    int GetStringWidth(const char* text) const {
        return int(SendMessage(LVM_GETSTRINGWIDTHA, 0, LPARAM(text)));
    }

    int InsertItem(int item, const char* text, int image = -1);
    BOOL SetItemText(int item, int subItem, const char* text);
    CString GetItemText(int item, int subItem) const;
    BOOL SetItemImage(int item, int image);
    int GetItemImage(int item) const;
    UINT GetItemState(int item, UINT mask) const {
        return UINT(SendMessage(LVM_GETITEMSTATE, WPARAM(item), LPARAM(mask)));
    }
    BOOL SetItemState(int item, UINT state, UINT mask);
    int GetItemCount() const { return int(SendMessage(LVM_GETITEMCOUNT)); }
    int GetNextItem(int start, UINT flags) const {
        return int(SendMessage(LVM_GETNEXTITEM, WPARAM(start), MAKELPARAM(flags, 0)));
    }
    BOOL DeleteAllItems() { return BOOL(SendMessage(LVM_DELETEALLITEMS)); }
    // code: LVIR_BOUNDS, LVIR_ICON or LVIR_LABEL.
    BOOL GetItemRect(int item, RECT* r, UINT code) const;
    int HitTest(POINT pt) const;
    BOOL RedrawItems(int first, int last) {
        return BOOL(SendMessage(LVM_REDRAWITEMS, WPARAM(first), LPARAM(last)));
    }
    HWND EditLabel(int item) { return HWND(SendMessage(LVM_EDITLABELA, WPARAM(item))); }
    HIMAGELIST SetImageList(HIMAGELIST list, int which) {
        return HIMAGELIST(SendMessage(LVM_SETIMAGELIST, WPARAM(which), LPARAM(list)));
    }
    HIMAGELIST GetImageList(int which) const {
        return HIMAGELIST(SendMessage(LVM_GETIMAGELIST, WPARAM(which)));
    }
    DWORD SetExtendedStyle(DWORD style) {
        return DWORD(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(style)));
    }
    DWORD GetStyle() const { return DWORD(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
    // TRUE when the style changed.
    BOOL ModifyStyle(DWORD remove, DWORD add);

    // An owner-drawn control draws its rows here; WM_DRAWITEM of its parent comes back to it.
    virtual void DrawItem(const DRAWITEMSTRUCT* dis);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
