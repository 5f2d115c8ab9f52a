// The combo box control: a thin wrapper over its messages.
#pragma once

#include "Wnd.h"

class CComboBox : public CWnd {
public:
    int GetCount() const { return int(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return int(SendMessage(CB_GETCURSEL)); }
    int SetCurSel(int index) { return int(SendMessage(CB_SETCURSEL, WPARAM(index))); }
    // The entry's text (empty for an index out of range).
    CString GetLBText(int index) const;
    int FindStringExact(int after, const char* text) const {
        return int(SendMessage(CB_FINDSTRINGEXACT, WPARAM(after), LPARAM(text)));
    }
    int AddString(const char* text) { return int(SendMessage(CB_ADDSTRING, 0, LPARAM(text))); }
    int InsertString(int index, const char* text) {
        return int(SendMessage(CB_INSERTSTRING, WPARAM(index), LPARAM(text)));
    }
    int DeleteString(UINT index) { return int(SendMessage(CB_DELETESTRING, WPARAM(index))); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    void LimitText(int chars) { SendMessage(CB_LIMITTEXT, WPARAM(chars)); }
};
