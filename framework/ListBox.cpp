#include "ListBox.h"

#include <vector>

CString CListBox::GetText(int index) const {
    const int len = GetTextLen(index);
    if (len < 0) return CString();
    std::vector<char> text(size_t(len) + 1, '\0');
    SendMessage(LB_GETTEXT, WPARAM(index), LPARAM(text.data()));
    return CString(text.data());
}

int CListBox::AddString(const char* text) {
    return int(SendMessage(LB_ADDSTRING, 0, LPARAM(text)));
}

int CListBox::DeleteString(UINT index) {
    return int(SendMessage(LB_DELETESTRING, WPARAM(index)));
}

int CListBox::InsertString(int index, const char* text) {
    return int(SendMessage(LB_INSERTSTRING, WPARAM(index), LPARAM(text)));
}

void CListBox::ResetContent() {
    SendMessage(LB_RESETCONTENT);
}

int CListBox::Dir(UINT attributes, const char* wildcard) {
    return int(SendMessage(LB_DIR, WPARAM(attributes), LPARAM(wildcard)));
}
