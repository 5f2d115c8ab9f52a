// The list box control: a thin wrapper over its messages. The string operations are virtual so
// that a subclass can keep state of its own beside them.
#pragma once

#include "Wnd.h"

class CListBox : public CWnd {
public:
    int GetCount() const { return int(SendMessage(LB_GETCOUNT)); }
    int GetTextLen(int index) const { return int(SendMessage(LB_GETTEXTLEN, WPARAM(index))); }
    // The line's text (empty for an index out of range).
    CString GetText(int index) const;
    int GetTopIndex() const { return int(SendMessage(LB_GETTOPINDEX)); }
    int SetTopIndex(int index) { return int(SendMessage(LB_SETTOPINDEX, WPARAM(index))); }
    int GetItemHeight(int index) const { return int(SendMessage(LB_GETITEMHEIGHT, WPARAM(index))); }
    int GetCurSel() const { return int(SendMessage(LB_GETCURSEL)); }
    int SetCurSel(int index) { return int(SendMessage(LB_SETCURSEL, WPARAM(index))); }
    int GetHorizontalExtent() const { return int(SendMessage(LB_GETHORIZONTALEXTENT)); }
    void SetHorizontalExtent(int cx) { SendMessage(LB_SETHORIZONTALEXTENT, WPARAM(cx)); }

    virtual int AddString(const char* text);
    virtual int DeleteString(UINT index);
    virtual int InsertString(int index, const char* text);
    virtual void ResetContent();
    virtual int Dir(UINT attributes, const char* wildcard);
};
